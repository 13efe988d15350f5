/*
 * Tests DownloadInterrompido, the marker row a download writes at its start and removes when it
 * commits, and the index repair that a later run performs when it finds one. Helpers read an
 * index's stored selectivity from Firebird's RDB$INDICES and bulk-insert products. Statistics are
 * reset before inserts, so a changed figure proves an index was rebuilt. The tests cover
 * reconstroiIndices on its own, the marker's lifecycle, which tables a per-step marker asks to
 * repair, ignoring mangled lines, and repairs that give up, because another attachment holds
 * uncommitted rows or shares the database, keeping the marker for a later run.
 */
#include "data/Progresso.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "support/BancoTeste.h"
#include "sync/DownloadDados.h"
#include "sync/DownloadInterrompido.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ProgressoTeste.h"

#include "support/Rig.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// An index's selectivity is computed when it is built and not kept up afterwards, so a changed
// figure shows that the index was built again.
double selectividade(fb::Conexao& c, const QString& indice)
{
    // Selectivity is 1 divided by the count of distinct keys, e.g. 200 distinct descriptions give
    // 1/200.
    return apoio::valor(c, QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'").arg(indice))
        .toDouble();
}

bool haMarca(fb::Conexao& c)
{
    return !DownloadInterrompido::textoMarca(c).isEmpty();
}

// Products 100001 to 100000+quantos with code X-i, description PRODUTO i and group i mod 4, so
// four or more rows give four distinct groups.
void insereProdutos(fb::Conexao& c, int quantos)
{
    apoio::executa(c, {QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, GRUPO) "
        "VALUES (100000 + :I, 'X-' || :I, 'PRODUTO ' || :I, MOD(:I, 4)); I = I + 1; END END").arg(quantos)});
}

TEST(ReconstroiIndices, RebuildsEveryIndexOfTheNamedTablesAndLeavesThemActive)
{
    BancoTeste local;
    apoio::executa(local.conexao(), {QStringLiteral("DELETE FROM PRODUTOS")});
    // Statistics taken on the emptied table are 0, so only a rebuild can move them after the
    // inserts.
    apoio::executa(local.conexao(), {QStringLiteral("SET STATISTICS INDEX IX_PRODUTOS_DESCRICAO"),
                                     QStringLiteral("SET STATISTICS INDEX PK_PRODUTOS"),
                                     QStringLiteral("SET STATISTICS INDEX IX_PEDIDOS_EMISSAO")});
    // An index of another table, which must come out of the rebuild unchanged.
    const double pedidosAntes = selectividade(local.conexao(), QStringLiteral("IX_PEDIDOS_EMISSAO"));
    insereProdutos(local.conexao(), 200);
    ASSERT_EQ(selectividade(local.conexao(), QStringLiteral("IX_PRODUTOS_DESCRICAO")), 0.0);

    const int indicesProdutos =
        apoio::valor(local.conexao(), "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'PRODUTOS'").toInt();
    // The returned count equals the number of PRODUTOS indexes, so every one of them was rebuilt.
    EXPECT_EQ(reconstroiIndices(local.conexao(), {QStringLiteral("PRODUTOS")}), indicesProdutos);

    // 200 distinct descriptions and keys give 1/200; four groups give 1/4.
    EXPECT_NEAR(selectividade(local.conexao(), QStringLiteral("IX_PRODUTOS_DESCRICAO")), 1.0 / 200, 1e-6);
    EXPECT_NEAR(selectividade(local.conexao(), QStringLiteral("PK_PRODUTOS")), 1.0 / 200, 1e-6);
    EXPECT_NEAR(selectividade(local.conexao(), QStringLiteral("IX_PRODUTOS_GRUPO")), 1.0 / 4, 1e-6);
    // Exact equality: PEDIDOS was not named, so its figure is untouched.
    EXPECT_EQ(selectividade(local.conexao(), QStringLiteral("IX_PEDIDOS_EMISSAO")), pedidosAntes);
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT RDB$INDEX_NAME FROM RDB$INDICES "
                                             "WHERE RDB$RELATION_NAME = 'PRODUTOS' AND RDB$INDEX_INACTIVE = 1"),
              QStringList());
    // The rows stay findable through the rebuilt description index.
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT COUNT(*) FROM PRODUTOS WHERE DESCRICAO = 'PRODUTO 17'").toInt(), 1);
}

