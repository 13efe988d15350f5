/*
 * Shows two lists side by side: orders invoiced by the distributor in the last
 * DiasPedidosFaturados days, and orders this shop sent. The constructor builds the screen: a
 * splitter holding both grids, a totals line under the invoiced list, a wrapping notice and a
 * status bar, and it sizes the window so every column shows. Carrega fills both data sets from the
 * database, totals the invoiced one and picks the notice text. It relies on lbTotais and lbAviso,
 * so it can only run after construction. AbrePedidosDistribuidor passes AbreUnica a factory for
 * the screen and Carrega as the step to run on it.
 */
#include "orders/ConPedidosDistribuidor_f.h"

#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/FormatoValor.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/ErroBanco.h"
#include "orders/PedidosDistribuidor.h"
#include "ui/Formularios.h"
#include "ui/Grade.h"
#include "ui/ModeloConjunto.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Bold heading placed above each list; parented to pai, so the Qt parent owns and frees it.
QLabel* faixa(const QString& texto, QWidget* pai)
{
    auto* f = new QLabel(texto, pai);
    QFont fonte = f->font();
    fonte.setBold(true);
    f->setFont(fonte);
    return f;
}

} // namespace

TConPedidosDistribuidor::TConPedidosDistribuidor(Compartilhados& compartilhados, QWidget* parent)
    : TelaBase(parent), c_(compartilhados)
{
    setObjectName(NomeForm);
    setWindowTitle(QStringLiteral("Pedidos Faturados pela ") + Globais::atual().EmpresaNome);
    // Both data sets are parented to the screen, so they are freed with it. They must exist before
    // the ModeloConjunto models that read them are built below.
    faturados_ = new ConjuntoDados(this);
    enviados_ = new ConjuntoDados(this);

    auto* layout = new QVBoxLayout(corpo());
    auto* divisao = new QSplitter(Qt::Horizontal, corpo());

    auto* ladoFaturados = new QWidget(divisao);
    auto* colunaFaturados = new QVBoxLayout(ladoFaturados);
    colunaFaturados->setContentsMargins(0, 0, 0, 0);
    colunaFaturados->addWidget(faixa(QStringLiteral("Faturados nos últimos %1 dias").arg(DiasPedidosFaturados), ladoFaturados));
    dbGridFaturados = new QTableView(ladoFaturados);
    dbGridFaturados->setObjectName(QStringLiteral("dbGridFaturados"));
    // Each column gives its title, source field, display format, alignment and starting width in
    // pixels.
    ConfiguraGrade(dbGridFaturados,
                   new ModeloConjunto(faturados_,
                                      {
                                          {QStringLiteral("Pedido"), QStringLiteral("PD_NUMPED"), Formato::Texto, Qt::AlignRight, 70},
                                          {QStringLiteral("Desd."), QStringLiteral("PD_DESPED"), Formato::Texto, Qt::AlignRight, 45},
                                          {QStringLiteral("Data"), QStringLiteral("PD_DATPED"), Formato::Data, Qt::AlignLeft, 85},
                                          {QStringLiteral("Faturamento"), QStringLiteral("PD_FATURAM"), Formato::Data, Qt::AlignLeft, 85},
                                          {QStringLiteral("Situação"), QStringLiteral("PD_STATUS"), Formato::Texto, Qt::AlignLeft, 100},
                                          {QStringLiteral("Valor Pedido"), QStringLiteral("PD_VLRTOT"), Formato::Dinheiro, Qt::AlignRight, 95},
                                          {QStringLiteral("Nota Fiscal"), QStringLiteral("PD_NUMNF"), Formato::Texto, Qt::AlignRight, 80},
                                          {QStringLiteral("Valor Nota"), QStringLiteral("PD_VLRNF"), Formato::Dinheiro, Qt::AlignRight, 95},
                                      },
                                      this),
                   true);
    colunaFaturados->addWidget(dbGridFaturados, 1);
    lbTotais = new QLabel(ladoFaturados);
    lbTotais->setObjectName(QStringLiteral("lbTotais"));
    colunaFaturados->addWidget(lbTotais);

    auto* ladoEnviados = new QWidget(divisao);
    auto* colunaEnviados = new QVBoxLayout(ladoEnviados);
    colunaEnviados->setContentsMargins(0, 0, 0, 0);
    colunaEnviados->addWidget(faixa(QStringLiteral("Enviados por esta loja"), ladoEnviados));
    dbGridEnviados = new QTableView(ladoEnviados);
    dbGridEnviados->setObjectName(QStringLiteral("dbGridEnviados"));
    ConfiguraGrade(dbGridEnviados,
                   new ModeloConjunto(enviados_,
                                      {
                                          {QStringLiteral("Pedido"), QStringLiteral("COD_PEDIDO"), Formato::Texto, Qt::AlignLeft, 70},
                                          {QStringLiteral("Enviado em"), QStringLiteral("ENVIADO"), Formato::DataHora, Qt::AlignLeft, 155},
                                          {QStringLiteral("Valor"), QStringLiteral("V_PRODUTOS"), Formato::Dinheiro, Qt::AlignRight, 95},
                                      },
                                      this),
                   true);
    colunaEnviados->addWidget(dbGridEnviados, 1);
    divisao->addWidget(ladoFaturados);
    divisao->addWidget(ladoEnviados);
    // Both lists open with their columns whole; a wider window goes to the invoiced ones.
    const auto larguraDe = [](QTableView* grade) {
        // Full width of a grid: header length, plus a frame on each side, plus room for a vertical
        // scroll bar so the last column is not covered. With the columns at their set widths, the
        // invoiced header is 70+45+85+85+100+95+80+95 = 655.
        return grade->horizontalHeader()->length() + 2 * grade->frameWidth() + grade->verticalScrollBar()->sizeHint().width();
    };
    const int larguraFaturados = larguraDe(dbGridFaturados);
    const int larguraEnviados = larguraDe(dbGridEnviados);
    // Only the invoiced side takes extra width when the window grows. setSizes gives each side its
    // starting width.
    divisao->setStretchFactor(0, 1);
    divisao->setStretchFactor(1, 0);
    divisao->setSizes({larguraFaturados, larguraEnviados});
    layout->addWidget(divisao, 1);

    lbAviso = new QLabel(corpo());
    lbAviso->setObjectName(QStringLiteral("lbAviso"));
    lbAviso->setWordWrap(true);
    layout->addWidget(lbAviso);
    criaBarraStatus();
    // Room for the screen's margins and the splitter's handle.
    resize(larguraFaturados + larguraEnviados + 40, 620);
}

