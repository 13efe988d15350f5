#pragma once

#include "sync/OrigemArquivos.h"
#include "sync/ServidoresComTls.h"

#include <memory>

typedef void CURL;
typedef void CURLM;

// An FTP session through libcurl: passive mode, one control connection kept for the whole
// session, TLS as the account asks (used when offered, required or forbidden), every wait
// bounded by the account's time limit (connection, each answer, a transfer that stalls).
// The password goes to libcurl apart from the address and is never part of a message.
// With TLS "when offered", a server once seen to offer it (remembered in the account's local
// database) must offer it again: a refusal then ends the session before the account is sent.
class ClienteFtp : public OrigemArquivos
{
public:
    explicit ClienteFtp(const ContaArquivos& conta);
    ~ClienteFtp() override;
    ClienteFtp(const ClienteFtp&) = delete;
    ClienteFtp& operator=(const ClienteFtp&) = delete;

    void abrePasta(const QString& pasta) override;
    QStringList lista() override;
    qint64 tamanho(const QString& nome) override;
    void encerra() override;

protected:
    bool transfere(const QString& nome, const std::function<bool(const char*, qint64)>& escreve,
                   const ProgressoBytes& progresso) override;

private:
    CURL* sessao();
    void preparaPedido(const QString& nome);
    // curl_easy_perform through the session's own multi handle (see the .cpp); a CURLcode.
    int realiza();
    void executa(const QString& oQue);
    // Throws the failure of a request (a CURLcode) and drops the session; nothing when it worked.
    void falhou(int codigo, const QString& oQue);
    // Records the server once it has taken AUTH TLS and a request has gone through over it.
    void lembraTls();

    ContaArquivos conta_;
    QString pasta_;
    CURL* curl_ = nullptr;
    // Holds the control connection between requests.
    CURLM* multi_ = nullptr;
    char erro_[256] = {};
    std::unique_ptr<ServidoresComTls> servidoresComTls_;
    // The server is on record as offering TLS (from before, or since this session's AUTH).
    bool servidorLembrado_ = false;
    // The server answered AUTH with 234 in this session.
    bool tlsAceito_ = false;
};