TEST(DownloadInterrompido, MarkerLivesFromTheStartOfADownloadToItsCommitAndTriggersOneRepair)
{
    BancoTeste local;
    DownloadInterrompido interrompido(local.conexao(), DownloadDados::tabelasReescritas());
    ProgressoTeste progresso;

    // No marker yet, so the repair reports nothing.
    interrompido.reparaSeNecessario(progresso);
    EXPECT_TRUE(progresso.rotulos.isEmpty());

    interrompido.marca();
    EXPECT_TRUE(haMarca(local.conexao()));
    EXPECT_TRUE(interrompido.pendente());

    // Stale statistics plus new rows: the group index's figure changes only if the repair rebuilds
    // it.
    apoio::executa(local.conexao(), {QStringLiteral("SET STATISTICS INDEX IX_PRODUTOS_GRUPO")});
    insereProdutos(local.conexao(), 8);
    // A fresh object, as on the next start, finds the marker in the database rather than in
    // memory.
    DownloadInterrompido seguinte(local.conexao(), DownloadDados::tabelasReescritas());
    seguinte.reparaSeNecessario(progresso);
    EXPECT_EQ(progresso.rotulos, (QStringList{"Reorganizando Índices:", "Reorganizando Índices: OK"}));
    EXPECT_NEAR(selectividade(local.conexao(), QStringLiteral("IX_PRODUTOS_GRUPO")), 1.0 / 4, 1e-6);
    EXPECT_FALSE(haMarca(local.conexao()));

    seguinte.marca();
    // conclui removes the marker a download set, so a clean run owes no repair.
    seguinte.conclui();
    EXPECT_FALSE(haMarca(local.conexao()));
}

struct CasoReparo
{
    const char* nome;
    bool porPasso;
    QList<QPair<QString, int>> tabelas; // named through the marker, in order
    QStringList esperadas;               // empty with porPasso false: every rewritten table
};

class TabelasAReparar : public ::testing::TestWithParam<CasoReparo> {};

