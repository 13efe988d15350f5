/*
 * Fetches the launcher archive and its signed manifest from a file source into a temporary folder,
 * and installs the archive into the program folder only after every check passes. InstalaLancador
 * sets the order: settle a pending install, open the server folder, size both files, fetch and
 * verify the manifest, and let RecusaDoManifesto decide on its company and version. Only then does
 * it fetch the archive and compare its SHA-256 with the manifest's before Descompacta writes the
 * files together with the version record. Failures come back as a ResultadoAtualizaLancador with
 * instalado false rather than as exceptions.
 */
#include "sync/AtualizaLancador.h"

#include "data/Arquivos.h"
#include "sync/AssinaturaArquivo.h"
#include "sync/OrigemArquivos.h"
#include "sync/ProgressoAcesso.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

namespace {

// Far above a launcher's size; a larger file is not what the distributor publishes.
constexpr qint64 TamanhoMaximoArquivo = qint64(256) << 20;
// A manifest announced larger than this is refused as an invalid signature without being
// downloaded.
constexpr qint64 TamanhoMaximoAssinatura = 4096;

// A failure that needs no notice to the distributor: only the log reason, with aviso left empty.
ResultadoAtualizaLancador NaoInstalado(const QString& motivo)
{
    return {false, motivo};
}

// A refusal the distributor must fix, told in words a clerk can pass on.
ResultadoAtualizaLancador RecusadoPeloDistribuidor(const QString& motivo, const QString& problema)
{
    return {false, motivo,
            QStringLiteral("A nova versão do programa de acesso publicada pelo distribuidor (%1) não foi instalada: %2. "
                           "Os dados foram atualizados normalmente. Informe o distribuidor.")
                .arg(ArquivoLancador, problema)};
}

QString Recusada(const QString& porque)
{
    return QStringLiteral("Atualização do programa de acesso recusada: ") + porque;
}

QString NaoConcluida(const QString& porque)
{
    return QStringLiteral("Atualização do programa de acesso não concluída: ") + porque;
}

// The one refusal used for every signature problem: an oversized or unverifiable manifest, a
// manifest naming another file, or an archive whose digest differs.
ResultadoAtualizaLancador AssinaturaInvalida()
{
    return RecusadoPeloDistribuidor(Recusada(QStringLiteral("assinatura inválida")),
                                    QStringLiteral("a assinatura digital (%1) não confere com o arquivo").arg(AssinaturaLancador));
}

// Reads the whole downloaded manifest; an unreadable file throws ErroOrigemArquivos, which
// InstalaLancador's catch turns into a not-concluded result.
QByteArray LeArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroOrigemArquivos(QStringLiteral("Arquivo não localizado: ") + caminho);
    return arquivo.readAll();
}

// Feeds the archive to the hash through the QIODevice overload instead of one readAll; an open or
// read failure throws like LeArquivo.
QByteArray Sha256DoArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    QCryptographicHash resumo(QCryptographicHash::Sha256);
    if (!arquivo.open(QIODevice::ReadOnly) || !resumo.addData(&arquivo))
        throw ErroOrigemArquivos(QStringLiteral("Falha na leitura de ") + caminho);
    return resumo.result();
}

// Why a manifest that verified is still not to be installed over `instalada`; empty when it is.
// The version already installed is no refusal: the published launcher is in place.
std::optional<ResultadoAtualizaLancador> RecusaDoManifesto(const ManifestoLancador& manifesto, const QString& empresa,
                                                           const QString& instalada)
{
    // File name and company are checked before the version, so a manifest at the installed version
    // but signed for another company is still refused.
    if (manifesto.arquivo != ArquivoLancador)
        return AssinaturaInvalida();
    if (manifesto.empresa != empresa)
        return RecusadoPeloDistribuidor(
            Recusada(QStringLiteral("arquivo assinado para outra empresa (%1)").arg(manifesto.empresa)),
            QStringLiteral("o arquivo foi assinado para outra empresa (%1)").arg(manifesto.empresa));
    // No version record means this archive was never installed here, so any verified version is
    // accepted.
    if (instalada.isEmpty())
        return std::nullopt;
    // As used here, zero means the same version, a negative value means the manifest is older, and
    // an empty optional means the two could not be compared.
    const std::optional<int> ordem = ComparaVersoes(manifesto.versao, instalada);
    if (ordem && *ordem == 0)
        return ResultadoAtualizaLancador{true, QStringLiteral("Programa de acesso já está na versão ") + instalada};
    // What is installed unreadable counts as newer: nothing is installed over it on a guess.
    if (!ordem || *ordem < 0)
        return RecusadoPeloDistribuidor(
            Recusada(QStringLiteral("versão %1 anterior à instalada (%2)").arg(manifesto.versao, instalada)),
            QStringLiteral("a versão publicada (%1) é anterior à instalada (%2)").arg(manifesto.versao, instalada));
    return std::nullopt;
}

} // namespace

// Reads at most 64 bytes and trims them, which drops the newline Descompacta writes after the
// version; a missing file yields an empty string.
QString VersaoLancadorInstalada(const QString& caminhoSistema)
{
    QFile arquivo(QDir(caminhoSistema).filePath(VersaoLancador));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(arquivo.read(64)).trimmed();
}

