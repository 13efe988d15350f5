#pragma once

#include "sync/ResultadoAcessoServidor.h"

#include <QString>

class Compartilhados;
class QLabel;
class QProgressBar;

// Runs the server sign-in on a worker thread with connections of its own, made like those of
// `c`, while this thread keeps the screen painted: the status texts go to lbAcesso, the
// progress to pbProgresso (several times a second at most), and every message box is shown
// here, the worker waiting for the answer. Returns when the worker has ended; the caller
// applies the outcome (ResultadoAcessoServidor::aplicaEm) and keeps OK disabled meanwhile.
ResultadoAcessoServidor ExecutaAcessoServidor(QLabel* lbAcesso, QProgressBar* pbProgresso, const QString& usuario,
                                              const QString& senha, Compartilhados& c);
