/*
 * Tests ConjuntoDados, an in-memory row set, against a real test database. Before each test the
 * CLIENTES table is emptied and refilled with five known rows. The tests load those rows through
 * fb::Comando inside an autocommit transaction, then check typed reads, calculated fields, sums,
 * sorting, prefix search, bookmarks, reordering, writing pending changes back, and lists read in
 * blocks by key. The fixture's members are declared in a set order because the transaction is
 * built from the connection declared before it.
 */
#include "data/ConjuntoDados.h"

#include "data/ConsultaPorChaves.h"
#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"
#include "support/BancoTeste.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Each test gets its own connection, autocommit transaction and empty dataset, so no state carries
// over between tests.
class ConjuntoDadosNoBanco : public ::testing::Test
{
protected:
    // Rows go in by id, so loading with the default ORDER BY CLIENTE puts ids 1 to 5 at positions
    // 0 to 4, which the tests below count on.
    void SetUp() override
    {
        // The shipped database may carry rows of its own.
        fb::Comando(banco.conexao(), "DELETE FROM CLIENTES").executa(autocommit);
        // One prepared insert is reused for every row, with each parameter set again before each
        // execution.
        fb::Comando insere(banco.conexao(),
                           "INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO, UF, V_ULTIMA_COMPRA, ULTIMA_COMPRA, OBS)"
                           " VALUES (:Id, :Cod, :Razao, :Uf, :Valor, :Data, :Obs)");
        // Client 2 has a null purchase value for the null checks. "sanches freios" is lower case
        // for the case-insensitive sort and search. The non-null values add up to 100.5 + 20.25 +
        // 7 + 3 = 130.75, the sum checked later.
        const struct { int id; const char* cod; const char* razao; const char* uf; QVariant valor; } clientes[] = {
            {1, "000001", "SANTOS AUTO", "SP", 100.5},
            {2, "000002", "BARRA PEÇAS", "RJ", QVariant()},
            {3, "000003", "sanches freios", "SP", 20.25},
            {4, "000004", "ALFA MOTORES", "SC", 7.0},
            {5, "000005", "SANTA RITA", "PR", 3.0},
        };
        for (const auto& c : clientes) {
            insere.parametro("Id", c.id);
            insere.parametro("Cod", QString::fromUtf8(c.cod));
            insere.parametro("Razao", QString::fromUtf8(c.razao));
            insere.parametro("Uf", QString::fromUtf8(c.uf));
            insere.parametro("Valor", c.valor);
            // The day of the month equals the id, so CLIENTE 3 reads back day 3 in LoadsTypedRows.
            insere.parametro("Data", QDateTime(QDate(2024, 1, c.id), QTime(10, 30, 15)));
            // OBS is the blob column, filled per row so the blob test can tell which row it read.
            insere.parametro("Obs", QStringLiteral("observação %1").arg(c.id));
            insere.executa(autocommit);
        }
    }

    // The default query leaves out OBS, so only BlobIsReadOnlyWhenAskedFor decides whether the
    // blob is read. The blobs list names the blob columns to fetch.
    void carrega(const QString& sql = QStringLiteral("SELECT CLIENTE, COD_CLIENTE, RAZAO, UF, V_ULTIMA_COMPRA,"
                                                     " ULTIMA_COMPRA FROM CLIENTES ORDER BY CLIENTE"),
                 const QStringList& blobs = {})
    {
        fb::Comando comando(banco.conexao(), sql);
        dados.carrega(comando, autocommit, blobs);
    }

    // Returns every row's text for one column in the dataset's current order, so a whole sort or
    // reorder is checked in one comparison.
    QStringList coluna(const QString& nome) const
    {
        QStringList valores;
        for (int i = 0; i < dados.quantidade(); ++i)
            valores << dados.texto(i, nome);
        return valores;
    }

