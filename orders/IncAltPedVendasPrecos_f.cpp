/*
 * A small window that edits the quantity of one line of the order entry screen's grid and writes
 * the line back. AbrePrecos keeps at most one live editor per entry screen, and carregaLinha loads
 * the current grid row into an EdicaoLinha working state. campos and mostraCampos move values
 * between the fields and that state; aeQtdeExit, GravaItem and ProximaLinha run the state's
 * quantity step, its write and the move to the next row. A written line goes into the entry
 * screen's data set, and then the whole order is saved through the entry screen. Losing activation
 * to anything other than a modal box queues a close, and podeFechar writes the line once on the
 * way out.
 */
#include "orders/IncAltPedVendasPrecos_f.h"

#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "orders/IncAltPedVendas_f.h"
#include "ui/FiltroTeclas.h"
#include "ui/Formularios.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

TIncAltPedVendasPrecos::TIncAltPedVendasPrecos(TIncAltPedVendas& pedido) : TelaBase(&pedido), pedido_(&pedido)
{
    setObjectName(NomeForm);
    setWindowTitle(QStringLiteral("Altera Produto"));
    resize(461, 165);
    // A light blue frame around the usual background sets the editor apart from the grid under it.
    QPalette moldura = palette();
    moldura.setColor(QPalette::Window, QColor(0xD5, 0xE9, 0xF3));
    setPalette(moldura);
    layout()->setContentsMargins(4, 4, 4, 4);
    QPalette interno = corpo()->palette();
    interno.setColor(QPalette::Window, Globais::atual().CorFundo);
    corpo()->setPalette(interno);
    corpo()->setAutoFillBackground(true);
    auto* g = new QGridLayout(corpo());
    // Every number field is a right-aligned line edit that accepts the same set of characters.
    auto campo = [this](const QString& nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setAlignment(Qt::AlignRight);
        // Digits, the comma, the space and the double quote the editor has always let through.
        AceitaDigitos(e, QStringLiteral(" ,.\""));
        return e;
    };
    lbProduto = new QLabel(this);
    lbProduto->setStyleSheet(QStringLiteral("font-weight: bold;"));
    aeQtde = campo(QStringLiteral("aeQtde"));
    aeQtde->setToolTip(QStringLiteral("Preço"));
    aePrecoLiq = campo(QStringLiteral("aePrecoLiq"));
    // Only the quantity can be typed in. The net price, package and unit are shown for reference,
    // and the gross price is kept hidden.
    aePrecoLiq->setEnabled(false);
    aePreco = campo(QStringLiteral("aePreco"));
    aePreco->hide();
    edEmbalagem = campo(QStringLiteral("edEmbalagem"));
    edEmbalagem->setEnabled(false);
    edUnidade = campo(QStringLiteral("edUnidade"));
    edUnidade->setEnabled(false);
    // The fourteen discount fields stay hidden. mostraCampos fills them and campos reads them
    // back, so the line's discount chains go through the write unchanged.
    auto* descontos = new QWidget(this);
    auto* d = new QGridLayout(descontos);
    for (int k = 0; k < 7; ++k) {
        aeDes[k] = campo(QStringLiteral("aeDes0%1").arg(k + 1));
        aeDesOS[k] = campo(QStringLiteral("aeDes0%1OS").arg(k + 1));
        d->addWidget(aeDes[k], 0, k);
        d->addWidget(aeDesOS[k], 1, k);
    }
    descontos->hide();
    g->addWidget(new QLabel(QStringLiteral("Produto:"), this), 0, 0);
    g->addWidget(lbProduto, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Qtde.:"), this), 1, 0);
    g->addWidget(aeQtde, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Preço Líquido.:"), this), 1, 2);
    g->addWidget(aePrecoLiq, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Embalagem:"), this), 2, 0);
    g->addWidget(edEmbalagem, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Unidade:"), this), 2, 2);
    g->addWidget(edUnidade, 2, 3);
    g->addWidget(descontos, 3, 0, 1, 4);
    // editingFinished fires when the field is left or Enter is pressed, and both run the quantity
    // step.
    connect(aeQtde, &QLineEdit::editingFinished, this, [this] { aeQtdeExit(); });
    // edicao_ is filled only by carregaLinha, so the check guards any edit made before a line is
    // loaded.
    connect(aeQtde, &QLineEdit::textEdited, this, [this] {
        if (edicao_)
            edicao_->quantidadeDigitada();
    });
}

TIncAltPedVendasPrecos* TIncAltPedVendasPrecos::AbrePrecos(TIncAltPedVendas& pedido)
{
    // An order with no lines gets no editor, so callers must handle nullptr.
    if (pedido.cdGrid1()->vazio())
        return nullptr;
    // One editor at a time: a second one could later write its older values back.
    for (TIncAltPedVendasPrecos* aberto : pedido.findChildren<TIncAltPedVendasPrecos*>(Qt::FindDirectChildrenOnly)) {
        // An editor already marked as ended may still be a child while it closes. It is skipped,
        // so a new editor can open alongside it.
        if (!aberto->property(PropriedadeEncerrada).toBool()) {
            aberto->raise();
            aberto->activateWindow();
            return aberto;
        }
    }
    auto* editor = new TIncAltPedVendasPrecos(pedido);
    // The line is loaded before the window is sized and shown, so it appears with its fields
    // already filled.
    editor->carregaLinha();
    // Over the grid, just below the line counter, and never past the bottom of the screen.
    const QPoint canto = pedido.lbQtde->mapToGlobal(QPoint(0, 0));
    int altura = 165;
    if (const QScreen* tela = pedido.screen())
        altura = qMin(altura, tela->geometry().height() - canto.y() - 45);
    editor->resize(editor->width(), qMax(altura, editor->minimumSizeHint().height()));
    // Placed 19 pixels below the top of the line counter and 1 pixel to its left, in global
    // coordinates.
    editor->move(canto.x() - 1, canto.y() + 19);
    editor->show();
    editor->aeQtde->setFocus();
    editor->aeQtde->selectAll();
    return editor;
}

void TIncAltPedVendasPrecos::carregaLinha()
{
    // With no current row (−1) the editor opens on the first line.
    linha_ = qMax(0, pedido_->dbGrid1->currentIndex().row());
    // The working state gets the stored line, plus the shop's name, the billing code typed on the
    // entry screen and that screen's cash discount.
    edicao_.emplace(LeLinhaGravada(*pedido_->cdGrid1(), linha_),
                    RegrasEdicao{Globais::atual().EmpresaNome, pedido_->edCodFat->text(), pedido_->xDesconto});
    mostraCampos();
}

CamposLinha TIncAltPedVendasPrecos::campos() const
{
    // Starts from the working state, so values the editor only shows or keeps hidden (product,
    // prices, package, unit) go back unchanged. Only the quantity and the discounts are taken from
    // the fields.
    CamposLinha c = edicao_->campos();
    c.quantidade = aeQtde->text();
    for (size_t k = 0; k < 7; ++k) {
        c.nf[k] = aeDes[k]->text();
        c.os[k] = aeDesOS[k]->text();
    }
    return c;
}

void TIncAltPedVendasPrecos::mostraCampos()
{
    const CamposLinha& c = edicao_->campos();
    lbProduto->setText(c.produto);
    aePreco->setText(c.preco);
    aePrecoLiq->setText(c.precoLiquido);
    aeQtde->setText(c.quantidade);
    edEmbalagem->setText(c.embalagem);
    edUnidade->setText(c.unidade);
    for (size_t k = 0; k < 7; ++k) {
        aeDes[k]->setText(c.nf[k]);
        aeDesOS[k]->setText(c.os[k]);
    }
}

bool TIncAltPedVendasPrecos::aeQtdeExit()
{
    // The fields go into the state before the step and are shown again after it, so a quantity the
    // step adjusted replaces what was typed even when the step refuses it.
    edicao_->atualiza(campos());
    const QString recusa = edicao_->passoQuantidade();
    mostraCampos();
    if (recusa.isEmpty())
        return true;
    mensagens().informacao(recusa);
    aeQtde->setFocus();
    aeQtde->selectAll();
    return false;
}

bool TIncAltPedVendasPrecos::GravaItem()
{
    using Resultado = GravacaoLinha::Resultado;
    edicao_->atualiza(campos());
    // The write may change the order's observations. They are copied back to the entry screen only
    // when they came back different.
    const QString observacoes = pedido_->mmObservacao->toPlainText();
    const GravacaoLinha r = edicao_->grava(observacoes);
    mostraCampos();
    if (r.observacoes != observacoes)
        pedido_->mmObservacao->setPlainText(r.observacoes);
    // A line left as it was loaded is not written, and the order is not saved.
    if (r.resultado == Resultado::NadaMudou)
        return true;
    if (r.resultado == Resultado::Recusada) {
        if (!r.mensagem.isEmpty())
            mensagens().informacao(r.mensagem);
        if (r.foco == GravacaoLinha::Campo::Quantidade) {
            aeQtde->setFocus();
            aeQtde->selectAll();
        } else if (r.foco == GravacaoLinha::Campo::SextoDesconto) {
            aeDes[5]->setFocus();
        }
        return false;
    }
    // The line is written into the entry screen's data set at the row it was loaded from. The
    // result is that of the whole-order save that follows.
    EscreveLinhaGravada(*pedido_->cdGrid1(), linha_, r);
    return pedido_->GravaPedido();
}

void TIncAltPedVendasPrecos::ProximaLinha()
{
    edicao_->atualiza(campos());
    // The sixth OS discount is normalised first. An invalid one stops the move before anything is
    // written.
    const bool descontoValido = edicao_->normalizaSextoOs();
    mostraCampos();
    if (!descontoValido) {
        mensagens().informacao(QStringLiteral("Desconto inválido"));
        return;
    }
    // A sent order is never written here, so Page Down only moves to the next line.
    if (pedido_->status() != QLatin1String("Enviado")) {
        if (!GravaItem())
            return;
        pedido_->CtrlSSalvar();
    }
    const int linhas = pedido_->cdGrid1()->quantidade();
    if (linhas == 0)
        return;
    // Wraps around. Example: with 5 lines, leaving row 4 (the last) gives (4 + 1) % 5 = 0, the
    // first line.
    const int proxima = (linha_ + 1) % linhas;
    pedido_->dbGrid1->setCurrentIndex(pedido_->dbGrid1->model()->index(proxima, 0));
    carregaLinha();
    aeQtde->setFocus();
    aeQtde->selectAll();
}

bool TIncAltPedVendasPrecos::teclaPrevia(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_PageDown) {
        ProximaLinha();
        return true;
    }
    return TelaBase::teclaPrevia(evento);
}

void TIncAltPedVendasPrecos::changeEvent(QEvent* evento)
{
    TelaBase::changeEvent(evento);
    // Once closing has started, activation changes are ignored, so no second close is queued.
    if (evento->type() != QEvent::ActivationChange || fechando_)
        return;
    if (isActiveWindow()) {
        // foiAtivado_ keeps a window that has never been active from closing on its first
        // deactivation.
        foiAtivado_ = true;
        return;
    }
    // A message box of the editor's own takes the activation for a moment; anything else the
    // clerk clicks ends the change.
    if (!foiAtivado_ || QApplication::activeModalWidget() || !isVisible())
        return;
    // Queued, so the close runs after the activation event has been handled rather than inside it.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

bool TIncAltPedVendasPrecos::podeFechar()
{
    // A second call returns at once without writing the line again.
    if (fechando_)
        return true;
    fechando_ = true;
    // The entry screen may already be gone (the QPointer is then null), or the order may be sent.
    // In both cases nothing is written.
    if (!pedido_ || pedido_->status() == QLatin1String("Enviado"))
        return true;
    // The quantity typed and never left goes through its step in the write.
    if (GravaItem())
        pedido_->CtrlSSalvar();
    // The close goes ahead even when the write was refused, and the entry screen is shown again.
    pedido_->show();
    return true;
}
