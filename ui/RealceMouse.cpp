/*
 * Turns Enter and Leave on one widget into highlight calls, and a left press followed by a release
 * inside the widget's rectangle into one click call, through an event filter owned by that widget.
 * PintaTexto gives the text the same colour in the active and inactive palette groups.
 */
#include "ui/RealceMouse.h"

#include <QMouseEvent>
#include <QWidget>

RealceMouse::RealceMouse(QWidget* alvo, std::function<void(bool)> realca, std::function<void()> clica)
    : QObject(alvo), alvo_(alvo), realca_(std::move(realca)), clica_(std::move(clica))
{
    alvo->installEventFilter(this);
}

bool RealceMouse::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != alvo_)
        return false;
    switch (evento->type()) {
    case QEvent::Enter:
        realca_(true);
        break;
    case QEvent::Leave:
        realca_(false);
        break;
    case QEvent::MouseButtonPress:
        // Taking the press is what delivers the release here.
        return static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(evento);
        // A release dragged outside the rectangle cancels the click and falls through unconsumed.
        if (mouse->button() == Qt::LeftButton && alvo_->rect().contains(mouse->position().toPoint())) {
            clica_();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void PintaTexto(QWidget* widget, const QColor& cor)
{
    QPalette paleta = widget->palette();
    paleta.setColor(QPalette::Active, QPalette::WindowText, cor);
    paleta.setColor(QPalette::Inactive, QPalette::WindowText, cor);
    widget->setPalette(paleta);
}
