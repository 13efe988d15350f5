/*
 * Runs a callback whenever a field loses the focus. AoSairDoCampo creates a watcher whose parent
 * is the field; the watcher filters the field's events and calls the action on FocusOut. As a
 * child of the field, the watcher is deleted together with it.
 */
#include "ui/AoSairDoCampo.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace {

class SaidaDoCampo : public QObject
{
public:
    SaidaDoCampo(QWidget* campo, std::function<void()> acao) : QObject(campo), acao_(std::move(acao))
    {
        campo->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusOut) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            // Losing the focus to another window or to a popup such as a drop-down list does not
            // count as leaving the field.
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                acao_();
        }
        // The event still goes on to the field.
        return false;
    }

private:
    std::function<void()> acao_;
};

} // namespace

void AoSairDoCampo(QWidget* campo, std::function<void()> acao)
{
    new SaidaDoCampo(campo, std::move(acao));
}
