#pragma once

#include <QWidget>

class QLabel;

// An action shown as two bold labels side by side: the key ("Ctrl + L ") and the action
// (" Localizar"). A click on either runs it (signal `acionado`). While the mouse is over the
// pair both labels are underlined and the action turns blue; on leaving, no underline and the
// action is navy. Disabled, the pair is greyed and neither a click nor its Ctrl key runs it.
// The screen makes the Ctrl key work with TelaBase::registraAtalho.
class ParAtalho : public QWidget
{
    Q_OBJECT

public:
    ParAtalho(const QString& tecla, const QString& acao, QWidget* parent = nullptr);

    QLabel* rotuloTecla() const { return tecla_; }
    QLabel* rotuloAcao() const { return acao_; }
    bool destacado() const { return destacado_; }

    // Runs the action when the pair is enabled; true when it ran.
    bool executa();

Q_SIGNALS:
    void acionado();

private:
    void destaca(bool destacado);

    QLabel* tecla_;
    QLabel* acao_;
    bool destacado_ = false;
};