// Both loads use the same "today", so the window of days and the sent list share one reference
// date.
void TConPedidosDistribuidor::Carrega()
{
    const QDate hoje = QDate::currentDate();
    try {
        // If either load throws ErroBanco, the error is shown and the method returns before the
        // labels are touched. A failure in the second load can leave the invoiced data already
        // refreshed.
        CarregaPedidosFaturados(*faturados_, c_.dbCorvanta, c_.transacaoLocal(), hoje);
        CarregaPedidosEnviados(*enviados_, c_.dbCorvanta, c_.transacaoLocal(), hoje);
    } catch (const fb::ErroBanco& e) {
        mensagens().erro(QStringLiteral("Ocorreu um erro ao ler os pedidos: ") + e.texto());
        return;
    }
    // Totals cover the invoiced list only; the sent list has no total.
    const TotaisFaturados t = TotalizaFaturados(*faturados_);
    // The first arg fills %1 with the count. The two-string arg then fills %2 and %3 in one pass
    // with the formatted money values.
    lbTotais->setText(QStringLiteral("%1 pedido(s)   Total Pedidos: %2   Total Notas: %3")
                          .arg(t.pedidos)
                          .arg(FormataValor(t.valorPedidos, Formato::Dinheiro), FormataValor(t.valorNotas, Formato::Dinheiro)));
    // The history is as fresh as the last full update; the pairing is the shop's to make.
    lbAviso->setText(faturados_->vazio()
                         ? QStringLiteral("Nenhum pedido faturado nos últimos %1 dias. Os pedidos faturados chegam com a "
                                          "atualização completa (F12).").arg(DiasPedidosFaturados)
                         : QStringLiteral("Os pedidos faturados chegam com a atualização completa (F12). A distribuidora não informa "
                                          "qual pedido enviado originou cada faturamento."));
}

TConPedidosDistribuidor* AbrePedidosDistribuidor(Compartilhados& compartilhados, QWidget* dono)
{
    // The second lambda is the step AbreUnica runs on the screen it returns, here a fresh load of
    // both lists.
    return AbreUnica<TConPedidosDistribuidor>([&] { return new TConPedidosDistribuidor(compartilhados, dono); },
                                              [](TConPedidosDistribuidor& tela) { tela.Carrega(); });
}
