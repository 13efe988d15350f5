#include "catalogue/ConsultaProdutos.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "sync/DownloadDados.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ProgressoTeste.h"
#include "tests/sync/ServidorPequeno.h"

#include <gtest/gtest.h>

namespace {

// The download engine alone, in transactions of the test's own, at a server time the test
// chooses.
class DownloadDadosTeste : public ::testing::Test
{
protected:
    void SetUp() override { servidorPequeno::preenche(servidor.conexao()); }

    bool baixa(const QString& empresa, const QDateTime& dataServidor = QDateTime(QDate(2025, 1, 15), QTime(9, 30)))
    {
        fb::Conexao& l = local.conexao();
        fb::Conexao& s = servidor.conexao();
        fb::Transacao tl(l);
        fb::Transacao ts(s);
        ts.inicia();
        tl.inicia();
        ContextoDownload contexto;
        contexto.dataServidor = dataServidor;
        contexto.empresaNome = empresa;
        contexto.codCliente = servidorPequeno::Cliente;
        contexto.mascaraTransportadora = QStringLiteral("000");
        DownloadDados download(l, tl, s, ts, contexto, progresso, mensagens);
        const bool concluido = download.executa();
        if (concluido) {
            tl.commit();
            ts.commit();
        }
        return concluido;
    }

    QStringList produtos(const QString& colunas)
    {
        return apoio::linhas(local.conexao(), QStringLiteral("SELECT PRODUTO, %1 FROM PRODUTOS ORDER BY PRODUTO").arg(colunas));
    }

    BancoTeste local;
    BancoServidorTeste servidor;
    ProgressoTeste progresso;
    MensagensTeste mensagens;
};

TEST_F(DownloadDadosTeste, CopiesTheReleasedCatalogueWithTheFullProductLine)
{
    ASSERT_TRUE(baixa(QStringLiteral("CASTOVA")));
    EXPECT_TRUE(mensagens.textos().isEmpty());

    // Released products with a number only; negative prices become 0; codes and texts as sent.
    EXPECT_EQ(produtos(QStringLiteral("COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO, STATUS, LIBERADO")),
              (QStringList{"101|PF-1001|PASTILHA DE FREIO DIANTEIRA|JOG|2|89.9|79.9|L|S",
                           "102|AM-2002|AMORTECEDOR TRASEIRO|PC|1|0|0|F|S",
                           "105|RO-5005|ROLAMENTO DE RODA|PC|1|55|0||S",
                           "106|JU-6006|JUNTA DO CABECOTE|PC|1|31.4|29.9||S",
                           "107|FO-7007|FILTRO DE OLEO|PC|12|18.75|15||S"}));
    // Brand only when it may be shown; stock to be asked for by the brand's flag; group and line
    // texts as integers (0 when not a number); no registration date stays empty.
    EXPECT_EQ(produtos(QStringLiteral("RAZAO_FOR, ESTCON, GRUPO, LINHA, DESCONTO_AVISTA, CADASTRO, MONTADORA")),
              (QStringList{"101|NORTEFREIO|N|1|220|S|2020-03-15T00:00:00.000|",
                           "102||S|0|300|N|<null>|",
                           "105|ROLATEC|S|2|806|S|2022-07-01T00:00:00.000|",
                           "106||N|2|806|S|2022-07-01T00:00:00.000|",
                           "107||N|1|300|N|2023-11-20T00:00:00.000|"}));
    EXPECT_EQ(produtos(QStringLiteral("DESCRICAO2, PR_SIMILAR, COD_ORIGINAL, NOME_IMAGEM, APLICACAO, PAGINA_CATALOGO, PESO, SAIR_LISTA"))
                  .first(),
              "101|Segunda PASTILHA DE FREIO DIANTEIRA|S-PF-1001|OR-PF-1001|PF-1001.JPG|Aplicação PF-1001|P101|0.75|S");

    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT COD_PRODUTO, COD_PRODUTO_FOR FROM PRODUTOS_FOR ORDER BY 1, 2"),
              (QStringList{"AM-2002|AX-77", "FO-7007|NF-7", "PF-1001|NF-88", "PF-1001|RT-1"}));
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT GRUPO, COD_GRUPO, DESCRICAO FROM GRUPOS ORDER BY 1"),
              (QStringList{"1|1|Freios", "2|2|Motor", "3|3|Suspensão"}));
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT DESCONTO_AVISTA, DESCRICAO, DESCONTO, PRAZO FROM DESCONTOS_AVISTA ORDER BY 1"),
              (QStringList{"1|À vista 5%|5|AV", "2|Antecipado 3%|3|7"}));
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT PRAZO, PRAZOS, VALOR_INICIAL, VALOR_FINAL FROM PRAZOS ORDER BY 1"),
              (QStringList{"1|30/60/90|0|1500", "2|28/56|1500.01|99999"}));
    // Carriers without a key are skipped; the code takes the carrier mask.
    EXPECT_EQ(apoio::linhas(local.conexao(),
                            "SELECT TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO, FANTASIA, BAIRRO, CIDADE, UF, FONE1 "
                            "FROM TRANSPORTADORAS ORDER BY 1"),
              (QStringList{"3|003|Transportes Rápido Sul Ltda|RÁPIDO SUL|Centro|Curitiba|PR|(41) 3333-0000",
                           "15|015|Expresso Paulista Ltda|EXPRESSO SP|Brás|São Paulo|SP|(11) 2222-1111"}));
}

