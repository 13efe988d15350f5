/*
 * Builds a fixed-size dialog whose grid shows a ConjuntoDados loaded from the PRAZOS table for an
 * order total. EscolhePrazo drives the order of calls: construct, abre to load and select the
 * first row, exec to show it modally, then prazoAtual to read the PRAZOS text of the row that was
 * current at closing. The dialog outlives its closing because WA_DeleteOnClose is off and it lives
 * on the caller's stack.
 */
#include "finance/ConPrazos_f.h"

#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "data/ConjuntoDados.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "ui/Grade.h"
#include "ui/ListaPesquisa.h"
#include "ui/ModeloConjunto.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Two parameter names are used, each turned into its own "?" by the named-parameter conversion,
// and abre binds the same total to both.
const QString TextoPrazos = QStringLiteral(
    "SELECT PRAZO, PrAZOS, VALOR_INICIAL, VALOR_FINAL\n"
    "  FROM PRAZOS\n"
    "WHERE (VALOR_FINAL <= :Valor)  AND (PRAZOS NOT LIKE '%AV%') OR (:Valor2 BETWEEN VALOR_INICIAL AND VALOR_FINAL  AND PRAZOS NOT LIKE '%AV%') \n"
    "ORDER BY VALOR_FINAL DESC, PRAZOS");

} // namespace

TConPrazos::TConPrazos(Compartilhados& compartilhados, QWidget* parent)
    : TelaBase(parent), c_(compartilhados), conjunto_(new ConjuntoDados(this))
{
    setObjectName(NomeForm);
    setWindowTitle(QStringLiteral("Tecle <Enter> para Selecionar o Prazo de Pagamento"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    // The owner reads the choice after closing, so it frees the picker itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    defineCoresCampos(Cores::FocoAzul, Globais::atual().CorNormal);
    setFixedSize(420, 260);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(4, 4, 4, 4);
    DBGrid1 = new QTableView(corpo());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* modelo = new ModeloConjunto(conjunto_,
                                      {{QStringLiteral("Prazo"), QStringLiteral("PRAZO"), Formato::Quantidade, Qt::AlignRight, 50},
                                       {QStringLiteral("Prazos"), QStringLiteral("PRAZOS"), Formato::Texto, Qt::AlignLeft, 140},
                                       {QStringLiteral("Valor Inicial"), QStringLiteral("VALOR_INICIAL"), Formato::Dinheiro, Qt::AlignRight, 95},
                                       {QStringLiteral("Valor Final"), QStringLiteral("VALOR_FINAL"), Formato::Dinheiro, Qt::AlignRight, 95}},
                                      this);
    ConfiguraGrade(DBGrid1, modelo);
    QFont titulo = DBGrid1->horizontalHeader()->font();
    titulo.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titulo);
    layout->addWidget(DBGrid1);
}

void TConPrazos::abre(double total)
{
    // The rows are loaded inside a transaction of their own, committed once they are in the set;
    // if an exception leaves the block first, the guard rolls it back.
    ListaPesquisa::executa([&] {
        fb::Transacao transacao(c_.dbCorvanta);
        fb::TransacaoGuarda guarda(transacao);
        fb::Comando comando(c_.dbCorvanta, TextoPrazos);
        comando.parametro(QStringLiteral("Valor"), total);
        comando.parametro(QStringLiteral("Valor2"), total);
        conjunto_->carrega(comando, transacao);
        guarda.confirma();
    });
    // With rows present, the first one is made current, so Enter at once picks the term with the
    // highest VALOR_FINAL.
    if (!conjunto_->vazio())
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
    DBGrid1->setFocus();
}

QString TConPrazos::prazoAtual() const
{
    const int linha = DBGrid1->currentIndex().row();
    // No current row (row -1) or no rows gives an empty string, which EscolhePrazo passes on
    // unchanged.
    return conjunto_->vazio() || linha < 0 ? QString() : conjunto_->texto(linha, QStringLiteral("PRAZOS"));
}

bool TConPrazos::teclaPrevia(QKeyEvent* evento)
{
    // Enter chooses and closes; Esc closes as well and still hands back the current row.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // Returning true consumes the key so it goes no further.
        close();
        return true;
    }
    return false;
}

QString EscolhePrazo(Compartilhados& compartilhados, double total, QWidget* dono)
{
    // Built on the stack with dono as parent. exec blocks until the dialog closes, and the object
    // is destroyed only when this function returns, after the choice has been read.
    TConPrazos tela(compartilhados, dono);
    tela.abre(total);
    tela.exec();
    return tela.prazoAtual();
}
