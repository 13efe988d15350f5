#include "orders/AndamentoTela.h"

#include "data/Globais.h"
#include "ui/TelaBase.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMovie>

AndamentoTela::AndamentoTela(TelaBase* tela) : tela_(tela)
{
    if (!tela_)
        return;
    foco_ = tela_->focusWidget();
    corpoHabilitado_ = tela_->corpo()->isEnabled();
    tela_->corpo()->setEnabled(false);
    qApp->installEventFilter(this);

    animacao_ = new QLabel(tela_);
    animacao_->setObjectName(QStringLiteral("anTerra"));
    animacao_->setFixedSize(32, 32);
    auto* globo = new QMovie(Globais::atual().ArquivoAnimacao, QByteArray(), animacao_);
    if (!globo->isValid())
        globo->setFileName(QStringLiteral(":/imagens/ldi.tmp"));
    globo->setScaledSize(QSize(32, 32));
    animacao_->setMovie(globo);
    animacao_->move(tela_->width() - animacao_->width() - 8, 4);
    animacao_->raise();
    animacao_->show();
    globo->start();
}

AndamentoTela::~AndamentoTela()
{
    qApp->removeEventFilter(this);
    delete animacao_.data();
    if (tela_)
        tela_->corpo()->setEnabled(corpoHabilitado_);
    if (foco_)
        foco_->setFocus();
}

bool AndamentoTela::eventFilter(QObject* objeto, QEvent* evento)
{
    if (!tela_)
        return false;
    switch (evento->type()) {
    case QEvent::Close:
        if (objeto == tela_) {
            evento->ignore();
            return true;
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        auto* alvo = qobject_cast<QWidget*>(objeto);
        return alvo && alvo->window() == tela_;
    }
    default:
        return false;
    }
}