// The browser's "Nº Original" filter searches ORIGINAL, so the download fills it with the
// maker's number the server sends.
TEST_F(DownloadDadosTeste, AProductIsFoundByItsOriginalCodeThroughTheCatalogueQuery)
{
    ASSERT_TRUE(baixa(QStringLiteral("CASTOVA")));
    EXPECT_EQ(produtos(QStringLiteral("ORIGINAL")).first(), "101|OR-PF-1001");

    FiltroProdutos filtro;
    filtro.numOriginal = QStringLiteral("OR-RO");
    fb::Transacao t(local.conexao(), fb::Transacao::Modo::Autocommit);
    fb::Comando consulta(local.conexao());
    MontaConsultaProdutos(filtro).aplicaEm(consulta);
    QStringList achados;
    for (consulta.abre(t); !consulta.fim(); consulta.proximo())
        achados << consulta.campo(QStringLiteral("COD_PRODUTO")).texto();
    consulta.fecha();
    EXPECT_EQ(achados, QStringList{"RO-5005"});
}

TEST_F(DownloadDadosTeste, AvailabilityUsesTheThreeMonthsBeforeTheServersMonth)
{
    // January: December, November and October count. 101 sold 600 a month then (threshold 60,
    // stock 10); 107 sold only from January to March (threshold 0, stock 5).
    ASSERT_TRUE(baixa(QStringLiteral("CASTOVA"), QDateTime(QDate(2025, 1, 31), QTime(23, 59))));
    EXPECT_EQ(produtos(QStringLiteral("DISPONIVEL")), (QStringList{"101|F", "102|F", "105|F", "106|T", "107|T"}));

    // March: February, January and December count: 107 now needs 200.
    ASSERT_TRUE(baixa(QStringLiteral("CASTOVA"), QDateTime(QDate(2025, 3, 1), QTime(0, 0))));
    EXPECT_EQ(produtos(QStringLiteral("DISPONIVEL")), (QStringList{"101|F", "102|F", "105|F", "106|T", "107|F"}));
}

struct CasoEmpresa
{
    const char* nome;
    const char* empresa;
    const char* estoqueDe101;
    QStringList descontos; // DESCONTO01, DESCONTO02, DESCONTO_MAX01 of each product
};

class RegrasDeEmpresa : public DownloadDadosTeste, public ::testing::WithParamInterface<CasoEmpresa> {};

