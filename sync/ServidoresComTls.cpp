/*
 * Remembers which FTP host and port pairs offered TLS, as rows of SERVIDORES_TLS in the local
 * database, and answers whether a pair is recorded. Each lookup and each insert runs in its own
 * autocommit transaction, and hosts are stored and compared trimmed and lowercased.
 */
#include "sync/ServidoresComTls.h"

#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

namespace {

// "FTP.Castova.com.br " and "ftp.castova.com.br" are one server.
QString HostNormalizado(const QString& host)
{
    return host.trimmed().toLower();
}

} // namespace

ServidoresComTls::ServidoresComTls(fb::Conexao::Parametros bancoLocal)
    : local_(std::move(bancoLocal))
{
}

bool ServidoresComTls::exigeTls(const QString& host, int porta)
{
    fb::Transacao t(local_, fb::Transacao::Modo::Autocommit);
    fb::Comando q(local_, QStringLiteral("SELECT COUNT(*) FROM SERVIDORES_TLS WHERE HOST = :Host AND PORTA = :Porta"));
    q.parametro(QStringLiteral("Host"), HostNormalizado(host));
    q.parametro(QStringLiteral("Porta"), porta);
    q.abre(t);
    // An empty result and a zero count both mean the pair was never recorded.
    const bool visto = !q.fim() && q.campo(0).inteiro() > 0;
    q.fecha();
    return visto;
}

void ServidoresComTls::registra(const QString& host, int porta)
{
    // A pair that is already recorded is left as it is, so repeat calls write nothing.
    if (exigeTls(host, porta))
        return;
    fb::Transacao t(local_, fb::Transacao::Modo::Autocommit);
    fb::Comando q(local_, QStringLiteral("INSERT INTO SERVIDORES_TLS (HOST, PORTA, DESDE)\n"
                                         "VALUES (:Host, :Porta, CURRENT_TIMESTAMP)"));
    q.parametro(QStringLiteral("Host"), HostNormalizado(host));
    q.parametro(QStringLiteral("Porta"), porta);
    try {
        q.executa(t);
    } catch (const fb::ErroBanco&) {
        // Another session's insert of the same server came first: it is remembered all the same.
        if (!exigeTls(host, porta))
            throw;
    }
}
