#pragma once

#include <QString>

class OrigemArquivos;
class ProgressoAcesso;
struct ContaArquivos;

inline const QString ArquivoLancador = QStringLiteral("ZuziroRevedav.zip");
// The detached signature published beside the archive.
inline const QString AssinaturaLancador = QStringLiteral("ZuziroRevedav.zip.sig");

struct ResultadoAtualizaLancador
{
    bool instalado = false;
    // What happened, for the update's log.
    QString motivo;
    // When the archive was refused for its signature: what the shop tells the distributor.
    QString aviso = {};
};

// The launcher fetch of the update screens: fetches "ZuziroRevedav.zip" and its signature
// "ZuziroRevedav.zip.sig" from `pastaServidor` into a temporary folder, and installs the
// archive's files into `caminhoSistema` (with Descompacta, all or nothing) only when the
// signature verifies against `chavePublicaHex` (Configuracoes::chavePublicaLancador()).
// A missing, unsigned or tampered archive, or any failure, installs nothing and leaves the
// program folder as it was. The texts go to `progresso` ("Acessando servidor:", " OK",
// "Atualizando: ZuziroRevedav.zip", "Atualização OK"); its bar is shown during the fetch with
// the archive's size as maximum and the bytes received as position.
ResultadoAtualizaLancador InstalaLancador(const ContaArquivos& conta, const QString& pastaServidor,
                                           const QString& caminhoSistema, const QString& chavePublicaHex,
                                           ProgressoAcesso& progresso);
ResultadoAtualizaLancador InstalaLancador(OrigemArquivos& origem, const QString& pastaServidor,
                                           const QString& caminhoSistema, const QString& chavePublicaHex,
                                           ProgressoAcesso& progresso);
