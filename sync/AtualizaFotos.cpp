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
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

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

// ARQUIVOS_IMG as the fetch pass sees it: read once, and the archives that arrived recorded in
// one transaction committed every few seconds and at the end. A commit per archive cost more
// than the archive's transfer; a kill loses at most the last seconds' records, and those
// archives are only fetched again.
class RegistroArquivos
{
public:
    RegistroArquivos(fb::Conexao& local, QString nomeComputador)
        : local_(local), nomeComputador_(std::move(nomeComputador)), transacao_(local)
    {
        transacao_.inicia();
        fb::Comando q(local_, QStringLiteral("SELECT ARQUIVO FROM ARQUIVOS_IMG WHERE NOME_COMPUTADOR = :NOME_COMPUTADOR"));
        q.parametro(QStringLiteral("NOME_COMPUTADOR"), nomeComputador_);
        for (q.abre(transacao_); !q.fim(); q.proximo())
            nomes_.insert(q.campo(0).texto());
        q.fecha();
        desdeConfirmacao_.start();
    }
    ~RegistroArquivos()
    {
        try {
            confirma();
        } catch (const fb::ErroBanco& e) {
            qWarning().noquote() << "Arquivos de imagens não registrados:" << e.texto();
        }
    }

    bool contem(const QString& nome) const { return nomes_.contains(nome); }

    void registra(const QString& nome)
    {
        insercao_.parametro(QStringLiteral("ARQUIVO"), nome);
        insercao_.parametro(QStringLiteral("NOME_COMPUTADOR"), nomeComputador_);
        // Not recorded, the archive is only fetched again next time.
        try {
            insercao_.executa(transacao_);
            nomes_.insert(nome);
        } catch (const fb::ErroBanco& e) {
            qWarning().noquote() << "Arquivo de imagens não registrado:" << nome << "-" << e.texto();
        }
        if (desdeConfirmacao_.elapsed() >= IntervaloConfirmacaoMs) {
            transacao_.commit();
            transacao_.inicia();
            desdeConfirmacao_.restart();
        }
    }

    void confirma()
    {
        if (transacao_.ativa())
            transacao_.commit();
    }

private:
    static constexpr qint64 IntervaloConfirmacaoMs = 2000;

    fb::Conexao& local_;
    QString nomeComputador_;
    fb::Transacao transacao_;
    fb::Comando insercao_{local_,
                          QStringLiteral("INSERT INTO ARQUIVOS_IMG(ARQUIVO, NOME_COMPUTADOR) VALUES(:ARQUIVO, :NOME_COMPUTADOR)")};
    QSet<QString> nomes_;
    QElapsedTimer desdeConfirmacao_;
};

} // namespace

AtualizaFotos::AtualizaFotos(fb::Conexao& local, QString nomeComputador, OrigemArquivos& origem,
                             ProgressoAcesso& progresso, Mensagens& mensagens, const std::atomic_bool* interromper)
    : local_(local), nomeComputador_(std::move(nomeComputador)), origem_(origem), progresso_(progresso), mensagens_(mensagens), interromper_(interromper)
{
}

ResultadoAtualizaFotos AtualizaFotos::executa(const QString& pastaServidor, const QString& caminhoImagens)
{
    ResultadoAtualizaFotos resultado;
    try {
        progresso_.texto(QStringLiteral("Acessando servidor:"));
        origem_.abrePasta(pastaServidor);
        progresso_.acrescenta(QStringLiteral(" OK"));

        // Every "*.zip" of the listing that is a plain file name; a name too long for
        // ARQUIVOS_IMG is fetched all the same, only not recorded, so it comes again next time.
        QStringList nomes;
        for (const QString& nome : origem_.lista()) {
            if (!nome.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
                continue;
            const QString motivo = MotivoNomeRecusado(nome);
            if (motivo.isEmpty()) {
                nomes << nome;
                continue;
            }
            resultado.recusados << nome;
            qWarning().noquote() << "Arquivo de imagens não baixado:" << nome << "-" << motivo;
        }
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
    RegistroArquivos registro(local_, nomeComputador_);
    const int n = int(nomes.size());
    for (int i = 0; i < n; ++i) {
        if (interrompido())
            throw Interrompida{};
        const QString& nome = nomes.at(i);
        progresso_.texto(Contagem(QStringLiteral("Download: "), i, n));
        if (registro.contem(nome))
            continue;
        progresso_.exibeBarra(true);
        progresso_.posicao(0);
        // The size comes with the transfer (a separate query per archive cost a round trip
        // each); the gauge takes it as its maximum when it arrives.
        qint64 tamanho = -1;
        const bool existe = origem_.baixa(nome, QDir(caminhoImagens).filePath(nome), -1,
                                          [&](qint64 recebidos, qint64 total) {
                                              if (total > 0 && total != tamanho) {
                                                  tamanho = total;
                                                  progresso_.maximo(NaEscala(total, total));
                                              }
                                              progresso_.posicao(NaEscala(recebidos, std::max(tamanho, recebidos)));
                                              return !interrompido();
                                          });
        // Listed but no file (a folder, or gone since the listing): nothing to fetch.
        if (!existe)
            continue;
        // Recorded only now that the whole archive is in the photo folder.
        registro.registra(nome);
        ++resultado.baixados;
    }
    registro.confirma();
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
        // One the folder could not take this time (a full disk) is fetched again next time.
        try {
            Descompacta(QDir(caminhoImagens).filePath(nomes.at(j)), caminhoImagens);
        } catch (const ErroDescompacta& e) {
            if (e.passageira())
                esqueceBaixado(nomes.at(j));
            if (!e.mensagem().startsWith(QLatin1String("Arquivo não localizado: ")))
                qWarning().noquote() << "Arquivo de imagens não descompactado:" << e.mensagem();
        }
    }
}

void AtualizaFotos::esqueceBaixado(const QString& nome)
{
    fb::Transacao transacao(local_);
    transacao.inicia();
    fb::Comando exclusao(local_, QStringLiteral("DELETE FROM ARQUIVOS_IMG WHERE ARQUIVO = :ARQUIVO"
                                                " AND NOME_COMPUTADOR = :NOME_COMPUTADOR"));
    exclusao.parametro(QStringLiteral("ARQUIVO"), nome);
    exclusao.parametro(QStringLiteral("NOME_COMPUTADOR"), nomeComputador_);
    exclusao.executa(transacao);
    transacao.commit();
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