    // What the table holds now, read apart from the dataset.
    QStringList razoesNoBanco()
    {
        // The database orders RAZAO itself. The expected lists put "sanches freios" last, unlike
        // the dataset's own case-insensitive sort.
        fb::Comando consulta(banco.conexao(), "SELECT RAZAO FROM CLIENTES ORDER BY RAZAO");
        QStringList razoes;
        for (consulta.abre(autocommit); !consulta.fim(); consulta.proximo())
            razoes << consulta.campo(0).texto();
        return razoes;
    }

    // Must come before autocommit, which takes its connection during member initialisation.
    BancoTeste banco;
    fb::Transacao autocommit{banco.conexao(), fb::Transacao::Modo::Autocommit};
    // Stays empty until carrega or abreCom fills it.
    ConjuntoDados dados;
};

} // namespace

TEST_F(ConjuntoDadosNoBanco, LoadsTypedRows)
{
    // Column lookup ignores case ("cliente" finds CLIENTE). An unknown column or a row past the
    // end gives an invalid QVariant instead of throwing. fecha both closes the dataset and leaves
    // it with no rows.
    carrega();
    ASSERT_TRUE(dados.aberto());
    ASSERT_EQ(dados.quantidade(), 5);
    EXPECT_EQ(dados.colunas(), (QStringList{"CLIENTE", "COD_CLIENTE", "RAZAO", "UF", "V_ULTIMA_COMPRA", "ULTIMA_COMPRA"}));
    EXPECT_EQ(dados.valor(0, "cliente").toLongLong(), 1);
    EXPECT_EQ(dados.valor(1, "RAZAO").toString(), QStringLiteral("BARRA PEÇAS"));
    EXPECT_DOUBLE_EQ(dados.valor(0, "V_ULTIMA_COMPRA").toDouble(), 100.5);
    EXPECT_TRUE(dados.valor(1, "V_ULTIMA_COMPRA").isNull());
    EXPECT_EQ(dados.valor(2, "ULTIMA_COMPRA").toDateTime(), QDateTime(QDate(2024, 1, 3), QTime(10, 30, 15)));
    EXPECT_FALSE(dados.valor(0, "INEXISTENTE").isValid());
    EXPECT_FALSE(dados.valor(9, "RAZAO").isValid());

    dados.fecha();
    EXPECT_FALSE(dados.aberto());
    EXPECT_EQ(dados.quantidade(), 0);
}

TEST_F(ConjuntoDadosNoBanco, QueryWithoutRowsAndRepeatedColumns)
{
    // CLIENTE = -1 matches nothing, yet the dataset is still open and knows its columns. The
    // second RAZAO gets the suffix _1 so every column name stays unique.
    carrega("SELECT c.RAZAO, t.RAZAO FROM CLIENTES c LEFT JOIN TRANSPORTADORAS t ON t.TRANSPORTADORA = c.TRANSPORTADORA"
            " WHERE c.CLIENTE = -1");
    EXPECT_TRUE(dados.aberto());
    EXPECT_TRUE(dados.vazio());
    EXPECT_EQ(dados.colunas(), (QStringList{"RAZAO", "RAZAO_1"}));
}

TEST_F(ConjuntoDadosNoBanco, BlobIsReadOnlyWhenAskedFor)
{
    const QString sql = QStringLiteral("SELECT CLIENTE, OBS FROM CLIENTES WHERE CLIENTE = :Id");
    fb::Comando comando(banco.conexao(), sql);
    comando.parametro("Id", 4);
    // Without a blob list, OBS comes back null even though the row holds text. Naming it, even in
    // lower case, reads the text.
    dados.carrega(comando, autocommit);
    ASSERT_EQ(dados.quantidade(), 1);
    EXPECT_TRUE(dados.valor(0, "OBS").isNull());

    comando.parametro("Id", 4);
    dados.carrega(comando, autocommit, {"obs"});
    EXPECT_EQ(dados.texto(0, "OBS"), QStringLiteral("observação 4"));
}

