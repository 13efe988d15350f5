#include "sync/AtualizaLancador.h"

#include "data/Arquivos.h"
#include "sync/AssinaturaArquivo.h"
#include "sync/OrigemArquivos.h"
#include "sync/ProgressoAcesso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

namespace {

// Far above a launcher's size; a larger file is not what the distributor publishes.
constexpr qint64 TamanhoMaximoArquivo = qint64(256) << 20;
constexpr qint64 TamanhoMaximoAssinatura = 1024;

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

ResultadoAtualizaLancador AssinaturaInvalida()
{
    return RecusadoPeloDistribuidor(Recusada(QStringLiteral("assinatura inválida")),
                                    QStringLiteral("a assinatura digital (%1) não confere com o arquivo").arg(AssinaturaLancador));
}

QByteArray LeArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroOrigemArquivos(QStringLiteral("Arquivo não localizado: ") + caminho);
    return arquivo.readAll();
}

} // namespace

ResultadoAtualizaLancador InstalaLancador(OrigemArquivos& origem, const QString& pastaServidor,
                                           const QString& caminhoSistema, const QString& chavePublicaHex,
                                           ProgressoAcesso& progresso)
{
    const QByteArray chave = ChavePublicaDeHex(chavePublicaHex);
    if (chave.isEmpty())
        return NaoInstalado(Recusada(QStringLiteral("chave pública inválida nas configurações")));

    // Inside the program folder, so the files move into place by renaming.
    QTemporaryDir temporaria(QDir(caminhoSistema).filePath(QStringLiteral(".lancador-XXXXXX")));
    if (!temporaria.isValid())
        return NaoInstalado(NaoConcluida(QStringLiteral("não foi possível criar a pasta temporária em ") + caminhoSistema));
    const QString arquivo = temporaria.filePath(ArquivoLancador);
    const QString assinatura = temporaria.filePath(AssinaturaLancador);

    try {
        progresso.texto(QStringLiteral("Acessando servidor:"));
        origem.abrePasta(pastaServidor);
        progresso.acrescenta(QStringLiteral(" OK"));

        progresso.exibeBarra(true);
        progresso.texto(QStringLiteral("Atualizando: ") + ArquivoLancador);
        const qint64 tamanho = origem.tamanho(ArquivoLancador);
        if (tamanho < 0 || tamanho > TamanhoMaximoArquivo) {
            origem.encerra();
            progresso.exibeBarra(false);
            return NaoInstalado(NaoConcluida(tamanho < 0 ? QStringLiteral("arquivo não localizado no servidor")
                                                         : QStringLiteral("arquivo grande demais no servidor")));
        }
        progresso.maximo(int(std::min<qint64>(tamanho, std::numeric_limits<int>::max())));
        origem.baixa(ArquivoLancador, arquivo, tamanho, [&](qint64 recebidos, qint64) {
            progresso.posicao(int(recebidos));
            return true;
        });
        const qint64 tamanhoAssinatura = origem.tamanho(AssinaturaLancador);
        if (tamanhoAssinatura > TamanhoMaximoAssinatura) {
            origem.encerra();
            progresso.exibeBarra(false);
            return AssinaturaInvalida();
        }
        if (tamanhoAssinatura >= 0)
            origem.baixa(AssinaturaLancador, assinatura, tamanhoAssinatura, {});
        progresso.texto(QStringLiteral("Atualização OK"));
        origem.encerra();
        progresso.exibeBarra(false);
        if (tamanhoAssinatura < 0)
            return RecusadoPeloDistribuidor(Recusada(QStringLiteral("arquivo sem assinatura no servidor")),
                                            QStringLiteral("falta o arquivo de assinatura digital ") + AssinaturaLancador);

        if (!AssinaturaConfere(LeArquivo(arquivo), LeArquivo(assinatura), chave))
            return AssinaturaInvalida();
        Descompacta(arquivo, caminhoSistema);
    } catch (const ErroOrigemArquivos& e) {
        origem.encerra();
        progresso.exibeBarra(false);
        return NaoInstalado(NaoConcluida(e.mensagem()));
    } catch (const ErroDescompacta& e) {
        return NaoInstalado(NaoConcluida(e.mensagem()));
    }
    return {true, QStringLiteral("Programa de acesso atualizado")};
}

ResultadoAtualizaLancador InstalaLancador(const ContaArquivos& conta, const QString& pastaServidor,
                                           const QString& caminhoSistema, const QString& chavePublicaHex,
                                           ProgressoAcesso& progresso)
{
    const std::unique_ptr<OrigemArquivos> origem = CriaOrigemArquivos(conta);
    return InstalaLancador(*origem, pastaServidor, caminhoSistema, chavePublicaHex, progresso);
}
