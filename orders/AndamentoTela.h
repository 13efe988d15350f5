#pragma once

#include <QObject>
#include <QPointer>

class QLabel;
class TelaBase;

// While a long step started from a screen runs off its thread: the screen's controls are
// disabled (so the command cannot start again), its keys and its closing are held back, and the
// globe turns in its top right corner. Everything goes back when the object ends.
class AndamentoTela : public QObject
{
public:
    explicit AndamentoTela(TelaBase* tela);
    ~AndamentoTela() override;

    AndamentoTela(const AndamentoTela&) = delete;
    AndamentoTela& operator=(const AndamentoTela&) = delete;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<TelaBase> tela_;
    QPointer<QLabel> animacao_;
    QPointer<QWidget> foco_;
    bool corpoHabilitado_ = true;
};
