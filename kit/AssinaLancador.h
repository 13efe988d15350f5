#pragma once

#include <QByteArray>
#include <QString>

// Signs a launcher archive for publication: writes beside it the signed manifest the client's
// launcher update checks (the archive's SHA-256, `versao` and `empresa`, the build's company
// identifier) and returns that file's path. The archive must carry the name the client fetches.
// Raises ChavesLancador::Erro.
QString AssinaArquivoLancador(const QString& arquivo, const QByteArray& privada, const QString& versao,
                              const QString& empresa);
