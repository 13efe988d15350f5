/*
 * Tests text conversion between QString and a database's character sets. The first test calls
 * fb::codifica and fb::decodifica for Windows-1252 directly. The rest read and write server
 * columns declared in UTF8, WIN1252, WIN1250 and NONE through a Compartilhados set built from a
 * Configuracoes settings file. Its dbServer is pointed at the test server's database, and
 * ConsultaServidor runs SQL under transacaoServidor. Stored bytes are checked through apoio on the
 * test server's own connection, cast to OCTETS so that no text conversion applies.
 */
#include "data/Compartilhados.h"
#include "data/Configuracoes.h"
#include "data/fb/ConjuntoCaracteres.h"
#include "support/BancoTeste.h"
#include "support/Rig.h"
#include "sync/ApoioBanco.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using fb::ConjuntoCaracteres;

// Each case must encode to its listed bytes and decode back to the same text.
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
    // The table is created through the server's own connection. Compartilhados is then pointed at
    // the same database with the rig's password.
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

    // Returns row 2's column as stored bytes, cast to OCTETS so no set conversion applies.
    QByteArray bruto(const QString& coluna)
    {
        return apoio::valor(servidor.conexao(), QStringLiteral("SELECT CAST(%1 AS VARCHAR(200) CHARACTER SET OCTETS)"
                                                               " FROM LEGADO WHERE ID = 2").arg(coluna))
            .toByteArray();
    }

    // pasta is declared before c, so the directory exists when c's Configuracoes is built from a
    // path inside it.
    QTemporaryDir pasta;
    // No settings file: the built-in default.
    Compartilhados c{Configuracoes(pasta.filePath(QStringLiteral("corvanta.ini")))};
    BancoServidorTeste servidor{QStringLiteral("vazio")};
};

// The NONE column, read with the default setting, decodes the stored bytes as Windows-1252.
// Written text then lands as the same Windows-1252 bytes in NONE, text-blob and WIN1252 columns,
// and as UTF-8 in the UTF8 column.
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

// A distributor's columns declared in every way: UTF8, WIN1252, NONE holding Windows-1252
// bytes, and WIN1250, a set this layer does not code itself. Row 1 holds the distributor's bytes.
class ColunasDeclaradas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apoio::executa(servidor.conexao(),
                       {QStringLiteral("CREATE TABLE TEXTOS (ID INTEGER, U VARCHAR(20) CHARACTER SET UTF8,"
                                       " W VARCHAR(20) CHARACTER SET WIN1252, N VARCHAR(20) CHARACTER SET NONE,"
                                       " L VARCHAR(20) CHARACTER SET WIN1250, CU CHAR(6) CHARACTER SET UTF8,"
                                       " CL CHAR(6) CHARACTER SET WIN1250, BU BLOB SUB_TYPE TEXT CHARACTER SET UTF8,"
                                       " BW BLOB SUB_TYPE TEXT CHARACTER SET WIN1252, BN BLOB SUB_TYPE TEXT CHARACTER SET NONE,"
                                       " BL BLOB SUB_TYPE TEXT CHARACTER SET WIN1250)"),
                        // Ω≥→😀 in UTF-8, –Ação in Windows-1252, Łódź in Windows-1250.
                        QStringLiteral("INSERT INTO TEXTOS VALUES (1, x'CEA9E289A5E28692F09F9880', x'9641E7E36F',"
                                       " x'9641E7E36F', x'A3F3649F', x'CEA9E289A5', x'A3F3649F',"
                                       " x'CEA9E289A5E28692F09F9880', x'9641E7E36F', x'9641E7E36F', x'A3F3649F')")});
    }

    // A shared-objects set made from a settings file holding only `conjunto` (none: no file).
    std::unique_ptr<Compartilhados> conexoes(const char* conjunto = nullptr)
    {
        // The file is removed first so each call starts from nothing. Without conjunto it stays
        // absent, and the built-in default applies.
        const QString arquivo = pasta.filePath(QStringLiteral("corvanta.ini"));
        QFile::remove(arquivo);
        if (conjunto) {
            QSettings s(arquivo, QSettings::IniFormat);
            s.setValue(Configuracoes::nome(Configuracoes::Chave::ServidorConjuntoCaracteres), QLatin1String(conjunto));
        }
        auto c = std::make_unique<Compartilhados>(Configuracoes(arquivo));
        c->dbServer.defineBanco(servidor.localizacao());
        c->dbServer.defineSenha(Rig::instancia().fbSenha());
        return c;
    }

    // Reads every field of the first matching row as text; no row gives an empty list. The column
    // list and id are pasted into the SQL.
    QStringList textos(Compartilhados& c, const QString& colunas, int id)
    {
        fb::Comando& q = c.ConsultaServidor;
        q.defineSql(QStringLiteral("SELECT %1 FROM TEXTOS WHERE ID = %2").arg(colunas).arg(id));
        q.abre(c.transacaoServidor());
        QStringList resultado;
        for (int i = 0; !q.fim() && i < q.quantidadeCampos(); ++i)
            resultado << q.campo(i).texto();
        q.fecha();
        return resultado;
    }

    QByteArray bruto(const char* coluna, int id)
    {
        return apoio::valor(servidor.conexao(), QStringLiteral("SELECT CAST(%1 AS VARCHAR(200) CHARACTER SET OCTETS)"
                                                               " FROM TEXTOS WHERE ID = %2").arg(QLatin1String(coluna)).arg(id))
            .toByteArray();
    }

    QTemporaryDir pasta;
    BancoServidorTeste servidor{QStringLiteral("vazio")};
};

