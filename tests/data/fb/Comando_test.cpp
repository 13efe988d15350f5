/*
 * Integration tests run fb::Comando against a fresh database from BancoTeste, with a table T
 * created in SetUp. The tests cover transactions, named parameters, typed values, error texts and
 * statements kept by the connection. A Comando is built on a Conexao with SQL text, gets values by
 * name through parametro, and runs inside a Transacao through executa, or through abre for a
 * query. Rows are then read with campo, proximo and fim. A Transacao built without a mode is
 * started with inicia and ended with commit or rollback; in Autocommit mode each statement is
 * committed on its own.
 */
#include "data/CriacaoBanco.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"
#include "support/BancoTeste.h"

#include <firebird/Interface.h>
#include <gtest/gtest.h>

namespace {

class ComandoTeste : public ::testing::Test
{
protected:
    // One table has a column of each type the tests read back: integer, varchar, scaled decimal,
    // timestamp, date, text blob, binary blob, double and char.
    void SetUp() override
    {
        executaScript(banco.conexao(), QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), VALOR DECIMAL(15,10),"
            " QUANDO TIMESTAMP, DIA DATE, OBS BLOB SUB_TYPE TEXT, DADOS BLOB SUB_TYPE 0,"
            " PRECO DOUBLE PRECISION, FLAG CHAR(1));"));
    }

    // Counts the rows of T that match filtro, through a fresh autocommit transaction on the same
    // connection. The filter is pasted into the SQL text, not bound as a parameter, so it must be
    // valid SQL; the default 1=1 counts every row.
    int conta(const QString& filtro = QStringLiteral("1=1"))
    {
        fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando q(banco.conexao(), QStringLiteral("SELECT COUNT(*) FROM T WHERE ") + filtro);
        q.abre(t);
        return q.campo(0).inteiro();
    }

    // The database named "vazio" is set up for each test. banco.parametros() lets a test open a
    // second, independent Conexao to it.
    BancoTeste banco{QStringLiteral("vazio")};
};

TEST_F(ComandoTeste, RollbackUndoesEverythingTheTransactionDid)
{
    fb::Conexao& c = banco.conexao();
    {
        fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
        fb::Comando q(c, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, 'antes')"));
        q.executa(t);
    }
    // Everything from inicia to rollback, including the blob parameter on Obs, is undone. The
    // result is one row, still named 'antes'.
    fb::Transacao t(c);
    fb::Comando insere(c, QStringLiteral("INSERT INTO T (ID, NOME, OBS) VALUES (:Id, :Nome, :Obs)"));
    fb::Comando altera(c, QStringLiteral("UPDATE T SET NOME = :Nome WHERE ID = 1"));
    t.inicia();
    insere.parametro("Id", 2);
    insere.parametro("Nome", "novo");
    insere.parametro("Obs", QStringLiteral("observação longa"));
    insere.executa(t);
    altera.parametro("Nome", "depois");
    altera.executa(t);
    t.rollback();

    EXPECT_EQ(conta(), 1);
    EXPECT_EQ(conta(QStringLiteral("NOME = 'antes'")), 1);
}

// The second executa reuses Id 1 and breaks the primary key, so ErroBanco is thrown before
// confirma. The guard then ends with the transaction no longer active and no row kept.
TEST_F(ComandoTeste, GuardUndoesOnExitWithoutCommit)
{
    fb::Conexao& c = banco.conexao();
    fb::Transacao t(c);
    fb::Comando insere(c, QStringLiteral("INSERT INTO T (ID) VALUES (:Id)"));
    try {
        fb::TransacaoGuarda guarda(t);
        insere.parametro("Id", 1);
        insere.executa(t);
        insere.executa(t); // duplicate key
        guarda.confirma();
    } catch (const fb::ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive)) << e.texto().toStdString();
    }
    EXPECT_FALSE(t.ativa());
    EXPECT_EQ(conta(), 0);
}

