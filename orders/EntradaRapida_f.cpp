/*
 * Adds a typed or loaded product list to an open order screen. btAdicionarClick parses the text
 * and checks that the order still exists and has a CEP. AdicionaEntradaRapida then passes the
 * lines through AcrescentaLote into the screen's grid and saves them with gravaLinhasNovas.
 * mostraResumo shows each line's outcome, and the refused lines are put back in the text box.
 * AbreEntradaRapida keeps one dialog per order, as that screen's direct child.
 */
#include "orders/EntradaRapida_f.h"

#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/ErroBanco.h"
#include "orders/ComandosPedido.h"
#include "orders/IncAltPedVendas_f.h"
#include "ui/ParAtalho.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString NaoGravado = QStringLiteral("Pedido não gravado.");

// Nothing of the list reached the database.
void nadaGravado(ResumoEntradaRapida& resumo)
{
    for (LinhaProcessada& l : resumo.linhas) {
        if (l.adicionada) {
            l.adicionada = false;
            l.motivo = NaoGravado;
        }
    }
}

} // namespace

ResumoEntradaRapida AdicionaEntradaRapida(TIncAltPedVendas& pedido, const QList<LinhaEntrada>& linhas,
                                          Mensagens& usuario)
{
    ResumoEntradaRapida resumo;
    // When RecusaLinhas returns a message for the order's status, no line is tried. Each line is
    // reported as refused, with its own parse error if it has one and the status message
    // otherwise.
    if (const QString enviado = RecusaLinhas(pedido.status(), Globais::atual().EmpresaNome); !enviado.isEmpty()) {
        for (const LinhaEntrada& l : linhas)
            resumo.linhas.append({l, false, {}, l.erro.isEmpty() ? enviado : l.erro});
        return resumo;
    }
    // destino carries the order's ids, the billing code field and the price context; its
    // precos.descontoAVista is copied back to the screen after the batch.
    PedidoDoLote destino{pedido.CodigoID, pedido.CodigoIDSrv, pedido.edCodFat->text(), pedido.contextoPreco()};
    try {
        resumo = AcrescentaLote(pedido.pedido(), *pedido.cdGrid1(), linhas, destino, usuario);
    } catch (const fb::ErroBanco& e) {
        // The lines appended so far were never written: the list goes back to what is stored.
        mensagens().erro(QStringLiteral("Ocorreu um erro ao ler os produtos: ") + e.texto());
        // resumo is still empty here because the assignment never completed. The grid is reloaded
        // from the stored order, and every input line gets one NaoGravado row.
        pedido.pedido().CarregaLinhas(*pedido.cdGrid1(), pedido.CodigoID);
        for (const LinhaEntrada& l : linhas)
            resumo.linhas.append({l, false, {}, NaoGravado});
        return resumo;
    }
    // As after typing: the last product's cash discount stays, the code field is free.
    pedido.xDesconto = destino.precos.descontoAVista;
    pedido.edProInicial->clear();
    // With no line added there is nothing to save, so gravaLinhasNovas is not called and the code
    // field was still cleared above.
    if (resumo.adicionadas() == 0)
        return resumo;
    // The grid settles on the last line added, as after typing it.
    const int produto = pedido.cdGrid1()->valor(pedido.cdGrid1()->quantidade() - 1, QStringLiteral("PRODUTO")).toInt();
    // A failed save leaves none of the list written, so every line counted as added is reported as
    // not saved.
    if (!pedido.gravaLinhasNovas(produto))
        nadaGravado(resumo);
    return resumo;
}

std::function<QString(QWidget*)> TEntradaRapida::EscolheArquivo = [](QWidget* dono) {
    return QFileDialog::getOpenFileName(dono, QStringLiteral("Abrir Lista de Produtos"), QString(),
                                        QStringLiteral("Listas (*.csv *.txt);;Todos os arquivos (*)"));
};

