#include "sync/AtualizaFotos.h"

#include "data/Arquivos.h"
#include "data/Mensagens.h"
#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"
#include "sync/OrigemArquivos.h"
#include "sync/ProgressoAcesso.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <limits>

namespace {

// ARQUIVOS_IMG.ARQUIVO holds 30 characters: a longer name could never be recorded.
constexpr int TamanhoMaximoNome = 30;

// The gauge counts bytes in an int; sizes beyond it are shown in proportion.
int NaEscala(qint64 valor, qint64 total)
{
    constexpr qint64 maximo = std::numeric_limits<int>::max();
    if (total <= maximo)
        return int(valor);
    return int(valor * maximo / total);
}

QString Contagem(const QString& rotulo, int i, int n)
{
    return rotulo + QString::number(i) + QLatin1Char('/') + QString::number(n);
}

struct Interrompida {};

} // namespace

AtualizaFotos::AtualizaFotos(fb::Conexao& local, OrigemArquivos& origem, ProgressoAcesso& progresso,
                             Mensagens& mensagens, const std::atomic_bool* interromper)
    : local_(local), origem_(origem), progresso_(progresso), mensagens_(mensagens), interromper_(interromper)
{
}

ResultadoAtualizaFotos AtualizaFotos::executa(const QString& pastaServidor, const QString& caminhoImagens)
{
    ResultadoAtualizaFotos resultado;
    try {
        progresso_.texto(QStringLiteral("Acessando servidor:"));
        origem_.abrePasta(pastaServidor);
        progresso_.acrescenta(QStringLiteral(" OK"));

        QStringList nomes;
        for (const QString& nome : origem_.lista()) {
            if (NomeArquivoAceito(nome, QStringLiteral(".zip"), TamanhoMaximoNome))
                nomes << nome;
            else if (nome.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
                resultado.recusados << nome;
        }
        if (!resultado.recusados.isEmpty())
            qWarning().noquote() << "Arquivos de imagens com nome não aceito:" << resultado.recusados;
        if (!CriaDiretorio(caminhoImagens))
            throw ErroOrigemArquivos(QStringLiteral("Não foi possível criar a pasta: ") + caminhoImagens);

        baixaNovos(nomes, caminhoImagens, resultado);
        progresso_.texto(QStringLiteral("Download OK"));
        origem_.encerra();
        progresso_.maximo(0);

        descompactaTodos(nomes, caminhoImagens);
        apagaTodos(nomes, caminhoImagens);
        progresso_.texto(QStringLiteral("Atualização OK"));
        mensagens_.informacao(QStringLiteral("Atualização das imagens executada com sucesso"));
        resultado.concluida = true;
    } catch (const Interrompida&) {
        origem_.encerra();
        resultado.interrompida = true;
    } catch (const ErroOrigemArquivos& e) {
        origem_.encerra();
        if (interrompido())
            resultado.interrompida = true;
        else
            mensagens_.erro(e.mensagem());
    } catch (const fb::ErroBanco& e) {
        origem_.encerra();
        mensagens_.erro(e.texto());
    }
    return resultado;
}

void AtualizaFotos::baixaNovos(const QStringList& nomes, const QString& caminhoImagens,
                               ResultadoAtualizaFotos& resultado)
{
    const int n = int(nomes.size());
    for (int i = 0; i < n; ++i) {
        if (interrompido())
            throw Interrompida{};
        const QString& nome = nomes.at(i);
        progresso_.texto(Contagem(QStringLiteral("Download: "), i, n));
        const qint64 tamanho = origem_.tamanho(nome);
        // Listed but no file (a folder, or gone since the listing): nothing to fetch.
        if (tamanho < 0)
            continue;
        progresso_.exibeBarra(true);
        progresso_.maximo(NaEscala(tamanho, tamanho));
        progresso_.posicao(0);
        if (jaBaixado(nome))
            continue;
        origem_.baixa(nome, QDir(caminhoImagens).filePath(nome), tamanho, [&](qint64 recebidos, qint64) {
            progresso_.posicao(NaEscala(recebidos, tamanho));
            return !interrompido();
        });
        // Recorded only now that the whole archive is in the photo folder.
        registra(nome);
        ++resultado.baixados;
    }
}

void AtualizaFotos::descompactaTodos(const QStringList& nomes, const QString& caminhoImagens)
{
    const int n = int(nomes.size());
    for (int j = 0; j < n; ++j) {
        if (interrompido())
            throw Interrompida{};
        progresso_.texto(Contagem(QStringLiteral("Atualizando: "), j, n));
        progresso_.exibeBarra(true);
        // An archive fetched and deleted on an earlier run, or not a ZIP at all, is passed over.
        try {
            Descompacta(QDir(caminhoImagens).filePath(nomes.at(j)), caminhoImagens);
        } catch (const ErroDescompacta& e) {
            if (!e.mensagem().startsWith(QLatin1String("Arquivo não localizado: ")))
                qWarning().noquote() << "Arquivo de imagens não descompactado:" << e.mensagem();
        }
    }
}

void AtualizaFotos::apagaTodos(const QStringList& nomes, const QString& caminhoImagens)
{
    const int n = int(nomes.size());
    for (int k = 0; k < n; ++k) {
        progresso_.texto(Contagem(QStringLiteral("Deletando: "), k, n));
        progresso_.exibeBarra(true);
        QFile::remove(QDir(caminhoImagens).filePath(nomes.at(k)));
    }
}

bool AtualizaFotos::jaBaixado(const QString& nome)
{
    fb::Transacao t(local_, fb::Transacao::Modo::Autocommit);
    fb::Comando q(local_, QStringLiteral("SELECT ARQUIVO FROM ARQUIVOS_IMG WHERE ARQUIVO = :Arquivo"));
    q.parametro(QStringLiteral("Arquivo"), nome);
    q.abre(t);
    const bool achou = !q.fim();
    q.fecha();
    return achou;
}

void AtualizaFotos::registra(const QString& nome)
{
    fb::Transacao t(local_, fb::Transacao::Modo::Autocommit);
    fb::Comando q(local_, QStringLiteral("INSERT INTO ARQUIVOS_IMG(ARQUIVO) VALUES(:ARQUIVO)"));
    q.parametro(QStringLiteral("ARQUIVO"), nome);
    // Not recorded, the archive is only fetched again next time.
    try {
        q.executa(t);
    } catch (const fb::ErroBanco& e) {
        qWarning().noquote() << "Arquivo de imagens não registrado:" << nome << "-" << e.texto();
    }
}
