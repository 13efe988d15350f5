/*
 * Tests Compartilhados, which holds the shared database connections and commands. Two queries
 * share transacaoLocal on the local connection. The tests check that one query committing does not
 * close another's open cursor, and that destroying the holder with open cursors and an explicit
 * transaction rolls the change back and frees the file. They also check that the server connection
 * takes its character set from the settings while the local one always uses UTF8. The fixture
 * fills a three-row table T in an empty test database and points dbCorvanta at that file.
 */
#include "data/Compartilhados.h"
#include "data/Configuracoes.h"
#include "support/BancoTeste.h"
#include "sync/ApoioBanco.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ConsultasCompartilhadas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apoio::executa(banco.conexao(), {QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"),
                                         QStringLiteral("INSERT INTO T VALUES (1, 'um')"),
                                         QStringLiteral("INSERT INTO T VALUES (2, 'dois')"),
                                         QStringLiteral("INSERT INTO T VALUES (3, 'tres')")});
        banco.conexao().fecha();
        c = std::make_unique<Compartilhados>();
        // Only the file path is set here; the tests open queries through this connection later.
        c->dbCorvanta.defineBanco(banco.caminho());
    }

    BancoTeste banco{QStringLiteral("vazio")};
    std::unique_ptr<Compartilhados> c;
};

TEST_F(ConsultasCompartilhadas, CommitOfOneQueryDoesNotCloseAnothersCursor)
{
    fb::Comando& leitura = c->ConsultaLocal;
    leitura.defineSql(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    // leitura is left positioned on the first row while the other commands run.
    leitura.abre(c->transacaoLocal());
    ASSERT_FALSE(leitura.fim());
    EXPECT_EQ(leitura.campo(0).inteiro(), 1);

    // Each of these commits on its own while the first read is still open.
    c->ConsultaLocal2.defineSql(QStringLiteral("UPDATE T SET NOME = 'UM' WHERE ID = 1"));
    // The update runs on the same transaction as the open read, and a third command then opens and
    // closes. The read must still deliver rows 2 and 3 afterwards.
    c->ConsultaLocal2.executa(c->transacaoLocal());
    fb::Comando outra(c->dbCorvanta, QStringLiteral("SELECT COUNT(*) FROM T"));
    outra.abre(c->transacaoLocal());
    outra.fecha();

    // Starts with 1 because that row was already read before the other commands ran.
    QList<int> lidos{1};
    while (leitura.proximo())
        lidos << leitura.campo(0).inteiro();
    EXPECT_EQ(lidos, (QList<int>{1, 2, 3}));
    // A separate read sees 'UM', so the update was committed.
    EXPECT_EQ(apoio::valor(c->dbCorvanta, QStringLiteral("SELECT NOME FROM T WHERE ID = 1")).toString(),
              QStringLiteral("UM"));
}

TEST_F(ConsultasCompartilhadas, DestroyingWithOpenCursorsLeavesNothingPending)
{
    // A read open on each query, one inside an explicit transaction with a change of its own.
    c->TransacaoLocal.inicia();
    c->ConsultaLocal.defineSql(QStringLiteral("UPDATE T SET NOME = 'pendente' WHERE ID = 2"));
    c->ConsultaLocal.executa(c->transacaoLocal());
    c->ConsultaLocal.defineSql(QStringLiteral("SELECT ID FROM T"));
    c->ConsultaLocal.abre(c->transacaoLocal());
    c->ConsultaLocal2.defineSql(QStringLiteral("SELECT NOME FROM T"));
    c->ConsultaLocal2.abre(c->transacaoLocal());
    c.reset();

    // The explicit transaction was rolled back and the file is free for another attachment.
    fb::Conexao outra(banco.parametros());
    // The row still reads 'dois', so the pending update was rolled back; the new attachment
    // succeeding shows the file was released.
    EXPECT_EQ(apoio::valor(outra, QStringLiteral("SELECT NOME FROM T WHERE ID = 2")).toString(), QStringLiteral("dois"));
}

// NONE: each column read and written in its own declared set; UTF8 or WIN1252 override that.
TEST(ConjuntoCaracteresServidor, ComesFromTheSettingsWithEachColumnsOwnSetByDefault)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("corvanta.ini"));
    // Cases: an absent key gives NONE; lower-case "utf8" becomes UTF8; WIN1252 is kept; "none"
    // gives NONE; the unknown KOI8R falls back to NONE.
    const struct { const char* valor; const char* esperado; } casos[] = {
        {nullptr, "NONE"}, {"utf8", "UTF8"}, {"WIN1252", "WIN1252"}, {"none", "NONE"}, {"KOI8R", "NONE"}};
    for (const auto& caso : casos) {
        // The file is removed on every pass, so the absent case never sees an earlier case's
        // value.
        QFile::remove(arquivo);
        if (caso.valor) {
            // The QSettings object is destroyed at the end of the block, which writes the file
            // before Configuracoes reads it.
            QSettings s(arquivo, QSettings::IniFormat);
            s.setValue(Configuracoes::nome(Configuracoes::Chave::ServidorConjuntoCaracteres), caso.valor);
        }
        const Configuracoes configuracoes(arquivo);
        EXPECT_EQ(configuracoes.conjuntoCaracteresServidor(), QString::fromLatin1(caso.esperado)) << caso.esperado;
        const Compartilhados c(configuracoes);
        EXPECT_EQ(c.dbServer.parametros().conjuntoCaracteres, QString::fromLatin1(caso.esperado));
        EXPECT_EQ(c.dbCorvanta.parametros().conjuntoCaracteres, QStringLiteral("UTF8"));
    }
}

} // namespace