TEntradaRapida::TEntradaRapida(TIncAltPedVendas* pedido, QWidget* parent)
    : TelaBase(parent), pedido_(pedido)
{
    setObjectName(NomeForm);
    setWindowTitle(QStringLiteral("Entrada Rápida de Itens"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(640, 560);

    auto* layout = new QVBoxLayout(corpo());
    auto* instrucao = new QLabel(QStringLiteral("Cole, digite ou leia com o leitor um produto por linha: "
                                                "código e quantidade (sem quantidade, uma embalagem)."),
                                 corpo());
    instrucao->setWordWrap(true);
    layout->addWidget(instrucao);
    mmLista = new QPlainTextEdit(corpo());
    mmLista->setObjectName(QStringLiteral("mmLista"));
    // Tab must stay in the text as a field separator, as spreadsheet copies give it, instead of
    // moving focus.
    mmLista->setTabChangesFocus(false);
    layout->addWidget(mmLista, 2);

    auto* botoes = new QHBoxLayout;
    btAbrirArquivo = new QPushButton(QStringLiteral("Abrir Arquivo..."), corpo());
    btAbrirArquivo->setObjectName(QStringLiteral("btAbrirArquivo"));
    btAdicionar = new QPushButton(QStringLiteral("Adicionar ao Pedido"), corpo());
    btAdicionar->setObjectName(QStringLiteral("btAdicionar"));
    // Ctrl+A stays the text's select-all.
    auto* lbCtrlI = new ParAtalho(QStringLiteral("Ctrl + I "), QStringLiteral(" Incluir"), corpo());
    lbCtrlI->setObjectName(QStringLiteral("lbCtrlI"));
    registraAtalho(QLatin1Char('I'), lbCtrlI);
    botoes->addWidget(btAbrirArquivo);
    botoes->addStretch(1);
    botoes->addWidget(lbCtrlI);
    botoes->addWidget(btAdicionar);
    layout->addLayout(botoes);

    lbResumo = new QLabel(corpo());
    lbResumo->setObjectName(QStringLiteral("lbResumo"));
    layout->addWidget(lbResumo);
    grResultado = new QTableWidget(0, 4, corpo());
    grResultado->setObjectName(QStringLiteral("grResultado"));
    grResultado->setHorizontalHeaderLabels(
        {QStringLiteral("Linha"), QStringLiteral("Código"), QStringLiteral("Qtde."), QStringLiteral("Situação")});
    grResultado->horizontalHeader()->setStretchLastSection(true);
    grResultado->verticalHeader()->hide();
    grResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grResultado, 3);

    connect(btAdicionar, &QPushButton::clicked, this, &TEntradaRapida::btAdicionarClick);
    connect(lbCtrlI, &ParAtalho::acionado, this, &TEntradaRapida::btAdicionarClick);
    connect(btAbrirArquivo, &QPushButton::clicked, this, &TEntradaRapida::btAbrirArquivoClick);
    mmLista->setFocus();
}

void TEntradaRapida::btAbrirArquivoClick()
{
    const QString arquivo = EscolheArquivo(this);
    if (arquivo.isEmpty())
        return;
    const std::optional<QString> texto = LeArquivoEntradaRapida(arquivo);
    if (!texto) {
        mensagens().erro(QStringLiteral("Não foi possível ler o arquivo ") + arquivo);
        return;
    }
    mmLista->setPlainText(*texto);
}

void TEntradaRapida::btAdicionarClick()
{
    // pedido_ is a QPointer and reads null once the order screen is gone; nothing is tried then.
    if (!pedido_) {
        mensagens().informacao(QStringLiteral("O pedido foi fechado."));
        return;
    }
    const QList<LinhaEntrada> linhas = LeEntradaRapida(mmLista->toPlainText());
    if (linhas.isEmpty()) {
        mensagens().informacao(QStringLiteral("Nenhum produto na lista."));
        mmLista->setFocus();
        return;
    }
    if (pedido_->cepVazio()) {
        mensagens().informacao(QStringLiteral("Digitar o CEP antes de adicionar o Produto"));
        pedido_->focaCep();
        return;
    }
    // The button is off while the lines are added, so a click cannot start a second batch over the
    // first.
    btAdicionar->setEnabled(false);
    const ResumoEntradaRapida resumo = AdicionaEntradaRapida(*pedido_, linhas, mensagens());
    btAdicionar->setEnabled(true);
    mostraResumo(resumo);
    // What was refused stays in the list, to be corrected and added again.
    QStringList recusadas;
    for (const LinhaProcessada& l : resumo.linhas) {
        if (!l.adicionada)
            recusadas << l.entrada.texto;
    }
    // Added lines leave the box, and refused ones come back trimmed, one per line; when every line
    // went in, the box ends up empty.
    mmLista->setPlainText(recusadas.join(QLatin1Char('\n')));
}

void TEntradaRapida::mostraResumo(const ResumoEntradaRapida& resumo)
{
    lbResumo->setText(QStringLiteral("%1 item(ns) adicionado(s), %2 recusado(s).")
                          .arg(resumo.adicionadas())
                          .arg(resumo.recusadas()));
    // Each call replaces all rows. An added line shows the quantity actually used, while a refused
    // one shows the quantity typed or nothing. Refused rows are drawn in red.
    grResultado->setRowCount(int(resumo.linhas.size()));
    for (int i = 0; i < resumo.linhas.size(); ++i) {
        const LinhaProcessada& l = resumo.linhas[i];
        const QString situacao = l.adicionada ? QStringLiteral("Adicionado") : l.motivo;
        const QStringList celulas = {QString::number(l.entrada.numero), l.entrada.codigo,
                                     l.adicionada ? l.quantidade : l.entrada.quantidade.value_or(QString()), situacao};
        for (int coluna = 0; coluna < celulas.size(); ++coluna) {
            auto* item = new QTableWidgetItem(celulas[coluna]);
            if (!l.adicionada)
                item->setForeground(Qt::red);
            grResultado->setItem(i, coluna, item);
        }
    }
}

TEntradaRapida* AbreEntradaRapida(TIncAltPedVendas* pedido)
{
    // With no order screen there is nothing to attach the dialog to, so no dialog is made.
    if (!pedido)
        return nullptr;
    // One list per order: asking again brings the open one back.
    auto* tela = pedido->findChild<TEntradaRapida*>(QString(), Qt::FindDirectChildrenOnly);
    if (!tela)
        tela = new TEntradaRapida(pedido, pedido);
    tela->show();
    tela->raise();
    tela->activateWindow();
    return tela;
}
