#pragma once

#include <QByteArray>
#include <QString>

// Detached Ed25519 signatures of files fetched from the distributor (the launcher archive):
// 64 raw bytes over the whole file, checked against a 32-byte public key.

// The key from its 64 hexadecimal digits; empty when the text is not such a key.
QByteArray ChavePublicaDeHex(const QString& hex);

// True only when `assinatura` is a valid signature of `conteudo` by `chavePublica`.
bool AssinaturaConfere(const QByteArray& conteudo, const QByteArray& assinatura, const QByteArray& chavePublica);