TEST_F(ConjuntoDadosNoBanco, CalculatedFieldsOncePerRowOnLoad)
{
    int chamadas = 0;
    // The calculated column and its function are set before loading, so the function runs once for
    // each of the five loaded rows. Only the SP rows (ids 1 and 3) get "Sudeste".
    dados.adicionaCalculado("RegiaoGrid");
    dados.defineCalculo([&](ConjuntoDados::Linha& l) {
        ++chamadas;
        l.define("RegiaoGrid", l.texto("UF") == "SP" ? QStringLiteral("Sudeste") : QStringLiteral("Outra"));
    });
    carrega();
    EXPECT_EQ(chamadas, 5);
    // The upper-case name finds the column added as "RegiaoGrid", as with loaded columns.
    EXPECT_EQ(coluna("REGIAOGRID"), (QStringList{"Sudeste", "Outra", "Sudeste", "Outra", "Outra"}));
    for (int vezes = 0; vezes < 3; ++vezes)
        dados.valor(0, "RegiaoGrid");
    EXPECT_EQ(chamadas, 5) << "reading does not compute again";

    // define on one row runs the calculation again for that row only, which brings the count to 6.
    dados.define(1, "UF", "SP");
    EXPECT_EQ(chamadas, 6) << "a changed row is computed again";
    EXPECT_EQ(dados.texto(1, "RegiaoGrid"), QStringLiteral("Sudeste"));
}

TEST_F(ConjuntoDadosNoBanco, SumsSortsAndLocates)
{
    carrega();
    // soma skips the null value and gives 0 for an unknown column.
    EXPECT_DOUBLE_EQ(dados.soma("V_ULTIMA_COMPRA"), 130.75);
    EXPECT_DOUBLE_EQ(dados.soma("INEXISTENTE"), 0);

    // Ascending order puts the null first: 2 (null), 5 (3), 4 (7), 3 (20.25), 1 (100.5).
    // Descending is the exact reverse.
    dados.ordena("V_ULTIMA_COMPRA");
    EXPECT_EQ(coluna("CLIENTE"), (QStringList{"2", "5", "4", "3", "1"})) << "nulls first";
    dados.ordena("V_ULTIMA_COMPRA", true);
    EXPECT_EQ(coluna("CLIENTE"), (QStringList{"1", "3", "4", "5", "2"}));
    dados.ordena("RAZAO");
    EXPECT_EQ(coluna("RAZAO"), (QStringList{"ALFA MOTORES", "BARRA PEÇAS", "sanches freios", "SANTA RITA", "SANTOS AUTO"}))
        << "text ignores case";
    // The UF order is PR, RJ, SC, SP, SP. The SP rows stay in the RAZAO order just set, "sanches
    // freios" before "SANTOS AUTO", although id 1 was loaded before id 3.
    dados.ordena("UF");
    EXPECT_EQ(coluna("RAZAO"), (QStringList{"SANTA RITA", "BARRA PEÇAS", "ALFA MOTORES", "sanches freios", "SANTOS AUTO"}))
        << "stable: the two SP rows keep the previous order, not the loading one";

    // Sorted by RAZAO, the rows are ALFA, BARRA, sanches, SANTA, SANTOS. localiza gives the first
    // row whose text starts with the search, ignoring case and surrounding spaces: "SAN" gives 2,
    // "SANT" 3, "SANTO" 4, "Z" no row (-1), and an empty search row 0.
    const struct { const char* texto; int linha; } procuras[] = {
        {"SAN", 2}, {"san", 2}, {"  SANT ", 3}, {"SANTO", 4}, {"B", 1}, {"Z", -1}, {"", 0},
    };
    dados.ordena("RAZAO");
    for (const auto& p : procuras)
        EXPECT_EQ(dados.localiza("RAZAO", p.texto), p.linha) << p.texto;
    // A column that is not the sort column is searched too: ALFA MOTORES, code 000004, sits at row
    // 0.
    EXPECT_EQ(dados.localiza("COD_CLIENTE", "000004"), 0);
    EXPECT_EQ(dados.localiza("INEXISTENTE", "A"), -1);
}

