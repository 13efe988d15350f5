#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class ConjuntoDados;
class QAbstractItemView;
class QKeyEvent;

// Type-ahead in a result grid. While the grid shows rows, each character typed on the screen
// is added to sProcura (Backspace takes the last one off) and the grid moves to the first row
// whose sCampo starts with the buffer, trimmed and in upper case. The buffer empties after
// one second (Intervalo) without typing, and when the grid is sorted again.
class BuscaDigitada : public QObject
{
    Q_OBJECT

public:
    static constexpr int Intervalo = 1000;

    BuscaDigitada(QAbstractItemView* grade, ConjuntoDados* conjunto, const QString& campo, QObject* parent = nullptr);

    QString sCampo;
    // Only keys typed while the grid has the focus search (a screen with a second grid).
    void defineSoNaGrade(bool soNaGrade) { soNaGrade_ = soNaGrade; }
    const QString& sProcura() const { return procura_; }

    // Handles a key typed on the screen. True when it was used and must not reach the focused
    // control (keys typed in the grid itself); keys typed in other controls also reach them.
    bool tecla(QKeyEvent* evento, QWidget* foco);
    void limpa();
    const QTimer& temporizador() const { return temporizador_; }

private:
    void localiza();

    QAbstractItemView* grade_;
    ConjuntoDados* conjunto_;
    QString procura_;
    bool soNaGrade_ = false;
    QTimer temporizador_{this};
};
