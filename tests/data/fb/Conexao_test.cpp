/*
 * Tests fb::Conexao's split between a local database file and a server address, and which protocol
 * each kind of connection ends up using. They also check the Firebird text carried by failures to
 * open a connection. Rig supplies the local database path and the password.
 */
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"
#include "support/BancoTeste.h"
#include "support/Rig.h"

#include <gtest/gtest.h>

namespace {

TEST(Conexao, TellsALocalFileFromAServer)
{
    // A prefix of host or host/port followed by a colon marks a server. A bare name, a Unix path
    // and a Windows drive path are local, so the drive letter's colon does not count as a server
    // prefix.
    const struct { const char* banco; bool local; } casos[] = {
        {"/var/lib/corvanta/CorvantaCli", true},
        {"CorvantaCli", true},
        {"C:\\Castova\\dados\\CASTOVA.FDB", true},
        {"db.castova.com.br:C:\\Castova\\dados\\CASTOVA.FDB", false},
        {"127.0.0.1/3050:/srv/castova.fdb", false},
        {"servidor:/srv/castova.fdb", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fb::Conexao::ehArquivoLocal(QString::fromUtf8(c.banco)), c.local) << c.banco;
}

// Through BancoServidorTeste the attachment reports TCPv4 as its remote protocol, which shows that
// the server path goes over the network.
TEST(Conexao, NetworkServerAnswersWithTheDatabasesData)
{
    BancoServidorTeste servidor(QStringLiteral("vazio"));
    fb::Conexao& conexao = servidor.conexao();
    fb::Transacao t(conexao, fb::Transacao::Modo::Autocommit);
    fb::Comando q(conexao, QStringLiteral("SELECT MON$REMOTE_PROTOCOL AS PROTOCOLO FROM MON$ATTACHMENTS "
                                          "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    q.abre(t);
    ASSERT_FALSE(q.fim());
    EXPECT_EQ(q.campo("PROTOCOLO").texto().trimmed(), QStringLiteral("TCPv4"));
}

// A local file gives a NULL remote protocol for its own attachment.
TEST(Conexao, LocalFileOpensWithoutAServer)
{
    BancoTeste banco(QStringLiteral("vazio"));
    fb::Conexao& conexao = banco.conexao();
    fb::Transacao t(conexao, fb::Transacao::Modo::Autocommit);
    fb::Comando q(conexao, QStringLiteral("SELECT MON$REMOTE_PROTOCOL AS PROTOCOLO FROM MON$ATTACHMENTS "
                                          "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    q.abre(t);
    ASSERT_FALSE(q.fim());
    EXPECT_TRUE(q.campo("PROTOCOLO").nulo());
}

TEST(Conexao, AccessFailureCarriesTheFirebirdText)
{
    // Building a Conexao does not connect; the failure comes from abre. The message names the
    // missing file, and a wrong password gives a message that mentions the password.
    fb::Conexao::Parametros p;
    p.banco = Rig::instancia().fbLocal(QStringLiteral("nao_existe.fdb"));
    p.senha = Rig::instancia().fbSenha();
    fb::Conexao conexao(p);
    try {
        conexao.abre();
        FAIL() << "abriu um banco inexistente";
    } catch (const fb::ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("nao_existe.fdb"))) << e.texto().toStdString();
    }

    p.banco = Rig::instancia().fbLocal(QStringLiteral("x.fdb"));
    p.senha = QStringLiteral("senha-errada");
    fb::Conexao errada(p);
    try {
        errada.abre();
        FAIL() << "aceitou uma senha errada";
    } catch (const fb::ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("password"), Qt::CaseInsensitive)) << e.texto().toStdString();
    }
}

} // namespace
