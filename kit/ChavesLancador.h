#pragma once

#include "data/ErroComMensagem.h"

#include <QByteArray>
#include <QString>

// The distributor's key pair that signs its launcher archives. Both keys are kept as 64
// hexadecimal digits: the private one in a file only its owner may read, the public one in the
// form the shops' settings carry.
namespace ChavesLancador {

inline const QString ArquivoPrivada = QStringLiteral("lancador.chave");
inline const QString ArquivoPublica = QStringLiteral("lancador.pub");

// A refusal or failure, with the text for the distributor.
using Erro = ErroComMensagem;

// Writes a new pair into the folder (made when missing): the private key created with
// owner-only permissions from the start, never over an existing one. Returns the public key.
QByteArray geraPar(const QString& pasta);

// The private key (32 bytes) of a file written by geraPar; refuses a file that others than its
// owner may read.
QByteArray lePrivada(const QString& arquivo);

// The public key (32 bytes) that goes with a private one.
QByteArray publicaDe(const QByteArray& privada);

} // namespace ChavesLancador
