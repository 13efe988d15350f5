#pragma once

// The shared routines used across the screens: codes and internal keys, probes, text and files.
#include "data/Arquivos.h"
#include "data/Texto.h"

#include <QString>

class Compartilhados;

// Next free code of the given order type: the greatest letter-free code plus 1, as text.
// Empty after an error, which has been reported to the user.
QString ProximoCodigoTipo(Compartilhados& c, const QString& tabela, const QString& coluna, const QString& tipo);

// Inserts a row holding only the code and returns the internal key the database gave it (0 on error).
int InsereCodigoInterno(Compartilhados& c, const QString& tabela, const QString& coluna, const QString& codigo);

// "T" when another record than `chave` already uses the code, else "F".
QString CodigoExiste(Compartilhados& c, const QString& tabela, const QString& coluna, const QString& codigo, int chave);

bool ConectadoInternet();
QString NomeDoComputador();

// Probes the primary server location; on failure the server connection moves to the alternate.
void VerificaServidor(Compartilhados& c);
