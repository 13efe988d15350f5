/*
 * Tests the update variants of the download engine (full update and price update) against a small
 * server database, always after a sign-in download. The fixture fills the server and runs that
 * sign-in in SetUp. Each test then changes server or local rows with plain SQL, runs baixa with a
 * variant, and compares local rows as pipe-joined text. baixa gives the engine one transaction on
 * each database and commits both only when executa reports success, so a failed run commits
 * neither. Parameterized suites cover line discounts, customer discounts, the per-step table list
 * written to the interruption marker, and the failure of each step.
 */
#include "data/fb/Transacao.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "sync/DownloadDados.h"
#include "sync/DownloadInterrompido.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ProgressoTeste.h"
#include "tests/sync/ServidorPequeno.h"


#include <gtest/gtest.h>

namespace {
// Row lists compared as one text each, so a failure shows the rows.
std::string texto(const QStringList& linhas)
{
    return linhas.join(QLatin1Char('\n')).toStdString();
}
} // namespace

namespace {

// The newest change of the small distributor: what the sign-in records as its watermark.
const QDateTime Marca(QDate(2024, 6, 2), QTime(8, 30));
// Server clock handed to the engine; the bill and order-history windows count back from it, e.g.
// 2025-01-15 less 5 tolerance days gives 2025-01-10 as the last due date fetched.
const QDateTime Servidor(QDate(2025, 1, 15), QTime(9, 30));
// SQL literal later than Marca: a server row stamped with it counts as changed since the last
// download.
const char* const Depois = "'2024-07-01 12:00:00'";

// The update variants of the download engine after a sign-in download of the small distributor.
class DownloadIncrementalTeste : public ::testing::Test
{
protected:
    // The sign-in is asserted so every test starts from a filled local database; messages and
    // progress are then reset so assertions see only the update's own output.
    void SetUp() override
    {
        servidorPequeno::preenche(servidor.conexao());
        ASSERT_TRUE(baixa(VarianteDownload::Acesso));
        mensagens.limpa();
        progresso = ProgressoTeste();
    }

    // Every variant runs with the same server time, customer, carrier mask and watermark; only the
    // variant, the company name and the optional marker differ.
    bool baixa(VarianteDownload variante, const QString& empresa = QStringLiteral("CASTOVA"),
               DownloadInterrompido* marca = nullptr)
    {
        fb::Conexao& l = local.conexao();
        fb::Conexao& s = servidor.conexao();
        fb::Transacao tl(l);
        fb::Transacao ts(s);
        // Both transactions are open before the engine is built, because it writes through them
        // rather than opening its own.
        tl.inicia();
        ts.inicia();
        ContextoDownload contexto;
        contexto.variante = variante;
        contexto.dataServidor = Servidor;
        contexto.empresaNome = empresa;
        contexto.codCliente = servidorPequeno::Cliente;
        contexto.mascaraTransportadora = QStringLiteral("000");
        contexto.alteracao = Marca;
        DownloadDados download(l, tl, s, ts, contexto, progresso, mensagens);
        // Only the marker tests pass one; when it is registered, the engine names each table in it
        // before that step writes.
        if (marca)
            download.registraEscritasEm(*marca);
        const bool concluido = download.executa();
        // Read even when the run fails; the bills test checks the tolerance the engine took from
        // the server.
        diasAtraso = download.diasAtrasoTitulo();
        // Nothing is committed here on failure, which is what lets the failure suite find the
        // local database unchanged.
        if (concluido) {
            tl.commit();
            ts.commit();
        }
        return concluido;
    }

    void noServidor(const QStringList& sql) { apoio::executa(servidor.conexao(), sql); }
    void noLocal(const QStringList& sql) { apoio::executa(local.conexao(), sql); }
    QStringList local_(const QString& sql) { return apoio::linhas(local.conexao(), sql); }
    QStringList produtos(const QString& colunas)
    {
        return local_(QStringLiteral("SELECT PRODUTO, %1 FROM PRODUTOS ORDER BY PRODUTO").arg(colunas));
    }