// One prepared Comando runs under two transactions, and the first transaction is started again
// after its commit. Row 3 binds only Id, so Nome keeps "um" from the earlier binding. A Comando
// otherwise refuses a parameter that was never bound. Row 2 is rolled back, which leaves rows 1
// and 3.
TEST_F(ComandoTeste, StatementPreparedOnceServesSeveralTransactions)
{
    fb::Conexao& c = banco.conexao();
    fb::Comando insere(c, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:Id, :Nome)"));
    fb::Transacao primeira(c);
    primeira.inicia();
    insere.parametro("Id", 1);
    insere.parametro("Nome", "um");
    insere.executa(primeira);
    primeira.commit();

    fb::Transacao segunda(c);
    segunda.inicia();
    insere.parametro("Id", 2);
    insere.parametro("Nome", "dois");
    insere.executa(segunda);
    segunda.rollback();

    primeira.inicia();
    insere.parametro("Id", 3);
    insere.executa(primeira);
    primeira.commit();

    EXPECT_EQ(conta(), 2);
    EXPECT_EQ(conta(QStringLiteral("ID = 2")), 0);
}

// Parameter names match without regard to case, and one binding fills every place the name occurs.
// "TEXTO" fills both :Texto and :texto, and "id" fills :Id and :ID. Field names given to campo
// also ignore case.
TEST_F(ComandoTeste, SameParameterNameInTwoPlaces)
{
    fb::Conexao& c = banco.conexao();
    fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
    fb::Comando insere(c, QStringLiteral("INSERT INTO T (ID, NOME, OBS) VALUES (:Id, :Texto, :texto)"));
    insere.parametro("Id", 7);
    insere.parametro("TEXTO", "Xadrez");
    insere.executa(t);

    fb::Comando q(c, QStringLiteral("SELECT NOME, OBS FROM T WHERE ID = :Id OR ID = :ID + 100"));
    q.parametro("id", 7);
    q.abre(t);
    ASSERT_FALSE(q.fim());
    EXPECT_EQ(q.campo("NOME").texto(), QStringLiteral("Xadrez"));
    EXPECT_EQ(q.campo("obs").texto(), QStringLiteral("Xadrez"));
}

// binario cycles through byte values 0 to 255 for 70000 bytes, and Obs holds 500 copies of texto.
// The Decimal pairs an unscaled integer with scale 10, and it reads back as text with ten decimal
// places: 1234512.3456789012.
TEST_F(ComandoTeste, TypedValuesComeBackAsTheyWent)
{
    fb::Conexao& c = banco.conexao();
    fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
    const QString texto = QStringLiteral("Peça de reposição: ÇÃÕÉ àéíóú \"aspas\" e 'apóstrofo'");
    const QDateTime quando(QDate(2026, 12, 31), QTime(23, 59, 58, 120));
    QByteArray binario;
    for (int i = 0; i < 70000; ++i)
        binario.append(char(i % 256));

    fb::Comando insere(c, QStringLiteral(
        "INSERT INTO T (ID, NOME, VALOR, QUANDO, DIA, OBS, DADOS, PRECO, FLAG)"
        " VALUES (:Id, :Nome, :Valor, :Quando, :Dia, :Obs, :Dados, :Preco, :Flag)"));
    insere.parametro("Id", 1);
    insere.parametro("Nome", texto);
    insere.parametro("Valor", QVariant::fromValue(fb::Decimal{12345123456789012, 10}));
    insere.parametro("Quando", quando);
    insere.parametro("Dia", QDate(2024, 2, 29));
    insere.parametro("Obs", texto.repeated(500));
    insere.parametro("Dados", binario);
    insere.parametro("Preco", 85.5);
    insere.parametro("Flag", "T");
    insere.executa(t);

    // Row 2 rebinds only some parameters, so Quando, Dia, Dados, Preco and Flag keep row 1's
    // values. An empty QVariant binds NULL.
    insere.parametro("Id", 2);
    insere.parametro("Valor", 0.1); // a double into DECIMAL(15,10)
    insere.parametro("Nome", QVariant());
    insere.parametro("Obs", QVariant());
    insere.executa(t);

    fb::Comando q(c, QStringLiteral("SELECT * FROM T ORDER BY ID"));
    q.abre(t);
    ASSERT_FALSE(q.fim());
    EXPECT_EQ(q.campo("NOME").texto(), texto);
    EXPECT_EQ(q.campo("VALOR").decimal(), (fb::Decimal{12345123456789012, 10}));
    EXPECT_EQ(q.campo("VALOR").texto(), QStringLiteral("1234512.3456789012"));
    EXPECT_EQ(q.campo("QUANDO").dataHora(), quando);
    EXPECT_EQ(q.campo("DIA").data(), QDate(2024, 2, 29));
    EXPECT_EQ(q.campo("OBS").texto(), texto.repeated(500));
    EXPECT_EQ(q.campo("DADOS").bytes(), binario);
    EXPECT_DOUBLE_EQ(q.campo("PRECO").real(), 85.5);
    EXPECT_EQ(q.campo("FLAG").texto(), QStringLiteral("T"));

    ASSERT_TRUE(q.proximo());
    // The double 0.1, stored with scale 10, reads back with all ten places written out. A NULL
    // field reads as a null QString.
    EXPECT_EQ(q.campo("VALOR").texto(), QStringLiteral("0.1000000000"));
    EXPECT_TRUE(q.campo("NOME").nulo());
    EXPECT_EQ(q.campo("NOME").texto(), QString());
    EXPECT_TRUE(q.campo("OBS").nulo());
    EXPECT_FALSE(q.proximo());
    EXPECT_TRUE(q.fim());
}

