#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

class Mensagens;
class OrigemArquivos;
class ProgressoAcesso;
namespace fb { class Conexao; }

struct ResultadoAtualizaFotos
{
    bool concluida = false;
    // Stopped from outside (the program closing); nothing was shown.
    bool interrompida = false;
    int baixados = 0;
    // "*.zip" names of the listing that were not fetched: not a plain file name (the log says why).
    QStringList recusados;
};

// The product photo update: fetches from the photo folder every archive not fetched before
// (recorded in ARQUIVOS_IMG once it arrived whole, by computer: the shop's counters may share the
// database, but each keeps its photos on its own disk), unpacks every listed archive into the photo
// folder and deletes the archives. An archive the folder could not take (a full disk) loses its
// record, so that the next run fetches it again. Status texts and the byte progress of each archive go to
// `progresso`; a failure is shown through `mensagens` and ends the run, keeping what arrived.
class AtualizaFotos
{
public:
    AtualizaFotos(fb::Conexao& local, QString nomeComputador, OrigemArquivos& origem, ProgressoAcesso& progresso, Mensagens& mensagens,
                  const std::atomic_bool* interromper = nullptr);

    // `pastaServidor`: FtpPasta + "/imagens/"; `caminhoImagens`: the local photo folder.
    ResultadoAtualizaFotos executa(const QString& pastaServidor, const QString& caminhoImagens);

private:
    void baixaNovos(const QStringList& nomes, const QString& caminhoImagens, ResultadoAtualizaFotos& resultado);
    void descompactaTodos(const QStringList& nomes, const QString& caminhoImagens);
    void esqueceBaixado(const QString& nome);
    void apagaTodos(const QStringList& nomes, const QString& caminhoImagens);
    bool interrompido() const { return interromper_ && interromper_->load(); }

    fb::Conexao& local_;
    QString nomeComputador_;
    OrigemArquivos& origem_;
    ProgressoAcesso& progresso_;
    Mensagens& mensagens_;
    const std::atomic_bool* interromper_;
};