    BancoTeste local;
    BancoServidorTeste servidor;
    ProgressoTeste progresso;
    MensagensTeste mensagens;
    // Stays -1 until some baixa has run.
    int diasAtraso = -1;
};

TEST_F(DownloadIncrementalTeste, FullUpdateUpsertsChangedProductsMovesCodesAndLeavesTheRestAlone)
{
    // Product 105 gets no server change, so this local edit must survive the update.
    noLocal({"UPDATE PRODUTOS SET DESCRICAO = 'MUDADO AQUI' WHERE PRODUTO = 105"});
    noServidor({QStringLiteral("UPDATE CADPRO SET PR_PRECO = 99.5, PR_DESCRI = 'PASTILHA NOVA', PR_INFOCOMPLEMENTAR = "
                               "'Garantia de um ano', ALTERACAO = %1 WHERE PRODUTO = 101").arg(Depois),
                // The code of 102 now belongs to a new product number.
                QStringLiteral("UPDATE CADPRO SET PRODUTO = 109, ALTERACAO = %1 WHERE PR_CODPRO = 'AM-2002'").arg(Depois),
                // New and not released: the update takes it all the same.
                QStringLiteral("INSERT INTO CADPRO (PRODUTO, PR_CODPRO, PR_DESCRI, PR_LIBERADO, PR_PRECO, PR_CODLINFOR, "
                               "ALTERACAO) VALUES (110, 'NO-1100', 'PRODUTO NOVO', 'N', 10, '300', %1)").arg(Depois),
                "DELETE FROM PROFOR WHERE FR_CODPRO = 'PF-1001' AND FR_CODFOR = 30",
                "INSERT INTO PROFOR VALUES ('PF-1001', 20, 'AX-1', 'N')",
                // Not changed: its new supplier code waits for its next change.
                "INSERT INTO PROFOR VALUES ('JU-6006', 20, 'AX-6', 'N')"});

    // The full update must finish without showing any message.
    ASSERT_TRUE(baixa(VarianteDownload::AtualizacaoCompleta));
    EXPECT_TRUE(mensagens.textos().isEmpty());

    // 102 no longer appears: its code AM-2002 moved to the new number 109. 110 arrives although it
    // is not released, and 101 carries the new price, description and extra text.
    EXPECT_EQ(texto(produtos("COD_PRODUTO, DESCRICAO, PRECO, LIBERADO, COD_PRODUTO_FOR, RAZAO_FOR, INFOCOMPLEMENTAR")),
              texto(QStringList{"101|PF-1001|PASTILHA NOVA|99.5|S|NF-88|NORTEFREIO|Garantia de um ano",
                           "105|RO-5005|MUDADO AQUI|55|S|<null>|ROLATEC|<null>",
                           "106|JU-6006|JUNTA DO CABECOTE|31.4|S|<null>||<null>",
                           "107|FO-7007|FILTRO DE OLEO|18.75|S|<null>||<null>",
                           // AMORTEX's codes and name are not shown to the shops.
                           "109|AM-2002|AMORTECEDOR TRASEIRO|0|S|||<null>",
                           "110|NO-1100|PRODUTO NOVO|10|N|||<null>"}));
    // The customer's discounts reach the new rows as well.
    EXPECT_EQ(produtos("DESCONTO01, DESCONTO07, DESCONTO_MAX01"),
              (QStringList{"101|5|0.25|5", "105|5|0.25|5", "106|5|0.25|5", "107|5|0.25|5", "109|5|0.25|5", "110|5|0.25|5"}));
    // PF-1001 gains AX-1, but JU-6006's new server code is absent because product 106 was not
    // stamped as changed.
    EXPECT_EQ(local_("SELECT COD_PRODUTO, COD_PRODUTO_FOR FROM PRODUTOS_FOR ORDER BY 1, 2"),
              (QStringList{"AM-2002|AX-77", "FO-7007|NF-7", "PF-1001|AX-1", "PF-1001|NF-88"}));
}

TEST_F(DownloadIncrementalTeste, PriceUpdateChangesPricesStockAndDiscountsOnlyAndReadsNewProductsInFull)
{
    // Local edits to descriptive columns of 101; the price update must leave each of them alone
    // while it overwrites price, promotion, stock and discount.
    noLocal({"UPDATE PRODUTOS SET DESCRICAO = 'MUDADO AQUI', NOME_IMAGEM = 'LOCAL.JPG', GRUPO = 99, DISPONIVEL = 'T' "
             "WHERE PRODUTO = 101"});
    // A negative PR_PRECO3 and a zero PR_QTDPRO1 drive the expected PROMOCAO 0 and ESTOQUE 0 for
    // 101.
    noServidor({QStringLiteral("UPDATE CADPRO SET PR_PRECO = 99.5, PR_PRECO3 = -2, PR_QTDPRO1 = 0, PR_DESCRI = 'OUTRA', "
                               "PR_GRUPO = '2', ALTERACAO = %1 WHERE PRODUTO = 101").arg(Depois),
                QStringLiteral("INSERT INTO CADPRO (PRODUTO, PR_CODPRO, PR_DESCRI, PR_UNIPRO, PR_LIBERADO, PR_PRECO, "
                               "PR_QTDPRO1, PR_QTDPRO2, PR_CODLINFOR, PR_GRUPO, PR_NOME_IMAGEM, PR_MES12, CADASTRO, ALTERACAO) "
                               "VALUES (110, 'NO-1100', 'PRODUTO NOVO', 'CAIXA', 'S', 10, 4, 2, '300', '3', 'NO1100.JPG', "
                               "0, '2024-06-30', %1)").arg(Depois),
                "INSERT INTO PROFOR VALUES ('NO-1100', 20, 'AX-10', 'S')",
                "INSERT INTO CADGRU VALUES (4, 'Elétrica')",
                "INSERT INTO CADTRAN VALUES (20, '20', 'Nova Ltda', 'NOVA', '', '', 'SP', '')"});

    ASSERT_TRUE(baixa(VarianteDownload::AtualizacaoPrecos));
    EXPECT_TRUE(mensagens.textos().isEmpty());

    // Descriptions, photos, groups and availability of a known product stay as they were.
    EXPECT_EQ(produtos("DESCRICAO, NOME_IMAGEM, GRUPO, DISPONIVEL, PRECO, PROMOCAO, ESTOQUE, DESCONTO01").first(),
              "101|MUDADO AQUI|LOCAL.JPG|99|T|99.5|0|0|5");
    // A new product is read in full; its brand and supplier code are copied without the display test.
    EXPECT_EQ(produtos("COD_PRODUTO, DESCRICAO, UNIDADE, GRUPO, NOME_IMAGEM, ESTOQUE, DISPONIVEL, RAZAO_FOR, "
                       "COD_PRODUTO_FOR, CADASTRO").last(),
              "110|NO-1100|PRODUTO NOVO|CAI|3|NO1100.JPG|4|T|AMORTEX|AX-10|<null>");
    // The expected counts show that the new server group and carrier are not read by this variant.
    EXPECT_EQ(local_("SELECT COUNT(*) FROM GRUPOS"), QStringList{"3"});
    EXPECT_EQ(local_("SELECT COUNT(*) FROM TRANSPORTADORAS"), QStringList{"2"});
    // The new product's supplier code reaches its PRODUTOS row but not PRODUTOS_FOR.
    EXPECT_EQ(local_("SELECT COUNT(*) FROM PRODUTOS_FOR WHERE COD_PRODUTO = 'NO-1100'"), QStringList{"0"});
    // These are the only steps the price update completes, in this order.
    EXPECT_EQ(progresso.concluidos(),
              (QStringList{"Verificando Produtos: OK", "Atualizando Produtos: OK", "Atualizando Descontos: OK",
                           "Atualizando Prazos: OK"}));
}

TEST_F(DownloadIncrementalTeste, BillsAreFetchedOnceOverdueByTheToleranceDays)
{
    // This local document is missing from the expected rows, so the bill step replaces the local
    // table.
    noLocal({"INSERT INTO DOCUMENTOS (COD_DOCUMENTO, NUMERO, CLIENTE) VALUES ('ANTIGO', '1', 1234)"});
    // Tolerance 5 with server day 2025-01-15: 2025-01-10 is fetched and 2025-01-11 is not. The
    // rows ending with a payment date, with type 'P' or with another customer are also left out.
    noServidor({"UPDATE CONTROLE SET CT_DIAS_ATRASO_TITULO = 5",
                // Due 5 days before the server time: fetched; 4 days: not yet.
                "INSERT INTO CADDOC VALUES ('NF100', '1', 1234, '2024-12-10', '2025-01-10', 150.25, NULL, 'R')",
                "INSERT INTO CADDOC VALUES ('NF100', '2', 1234, '2024-12-10', '2025-01-11', 150.25, NULL, 'R')",
                "INSERT INTO CADDOC VALUES ('NF090', '1', 1234, '2024-11-02', '2024-12-02', 80, NULL, 'R')",
                "INSERT INTO CADDOC VALUES ('NF080', '1', 1234, '2024-10-02', '2024-11-02', 80, '2024-11-03', 'R')",
                "INSERT INTO CADDOC VALUES ('NF070', '1', 1234, '2024-10-02', '2024-11-02', 80, NULL, 'P')",
                "INSERT INTO CADDOC VALUES ('NF060', '1', 1300, '2024-10-02', '2024-11-02', 80, NULL, 'R')"});

    ASSERT_TRUE(baixa(VarianteDownload::AtualizacaoCompleta));

    EXPECT_EQ(diasAtraso, 5);
    // Only NF090 and NF100/1 survive these rules; dates come back as ISO text with a zero time.
    EXPECT_EQ(local_("SELECT COD_DOCUMENTO, NUMERO, CLIENTE, EMISSAO, VENCIMENTO, V_PRODUTOS FROM DOCUMENTOS ORDER BY 1"),
              (QStringList{"NF090|1|1234|2024-11-02T00:00:00.000|2024-12-02T00:00:00.000|80",
                           "NF100|1|1234|2024-12-10T00:00:00.000|2025-01-10T00:00:00.000|150.25"}));
    // The bill step is the first one the full update runs.
    EXPECT_EQ(progresso.rotulos.mid(0, 2), (QStringList{"Verificando Titulos em Aberto:", "Verificando Titulos em Aberto: OK"}));
}

TEST_F(DownloadIncrementalTeste, OrderHistoryHoldsTheBilledOrdersOfTheLastThirtyDays)
{
    // The expected CLIENTE 9001 matches only this seeded local row, whose own order 1 is gone
    // afterwards.
    noLocal({"INSERT INTO PEDIDOS_HISTORICO (PD_NUMPED, CLIENTE) VALUES (1, 9001)"});
    // 500 (2024-12-16, exactly thirty days back) is kept and 501 a day earlier is dropped. Of the
    // rest only 502 is kept; status, the last flag, the ninth value and the customer exclude 503
    // to 507.
    noServidor({"INSERT INTO CADOP VALUES (1, 'S')", "INSERT INTO CADOP VALUES (2, 'N')",
                // Thirty days before the server's day is still inside the window; the day before is not.
                "INSERT INTO CADPED VALUES (500, 1, 1234, '2024-12-16', '2024-12-18', 300, 'FATURADO', 70, 8001, 300, 1, 'N')",
                "INSERT INTO CADPED VALUES (501, 1, 1234, '2024-12-15', '2024-12-18', 300, 'FATURADO', 70, 8002, 300, 1, 'N')",
                "INSERT INTO CADPED VALUES (502, 2, 1234, '2025-01-14', NULL, 120.5, 'ABERTO', 70, NULL, NULL, 1, 'N')",
                "INSERT INTO CADPED VALUES (503, 1, 1234, '2025-01-14', NULL, 10, 'CANCELADO', 70, NULL, NULL, 1, 'N')",
                "INSERT INTO CADPED VALUES (504, 1, 1234, '2025-01-14', NULL, 10, 'SALDOS', 70, NULL, NULL, 1, 'N')",
                "INSERT INTO CADPED VALUES (505, 1, 1234, '2025-01-14', NULL, 10, 'FATURADO', 70, NULL, NULL, 1, 'S')",
                "INSERT INTO CADPED VALUES (506, 1, 1234, '2025-01-14', NULL, 10, 'FATURADO', 70, NULL, NULL, 2, 'N')",
                "INSERT INTO CADPED VALUES (507, 1, 1300, '2025-01-14', NULL, 10, 'FATURADO', 70, NULL, NULL, 1, 'N')"});

    ASSERT_TRUE(baixa(VarianteDownload::AtualizacaoCompleta));

    EXPECT_EQ(local_("SELECT PD_NUMPED, PD_DESPED, PD_CODCLI, PD_DATPED, PD_FATURAM, PD_VLRTOT, PD_STATUS, PD_CODVEN, "
                     "CLIENTE, PD_NUMNF, PD_VLRNF FROM PEDIDOS_HISTORICO ORDER BY 1"),
              (QStringList{"500|1|1234|2024-12-16T00:00:00.000|2024-12-18T00:00:00.000|300|FATURADO|70|9001|8001|300",
                           "502|2|1234|2025-01-14T00:00:00.000|<null>|120.5|ABERTO|70|9001|<null>|<null>"}));
}

// The local counter QTDE_ATU_CADTRAN rises by one per full update, and carriers are read only on
// the run that wraps it back to 0.
TEST_F(DownloadIncrementalTeste, CarriersAreRefreshedOnEveryFourthFullUpdate)
{
    noServidor({"UPDATE CADTRAN SET TR_NOMTRAN = 'Expresso Paulista S.A.' WHERE TRANSPORTADORA = 15",
                "DELETE FROM CADTRAN WHERE TRANSPORTADORA = 3",
                "INSERT INTO CADTRAN VALUES (20, '20', 'Nova Ltda', 'NOVA', 'Centro', 'Santos', 'SP', '')"});
    const QStringList antes = local_("SELECT TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO FROM TRANSPORTADORAS ORDER BY 1");

    // Runs 1 to 3 leave the counter at 1, 2 and 3, with carriers untouched and their step not even
    // started.
    for (int vez = 1; vez <= 3; ++vez) {
        ASSERT_TRUE(baixa(VarianteDownload::AtualizacaoCompleta));
        EXPECT_EQ(local_("SELECT QTDE_ATU_CADTRAN FROM PARAMETROS"), QStringList{QString::number(vez)});
        EXPECT_EQ(local_("SELECT TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO FROM TRANSPORTADORAS ORDER BY 1"), antes);
        EXPECT_FALSE(progresso.rotulos.contains(QStringLiteral("Verificando Transportadoras:")));
    }
    // The fourth run resets the counter and merges the server's carriers.
    ASSERT_TRUE(baixa(VarianteDownload::AtualizacaoCompleta));
    EXPECT_EQ(local_("SELECT QTDE_ATU_CADTRAN FROM PARAMETROS"), QStringList{"0"});
    // Updated, inserted, and the one gone from the server stays.
    EXPECT_EQ(local_("SELECT TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO, CIDADE FROM TRANSPORTADORAS ORDER BY 1"),
              (QStringList{"3|003|Transportes Rápido Sul Ltda|Curitiba", "15|015|Expresso Paulista S.A.|São Paulo",
                           "20|020|Nova Ltda|Santos"}));
    EXPECT_TRUE(progresso.rotulos.contains(QStringLiteral("Atualizando Transportadoras: OK")));
}

// One line-discount case: the update variant, the company name it runs under, and the expected
// results.
struct CasoLinha
{
    const char* nome;
    VarianteDownload variante;
    const char* empresa;
    QStringList descontos; // DESCONTO01, DESCONTO07, DESCONTO_MAX07 per product
    // Expected COUNT(*) of local CLIENTES_LINHAS, as the text the query returns.
    const char* linhasLocais;
};

class DescontosPorLinha : public DownloadIncrementalTeste, public ::testing::WithParamInterface<CasoLinha> {};

TEST_P(DescontosPorLinha, LinesListedForTheCustomerGetTheirOwnDiscounts)
{
    noServidor({"INSERT INTO CADCLI_LINHAS VALUES (1234, 300, 9, 8, 7, 6, 5, 4, 3)",
                "INSERT INTO CADCLI_LINHAS VALUES (1300, 806, 1, 1, 1, 1, 1, 1, 1)"});
    // A local line the server does not list; after every case the table holds one row.
    noLocal({"INSERT INTO CLIENTES_LINHAS (LINHA, CLIENTE) VALUES (999, 1234)"});
    ASSERT_TRUE(baixa(GetParam().variante, QLatin1String(GetParam().empresa)));
    EXPECT_EQ(produtos("DESCONTO01, DESCONTO07, DESCONTO_MAX07"), GetParam().descontos);
    EXPECT_EQ(local_("SELECT COUNT(*) FROM CLIENTES_LINHAS"), QStringList{QLatin1String(GetParam().linhasLocais)});
}

// Every product with the customer's own discounts: 5 first, 0.25 seventh, and maximum equal to the
// seventh.
const QStringList SoDoCliente{"101|5|0.25|0.25", "102|5|0.25|0.25", "105|5|0.25|0.25", "106|5|0.25|0.25", "107|5|0.25|0.25"};
const QStringList ComALinha300{"101|5|0.25|0.25", "102|9|3|3", "105|5|0.25|0.25", "106|5|0.25|0.25", "107|9|3|3"};

// Line discounts apply only under the company of the first two cases, in either variant; the other
// company keeps the customer's discounts.
INSTANTIATE_TEST_SUITE_P(
    Variantes, DescontosPorLinha,
    ::testing::Values(CasoLinha{"FullUpdateTalmor", VarianteDownload::AtualizacaoCompleta, "TALMOR", ComALinha300, "1"},
                      CasoLinha{"PriceUpdateTalmor", VarianteDownload::AtualizacaoPrecos, "TALMOR", ComALinha300, "1"},
                      CasoLinha{"FullUpdateOtherCompany", VarianteDownload::AtualizacaoCompleta, "CASTOVA", SoDoCliente, "1"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Two full updates under the line-discount company: the second runs after the server stops listing
// the line.
TEST_F(DownloadIncrementalTeste, SecondTalmorUpdateKeepsTheLineDiscounts)
{
    noServidor({"INSERT INTO CADCLI_LINHAS VALUES (1234, 300, 9, 8, 7, 6, 5, 4, 3)"});
    ASSERT_TRUE(baixa(VarianteDownload::AtualizacaoCompleta, QStringLiteral("TALMOR")));
    noServidor({"DELETE FROM CADCLI_LINHAS"});
    ASSERT_TRUE(baixa(VarianteDownload::AtualizacaoCompleta, QStringLiteral("TALMOR")));
    // The line is no longer listed: its products go back to the customer's discounts.
    EXPECT_EQ(produtos("DESCONTO01, DESCONTO07, DESCONTO_MAX07"), SoDoCliente);
}

struct CasoDescontos
{
    const char* nome;
    const char* empresa;          // of the sign-in and of the update
    VarianteDownload variante;
    bool descontosMudaram;        // the customer's first discount goes from 5 to 7 on the server
    QStringList esperado;         // PRODUTO|DESCONTO01|DESCONTO_MAX01
};

class DescontosDoCliente : public DownloadIncrementalTeste, public ::testing::WithParamInterface<CasoDescontos> {};

// Products 101 (line 220) and 102 (line 300) changed; 105 and 106 are of line 806. Whether or not
// the customer's discounts changed, every product ends with them, except the lines "GALDREN"
// spares, which keep their line's maximum discounts.
TEST_P(DescontosDoCliente, ReachEveryProductTheRulesDoNotSpare)
{
    // The sign-in is repeated under the case's company, so the starting discounts already follow
    // that company's rules.
    const CasoDescontos& caso = GetParam();
    ASSERT_TRUE(baixa(VarianteDownload::Acesso, QLatin1String(caso.empresa)));
    // Only 101 and 102 are stamped, yet every expected row takes the new value 7: discounts are
    // spread to unchanged products too.
    noServidor({QStringLiteral("UPDATE CADPRO SET ALTERACAO = %1 WHERE PRODUTO IN (101, 102)").arg(Depois)});
    if (caso.descontosMudaram)
        noServidor({"UPDATE CADCLI SET CL_DESCONTO01 = 7 WHERE CL_SEQCLI = 1234"});

    ASSERT_TRUE(baixa(caso.variante, QLatin1String(caso.empresa)));

    EXPECT_EQ(texto(produtos("DESCONTO01, DESCONTO_MAX01")), texto(caso.esperado));
}

// In the last two cases 101 keeps 10 and 105 and 106 keep 12 (their lines' maximums), while 102
// and 107 follow the customer, from 5 to 7.
INSTANTIATE_TEST_SUITE_P(
    Variantes, DescontosDoCliente,
    ::testing::Values(
        CasoDescontos{"FullUpdateSameDiscounts", "CASTOVA", VarianteDownload::AtualizacaoCompleta, false,
                      {"101|5|5", "102|5|5", "105|5|5", "106|5|5", "107|5|5"}},
        CasoDescontos{"FullUpdateChangedDiscounts", "CASTOVA", VarianteDownload::AtualizacaoCompleta, true,
                      {"101|7|7", "102|7|7", "105|7|7", "106|7|7", "107|7|7"}},
        CasoDescontos{"PriceUpdateChangedDiscounts", "CASTOVA", VarianteDownload::AtualizacaoPrecos, true,
                      {"101|7|7", "102|7|7", "105|7|7", "106|7|7", "107|7|7"}},
        CasoDescontos{"GaldrenSameDiscounts", "GALDREN", VarianteDownload::AtualizacaoPrecos, false,
                      {"101|10|10", "102|5|5", "105|12|12", "106|12|12", "107|5|5"}},
        CasoDescontos{"GaldrenChangedDiscounts", "GALDREN", VarianteDownload::AtualizacaoCompleta, true,
                      {"101|10|10", "102|7|7", "105|12|12", "106|12|12", "107|7|7"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// One marker case: the variant and company to run, local SQL prepared first, and the table lines
// expected.
struct CasoMarca
{
    const char* nome;
    VarianteDownload variante;
    const char* empresa;
    QStringList local;
    QStringList tabelas; // the marker's lines after its first two
};

class MarcaPorPasso : public DownloadIncrementalTeste, public ::testing::WithParamInterface<CasoMarca> {};

// Each table is named once, before its step writes, with the most rows the step can write when
// the count bounds them; a step that never started is not named.
TEST_P(MarcaPorPasso, NamesEachTableBeforeItsStepWrites)
{
    // Two products change, so the marker bounds PRODUTOS at 2; -1 stands for a table whose rows
    // the step cannot bound.
    const CasoMarca& caso = GetParam();
    noServidor({QStringLiteral("UPDATE CADPRO SET PR_PRECO = 1, ALTERACAO = %1 WHERE PRODUTO IN (101, 102)").arg(Depois)});
    noLocal(caso.local);
    // The marker is built with the engine's list of rewritten tables and put in per-step mode
    // before the engine starts.
    DownloadInterrompido marca(local.conexao(), DownloadDados::tabelasReescritas());
    marca.marca(true);

    // The result is not asserted, because one case makes the run fail on purpose.
    baixa(caso.variante, QString::fromLatin1(caso.empresa), &marca);

    const QStringList linhas =
        DownloadInterrompido::textoMarca(local.conexao()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas.at(1), QStringLiteral("por passo"));
    EXPECT_EQ(texto(linhas.mid(2)), texto(caso.tabelas));
}

// Full update order: bills, order history, groups, products, supplier codes, cash discounts,
// terms, and carriers only on their turn. The stopped case names PRODUTOS_FOR but nothing after
// it. The price update names four tables, ending with CLIENTES_LINHAS.
INSTANTIATE_TEST_SUITE_P(
    Variantes, MarcaPorPasso,
    ::testing::Values(
        CasoMarca{"FullUpdate", VarianteDownload::AtualizacaoCompleta, "CASTOVA", {},
                  {"DOCUMENTOS -1", "PEDIDOS_HISTORICO -1", "GRUPOS -1", "PRODUTOS 2", "PRODUTOS_FOR -1",
                   "DESCONTOS_AVISTA -1", "PRAZOS -1"}},
        CasoMarca{"FullUpdateStoppedAtTheSupplierCodes", VarianteDownload::AtualizacaoCompleta, "CASTOVA",
                  {"CREATE EXCEPTION RECUSADO 'linha recusada'",
                   "CREATE TRIGGER RECUSA FOR PRODUTOS_FOR BEFORE INSERT AS BEGIN EXCEPTION RECUSADO; END"},
                  {"DOCUMENTOS -1", "PEDIDOS_HISTORICO -1", "GRUPOS -1", "PRODUTOS 2", "PRODUTOS_FOR -1"}},
        CasoMarca{"FullUpdateOnTheCarriersTurn", VarianteDownload::AtualizacaoCompleta, "CASTOVA",
                  {"UPDATE PARAMETROS SET QTDE_ATU_CADTRAN = 3"},
                  {"DOCUMENTOS -1", "PEDIDOS_HISTORICO -1", "GRUPOS -1", "PRODUTOS 2", "PRODUTOS_FOR -1",
                   "DESCONTOS_AVISTA -1", "PRAZOS -1", "TRANSPORTADORAS -1"}},
        CasoMarca{"PriceUpdateWithLineDiscounts", VarianteDownload::AtualizacaoPrecos, "TALMOR", {},
                  {"PRODUTOS 2", "DESCONTOS_AVISTA -1", "PRAZOS -1", "CLIENTES_LINHAS -1"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// One failure case: the variant and the SQL that breaks one step on either database, plus what the
// user is expected to be told.
struct CasoFalha
{
    const char* nome;
    VarianteDownload variante;
    QStringList servidor;   // prepared on the server after the sign-in download
    QStringList local;      // prepared on the local database
    QStringList mensagens;  // guarded: the exact texts; empty: one error box with the database's text
    const char* textoDoBanco = "";
};

class FalhaNaAtualizacao : public DownloadIncrementalTeste, public ::testing::WithParamInterface<CasoFalha> {};

// Whatever fails, guarded or not, both transactions are rolled back and nothing local changes.
TEST_P(FalhaNaAtualizacao, UndoesEverythingAndWarns)
{
    const CasoFalha& caso = GetParam();
    // A changed product, a bill and a new group give several steps something to write, so a
    // missing rollback would show in the snapshot.
    noServidor({QStringLiteral("UPDATE CADPRO SET PR_PRECO = 1, ALTERACAO = %1 WHERE PRODUTO = 101").arg(Depois),
                "INSERT INTO CADDOC VALUES ('NF100', '1', 1234, '2024-12-10', '2024-12-20', 15, NULL, 'R')",
                "INSERT INTO CADGRU VALUES (4, 'Elétrica')"});
    noServidor(caso.servidor);
    noLocal(caso.local);
    // Snapshot of the whole local database, compared after the failed run.
    const QStringList antes = apoio::fotografiaLocal(local.conexao());

    EXPECT_FALSE(baixa(caso.variante));

    EXPECT_EQ(apoio::fotografiaLocal(local.conexao()), antes);
    // Guarded steps show two exact texts, the step's name and the support line; an unguarded
    // failure shows a single error record whose text must hold the expected fragment.
    if (!caso.mensagens.isEmpty()) {
        EXPECT_EQ(mensagens.textos(), caso.mensagens);
    } else {
        ASSERT_EQ(mensagens.registros().size(), 1u);
        EXPECT_EQ(mensagens.registros().front().tipo, MensagensTeste::Registro::Erro);
        EXPECT_TRUE(mensagens.registros().front().texto.contains(QLatin1String(caso.textoDoBanco)))
            << mensagens.registros().front().texto.toStdString();
    }
}

const QString Suporte = QStringLiteral("Entre em contato com o nosso suporte");
const QString Recusa = QStringLiteral("CREATE EXCEPTION RECUSADO 'linha recusada'");
// Trigger that raises RECUSADO on any insert or update of the named table; each case creates
// Recusa first so the exception exists.
QString gatilho(const char* tabela)
{
    return QStringLiteral("CREATE TRIGGER RECUSA_%1 FOR %1 BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION RECUSADO; END")
        .arg(QLatin1String(tabela));
}

// Query failures come from dropping a server table; row failures come from a local trigger
// refusing writes. Carrier cases set the counter to 3 so their step runs.
INSTANTIATE_TEST_SUITE_P(
    Passos, FalhaNaAtualizacao,
    ::testing::Values(
        CasoFalha{"Bills", VarianteDownload::AtualizacaoCompleta, {"DROP TABLE CADDOC"}, {},
                  {"Verificação dos Titulos em Aberto não concluída", Suporte}},
        CasoFalha{"BillRow", VarianteDownload::AtualizacaoCompleta, {}, {Recusa, gatilho("DOCUMENTOS")},
                  {"Verificação dos Titulos em Aberto não concluída", Suporte}},
        CasoFalha{"ProductQueryFullUpdate", VarianteDownload::AtualizacaoCompleta, {"DROP TABLE CADLINFOR"}, {},
                  {"Verificação dos Produtos não concluída", Suporte}},
        CasoFalha{"SupplierCodeRow", VarianteDownload::AtualizacaoCompleta, {}, {Recusa, gatilho("PRODUTOS_FOR")},
                  {"Atualização dos Produtos For não concluída", Suporte}},
        CasoFalha{"CarrierQuery", VarianteDownload::AtualizacaoCompleta, {"DROP TABLE CADTRAN"},
                  {"UPDATE PARAMETROS SET QTDE_ATU_CADTRAN = 3"},
                  {"Verificação das Transportadoras não concluída", Suporte}},
        CasoFalha{"CarrierRow", VarianteDownload::AtualizacaoCompleta, {},
                  {"UPDATE PARAMETROS SET QTDE_ATU_CADTRAN = 3", Recusa, gatilho("TRANSPORTADORAS")},
                  {"Atualização das Transportadoras não concluída", Suporte}},
        CasoFalha{"TermsQuery", VarianteDownload::AtualizacaoPrecos, {"DROP TABLE PRAZOS"}, {},
                  {"Verificação dos Prazos não concluída", Suporte}},
        // Not guarded in these variants: the database's own text ends the run.
        CasoFalha{"OrderHistory", VarianteDownload::AtualizacaoCompleta, {"DROP TABLE CADOP"}, {}, {}, "CADOP"},
        CasoFalha{"ProductQueryPriceUpdate", VarianteDownload::AtualizacaoPrecos, {"DROP TABLE CADLINFOR"}, {}, {},
                  "CADLINFOR"},
        CasoFalha{"ProductRow", VarianteDownload::AtualizacaoCompleta, {}, {Recusa, gatilho("PRODUTOS")}, {},
                  "linha recusada"},
        CasoFalha{"CashDiscountRow", VarianteDownload::AtualizacaoPrecos,
                  {"INSERT INTO DESCAV VALUES ('AV', 'Sem número', 1, '1')"}, {}, {}, ""}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
