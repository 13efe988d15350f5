#include "data/Compartilhados.h"
#include "data/Configuracoes.h"
#include "data/fb/ConjuntoCaracteres.h"
#include "support/BancoTeste.h"
#include "support/Rig.h"
#include "sync/ApoioBanco.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fb::ConjuntoCaracteres;

TEST(ConjuntoCaracteres, Windows1252RoundTrip)
{
    const struct { const char16_t* texto; const char* bytes; } casos[] = {
        {u"Ação", "A\xE7\xE3o"},
        {u"– — € … “” ‘’ • ™ Œ œ Š š Ž ž Ÿ ƒ", "\x96 \x97 \x80 \x85 \x93\x94 \x91\x92 \x95 \x99 \x8C \x9C \x8A \x9A \x8E \x9E \x9F \x83"},
        {u"ÿ ñ ß ¡ ©", "\xFF \xF1 \xDF \xA1 \xA9"},
    };
    for (const auto& caso : casos) {
        const QString texto = QString::fromUtf16(caso.texto);
        EXPECT_EQ(fb::codifica(ConjuntoCaracteres::Win1252, texto), QByteArray(caso.bytes)) << caso.bytes;
        const QByteArray bytes(caso.bytes);
        EXPECT_EQ(fb::decodifica(ConjuntoCaracteres::Win1252, bytes.constData(), bytes.size()), texto);
    }
    // What the code page lacks becomes "?"; its five unassigned bytes read as the replacement mark.
    EXPECT_EQ(fb::codifica(ConjuntoCaracteres::Win1252, QStringLiteral("a→b")), QByteArray("a?b"));
    EXPECT_EQ(fb::decodifica(ConjuntoCaracteres::Win1252, "\x81", 1), QString(QChar(0xFFFD)));
}

// A distributor's database as Windows-era tools wrote it: text columns in NONE holding
// Windows-1252 bytes, beside columns declared in UTF8 and WIN1252.
class BancoLegado : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apoio::executa(servidor.conexao(),
                       {QStringLiteral("CREATE TABLE LEGADO (ID INTEGER, DESCRICAO VARCHAR(60) CHARACTER SET NONE,"
                                       " OBS VARCHAR(100) CHARACTER SET NONE, MEMO BLOB SUB_TYPE TEXT CHARACTER SET NONE,"
                                       " EM_UTF8 VARCHAR(60) CHARACTER SET UTF8, EM_WIN VARCHAR(60) CHARACTER SET WIN1252)")});
        // Written as the old tools did: the bytes themselves.
        fb::Transacao t(servidor.conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando q(servidor.conexao(), QStringLiteral("INSERT INTO LEGADO (ID, DESCRICAO) VALUES (1, :Bytes)"));
        q.parametro("Bytes", QByteArray("Rolamento A\xE7\xE3o \x96 roda dianteira"));
        q.executa(t);

        c.dbServer.defineBanco(servidor.localizacao());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
    }

    QByteArray bruto(const QString& coluna)
    {
        return apoio::valor(servidor.conexao(), QStringLiteral("SELECT CAST(%1 AS VARCHAR(200) CHARACTER SET OCTETS)"
                                                               " FROM LEGADO WHERE ID = 2").arg(coluna))
            .toByteArray();
    }

    QTemporaryDir pasta;
    // No settings file: the built-in default.
    Compartilhados c{Configuracoes(pasta.filePath(QStringLiteral("corvanta.ini")))};
    BancoServidorTeste servidor{QStringLiteral("vazio")};
};

TEST_F(BancoLegado, DefaultConnectionReadsAndWrittenTextComesBackInWindows1252)
{
    fb::Comando& q = c.ConsultaServidor;
    q.defineSql(QStringLiteral("SELECT DESCRICAO FROM LEGADO WHERE ID = 1"));
    q.abre(c.transacaoServidor());
    ASSERT_FALSE(q.fim());
    EXPECT_EQ(q.campo(0).texto(), QStringLiteral("Rolamento Ação – roda dianteira"));
    q.fecha();

    const QString observacao = QStringLiteral("Atenção: entrega só à tarde");
    q.defineSql(QStringLiteral("INSERT INTO LEGADO (ID, OBS, MEMO, EM_UTF8, EM_WIN) VALUES (2, :Obs, :Obs, :Obs, :Obs)"));
    q.parametro("Obs", observacao);
    q.executa(c.transacaoServidor());

    const QByteArray win1252("Aten\xE7\xE3o: entrega s\xF3 \xE0 tarde");
    EXPECT_EQ(bruto(QStringLiteral("OBS")), win1252);
    EXPECT_EQ(bruto(QStringLiteral("MEMO")), win1252);
    EXPECT_EQ(bruto(QStringLiteral("EM_WIN")), win1252);
    EXPECT_EQ(bruto(QStringLiteral("EM_UTF8")), observacao.toUtf8());

    // Every column reads back as the same text, the memo too.
    q.defineSql(QStringLiteral("SELECT OBS, MEMO, EM_UTF8, EM_WIN FROM LEGADO WHERE ID = 2"));
    q.abre(c.transacaoServidor());
    ASSERT_FALSE(q.fim());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q.campo(i).texto(), observacao) << q.nomeCampo(i).toStdString();
}

TEST_F(BancoLegado, NewTypesAskedOfFirebird3AreRefusedWithoutBreakingTheConnection)
{
    fb::Conexao& conexao = c.dbServer;
    EXPECT_EQ(conexao.pedeTiposLegados(), 0) << "the rig's server is Firebird 3: it knows no SET BIND";
    EXPECT_EQ(apoio::valor(conexao, QStringLiteral("SELECT COUNT(*) FROM LEGADO")).toInt(), 1);
}

} // namespace
