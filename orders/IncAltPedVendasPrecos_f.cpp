#include "orders/IncAltPedVendasPrecos_f.h"

#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/Decimal.h"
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

namespace {

double numero(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<fb::Decimal>())
        return v.value<fb::Decimal>().paraDouble();
    return v.toDouble();
}

} // namespace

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
    aePrecoLiq->setEnabled(false);
    aePreco = campo(QStringLiteral("aePreco"));
    aePreco->hide();
    edEmbalagem = campo(QStringLiteral("edEmbalagem"));
    edEmbalagem->setEnabled(false);
    edUnidade = campo(QStringLiteral("edUnidade"));
    edUnidade->setEnabled(false);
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
    connect(aeQtde, &QLineEdit::editingFinished, this, [this] { aeQtdeExit(); });
    connect(aeQtde, &QLineEdit::textEdited, this, [this] { quantidadeRecusada_ = false; });
}

TIncAltPedVendasPrecos* TIncAltPedVendasPrecos::AbrePrecos(TIncAltPedVendas& pedido)
{
    if (pedido.cdGrid1()->vazio())
        return nullptr;
    // One editor at a time: a second one could later write its older values back.
    for (TIncAltPedVendasPrecos* aberto : pedido.findChildren<TIncAltPedVendasPrecos*>(Qt::FindDirectChildrenOnly)) {
        if (!aberto->property(PropriedadeEncerrada).toBool()) {
            aberto->raise();
            aberto->activateWindow();
            return aberto;
        }
    }
    auto* editor = new TIncAltPedVendasPrecos(pedido);
    editor->carregaLinha();
    // Over the grid, just below the line counter, and never past the bottom of the screen.
    const QPoint canto = pedido.lbQtde->mapToGlobal(QPoint(0, 0));
    int altura = 165;
    if (const QScreen* tela = pedido.screen())
        altura = qMin(altura, tela->geometry().height() - canto.y() - 45);
    editor->resize(editor->width(), qMax(altura, editor->minimumSizeHint().height()));
    editor->move(canto.x() - 1, canto.y() + 19);
    editor->show();
    editor->aeQtde->setFocus();
    editor->aeQtde->selectAll();
    return editor;
}

void TIncAltPedVendasPrecos::carregaLinha()
{
    ConjuntoDados& l = *pedido_->cdGrid1();
    linha_ = qMax(0, pedido_->dbGrid1->currentIndex().row());
    lbProduto->setText(l.texto(linha_, QStringLiteral("PRODUTOGRID")));
    aePreco->setText(TextoDuasCasas(numero(l.valor(linha_, QStringLiteral("PRECO")))));
    aePrecoLiq->setText(TextoDuasCasasSemMilhar(numero(l.valor(linha_, QStringLiteral("PRECO_LIQUIDO")))));
    aeQtde->setText(QString::number(qint64(numero(l.valor(linha_, QStringLiteral("QTDE"))))));
    edEmbalagem->setText(TextoEmbalagem(numero(l.valor(linha_, QStringLiteral("EMBALAGEM")))));
    edUnidade->setText(l.texto(linha_, QStringLiteral("UNIDADE")));
    for (int k = 0; k < 7; ++k) {
        aeDes[k]->setText(TextoDuasCasas(numero(l.valor(linha_, NomeColunaDesconto(ColunasDesconto::Nf[k])))));
        aeDesOS[k]->setText(TextoDuasCasas(numero(l.valor(linha_, NomeColunaDesconto(ColunasDesconto::Os[k])))));
    }
    quantidadeRecusada_ = false;
    carregados_.clear();
    carregados_ << aeQtde->text();
    for (int k = 0; k < 7; ++k)
        carregados_ << aeDes[k]->text() << aeDesOS[k]->text();
    LeDescontos();
}

bool TIncAltPedVendasPrecos::alterada() const
{
    QStringList atuais{aeQtde->text()};
    for (int k = 0; k < 7; ++k)
        atuais << aeDes[k]->text() << aeDesOS[k]->text();
    return atuais != carregados_;
}

void TIncAltPedVendasPrecos::LeDescontos()
{
    ConjuntoDados& l = *pedido_->cdGrid1();
    for (int k = 0; k < 7; ++k) {
        nf_[size_t(k)] = LeNumeroTela(aeDes[k]->text()).value_or(0);
        os_[size_t(k)] = LeNumeroTela(aeDesOS[k]->text()).value_or(0);
        maximos_[size_t(k)] = numero(l.valor(linha_, QStringLiteral("DESCONTO_MAX0%1").arg(k + 1)));
    }
}

