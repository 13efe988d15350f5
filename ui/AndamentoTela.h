#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QLabel;
class QMenuBar;
class TelaBase;

// While a long step started from a screen runs off its thread: the screen's controls and menu
// bar are disabled (so the command cannot start again), its keys and its closing are held back,
// and the globe turns. Everything goes back when the object ends.
class AndamentoTela : public QObject
{
public:
    // The globe is the screen's own, placed where it wants it; without one the guard shows one
    // in the screen's top right corner.
    explicit AndamentoTela(TelaBase* tela, QLabel* globo = nullptr);
    ~AndamentoTela() override;

    AndamentoTela(const AndamentoTela&) = delete;
    AndamentoTela& operator=(const AndamentoTela&) = delete;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<TelaBase> tela_;
    QPointer<QLabel> animacao_;
    bool animacaoPropria_ = false;
    QPointer<QWidget> foco_;
    bool corpoHabilitado_ = true;
    QList<QPointer<QMenuBar>> menus_;
};
