#pragma once

#include <QString>

class OrigemArquivos;
class ProgressoAcesso;
struct ContaArquivos;

inline const QString ArquivoLancador = QStringLiteral("ZuziroRevedav.zip");
// The signed manifest published beside the archive (digest, version, company).
inline const QString AssinaturaLancador = QStringLiteral("ZuziroRevedav.zip.sig");
// The version of the archive installed last, kept in the program folder and installed in the
// same step as the archive's files.
inline const QString VersaoLancador = QStringLiteral("ZuziroRevedav.versao");

struct ResultadoAtualizaLancador
{
    // The published launcher is in place: installed now, or its version already was.
    bool instalado = false;
    // What happened, for the update's log.
    QString motivo;
    // When the archive was refused for its signature: what the shop tells the distributor.
    QString aviso = {};
};

// The launcher fetch of the update screens: fetches the signed manifest "ZuziroRevedav.zip.sig"
// and the archive "ZuziroRevedav.zip" from `pastaServidor` into a temporary folder, and installs
// the archive's files into `caminhoSistema` (with Descompacta, all or nothing even across a crash)
// only when the manifest's signature verifies against `chavePublicaHex`
// (Configuracoes::chavePublicaLancador()), names `empresa`, carries the archive's SHA-256 and a
// version newer than the one installed. A missing, unsigned, tampered, foreign or replayed
// archive, or any failure, installs nothing and leaves the program folder as it was; the
// version already installed is not fetched again (and counts as in place). The texts go to `progresso` ("Acessando
// servidor:", " OK", "Atualizando: ZuziroRevedav.zip", "Atualização OK"); its bar is shown
// during the fetch with the archive's size as maximum and the bytes received as position.
ResultadoAtualizaLancador InstalaLancador(const ContaArquivos& conta, const QString& pastaServidor,
                                           const QString& caminhoSistema, const QString& chavePublicaHex,
                                           const QString& empresa, ProgressoAcesso& progresso);
ResultadoAtualizaLancador InstalaLancador(OrigemArquivos& origem, const QString& pastaServidor,
                                           const QString& caminhoSistema, const QString& chavePublicaHex,
                                           const QString& empresa, ProgressoAcesso& progresso);

// The version recorded by the last install into the folder; empty when none was.
QString VersaoLancadorInstalada(const QString& caminhoSistema);