bool TIncAltPedVendasPrecos::aeQtdeExit()
{
    const QuantidadeDigitada q =
        LeQuantidade(aeQtde->text(), numero(pedido_->cdGrid1()->valor(linha_, QStringLiteral("EMBALAGEM"))));
    aeQtde->setText(q.texto);
    if (!q.valida()) {
        quantidadeRecusada_ = true;
        mensagens().informacao(q.mensagem);
        aeQtde->setFocus();
        aeQtde->selectAll();
        return false;
    }
    LeDescontos();
    partes_ = CalculaPreco(LeNumeroTela(aePreco->text()).value_or(0), q.texto.toDouble(), pedido_->edCodFat->text(),
                           nf_, os_);
    aePrecoLiq->setText(TextoDuasCasasSemMilhar(partes_.vlrLiq));
    return true;
}

bool TIncAltPedVendasPrecos::GravaItem()
{
    // The "1" a refused quantity leaves in the field is no quantity the clerk gave.
    if (quantidadeRecusada_)
        return false;
    if (!alterada())
        return true;
    ConjuntoDados& l = *pedido_->cdGrid1();
    const QString empresa = Globais::atual().EmpresaNome;
    if (empresa == QLatin1String("TALMOR")) {
        const DescontoAdicional a = ValidaDescontoAdicional(
            aeDes[5]->text(), aeDesOS[5]->text(), l.texto(linha_, QStringLiteral("PROMOCAO")) == QLatin1String("T"),
            l.texto(linha_, QStringLiteral("COD_PRODUTO")), pedido_->mmObservacao->toPlainText());
        aeDes[5]->setText(a.nf);
        aeDesOS[5]->setText(a.os);
        if (!a.mensagem.isEmpty()) {
            mensagens().informacao(a.mensagem);
            aeDes[5]->setFocus();
            return false;
        }
        if (a.observacoes != pedido_->mmObservacao->toPlainText())
            pedido_->mmObservacao->setPlainText(a.observacoes);
    }
    if (!aeQtdeExit())
        return false;
    if (!DescontoDentroDoMaximo(nf_, os_, maximos_, pedido_->xDesconto, empresa == QLatin1String("GALDREN"))) {
        mensagens().informacao(QStringLiteral("Desconto maior que o permitido"));
        carregaLinha();
        return false;
    }
    l.define(linha_, QStringLiteral("PRECO"), LeNumeroTela(aePreco->text()).value_or(0));
    l.define(linha_, QStringLiteral("PRECO_LIQUIDO"), partes_.vlrLiq);
    l.define(linha_, QStringLiteral("QTDE"), LeNumeroTela(aeQtde->text()).value_or(0));
    l.define(linha_, QStringLiteral("PRECOOS"), partes_.vlrOs);
    l.define(linha_, QStringLiteral("QTDEOS"), partes_.qtdOs);
    l.define(linha_, QStringLiteral("PRECONF"), partes_.vlrNf);
    l.define(linha_, QStringLiteral("QTDENF"), partes_.qtdNf);
    for (int k = 0; k < 6; ++k) {
        l.define(linha_, NomeColunaDesconto(ColunasDesconto::Nf[k]), nf_[size_t(k)]);
        l.define(linha_, NomeColunaDesconto(ColunasDesconto::Os[k]), os_[size_t(k)]);
    }
    return pedido_->GravaPedido();
}

void TIncAltPedVendasPrecos::ProximaLinha()
{
    const std::optional<double> desconto = LeNumeroTela(aeDesOS[5]->text());
    if (!desconto) {
        mensagens().informacao(QStringLiteral("Desconto inválido"));
        aeDesOS[5]->setText(QStringLiteral("0,00"));
        return;
    }
    aeDesOS[5]->setText(TextoDuasCasas(*desconto));
    if (pedido_->status() != QLatin1String("Enviado")) {
        if (!GravaItem())
            return;
        pedido_->CtrlSSalvar();
    }
    const int linhas = pedido_->cdGrid1()->quantidade();
    if (linhas == 0)
        return;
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
    if (evento->type() != QEvent::ActivationChange || fechando_)
        return;
    if (isActiveWindow()) {
        foiAtivado_ = true;
        return;
    }
    // A message box of the editor's own takes the activation for a moment; anything else the
    // clerk clicks ends the change.
    if (!foiAtivado_ || QApplication::activeModalWidget() || !isVisible())
        return;
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

bool TIncAltPedVendasPrecos::podeFechar()
{
    if (fechando_)
        return true;
    fechando_ = true;
    if (!pedido_ || pedido_->status() == QLatin1String("Enviado"))
        return true;
    // The quantity typed and never left goes through its step in the write.
    if (GravaItem())
        pedido_->CtrlSSalvar();
    pedido_->show();
    return true;
}
