#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Ed25519 signatures of files fetched from the distributor, checked against a 32-byte public key.

// The key from its 64 hexadecimal digits; empty when the text is not such a key.
QByteArray ChavePublicaDeHex(const QString& hex);

// True only when `assinatura` (64 raw bytes) is a valid signature of `conteudo` by `chavePublica`.
bool AssinaturaConfere(const QByteArray& conteudo, const QByteArray& assinatura, const QByteArray& chavePublica);

// What the distributor signs for a launcher archive: the archive's SHA-256, its version and the
// company it is meant for. Signing these rather than the bare file keeps an old archive from
// being replayed as new, and one company's archive from being installed by another.
struct ManifestoLancador
{
    QString arquivo; // the archive's name on the server
    QByteArray sha256; // 32 raw bytes
    QString versao;    // digits separated by dots, "10.02.014"
    QString empresa;   // the build's company identifier, "castova"
};

// The exact bytes that are signed: one "name value" line per field after a first line naming
// the format.
QByteArray TextoManifesto(const ManifestoLancador& manifesto);

// The published signature file: the manifest's text followed by "assinatura <128 hex digits>".
QByteArray PublicacaoManifesto(const ManifestoLancador& manifesto, const QByteArray& assinatura);

// The manifest of a published signature file, only when its signature verifies against
// `chavePublica` and every field is well formed; empty otherwise.
std::optional<ManifestoLancador> ManifestoConfere(const QByteArray& publicacao, const QByteArray& chavePublica);

// Orders two versions by their numeric parts ("10.2" == "10.02.0"): <0, 0 or >0. Empty when
// either is not a version.
std::optional<int> ComparaVersoes(const QString& a, const QString& b);
