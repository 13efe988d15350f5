#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One mailbox: an optional display name and the address itself.
struct EnderecoEmail
{
    QString nome;
    QString endereco;
    bool operator==(const EnderecoEmail&) const = default;
};

// The result of reading an address list typed by the user: the mailboxes, or the reason the
// text was refused (then the list is empty).
struct ListaEnderecosEmail
{
    QList<EnderecoEmail> enderecos;
    QString erro;
    bool valida() const { return erro.isEmpty(); }
};

// Reads "a@b.com", "Nome <a@b.com>" or "\"Nome, Filial\" <a@b.com>" items separated by commas or
// semicolons. Refuses line breaks and any other control character (they would let the text add
// headers of its own), addresses outside plain ASCII dot-atoms, and an empty list.
ListaEnderecosEmail LeEnderecosEmail(const QString& texto);

// The mailbox list written back as text ("Nome <a@b.com>, c@d.com").
QString TextoEnderecosEmail(const QList<EnderecoEmail>& enderecos);

struct AnexoEmail
{
    QString nome;            // the file name the recipient sees
    QString tipo;            // MIME type, "application/pdf"
    QByteArray conteudo;
};

// A message with an HTML body and attachments, rendered as MIME with every header an ordinary
// mail reader needs: accents in the subject, names and file names survive (RFC 2047 and 2231).
// Names are always encoded safely; addresses are written as they are, so they must be ones
// LeEnderecosEmail accepted.
struct MensagemEmail
{
    EnderecoEmail remetente;
    QList<EnderecoEmail> destinatarios;
    QString confirmacaoLeitura;   // read-receipt address; empty asks for none
    QString assunto;
    QStringList linhasCorpo;      // plain lines; each is escaped and shown as one line
    QList<AnexoEmail> anexos;
    QDateTime data;
    QString idMensagem;           // without the angle brackets

    // The whole message, lines ended by CR LF, ready for SMTP's DATA or an .eml file.
    QByteArray emMime() const;
};

// A new globally unique message identifier under the sender's domain.
QString NovoIdMensagem(const QString& enderecoRemetente);
