#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Configuracoes;
class Globais;

// The mail account of the distributor and how to reach it.
struct ContaSmtp
{
    QString host;
    int porta = 587;
    QString usuario;              // also the sender address
    QString senha;
    bool conexaoSegura = false;   // STARTTLS, required: never continues in plain text
    bool autentica = false;       // only ever over TLS: without it the message goes without AUTH
    QString arquivoCa;            // PEM certificates trusted besides the system's
    int tempoLimiteSegundos = 30; // a server silent this long ends the attempt
    QString pastaSaida;           // not empty: messages become .eml files in this folder
};

// The account of the current settings: host, user, password and the TLS and AUTH switches the
// distributor sent (`EmpresaHost`, `EmpresaEmail`, `EmpresaSenha`, `ConexaoSeguraSmtp`,
// `AutenticaSmtp`); port, extra CA, time limit and transport from the settings file. Any TLS
// method name gives TLS 1.2 or newer, and the client is always in client mode, so
// `MetodoConexaoSeguraSmtp` and `ModoConexaoSeguraSmtp` change nothing.
ContaSmtp ContaSmtpAtual(const Globais& globais, const Configuracoes& configuracoes);

// The dispatch of one message: connect, send, disconnect. Blocking; run it off the screen's
// thread (EnviaEmail in sync/ClienteSmtpEnvio.h).
class ClienteSmtp
{
public:
    virtual ~ClienteSmtp() = default;

    // Connects (and upgrades and authenticates as the account says); true when connected. A
    // connection that was open is closed first.
    virtual bool ConectaSmtp() = 0;
    // Sends a rendered message to the envelope's recipients; true when the server took it.
    virtual bool envia(const QByteArray& mime, const QString& remetente, const QStringList& destinatarios,
                       const std::function<void(qint64 enviados, qint64 total)>& progresso) = 0;
    virtual void DesconectaSmtp() = 0;

    // Why the last step failed, in the library's words (for the log; never holds the password).
    QString falha() const { return falha_; }
    // Where the last message was kept, for a transport that keeps it (the outbox file).
    QString destino() const { return destino_; }
    // What the shop must be told about the last failure beyond the usual messages; usually empty.
    QString aviso() const { return aviso_; }

protected:
    QString falha_;
    QString destino_;
    QString aviso_;
};

// The server demands AUTH on a link the distributor's settings leave without TLS.
extern const QString SemAutenticacaoSemCriptografia;

// The SMTP client, or the outbox when the account names an outbox folder.
std::unique_ptr<ClienteSmtp> CriaClienteSmtp(const ContaSmtp& conta);