// With no setting each column follows its declared set, including WIN1250 and the blobs. The
// CHAR(6) columns come back padded with spaces to six characters.
TEST_F(ColunasDeclaradas, WithoutASettingEachColumnReadsByItsDeclaredSet)
{
    const auto c = conexoes();
    EXPECT_EQ(textos(*c, QStringLiteral("U, W, N, L, CU, CL, BU, BW, BN, BL"), 1),
              (QStringList{"Ω≥→😀", "–Ação", "–Ação", "Łódź", "Ω≥    ", "Łódź  ", "Ω≥→😀", "–Ação", "–Ação", "Łódź"}));
}

// Ω has no Windows-1252 form, so W, BW, N and BN get '?' in its place while the rest keeps its
// bytes. U and BU keep the full UTF-8, and L and BL receive Łódź in their own set.
TEST_F(ColunasDeclaradas, WithoutASettingEachColumnIsWrittenInItsSetWithAVisibleMark)
{
    const auto c = conexoes();
    fb::Comando& q = c->ConsultaServidor;
    q.defineSql(QStringLiteral("INSERT INTO TEXTOS (ID, U, W, N, L, BU, BW, BN, BL) VALUES (2, :T, :T, :T, :L, :T, :T, :T, :L)"));
    q.parametro("T", QStringLiteral("Ω–Ação"));
    q.parametro("L", QStringLiteral("Łódź"));
    q.executa(c->transacaoServidor());

    const QByteArray marcado("?\x96" "A\xE7\xE3o");
    const struct { const char* coluna; QByteArray bytes; } casos[] = {
        {"U", QStringLiteral("Ω–Ação").toUtf8()}, {"BU", QStringLiteral("Ω–Ação").toUtf8()},
        {"W", marcado}, {"BW", marcado}, {"N", marcado}, {"BN", marcado},
        {"L", QByteArray("\xA3\xF3" "d\x9F")}, {"BL", QByteArray("\xA3\xF3" "d\x9F")},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(bruto(caso.coluna, 2), caso.bytes) << caso.coluna;
}

// A parameter compared with a column goes in the column's set, as a write to it would: text the
// column holds is found, and text it cannot hold finds what the upload wrote in its place.
TEST_F(ColunasDeclaradas, ParametersComparedWithAColumnTakeItsSet)
{
    const auto c = conexoes();
    // Row 2 holds '?' in W and N, which is what Ω becomes in those sets, so the Ω cases on W and N
    // find row 2.
    apoio::executa(servidor.conexao(), {QStringLiteral("INSERT INTO TEXTOS (ID, U, W, N) VALUES (2, x'CEA9', '?', '?')")});
    const struct { const char* condicao; const char* texto; QStringList ids; } casos[] = {
        {"U = :T", "Ω≥→😀", {"1"}},
        {"U = :T", "Ω", {"2"}},
        {"W = :T", "–Ação", {"1"}},
        {"N = :T", "–Ação", {"1"}},
        {"W = :T AND N = :T", "Ω", {"2"}},
        {"L = :T", "Łódź", {"1"}},
        {"U STARTING WITH :T", "Ω", {"1", "2"}},
    };
    fb::Comando& q = c->ConsultaServidor;
    for (const auto& caso : casos) {
        q.defineSql(QStringLiteral("SELECT ID FROM TEXTOS WHERE %1 ORDER BY ID").arg(QLatin1String(caso.condicao)));
        q.parametro("T", QString::fromUtf8(caso.texto));
        QStringList ids;
        // The IDs are collected as text in ID order, then compared with the expected list.
        for (q.abre(c->transacaoServidor()); !q.fim(); q.proximo())
            ids << q.campo(0).texto();
        q.fecha();
        EXPECT_EQ(ids, caso.ids) << caso.condicao << " " << caso.texto;
    }
}

// The setting stays as an override: a distributor whose undeclared columns hold UTF-8 names it.
TEST_F(ColunasDeclaradas, SettingUtf8ReadsUndeclaredColumnsAsUtf8)
{
    // Row 3 stores the same raw bytes under both settings. With UTF8 the NONE column decodes as
    // UTF-8; without a setting the same bytes decode as Windows-1252 into other characters. The
    // declared U and W columns read alike either way, so the setting affects only undeclared
    // columns.
    apoio::executa(servidor.conexao(), {QStringLiteral("INSERT INTO TEXTOS (ID, N, U, W) VALUES (3, x'41C3A7C3A36F', x'CEA9', x'96')")});
    EXPECT_EQ(textos(*conexoes("UTF8"), QStringLiteral("N, U, W"), 3), (QStringList{"Ação", "Ω", "–"}));
    EXPECT_EQ(textos(*conexoes(), QStringLiteral("N, U, W"), 3), (QStringList{"AÃ§Ã£o", "Ω", "–"}));
}

TEST_F(BancoLegado, NewTypesAskedOfFirebird3AreRefusedWithoutBreakingTheConnection)
{
    // pedeTiposLegados returns 0 on this server. A query on the same connection afterwards still
    // answers with LEGADO's one row.
    fb::Conexao& conexao = c.dbServer;
    EXPECT_EQ(conexao.pedeTiposLegados(), 0) << "the rig's server is Firebird 3: it knows no SET BIND";
    EXPECT_EQ(apoio::valor(conexao, QStringLiteral("SELECT COUNT(*) FROM LEGADO")).toInt(), 1);
}

} // namespace