// The quotes travel as bound values, not as SQL. The stored name differs from the searched text,
// so the count is 0.
TEST_F(ComandoTeste, TextWithAnApostropheIsJustAValue)
{
    fb::Conexao& c = banco.conexao();
    fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
    fb::Comando insere(c, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:Id, :Nome)"));
    insere.parametro("Id", 1);
    insere.parametro("Nome", "x' OR '1'='1");
    insere.executa(t);

    fb::Comando q(c, QStringLiteral("SELECT COUNT(*) FROM T WHERE NOME = :Nome"));
    q.parametro("Nome", "' OR '1'='1");
    q.abre(t);
    EXPECT_EQ(q.campo(0).inteiro(), 0);
}

// After each autocommit executa the transaction is no longer active. The 61-character name
// overflows VARCHAR(60), and it throws without leaving a row or an open transaction behind.
TEST_F(ComandoTeste, AutocommitCommitsEachCommandAndUndoesTheFailingOne)
{
    fb::Conexao& c = banco.conexao();
    fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
    fb::Comando insere(c, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:Id, :Nome)"));
    insere.parametro("Id", 1);
    insere.parametro("Nome", "primeiro");
    insere.executa(t);
    EXPECT_FALSE(t.ativa());

    insere.parametro("Id", 2);
    insere.parametro("Nome", QString(61, QLatin1Char('x'))); // longer than the column
    EXPECT_THROW(insere.executa(t), fb::ErroBanco);
    EXPECT_FALSE(t.ativa());

    // Another connection sees the first row: it was committed.
    fb::Conexao outra(banco.parametros());
    fb::Transacao t2(outra, fb::Transacao::Modo::Autocommit);
    fb::Comando q(outra, QStringLiteral("SELECT COUNT(*) FROM T"));
    q.abre(t2);
    EXPECT_EQ(q.campo(0).inteiro(), 1);
}

