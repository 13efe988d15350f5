#pragma once

class QLabel;
class QMovie;
class QObject;
class QString;
class QWidget;

// The turning globe shown while long work runs: the installation's animation file, or the
// built-in copy when that file cannot be read.
QMovie* AnimacaoGlobo(QObject* dono);

// A 32 x 32 label holding the globe, stopped; the caller starts it when work begins.
QLabel* CriaGlobo(QWidget* pai, const QString& nome);
