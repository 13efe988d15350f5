#pragma once

#include <QColor>
#include <QObject>
#include <functional>

class QWidget;

// The mouse behaviour shared by link-like labels: a highlight while the pointer is over the
// widget and an action on a left click released inside it.
class RealceMouse : public QObject
{
public:
    RealceMouse(QWidget* alvo, std::function<void(bool)> realca, std::function<void()> clica);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* alvo_;
    std::function<void(bool)> realca_;
    std::function<void()> clica_;
};

// The text colour of a widget, focused or not.
void PintaTexto(QWidget* widget, const QColor& cor);