TEST_F(ConjuntoDadosNoBanco, ReorderingKeepsTheChosenRowsInTheirNewOrderWithEveryValue)
{
    dados.adicionaCalculado("Rotulo");
    dados.defineCalculo([](ConjuntoDados::Linha& l) { l.define("Rotulo", l.texto("UF") + "-" + l.texto("CLIENTE")); });
    carrega();
    // After this sort the positions are 0 ALFA (id 4), 1 BARRA (2), 2 sanches (3), 3 SANTA (5), 4
    // SANTOS (1).
    dados.ordena("RAZAO"); // positions now differ from the loading order

    // Positions 4, 0 and 2 give SANTOS, ALFA, sanches. Unlisted rows are dropped, and every value
    // moves with its row, the calculated label included.
    dados.reordena({4, 0, 2});
    EXPECT_EQ(coluna("RAZAO"), (QStringList{"SANTOS AUTO", "ALFA MOTORES", "sanches freios"}));
    EXPECT_EQ(coluna("Rotulo"), (QStringList{"SP-1", "SC-4", "SP-3"}));
    EXPECT_EQ(coluna("V_ULTIMA_COMPRA"), (QStringList{"100.5", "7", "20.25"}));
    EXPECT_EQ(dados.valor(1, "ULTIMA_COMPRA").toDateTime(), QDateTime(QDate(2024, 1, 4), QTime(10, 30, 15)));
    EXPECT_EQ(dados.localiza("RAZAO", "ALFA"), 1);
    // A bookmark taken at a position after reordering maps back to that same position.
    EXPECT_EQ(dados.linhaDoMarcador(dados.marcador(2)), 2);

    dados.reordena({2, 1, 0});
    EXPECT_EQ(coluna("CLIENTE"), (QStringList{"3", "4", "1"})) << "every row kept: only the order changes";
    // An empty list leaves no rows, but the dataset stays open.
    dados.reordena({});
    EXPECT_TRUE(dados.vazio());
    EXPECT_TRUE(dados.aberto());
}

TEST_F(ConjuntoDadosNoBanco, OpensWithColumnsPutTogetherInMemory)
{
    carrega();
    // Each ColunaDados gets one value per row, in the same order, so the three pairs become rows 0
    // to 2. A null QVariant stays null.
    ColunaDados chaves("PRODUTO"), descricoes("DESCRICAO");
    for (const auto& [chave, descricao] : std::vector<std::pair<int, QVariant>>{
             {30, "VELA"}, {10, QVariant()}, {20, QStringLiteral("pastilha Ç")}}) {
        chaves.acrescenta(chave);
        descricoes.acrescenta(descricao);
    }
    // abreCom throws away the loaded CLIENTES columns and rows and replaces them with these two
    // columns.
    dados.abreCom({std::move(chaves), std::move(descricoes)});

    EXPECT_TRUE(dados.aberto());
    EXPECT_EQ(dados.colunas(), (QStringList{"PRODUTO", "DESCRICAO"})) << "what was loaded before goes";
    ASSERT_EQ(dados.quantidade(), 3);
    EXPECT_EQ(dados.valor(0, "produto").toInt(), 30);
    EXPECT_TRUE(dados.valor(1, "DESCRICAO").isNull());
    EXPECT_EQ(dados.texto(2, "DESCRICAO"), QStringLiteral("pastilha Ç"));
    // The search ignores case here too: "PASTILHA" finds "pastilha Ç".
    EXPECT_EQ(dados.localiza("DESCRICAO", "PASTILHA"), 2);
    dados.ordena("PRODUTO");
    EXPECT_EQ(dados.valor(0, "PRODUTO").toInt(), 10);
}

TEST_F(ConjuntoDadosNoBanco, BookmarksSurviveSortingInsertionAndDeletion)
{
    carrega();
    // Position 4 holds SANTA RITA (id 5) in load order. After sorting by RAZAO it sits at position
    // 3, and the bookmark still finds it.
    const ConjuntoDados::Marcador santa = dados.marcador(4);
    dados.ordena("RAZAO");
    ASSERT_EQ(dados.texto(dados.linhaDoMarcador(santa), "RAZAO"), QStringLiteral("SANTA RITA"));
    // insere appends, so with five rows the new one is at position 5.
    const int nova = dados.insere();
    EXPECT_EQ(nova, 5);
    dados.exclui(0);
    EXPECT_EQ(dados.texto(dados.linhaDoMarcador(santa), "RAZAO"), QStringLiteral("SANTA RITA"));
    const ConjuntoDados::Marcador alfa = 3; // ALFA MOTORES, loaded fourth, deleted above
    // A deleted row's bookmark and a bookmark never handed out both give -1.
    EXPECT_EQ(dados.linhaDoMarcador(alfa), -1);
    EXPECT_EQ(dados.linhaDoMarcador(999), -1);
}