ResultadoAtualizaLancador InstalaLancador(OrigemArquivos& origem, const QString& pastaServidor,
                                           const QString& caminhoSistema, const QString& chavePublicaHex,
                                           const QString& empresa, ProgressoAcesso& progresso)
{
    // The key is decoded before any folder or connection is made, so a bad configured key costs no
    // server access.
    const QByteArray chave = ChavePublicaDeHex(chavePublicaHex);
    if (chave.isEmpty())
        return NaoInstalado(Recusada(QStringLiteral("chave pública inválida nas configurações")));

    // Both downloads live inside this folder, which is removed when temporaria leaves scope, on
    // every return path.
    QTemporaryDir temporaria;
    if (!temporaria.isValid())
        return NaoInstalado(NaoConcluida(QStringLiteral("não foi possível criar a pasta temporária")));
    const QString arquivo = temporaria.filePath(ArquivoLancador);
    const QString assinatura = temporaria.filePath(AssinaturaLancador);

    // Closes the source and hides the bar; every return after the server is reached runs it,
    // except the Descompacta failure, which comes after it already ran.
    const auto encerra = [&] {
        origem.encerra();
        progresso.exibeBarra(false);
    };
    try {
        // A crash of an earlier install is settled first, so the version read is what is there.
        ConcluiInstalacaoPendente(caminhoSistema);

        progresso.texto(QStringLiteral("Acessando servidor:"));
        origem.abrePasta(pastaServidor);
        progresso.acrescenta(QStringLiteral(" OK"));

        progresso.exibeBarra(true);
        progresso.texto(QStringLiteral("Atualizando: ") + ArquivoLancador);
        const qint64 tamanho = origem.tamanho(ArquivoLancador);
        // A negative size is how the source reports a missing file; anything above 256 MiB (256 <<
        // 20 bytes) is not fetched at all.
        if (tamanho < 0 || tamanho > TamanhoMaximoArquivo) {
            encerra();
            return NaoInstalado(NaoConcluida(tamanho < 0 ? QStringLiteral("arquivo não localizado no servidor")
                                                         : QStringLiteral("arquivo grande demais no servidor")));
        }
        // The small signed manifest before the archive: one not to be installed is never fetched.
        const qint64 tamanhoAssinatura = origem.tamanho(AssinaturaLancador);
        if (tamanhoAssinatura < 0) {
            encerra();
            return RecusadoPeloDistribuidor(Recusada(QStringLiteral("arquivo sem assinatura no servidor")),
                                            QStringLiteral("falta o arquivo de assinatura digital ") + AssinaturaLancador);
        }
        if (tamanhoAssinatura > TamanhoMaximoAssinatura) {
            encerra();
            return AssinaturaInvalida();
        }
        // The manifest is fetched with its announced size and no progress callback.
        origem.baixa(AssinaturaLancador, assinatura, tamanhoAssinatura, {});
        const std::optional<ManifestoLancador> manifesto = ManifestoConfere(LeArquivo(assinatura), chave);
        if (!manifesto) {
            encerra();
            return AssinaturaInvalida();
        }
        // Any refusal returns here, before the archive is downloaded; this includes the
        // already-installed case, whose result has instalado true.
        if (auto recusa = RecusaDoManifesto(*manifesto, empresa, VersaoLancadorInstalada(caminhoSistema))) {
            encerra();
            return *recusa;
        }
        // The bar works in int, so the maximum is clamped to INT_MAX; a 3 000 000-byte archive
        // gives a maximum of 3000000.
        progresso.maximo(int(std::min<qint64>(tamanho, std::numeric_limits<int>::max())));
        // The callback only moves the bar and always returns true, so the download is never
        // stopped from this side.
        origem.baixa(ArquivoLancador, arquivo, tamanho, [&](qint64 recebidos, qint64) {
            progresso.posicao(int(recebidos));
            return true;
        });
        progresso.texto(QStringLiteral("Atualização OK"));
        // The connection is closed before hashing and unpacking, which need only the local file.
        encerra();

        // The signature covers the manifest, not the archive, so the archive is bound to it only
        // by this digest; a mismatch installs nothing.
        if (Sha256DoArquivo(arquivo) != manifesto->sha256)
            return AssinaturaInvalida();
        // The version line goes in as an extra file written with the archive's contents, so the
        // recorded version changes only together with the files.
        Descompacta(arquivo, caminhoSistema, {{VersaoLancador, manifesto->versao.toUtf8() + '\n'}});
    } catch (const ErroOrigemArquivos& e) {
        encerra();
        return NaoInstalado(NaoConcluida(e.mensagem()));
    } catch (const ErroDescompacta& e) {
        return NaoInstalado(NaoConcluida(e.mensagem()));
    }
    return {true, QStringLiteral("Programa de acesso atualizado")};
}

// Creates a source for the account that lives only for this call and is destroyed when it returns.
ResultadoAtualizaLancador InstalaLancador(const ContaArquivos& conta, const QString& pastaServidor,
                                           const QString& caminhoSistema, const QString& chavePublicaHex,
                                           const QString& empresa, ProgressoAcesso& progresso)
{
    const std::unique_ptr<OrigemArquivos> origem = CriaOrigemArquivos(conta);
    return InstalaLancador(*origem, pastaServidor, caminhoSistema, chavePublicaHex, empresa, progresso);
}
