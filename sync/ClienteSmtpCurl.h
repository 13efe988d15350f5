#pragma once

#include "sync/ClienteSmtp.h"

typedef void CURL;

// SMTP through libcurl. With a secure connection the session is upgraded by STARTTLS (TLS 1.2 or
// newer) and the server's certificate is checked against the system's authorities plus the
// account's own CA file; a server that does not offer STARTTLS is refused, never spoken to in
// plain text. Without a secure connection the account is never sent: the message goes without
// AUTH, and a server that demands it gets no password (aviso() says why the message did not go).
// A server that stays silent for the account's time limit ends the attempt.
//
// ConectaSmtp opens the session (greeting, STARTTLS, AUTH) and checks it with NOOP; envia then
// reuses that session, and DesconectaSmtp ends it with QUIT.
class ClienteSmtpCurl : public ClienteSmtp
{
public:
    explicit ClienteSmtpCurl(ContaSmtp conta);
    ~ClienteSmtpCurl() override;
    ClienteSmtpCurl(const ClienteSmtpCurl&) = delete;
    ClienteSmtpCurl& operator=(const ClienteSmtpCurl&) = delete;

    bool ConectaSmtp() override;
    bool envia(const QByteArray& mime, const QString& remetente, const QStringList& destinatarios,
               const std::function<void(qint64 enviados, qint64 total)>& progresso) override;
    void DesconectaSmtp() override;

private:
    bool configura();
    bool executa();

    ContaSmtp conta_;
    CURL* curl_ = nullptr;
    char erroCurl_[256] = {};
};