TEST_F(ConjuntoDadosNoBanco, AppliesInsertsUpdatesAndDeletesInOneTransaction)
{
    carrega();
    // Pending work: two field updates to id 1, the deletion of BARRA PEÇAS, one new row, and one
    // row both inserted and deleted.
    dados.define(0, "RAZAO", "SANTOS AUTO LTDA");
    dados.define(0, "COD_CLIENTE", "000099"); // not the key: the row is still found by CLIENTE
    dados.exclui(1);                          // BARRA PEÇAS
    const int nova = dados.insere();
    dados.define(nova, "COD_CLIENTE", "000050");
    dados.define(nova, "RAZAO", "O'NEIL & FILHOS");
    const int descartada = dados.insere();
    dados.exclui(descartada); // inserted and deleted before applying: nothing to write
    ASSERT_TRUE(dados.temAlteracoes());

    fb::Transacao transacao(banco.conexao());
    {
        fb::TransacaoGuarda guarda(transacao);
        // CLIENTE is the key that locates rows for updates and deletes. The guard's confirma
        // commits the transaction; leaving the block without it rolls back.
        dados.aplicaAlteracoes(transacao, "CLIENTES", "CLIENTE");
        guarda.confirma();
    }
    EXPECT_FALSE(dados.temAlteracoes());
    EXPECT_EQ(razoesNoBanco(),
              (QStringList{"ALFA MOTORES", "O'NEIL & FILHOS", "SANTA RITA", "SANTOS AUTO LTDA", "sanches freios"}));
    // The new row is last because insere appends and nothing sorted the dataset.
    const QVariant chaveNova = dados.valor(dados.quantidade() - 1, "CLIENTE");
    EXPECT_GT(chaveNova.toLongLong(), 0) << "the key the database gave comes back into the row";

    // The inserted row is now a loaded one: changing it updates that row.
    dados.define(dados.quantidade() - 1, "UF", "MG");
    // The former insert now holds a key from the database, so this second apply, in autocommit,
    // updates it by that key.
    dados.aplicaAlteracoes(autocommit, "CLIENTES", "CLIENTE");
    fb::Comando uf(banco.conexao(), "SELECT UF FROM CLIENTES WHERE CLIENTE = :Id");
    uf.parametro("Id", chaveNova);
    uf.abre(autocommit);
    EXPECT_EQ(uf.campo(0).texto(), QStringLiteral("MG"));
}

TEST_F(ConjuntoDadosNoBanco, FailureKeepsThePendingChangesAndRollbackUndoes)
{
    carrega();
    dados.define(0, "RAZAO", "NOVA RAZAO");
    dados.exclui(1);
    // Another user removed row 3 in between: its change finds nothing, which is an error.
    fb::Comando(banco.conexao(), "DELETE FROM CLIENTES WHERE CLIENTE = 3").executa(autocommit);
    dados.define(1, "UF", "RS"); // row 3 is now at position 1

    fb::Transacao transacao(banco.conexao());
    {
        fb::TransacaoGuarda guarda(transacao);
        // Leaving the guard's scope without confirma rolls back the RAZAO update and the deletion
        // that may already have run. The dataset keeps every pending change.
        EXPECT_THROW(dados.aplicaAlteracoes(transacao, "CLIENTES", "CLIENTE"), fb::ErroBanco);
    } // rolled back
    // sanches freios is missing only because of the direct delete above.
    const QStringList intocado{"ALFA MOTORES", "BARRA PEÇAS", "SANTA RITA", "SANTOS AUTO"};
    EXPECT_EQ(razoesNoBanco(), intocado);
    EXPECT_TRUE(dados.temAlteracoes());

    // Deleting the row whose update failed still has to find that row, so this try fails and rolls
    // back as well.
    dados.exclui(1);
    {
        fb::TransacaoGuarda guarda(transacao);
        EXPECT_THROW(dados.aplicaAlteracoes(transacao, "CLIENTES", "CLIENTE"), fb::ErroBanco)
            << "deleting the vanished row finds nothing either";
    }
    EXPECT_EQ(razoesNoBanco(), intocado);

    // A new load throws away every pending change.
    carrega();
    EXPECT_FALSE(dados.temAlteracoes()) << "loading again forgets what was pending";
}