TEST_P(RegrasDeEmpresa, StockAndTheCustomersDiscounts)
{
    const CasoEmpresa& caso = GetParam();
    ASSERT_TRUE(baixa(QLatin1String(caso.empresa)));
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT ESTOQUE FROM PRODUTOS WHERE PRODUTO = 101").toDouble(),
              QString::fromLatin1(caso.estoqueDe101).toDouble());
    EXPECT_EQ(produtos(QStringLiteral("DESCONTO01, DESCONTO02, DESCONTO07, DESCONTO_MAX01, DESCONTO_MAX07")), caso.descontos);
}

const QStringList DescontosDoCliente{"101|5|4|0.25|5|0.25", "102|5|4|0.25|5|0.25", "105|5|4|0.25|5|0.25",
                                     "106|5|4|0.25|5|0.25", "107|5|4|0.25|5|0.25"};

INSTANTIATE_TEST_SUITE_P(
    Empresas, RegrasDeEmpresa,
    ::testing::Values(
        CasoEmpresa{"SemRegra", "CASTOVA", "10", DescontosDoCliente},
        // Stock is the sum of the three places.
        CasoEmpresa{"Elvorin", "ELVORIN", "16", DescontosDoCliente},
        // Lines 220 and 806 keep their line's maximum discounts.
        CasoEmpresa{"Galdren", "GALDREN", "10",
                    {"101|10|9|0|10|0", "102|5|4|0.25|5|0.25", "105|12|11|0|12|0", "106|12|11|0|12|0",
                     "107|5|4|0.25|5|0.25"}},
        // The line discounts of this company belong to the updates, not to the sign-in.
        CasoEmpresa{"Talmor", "TALMOR", "10", DescontosDoCliente},
        // Only the exact short name switches a rule.
        CasoEmpresa{"GaldrenComPonto", "GALDREN.", "10", DescontosDoCliente}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(DownloadDadosTeste, ProgressShowsEachStepWithACountAndReturnsToZero)
{
    ASSERT_TRUE(baixa(QStringLiteral("CASTOVA")));
    EXPECT_EQ(progresso.rotulos,
              (QStringList{"Verificando Grupos:", "Atualizando Grupos:", "Atualizando Grupos: OK",
                           "Verificando Produtos:", "Verificando Produtos: OK", "Atualizando Produtos:",
                           "Atualizando Produtos: OK", "Verificando Produtos For:", "Atualizando Produtos For:",
                           "Atualizando Produtos For: OK", "Verificando Descontos:", "Atualizando Descontos:",
                           "Atualizando Descontos: OK", "Verificando Prazos:", "Atualizando Prazos:",
                           "Atualizando Prazos: OK", "Verificando Transportadoras:", "Atualizando Transportadoras:",
                           "Atualizando Transportadoras: OK"}));
    // The counts size the bar: released products with a number, non-empty supplier codes,
    // carriers with a key.
    EXPECT_EQ(progresso.maximos, (QList<int>{5, 4, 2}));
    EXPECT_EQ(progresso.posicoes,
              (QList<int>{1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(DownloadDadosTeste, SecondLoadReplacesEverythingAndADeletedCarrierDisappears)
{
    ASSERT_TRUE(baixa(QStringLiteral("CASTOVA")));
    apoio::executa(servidor.conexao(), {QStringLiteral("DELETE FROM CADTRAN WHERE TRANSPORTADORA = 3"),
                                        QStringLiteral("UPDATE CADPRO SET PR_LIBERADO = 'N' WHERE PRODUTO = 102"),
                                        QStringLiteral("DELETE FROM PROFOR WHERE FR_CODPRO = 'PF-1001'")});
    ASSERT_TRUE(baixa(QStringLiteral("CASTOVA")));
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT TRANSPORTADORA FROM TRANSPORTADORAS"), QStringList{"15"});
    EXPECT_EQ(produtos(QStringLiteral("COD_PRODUTO")),
              (QStringList{"101|PF-1001", "105|RO-5005", "106|JU-6006", "107|FO-7007"}));
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT COD_PRODUTO_FOR FROM PRODUTOS_FOR ORDER BY 1"),
              (QStringList{"AX-77", "NF-7"}));
}

struct CasoFalha
{
    const char* nome;
    QStringList preparo;      // on the server, after the fixture
    QStringList mensagens;    // what the user is told
};

class FalhaNoDownload : public DownloadDadosTeste, public ::testing::WithParamInterface<CasoFalha> {};

// Whatever part fails, both transactions are rolled back and the local tables stay as they were.
TEST_P(FalhaNoDownload, UndoesEverythingAndWarns)
{
    ASSERT_TRUE(baixa(QStringLiteral("CASTOVA")));
    const QStringList antes = apoio::fotografiaLocal(local.conexao());
    apoio::executa(servidor.conexao(), GetParam().preparo);
    apoio::executa(servidor.conexao(), {QStringLiteral("INSERT INTO CADGRU VALUES (4, 'Elétrica')"),
                                        QStringLiteral("UPDATE CADPRO SET PR_PRECO = 1 WHERE PRODUTO = 101")});
    mensagens.limpa();

    EXPECT_FALSE(baixa(QStringLiteral("CASTOVA")));

    EXPECT_EQ(mensagens.textos(), GetParam().mensagens);
    EXPECT_EQ(apoio::fotografiaLocal(local.conexao()), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Passos, FalhaNoDownload,
    ::testing::Values(
        CasoFalha{"ConsultaDeTransportadoras", {"DROP TABLE CADTRAN"},
                  {"Verificação das Transportadoras não concluída", "Entre em contato com o nosso suporte"}},
        CasoFalha{"LinhaDeTransportadora",
                  {"INSERT INTO CADTRAN VALUES (20, 'X9', 'Código Torto Ltda', '', '', '', 'SP', '')"},
                  {"Atualização das Transportadoras não concluída", "Entre em contato com o nosso suporte"}},
        CasoFalha{"LinhaDeDesconto", {"INSERT INTO DESCAV VALUES ('AV', 'Sem número', 1, '1')"},
                  {"Atualização dos Descontos não concluída", "Entre em contato com o nosso suporte"}},
        CasoFalha{"ConsultaDePrazos", {"DROP TABLE PRAZOS"},
                  {"Verificação dos Prazos não concluída", "Entre em contato com o nosso suporte"}},
        CasoFalha{"ConsultaDeProdutosFor", {"ALTER TABLE PROFOR DROP FR_FORCOD"},
                  {"Verificação dos Produtos For não concluída", "Entre em contato com o nosso suporte"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// A product row the local table refuses (a repeated number) is not a guarded part: the
// database's own text reaches the user, and still nothing is kept.
TEST_F(DownloadDadosTeste, RefusedProductUndoesEverythingAndShowsTheDatabaseText)
{
    ASSERT_TRUE(baixa(QStringLiteral("CASTOVA")));
    const QStringList antes = apoio::fotografiaLocal(local.conexao());
    apoio::executa(servidor.conexao(),
                   {QStringLiteral("INSERT INTO CADPRO (PRODUTO, PR_CODPRO, PR_LIBERADO) VALUES (101, 'PF-1001-B', 'S')")});

    EXPECT_FALSE(baixa(QStringLiteral("CASTOVA")));

    EXPECT_EQ(apoio::fotografiaLocal(local.conexao()), antes);
    ASSERT_EQ(mensagens.registros().size(), 1u);
    EXPECT_EQ(mensagens.registros().front().tipo, MensagensTeste::Registro::Erro);
    EXPECT_TRUE(mensagens.registros().front().texto.contains(QLatin1String("PK_PRODUTOS")))
        << mensagens.registros().front().texto.toStdString();
}

} // namespace
