#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The test peers started by tests/rig/rig (a Firebird server, an SMTP server
// and an FTP server on 127.0.0.1), as described by the rig.env it writes: the
// file named by CORVANTA_RIG_ENV in the environment, else the build's own.
// A missing file or key ends the test program at once: the rig did not start.
//
// Test cases run as parallel processes over the same peers, so each test
// uses its own database file name, mail recipient and FTP folder.
class Rig
{
public:
    static const Rig& instancia();

    QString valor(const QString& chave) const;

    // "127.0.0.1/<port>:<FB_DATA_DIR>/<arquivo>": a database location the
    // server can create and open.
    QString fbLocal(const QString& arquivo) const;
    QString fbSenha() const;
    int smtpPorta() const;
    int smtpTlsPorta() const;
    int ftpPorta() const;

    // Paths of the stored .eml files, oldest first. Each file starts with the
    // envelope headers X-MailFrom and X-RcptTo, then X-Rig-Tls ("yes"/"no") and
    // X-Rig-Login (the authenticated user, empty without AUTH).
    QStringList mensagensRecebidas() const;
    // Those whose envelope names the recipient.
    QStringList mensagensPara(const QString& destinatario) const;
    void limpaCaixaDeEmail() const;

    // The raw value of the first header "nome" of a stored message, folded
    // lines joined; empty when absent.
    static QString cabecalho(const QString& eml, const QString& nome);

private:
    explicit Rig(const QString& arquivo);
    int porta(const QString& chave) const;

    QString arquivo_;
    QHash<QString, QString> valores_;
};