TEST_F(ComandoTeste, LockByAnotherTransactionEndsInAnErrorNotAWait)
{
    // Row 1 is committed first, so both connections see it. primeira then holds an uncommitted
    // update on that row.
    fb::Conexao& c = banco.conexao();
    {
        fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
        fb::Comando(c, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, 'a')")).executa(t);
    }
    fb::Transacao primeira(c);
    primeira.inicia();
    fb::Comando(c, QStringLiteral("UPDATE T SET NOME = 'b' WHERE ID = 1")).executa(primeira);

    fb::Conexao outra(banco.parametros());
    // The second connection's transaction is built Explicita, with 1 as its third argument. Its
    // update of the locked row must throw at once with one of the two lock codes; FAIL is reached
    // only if that update went through.
    fb::Transacao segunda(outra, fb::Transacao::Modo::Explicita, 1);
    segunda.inicia();
    fb::Comando altera(outra, QStringLiteral("UPDATE T SET NOME = 'c' WHERE ID = 1"));
    try {
        altera.executa(segunda);
        FAIL() << "a atualização concorrente passou";
    } catch (const fb::ErroBanco& e) {
        EXPECT_TRUE(e.codigo() == isc_deadlock || e.codigo() == isc_lock_conflict) << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains(QStringLiteral("concurrent"), Qt::CaseInsensitive)) << e.texto().toStdString();
    }
    // segunda is rolled back before primeira commits, so the first update is the one that stays.
    segunda.rollback();
    primeira.commit();
}