// 200 products: a step that could write a fifth of them or less is not worth a rebuild.
TEST_P(TabelasAReparar, FollowWhatTheStepsThatStartedCouldHaveWritten)
{
    const CasoReparo& caso = GetParam();
    BancoTeste local;
    apoio::executa(local.conexao(), {QStringLiteral("DELETE FROM PRODUTOS")});
    insereProdutos(local.conexao(), 200);
    DownloadInterrompido interrompido(local.conexao(), DownloadDados::tabelasReescritas());
    interrompido.marca(caso.porPasso);
    for (const auto& [tabela, linhas] : caso.tabelas)
        interrompido.registraTabela(tabela, linhas);

    // A marker not in per-step mode asks for every rewritten table, whatever was registered.
    const QStringList esperadas = caso.porPasso ? caso.esperadas : DownloadDados::tabelasReescritas();
    // A second object reads the marker back from the database, as the next run would.
    EXPECT_EQ(DownloadInterrompido(local.conexao(), DownloadDados::tabelasReescritas()).tabelasAReparar(), esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Marcas, TabelasAReparar,
    ::testing::Values(
        CasoReparo{"CallerThatRecordsNoSteps", false, {{"GRUPOS", -1}}, {}},
        CasoReparo{"KilledBeforeAnyStepWrote", true, {}, {}},
        CasoReparo{"WholeTablesAlwaysRebuilt", true, {{"DOCUMENTOS", -1}, {"GRUPOS", -1}}, {"DOCUMENTOS", "GRUPOS"}},
        CasoReparo{"FewChangedProductsSkipped", true, {{"GRUPOS", -1}, {"PRODUTOS", 40}}, {"GRUPOS"}},
        CasoReparo{"ManyChangedProductsRebuilt", true, {{"GRUPOS", -1}, {"PRODUTOS", 41}}, {"GRUPOS", "PRODUTOS"}},
        CasoReparo{"MoreChangesThanTheTableHolds", true, {{"PRODUTOS", 5000}}, {"PRODUTOS"}},
        CasoReparo{"NothingToWrite", true, {{"PRODUTOS", 0}}, {}},
        CasoReparo{"TableNamedTwiceCountsOnce", true, {{"PRODUTOS", 500}, {"PRODUTOS", 1}}, {"PRODUTOS"}},
        CasoReparo{"TableTheDownloadDoesNotRewriteIgnored", true, {{"PEDIDOS", -1}, {"PRAZOS", -1}}, {"PRAZOS"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// A marker whose lines were mangled repairs nothing it does not recognise, and the names never
// reach the rebuild's DDL unchecked.
TEST(DownloadInterrompido, MangledMarkerLinesAreIgnored)
{
    // Only DOCUMENTOS -1 is well formed: a missing count, a non-numeric count, a quote in the name
    // and an extra field all drop their lines.
    BancoTeste local;
    apoio::executa(local.conexao(),
                   {QStringLiteral("INSERT INTO DOWNLOAD_INTERROMPIDO (TEXTO) VALUES ('2026-01-01T00:00:00Z\npor passo\nGRUPOS\n"
                                   "PRODUTOS muitas\nPRODUTOS\" -1\nPRAZOS -1 2\nDOCUMENTOS -1\n')")});
    EXPECT_EQ(DownloadInterrompido(local.conexao(), DownloadDados::tabelasReescritas()).tabelasAReparar(),
              QStringList{"DOCUMENTOS"});
}

TEST(DownloadInterrompido, RepairRebuildsOnlyTheTablesTheMarkerNames)
{
    BancoTeste local;
    // Both tables are emptied and their statistics reset, so each rebuild shows in its figure.
    apoio::executa(local.conexao(), {QStringLiteral("DELETE FROM PRODUTOS"), QStringLiteral("DELETE FROM GRUPOS")});
    apoio::executa(local.conexao(), {QStringLiteral("SET STATISTICS INDEX IX_PRODUTOS_GRUPO"),
                                     QStringLiteral("SET STATISTICS INDEX PK_GRUPOS")});
    insereProdutos(local.conexao(), 200);
    apoio::executa(local.conexao(), {QStringLiteral("INSERT INTO GRUPOS (GRUPO) VALUES (1)"),
                                     QStringLiteral("INSERT INTO GRUPOS (GRUPO) VALUES (2)")});
    DownloadInterrompido interrompido(local.conexao(), DownloadDados::tabelasReescritas());
    interrompido.marca(true);
    interrompido.registraTabela(QStringLiteral("GRUPOS"));
    // 10 of 200 products is under a fifth, so PRODUTOS is skipped; GRUPOS has no bound and is
    // rebuilt, and its two keys give 1/2.
    interrompido.registraTabela(QStringLiteral("PRODUTOS"), 10);

    ProgressoTeste progresso;
    DownloadInterrompido(local.conexao(), DownloadDados::tabelasReescritas()).reparaSeNecessario(progresso);

    EXPECT_EQ(progresso.rotulos, (QStringList{"Reorganizando Índices:", "Reorganizando Índices: OK"}));
    EXPECT_NEAR(selectividade(local.conexao(), QStringLiteral("PK_GRUPOS")), 1.0 / 2, 1e-6);
    EXPECT_EQ(selectividade(local.conexao(), QStringLiteral("IX_PRODUTOS_GRUPO")), 0.0);
    EXPECT_FALSE(interrompido.pendente());
}

// The main screen's attachment may hold the table while an update runs. Open cursors do not
// stop the rebuild; uncommitted rows do. The repair then gives up within seconds and keeps the
// marker (an index it could not switch back on stays off, only slowing searches), and the next
// repair succeeds with every index active and those rows indexed.
TEST(DownloadInterrompido, RepairHeldUpByAnotherAttachmentGivesUpAndSucceedsNextTime)
{
    BancoTeste local;
    fb::Conexao outra(local.parametros());
    fb::Transacao t(outra);
    t.inicia();
    fb::Comando aberta(outra, QStringLiteral("SELECT PRODUTO FROM PRODUTOS"));
    // An open cursor on PRODUTOS in a second attachment; the first repair still completes.
    aberta.abre(t);

    DownloadInterrompido interrompido(local.conexao(), DownloadDados::tabelasReescritas());
    interrompido.marca();
    ProgressoTeste progresso;
    interrompido.reparaSeNecessario(progresso);
    EXPECT_EQ(progresso.rotulos.value(1), QStringLiteral("Reorganizando Índices: OK"));

    fb::Comando escrita(outra, QStringLiteral(
        "INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO) VALUES (999001, 'CONC-1', 'CONCORRENTE')"));
    // An uncommitted row from the other attachment; this time the repair starts, never reports OK,
    // and keeps the marker.
    escrita.executa(t);
    interrompido.marca();
    progresso.rotulos.clear();
    interrompido.reparaSeNecessario(progresso);
    EXPECT_EQ(progresso.rotulos, QStringList{"Reorganizando Índices:"});
    EXPECT_TRUE(interrompido.pendente());

    aberta.fecha();
    // With the transaction committed, the next repair completes and both indexes of the new row
    // find it.
    t.commit();
    progresso.rotulos.clear();
    interrompido.reparaSeNecessario(progresso);
    EXPECT_EQ(progresso.rotulos.value(1), QStringLiteral("Reorganizando Índices: OK"));
    EXPECT_FALSE(interrompido.pendente());
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1"),
              QStringList());
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT PRODUTO FROM PRODUTOS WHERE DESCRICAO = 'CONCORRENTE'"),
              QStringList{"999001"});
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT PRODUTO FROM PRODUTOS WHERE COD_PRODUTO = 'CONC-1'"),
              QStringList{"999001"});
}

// A download that could not repair still commits, but the entries the earlier kill left are still
// there: its own marker must not narrow the repair down to its steps, nor vanish with its commit.
TEST(DownloadInterrompido, ARepairGivenUpIsStillOwedAfterTheNextDownloadCommits)
{
    BancoTeste local;
    DownloadInterrompido morto(local.conexao(), DownloadDados::tabelasReescritas());
    morto.marca(true);
    // Marker left by a killed run that named PRODUTOS.
    morto.registraTabela(QStringLiteral("PRODUTOS"));

    fb::Conexao outra(local.parametros());
    fb::Transacao t(outra);
    t.inicia();
    // An uncommitted insert from another attachment makes the next run's repair give up.
    fb::Comando(outra, QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO) VALUES (999001, 'CONC-1', 'X')"))
        .executa(t);
    DownloadInterrompido seguinte(local.conexao(), DownloadDados::tabelasReescritas());
    ProgressoTeste progresso;
    seguinte.reparaSeNecessario(progresso);
    ASSERT_EQ(progresso.rotulos, QStringList{"Reorganizando Índices:"}) << "the repair was meant to give up";
    // The new run's own per-step marker and commit must keep the earlier entries, so the owed
    // repair still covers every rewritten table.
    seguinte.marca(true);
    seguinte.registraTabela(QStringLiteral("GRUPOS"));
    seguinte.conclui();
    t.rollback();

    EXPECT_TRUE(haMarca(local.conexao()));
    EXPECT_EQ(seguinte.tabelasAReparar(), DownloadDados::tabelasReescritas());
    DownloadInterrompido depois(local.conexao(), DownloadDados::tabelasReescritas());
    progresso.rotulos.clear();
    depois.reparaSeNecessario(progresso);
    EXPECT_EQ(progresso.rotulos.value(1), QStringLiteral("Reorganizando Índices: OK"));
    EXPECT_FALSE(haMarca(local.conexao()));
}

// The shop's counters may share the database on a server: switching its indexes off would stop the
// other counters' searches, so the repair waits for a download that finds no other program attached.
TEST(DownloadInterrompido, OnASharedDatabaseTheRepairWaitsUntilNoOtherProgramIsAttached)
{
    // A database reached through a server, which other programs can attach to.
    BancoServidorTeste loja(QStringLiteral("local"));
    DownloadInterrompido interrompido(loja.conexao(), DownloadDados::tabelasReescritas());
    interrompido.marca();

    QProcess outroBalcao;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), loja.parametros().usuario);
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), Rig::instancia().fbSenha());
    outroBalcao.setProcessEnvironment(ambiente);
    // isql-fb stands in for another counter; user and password come from the environment.
    outroBalcao.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), loja.localizacao()});
    ASSERT_TRUE(outroBalcao.waitForStarted());
    outroBalcao.write("SELECT 'ANEXADO' FROM RDB$DATABASE;\n");
    QByteArray saida;
    // Reads until the query's echo proves the attachment is open, waiting at most ten seconds per
    // read.
    while (!saida.contains("ANEXADO") && outroBalcao.waitForReadyRead(10000))
        saida += outroBalcao.readAll();
    ASSERT_TRUE(saida.contains("ANEXADO")) << saida.constData();

    ProgressoTeste progresso;
    DownloadInterrompido(loja.conexao(), DownloadDados::tabelasReescritas()).reparaSeNecessario(progresso);
    // No labels at all: with another program attached, the repair does not even start, and no
    // index is left inactive.
    EXPECT_EQ(progresso.rotulos, QStringList());
    EXPECT_TRUE(haMarca(loja.conexao()));
    EXPECT_EQ(apoio::linhas(loja.conexao(), "SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1"),
              QStringList());

    outroBalcao.write("QUIT;\n");
    outroBalcao.closeWriteChannel();
    // Once the other program quits, the next repair runs and removes the marker.
    ASSERT_TRUE(outroBalcao.waitForFinished(10000));
    DownloadInterrompido(loja.conexao(), DownloadDados::tabelasReescritas()).reparaSeNecessario(progresso);
    EXPECT_EQ(progresso.rotulos.value(1), QStringLiteral("Reorganizando Índices: OK"));
    EXPECT_FALSE(haMarca(loja.conexao()));
}

} // namespace
