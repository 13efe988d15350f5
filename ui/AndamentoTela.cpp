/*
 * Guards a screen while a long task runs. The constructor records the focused control and the
 * body's enabled state, disables the body and each enabled top-level menu bar, filters every
 * application event and shows a turning globe. The destructor undoes these steps. QPointer members
 * let the guard outlive the screen, the globe, a menu or the focused control if any of them is
 * deleted first.
 */
#include "ui/AndamentoTela.h"

#include "ui/Globo.h"
#include "ui/TelaBase.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMovie>

AndamentoTela::AndamentoTela(TelaBase* tela, QLabel* globo) : tela_(tela), animacao_(globo)
{
    // Without a screen nothing here is changed.
    if (!tela_)
        return;
    foco_ = tela_->focusWidget();
    // The body's prior state is kept, so a body that was already disabled stays disabled
    // afterwards.
    corpoHabilitado_ = tela_->corpo()->isEnabled();
    tela_->corpo()->setEnabled(false);
    // A menu bar set on the screen's own layout sits outside the body.
    for (QMenuBar* menu : tela_->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only menus that were enabled are recorded, so the destructor enables no menu that was
        // already disabled.
        if (menu->isEnabled()) {
            menu->setEnabled(false);
            menus_ << menu;
        }
    }
    // Installed on the whole application, so key events for any of the screen's widgets are seen
    // before they arrive.
    qApp->installEventFilter(this);

    if (!animacao_) {
        animacao_ = CriaGlobo(tela_, QStringLiteral("anTerra"));
        // Places the guard's own globe 8 pixels from the right edge and 4 from the top.
        animacao_->move(tela_->width() - animacao_->width() - 8, 4);
        animacaoPropria_ = true;
    }
    animacao_->raise();
    animacao_->show();
    if (QMovie* movimento = animacao_->movie())
        movimento->start();
}

AndamentoTela::~AndamentoTela()
{
    qApp->removeEventFilter(this);
    if (animacaoPropria_) {
        // A globe the guard made is deleted; a globe it was given is only stopped and hidden.
        delete animacao_.data();
    } else if (animacao_) {
        if (QMovie* movimento = animacao_->movie())
            movimento->stop();
        animacao_->hide();
    }
    for (const QPointer<QMenuBar>& menu : menus_) {
        if (menu)
            menu->setEnabled(true);
    }
    if (tela_)
        tela_->corpo()->setEnabled(corpoHabilitado_);
    // The focus goes back last, after the body is enabled again, because a disabled widget cannot
    // take the focus.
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
            // Closing the screen is refused while the guard lives.
            evento->ignore();
            return true;
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        auto* alvo = qobject_cast<QWidget*>(objeto);
        // Key events for any widget whose window is the screen are swallowed; other windows keep
        // their keys.
        return alvo && alvo->window() == tela_;
    }
    default:
        return false;
    }
}
