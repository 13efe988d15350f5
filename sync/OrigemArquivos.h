#pragma once

#include "data/Configuracoes.h"
#include "data/fb/Conexao.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <stdexcept>

// A failure of the file source: what the user is shown. Never carries a password.
class ErroOrigemArquivos : public std::runtime_error
{
public:
    explicit ErroOrigemArquivos(const QString& mensagem);
    QString mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// Bytes received so far and the expected total (0 when unknown). Returning false interrupts.
using ProgressoBytes = std::function<bool(qint64 recebidos, qint64 total)>;

// Where the distributor's archives come from: its FTP server, or a local folder laid out the
// same way (the demo). Folders are relative to the account's root, e.g. "Web/castova/imagens".
class OrigemArquivos
{
public:
    virtual ~OrigemArquivos() = default;

    // Connects and enters the folder; later names are inside it.
    virtual void abrePasta(const QString& pasta) = 0;
    // The names in the folder, as the source gives them (unchecked: see MotivoNomeRecusado).
    virtual QStringList lista() = 0;
    // Size in bytes; -1 when the file does not exist.
    virtual qint64 tamanho(const QString& nome) = 0;
    // Ends the session; a later abrePasta starts a new one.
    virtual void encerra() = 0;

    // Fetches a file to `destino`: written under a temporary name beside it and renamed only
    // when it arrived whole, so `destino` is either the complete file or untouched. Whole means
    // `esperado` bytes, or with -1 the total the source announced for the transfer (if any).
    // A transfer that passes that size, or the account's download limit, stops there and
    // nothing of it is kept. False when the source has no such file (a folder, or gone since
    // the listing).
    bool baixa(const QString& nome, const QString& destino, qint64 esperado, const ProgressoBytes& progresso);

protected:
    explicit OrigemArquivos(qint64 limiteDownload) : limiteDownload_(limiteDownload) {}

    // Writes the file's bytes through `escreve`, which returns false to stop; `progresso`
    // gets the total when the source knows it. False, with nothing written, when there is no
    // such file.
    virtual bool transfere(const QString& nome, const std::function<bool(const char*, qint64)>& escreve,
                           const ProgressoBytes& progresso) = 0;

private:
    qint64 limiteDownload_;
};

// How to reach the source: the FTP account, or a local folder in its place.
struct ContaArquivos
{
    QString host;
    int porta = 21;
    QString usuario;
    QString senha;
    Configuracoes::TlsFtp tls = Configuracoes::TlsFtp::QuandoOferecido;
    QString certificadosCa;
    QString pastaLocal;
    int tempoLimiteSegundos = 30;
    // The most bytes one fetched file may have (Configuracoes::ftpLimiteDownload).
    qint64 limiteDownload = qint64(512) << 20;
    // The local database that remembers the servers seen with TLS (ClienteFtp); none: not remembered.
    fb::Conexao::Parametros bancoLocal;

    // The default account of the settings (host, port, user and password) with their TLS,
    // local folder, time limit and download limit, remembering TLS in the installation's local database.
    static ContaArquivos daConfiguracao(const Configuracoes& configuracoes);
};

std::unique_ptr<OrigemArquivos> CriaOrigemArquivos(const ContaArquivos& conta);

// Why a name from a listing may not become a file of a local folder; empty for a plain file
// name. Refused: a folder separator ("/", "\\"), a drive or stream colon, a control character,
// "." and "..", and the empty name. Anything else is a name like any other (blanks, dots,
// any length).
QString MotivoNomeRecusado(const QString& nome);
