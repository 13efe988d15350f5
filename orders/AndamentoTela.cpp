/*
 * Holds a screen still while a long step runs. The constructor saves the focus and the body's
 * enabled state, disables the body, filters events for the whole application, and starts the
 * globe; the destructor undoes each of these.
 */
#include "orders/AndamentoTela.h"

#include "ui/Globo.h"
#include "ui/TelaBase.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMovie>

AndamentoTela::AndamentoTela(TelaBase* tela) : tela_(tela)
{
    // With no screen, nothing is changed, and the destructor then has nothing to restore.
    if (!tela_)
        return;
    // Saved before the body is disabled, because disabling the body moves the focus away.
    foco_ = tela_->focusWidget();
    corpoHabilitado_ = tela_->corpo()->isEnabled();
    tela_->corpo()->setEnabled(false);
    qApp->installEventFilter(this);

    animacao_ = CriaGlobo(tela_, QStringLiteral("anTerra"));
    animacao_->move(tela_->width() - animacao_->width() - 8, 4);
    animacao_->raise();
    animacao_->show();
    animacao_->movie()->start();
}

AndamentoTela::~AndamentoTela()
{
    // Focus is restored last, after the body is enabled again, because a disabled widget cannot
    // take the focus.
    qApp->removeEventFilter(this);
    delete animacao_.data();
    if (tela_)
        tela_->corpo()->setEnabled(corpoHabilitado_);
    if (foco_)
        foco_->setFocus();
}

bool AndamentoTela::eventFilter(QObject* objeto, QEvent* evento)
{
    // If the screen was destroyed meanwhile, the QPointer is null and every event passes.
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
        // Consumes key events for any widget inside the screen's window. Other windows keep their
        // keys.
        return alvo && alvo->window() == tela_;
    }
    default:
        return false;
    }
}