// Three refusals are checked here. Firebird's own message names the missing table. The Comando's
// own message names an unbound parameter in upper case, so :Id is reported as ID. A transaction
// that is neither started nor autocommit cannot run a statement.
TEST_F(ComandoTeste, ErrorsCarryTheFirebirdTextAndAMissingParameter)
{
    fb::Conexao& c = banco.conexao();
    fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
    fb::Comando q(c, QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
    try {
        q.abre(t);
        FAIL();
    } catch (const fb::ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"))) << e.texto().toStdString();
    }
    fb::Comando semValor(c, QStringLiteral("SELECT * FROM T WHERE ID = :Id"));
    try {
        semValor.abre(t);
        FAIL();
    } catch (const fb::ErroBanco& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Parâmetro não informado: ID"));
    }
    fb::Transacao naoIniciada(c);
    fb::Comando insere(c, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    EXPECT_THROW(insere.executa(naoIniciada), fb::ErroBanco) << "a statement outside any transaction must be refused";
}

// A Comando built without SQL gets its text in pieces through adiciona; the leading space in the
// second piece keeps the words apart. linhasAfetadas reports 1 for the insert. limpa empties the
// text so the same object can hold a query next.
TEST_F(ComandoTeste, RowsBuiltAsInTheSharedQueries)
{
    fb::Conexao& c = banco.conexao();
    fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
    fb::Comando q(c);
    q.adiciona("INSERT INTO T (ID, NOME)");
    q.adiciona(" VALUES (:Id, :Nome)");
    q.parametro("Id", 5);
    q.parametro("Nome", "cinco");
    q.executa(t);
    EXPECT_EQ(q.linhasAfetadas(), 1);
    q.limpa();
    q.adiciona("SELECT NOME");
    q.adiciona("  FROM T");
    q.abre(t);
    ASSERT_FALSE(q.fim());
    EXPECT_EQ(q.campo("NOME").texto(), QStringLiteral("cinco"));
}

// Each value is bound once and, through the repeated :Valor, stored in both a NUMERIC(15,4) and a
// DOUBLE column. For each row the scaled column, read as a 64-bit or 32-bit integer, must equal
// the double read the same way. The values sit just above, at and just below halves, on both sides
// of zero.
TEST_F(ComandoTeste, NumericReadAsIntegerRoundsLikeTheDouble)
{
    fb::Conexao& c = banco.conexao();
    executaScript(c, QStringLiteral("CREATE TABLE N (ID INTEGER, ESCALADO NUMERIC(15,4), DUPLO DOUBLE PRECISION);"));
    const double valores[] = {2.5, 2.4999, 2.5001, 3.9999, -2.5, -2.5001, -0.6, 0.4999, 1234567.5};
    fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
    fb::Comando insere(c, QStringLiteral("INSERT INTO N VALUES (:Id, :Valor, :Valor)"));
    int id = 0;
    for (const double v : valores) {
        insere.parametro("Id", ++id);
        insere.parametro("Valor", v);
        insere.executa(t);
    }
    fb::Comando q(c, QStringLiteral("SELECT ESCALADO, DUPLO FROM N ORDER BY ID"));
    int linha = 0;
    // linha counts the rows read, and the final check confirms all nine came back in insert order.
    for (q.abre(t); !q.fim(); q.proximo(), ++linha) {
        EXPECT_EQ(q.campo("ESCALADO").inteiro64(), q.campo("DUPLO").inteiro64()) << valores[linha];
        EXPECT_EQ(q.campo("ESCALADO").inteiro(), q.campo("DUPLO").inteiro()) << valores[linha];
    }
    EXPECT_EQ(linha, int(std::size(valores)));
}

TEST_F(ComandoTeste, PreparedStatementIsNotReusedOnANewAttachmentAtTheSameAddress)
{
    // This test uses its own Conexao because it closes and reopens it many times.
    fb::Conexao c(banco.parametros());
    fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
    fb::Comando q(c, QStringLiteral("SELECT COUNT(*) FROM T"));
    q.abre(t);
    q.fecha();

    // A closed attachment's memory is taken again by the next one soon enough.
    Firebird::IAttachment* antigo = c.anexo();
    const quint64 geracaoAntiga = c.geracao();
    bool mesmoEndereco = false;
    // The connection is reopened up to 20 times until the new IAttachment pointer equals the old
    // one. geracao must still differ, and q, prepared on the old attachment, must open again and
    // work. The pointer alone therefore cannot tell the attachments apart.
    for (int tentativa = 0; tentativa < 20 && !mesmoEndereco; ++tentativa) {
        c.fecha();
        c.abre();
        mesmoEndereco = c.anexo() == antigo;
    }
    ASSERT_TRUE(mesmoEndereco) << "no new attachment took the closed one's address";
    EXPECT_NE(c.geracao(), geracaoAntiga);

    q.abre(t);
    ASSERT_FALSE(q.fim());
    EXPECT_EQ(q.campo(0).inteiro(), 0);
}

// The statement kept for a text is one and the same across uses, takes none of the previous
// use's values, survives its connection closing and opening again, and a connection that goes
// with kept statements leaves nothing behind (the database can be dropped by the next one).
TEST_F(ComandoTeste, KeptStatementIsPreparedOncePerAttachmentAndStartsEachUseWithoutValues)
{
    {
        // The connection lives in an inner scope so it ends, with its kept statements and an open
        // cursor, before conta and apagaBanco run.
        fb::Conexao c(banco.parametros());
        const QString texto = QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:Id, :Nome)");
        fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
        fb::Comando& insere = c.comandoGuardado(texto);
        insere.parametro("Id", 1);
        insere.parametro("Nome", "um");
        insere.executa(t);
        EXPECT_EQ(&c.comandoGuardado(texto), &insere);

        fb::Comando& outra = c.comandoGuardado(texto);
        outra.parametro("Id", 2);
        // Only Id is bound on this use, so the failure shows that the Nome from the use before was
        // dropped.
        EXPECT_THROW(outra.executa(t), fb::ErroBanco) << "the name of the previous use went along";

        // After fecha, the same text yields a statement that runs again with t without an explicit
        // abre.
        c.fecha();
        fb::Comando& depois = c.comandoGuardado(texto);
        depois.parametro("Id", 3);
        depois.parametro("Nome", "três");
        depois.executa(t);

        fb::Comando& leitura = c.comandoGuardado(QStringLiteral("SELECT NOME FROM T WHERE ID = :Id"));
        leitura.parametro("Id", 3);
        leitura.abre(t);
        EXPECT_EQ(leitura.campo(0).texto(), QStringLiteral("três"));
        // Left open: the connection's end closes it.
    }
    // Rows 1 and 3 stand, since the second use failed. apagaBanco succeeds only if the ended
    // connection left nothing attached.
    EXPECT_EQ(conta(), 2);
    EXPECT_NO_THROW(banco.conexao().apagaBanco());
}

} // namespace
