#pragma once

#include "support/Rig.h"
#include "sync/OrigemArquivos.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QUuid>

// A folder of one test on the rig's FTP server (tests run in parallel over the same server),
// removed afterwards, and the account that reaches it.
class PastaFtpTeste
{
public:
    PastaFtpTeste()
        : nome_(QStringLiteral("t-") + QUuid::createUuid().toString(QUuid::Id128))
        , raiz_(Rig::instancia().valor(QStringLiteral("FTP_ROOT")))
    {
        QDir(raiz_).mkpath(nome_);
    }
    ~PastaFtpTeste() { QDir(local()).removeRecursively(); }

    // The folder as the account sees it.
    const QString& nome() const { return nome_; }
    // The same folder on this machine's disk, to put files in.
    QString local() const { return raiz_ + QLatin1Char('/') + nome_; }

    void grava(const QString& arquivo, const QByteArray& conteudo) const
    {
        QFile f(local() + QLatin1Char('/') + arquivo);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(conteudo);
    }

    static ContaArquivos conta()
    {
        const Rig& rig = Rig::instancia();
        ContaArquivos c;
        c.host = rig.valor(QStringLiteral("FTP_HOST"));
        c.porta = rig.ftpPorta();
        c.usuario = rig.valor(QStringLiteral("FTP_USER"));
        c.senha = rig.valor(QStringLiteral("FTP_PASSWORD"));
        c.tempoLimiteSegundos = 10;
        return c;
    }

    // The same account on the rig's TLS-only listener, which refuses the account before AUTH
    // TLS and any transfer before PROT P, with the rig's authority to check its certificate.
    static ContaArquivos contaTls()
    {
        const Rig& rig = Rig::instancia();
        ContaArquivos c = conta();
        c.porta = rig.valor(QStringLiteral("FTP_TLS_PORT")).toInt();
        c.certificadosCa = rig.valor(QStringLiteral("FTP_CA_CERT"));
        return c;
    }

    // What the peer logged so far: every command it received (a password as asterisks).
    static QString logDoServidor()
    {
        QFile f(Rig::instancia().valor(QStringLiteral("FTP_LOG")));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private:
    QString nome_;
    QString raiz_;
};