TEST_F(ConjuntoDadosNoBanco, InvalidTableOrColumnNamesAreRefused)
{
    carrega();
    dados.define(0, "RAZAO", "X");
    // A table name with an extra statement, a key that is an expression, and a key column that
    // does not exist each raise ErroBanco. Even in autocommit the pending "X" never reaches the
    // table.
    EXPECT_THROW(dados.aplicaAlteracoes(autocommit, "CLIENTES; DROP TABLE CLIENTES", "CLIENTE"), fb::ErroBanco);
    EXPECT_THROW(dados.aplicaAlteracoes(autocommit, "CLIENTES", "CLIENTE = CLIENTE OR 1"), fb::ErroBanco);
    EXPECT_THROW(dados.aplicaAlteracoes(autocommit, "CLIENTES", "SEM_COLUNA"), fb::ErroBanco);
    EXPECT_TRUE(razoesNoBanco().contains("SANTOS AUTO"));
    EXPECT_FALSE(razoesNoBanco().contains("X"));
}

TEST_F(ConjuntoDadosNoBanco, ListKnownByItsKeysReadsBlocksAsAskedAndForgetsOldOnes)
{
    // The CTE yields 0 to 109, and the cross join gives i from 0 to 110 × 110 − 1 = 12099, so
    // Clientes must not exceed that. Ids 6 to Clientes join ids 1 to 5, for Clientes rows in all.
    // UF is left null.
    constexpr int Clientes = ConjuntoDados::LinhasGuardadas + 300;
    // Numbers from 0 to 109 squared: more than the engine's recursion allows in one go.
    fb::Comando(banco.conexao(),
                QStringLiteral("INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO, V_ULTIMA_COMPRA)"
                               " WITH RECURSIVE d AS (SELECT 0 AS x FROM RDB$DATABASE UNION ALL SELECT x + 1 FROM d WHERE x < 109)"
                               " SELECT n.i, LPAD(n.i, 6, '0'), 'CLIENTE ' || LPAD(MOD(n.i * 7919, %1), 6, '0'), MOD(n.i, 13)"
                               "  FROM (SELECT a.x * 110 + b.x AS i FROM d a CROSS JOIN d b) n WHERE n.i BETWEEN 6 AND %1")
                    .arg(Clientes))
        .executa(autocommit);
    // The query is kept as SQL lines plus parameters, so the helpers can rewrite single lines:
    // first rows only, columns only, or a key filter.
    const ConsultaMontada consulta{{"SELECT CLIENTE, COD_CLIENTE, RAZAO, V_ULTIMA_COMPRA, UF", "  FROM CLIENTES",
                                    " WHERE CLIENTE > 0", " ORDER BY RAZAO DESC"}, {}};
    // Builds a command from the assembled query and loads it into the given dataset.
    auto le = [&](const ConsultaMontada& q, ConjuntoDados& destino) {
        fb::Comando comando(banco.conexao());
        q.aplicaEm(comando);
        destino.carrega(comando, autocommit);
    };
    // Reads every row at once, as the reference that the paged dataset must match row for row.
    ConjuntoDados completo;
    le(consulta, completo);
    ASSERT_EQ(completo.quantidade(), Clientes);

    // As a list screen does: the first rows, then the keys of all of them in the same order.
    int leituras = 0;
    // Loads the first 60 full rows, reads only key and RAZAO for all rows in the same order, and
    // passes that list to pagina. The callback fills destino with one block of at most
    // LinhasPorBloco keys. pagina leaves the list closed.
    auto pagina = [&] {
        le(ComPrimeiras(consulta, 60), dados);
        ConjuntoDados lista;
        le(ComColunas(consulta, "CLIENTE, RAZAO"), lista);
        dados.pagina(lista, "CLIENTE", [&](const QVariantList& chaves, ConjuntoDados& destino) {
            ++leituras;
            EXPECT_LE(chaves.size(), ConjuntoDados::LinhasPorBloco);
            le(ComChaves(consulta, "CLIENTE", chaves), destino);
        });
        EXPECT_FALSE(lista.aberto());
    };
    pagina();
    // The count covers every key in the list, although only 60 rows have all their values.
    ASSERT_TRUE(dados.paginado());
    ASSERT_EQ(dados.quantidade(), Clientes);

    auto mesmaLinha = [&](int linha) {
        for (const QString& c : {"CLIENTE", "COD_CLIENTE", "RAZAO", "V_ULTIMA_COMPRA", "UF"}) {
            if (dados.valor(linha, c) != completo.valor(linha, c))
                return false;
        }
        return true;
    };
    for (int linha = 0; linha < 60; ++linha)
        EXPECT_TRUE(mesmaLinha(linha)) << linha;
    EXPECT_EQ(leituras, 0) << "the rows already read stay";

    // The last row and the row LinhasPorBloco before it come from one read, so blocks are cut back
    // from the end of the list.
    EXPECT_TRUE(mesmaLinha(Clientes - 1));
    EXPECT_TRUE(mesmaLinha(Clientes - ConjuntoDados::LinhasPorBloco));
    EXPECT_EQ(leituras, 1) << "the last rows in one block";
    // Type-ahead finds row 7000 through the RAZAO column already in the list, without reading a
    // block.
    EXPECT_EQ(dados.localiza("RAZAO", completo.texto(7000, "RAZAO")), 7000);
    EXPECT_EQ(leituras, 1) << "type-ahead searches the list's own column";

    int diferentes = 0;
    for (int linha = 0; linha < Clientes; ++linha)
        diferentes += mesmaLinha(linha) ? 0 : 1;
    EXPECT_EQ(diferentes, 0);
    EXPECT_DOUBLE_EQ(dados.soma("V_ULTIMA_COMPRA"), completo.soma("V_ULTIMA_COMPRA"));
    const int lidas = leituras;
    // Reading every row leaves only the most recent LinhasGuardadas rows in memory. Clientes is
    // 300 more than that, so row 0 must be read again.
    EXPECT_TRUE(mesmaLinha(0));
    EXPECT_EQ(leituras, lidas + 1) << "the first rows were forgotten to keep the latest ones";

    // Sorting a paged dataset keeps its order, so row 1234 still matches the reference.
    dados.ordena("COD_CLIENTE");
    EXPECT_TRUE(mesmaLinha(1234)) << "sorting leaves a list known by its keys as it is";
    ConjuntoDados outra;
    // After substitui, outra is paged too and can still read the last row's block.
    outra.substitui(dados);
    ASSERT_TRUE(outra.paginado());
    EXPECT_EQ(outra.valor(Clientes - 1, "CLIENTE"), completo.valor(Clientes - 1, "CLIENTE"));

    // A row gone after the list was read keeps its place, with its key only.
    pagina();
    const QVariant gone = completo.valor(5000, "CLIENTE");
    // Row 5000 is deleted after the list was read. Its block read returns no row for that key, so
    // the position keeps its key and reads null elsewhere, while rows 4999 and 5001 still match
    // the reference.
    fb::Comando(banco.conexao(), QStringLiteral("DELETE FROM CLIENTES WHERE CLIENTE = %1").arg(gone.toInt())).executa(autocommit);
    EXPECT_EQ(dados.valor(5000, "CLIENTE"), gone);
    EXPECT_TRUE(dados.valor(5000, "RAZAO").isNull());
    EXPECT_TRUE(mesmaLinha(4999));
    EXPECT_TRUE(mesmaLinha(5001));
}
