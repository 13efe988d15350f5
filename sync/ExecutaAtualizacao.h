#pragma once

#include "sync/Atualizacao.h"

class Compartilhados;

// Runs an update on a worker thread with connections of its own, made like those of `c`, while
// this thread keeps the screen painted: every report reaches `tela` through queued calls (the bar
// several times a second at most) and every message box is shown here, the worker waiting for
// the answer. Returns when the worker has ended; the caller applies the outcome.
ResultadoAtualizacao ExecutaAtualizacao(ProgressoAtualizacao& tela, const EntradaAtualizacao& entrada, Compartilhados& c,
                                        AtualizaLancador lancador);
