/*
 * Tests the shared database routines in `Funcoes_f` against a test database, with user messages
 * captured by `MensagensTesteInstalado` so that errors can be asserted as text and type.
 * `FuncoesComBanco` points the local connection of a `Compartilhados` at the test database before
 * each test. `VerificaServidorTeste` changes the global server locations, so it saves
 * `Globais::atual()` first and restores it afterwards. The platform test swaps in a fake platform
 * to control the computer name and the internet state.
 */
#include "data/Globais.h"
#include "data/Compartilhados.h"
#include "data/Funcoes_f.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"

#include <gtest/gtest.h>

namespace {

class FuncoesComBanco : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must run before any routine that uses `dbCorvanta`.
        c.dbCorvanta.defineBanco(banco.caminho());
    }

    void pedidos(const QStringList& codigos)
    {
        // All inserted orders are of type 'V', the type the tests then ask about.
        fb::Comando q(c.dbCorvanta, QStringLiteral("INSERT INTO PEDIDOS (COD_PEDIDO, TIPO_PEDIDO) VALUES (:Cod, 'V')"));
        for (const QString& codigo : codigos) {
            q.parametro("Cod", codigo);
            q.executa(c.transacaoLocal());
        }
    }

    BancoTeste banco;
    Compartilhados c;
    MensagensTesteInstalado mensagens;
};

TEST_F(FuncoesComBanco, NextTypeCodeFollowsTheHighestCodeInTextOrder)
{
    const struct { QStringList existentes; const char* proximo; } casos[] = {
        {{}, "1"},
        {{"000009", "000010"}, "11"},
        {{"9", "10"}, "10"}, // unequal widths compare as text
        {{"000005", "00A099", "00Ç100"}, "6"},
    };
    for (const auto& caso : casos) {
        // The table is emptied before each case so the cases do not affect one another.
        fb::Comando(c.dbCorvanta, QStringLiteral("DELETE FROM PEDIDOS")).executa(c.transacaoLocal());
        pedidos(caso.existentes);
        EXPECT_EQ(ProximoCodigoTipo(c, "PEDIDOS", "COD_PEDIDO", "V"), QString::fromUtf8(caso.proximo))
            << caso.existentes.join(',').toStdString();
    }
    EXPECT_TRUE(mensagens.registros().empty());
}

TEST_F(FuncoesComBanco, NextTypeCodeLooksOnlyAtTheRequestedType)
{
    pedidos({"000003"});
    fb::Comando(c.dbCorvanta, QStringLiteral("INSERT INTO PEDIDOS (COD_PEDIDO, TIPO_PEDIDO) VALUES ('000090', 'C')"))
        .executa(c.transacaoLocal());
    // The order of type 'C' with a higher code does not count.
    EXPECT_EQ(ProximoCodigoTipo(c, "PEDIDOS", "COD_PEDIDO", "V"), QStringLiteral("4"));
}

TEST_F(FuncoesComBanco, CodeWithKAsHighestGivesAnErrorAndRollsBack)
{
    pedidos({"000001", "00K002"});
    // A failure is signalled by an empty string plus two messages: an error, then an informational
    // note.
    EXPECT_EQ(ProximoCodigoTipo(c, "PEDIDOS", "COD_PEDIDO", "V"), QString());
    EXPECT_EQ(mensagens.textos(), (QStringList{"Ocorreu um erro ao verificar o Maior Código.",
                                               "Entre em contato com o nosso suporte."}));
    EXPECT_EQ(mensagens.registros().at(0).tipo, MensagensTeste::Registro::Erro);
    EXPECT_EQ(mensagens.registros().at(1).tipo, MensagensTeste::Registro::Informacao);
}

TEST_F(FuncoesComBanco, InsertInternalCodeReturnsTheKeyTheDatabaseGave)
{
    const int primeiro = InsereCodigoInterno(c, "PEDIDOS", "COD_PEDIDO", "000001");
    const int segundo = InsereCodigoInterno(c, "PEDIDOS", "COD_PEDIDO", "000002");
    EXPECT_GT(primeiro, 0);
    EXPECT_GT(segundo, 0);
    EXPECT_NE(primeiro, segundo);

    fb::Comando q(c.dbCorvanta, QStringLiteral("SELECT COD_PEDIDO FROM PEDIDOS WHERE PEDIDO = :P"));
    q.parametro("P", segundo);
    q.abre(c.transacaoLocal());
    ASSERT_FALSE(q.fim());
    EXPECT_EQ(q.campo(0).texto(), QStringLiteral("000002"));
    q.fecha();

    // A code that does not fit the column is an error, reported with its pair.
    EXPECT_EQ(InsereCodigoInterno(c, "PEDIDOS", "COD_PEDIDO", QString(11, QLatin1Char('9'))), 0);
    EXPECT_EQ(mensagens.textos(), (QStringList{"Ocorreu um erro ao inserir o codigo interno!",
                                               "Entre em contato com o nosso suporte."}));
}

TEST_F(FuncoesComBanco, CodeExistsOnlyForAnotherRecord)
{
    const int chave = InsereCodigoInterno(c, "CLIENTES", "COD_CLIENTE", "000123");
    ASSERT_GT(chave, 0);
    // Results are "T" and "F" strings. A code held only by the record whose key is passed does not
    // count as existing.
    EXPECT_EQ(CodigoExiste(c, "CLIENTES", "COD_CLIENTE", "000123", chave), QStringLiteral("F"));
    EXPECT_EQ(CodigoExiste(c, "CLIENTES", "COD_CLIENTE", "000123", chave + 1), QStringLiteral("T"));
    EXPECT_EQ(CodigoExiste(c, "CLIENTES", "COD_CLIENTE", "999999", 0), QStringLiteral("F"));
    EXPECT_EQ(CodigoExiste(c, "CLIENTES", "COD_CLIENTE", "' OR 1=1--", 0), QStringLiteral("F"));
}

TEST_F(FuncoesComBanco, RoutinesRunInsideTheActiveTransaction)
{
    c.TransacaoLocal.inicia();
    ASSERT_GT(InsereCodigoInterno(c, "PEDIDOS", "COD_PEDIDO", "000001"), 0);
    // After the rollback the next code is "1" again, so the insert ran inside the started
    // transaction instead of committing on its own.
    c.TransacaoLocal.rollback();
    EXPECT_EQ(ProximoCodigoTipo(c, "PEDIDOS", "COD_PEDIDO", "V"), QStringLiteral("1"));
}

TEST(Funcoes, TableNamesThatAreNotIdentifiersAreRefused)
{
    Compartilhados c;
    MensagensTesteInstalado mensagens;
    // No database is set here, yet the call still returns 0 with the insertion error message.
    EXPECT_EQ(InsereCodigoInterno(c, "PEDIDOS; DROP TABLE X", "COD_PEDIDO", "1"), 0);
    EXPECT_EQ(mensagens.textos().value(0), QStringLiteral("Ocorreu um erro ao inserir o codigo interno!"));
}

TEST(Funcoes, ComputerNameInUpperCaseAndInternetFromThePlatform)
{
    PlataformaTesteInstalada plataforma;
    plataforma.nome = QStringLiteral("loja-centro");
    plataforma.internet = false;
    EXPECT_EQ(NomeDoComputador(), QStringLiteral("LOJA-CENTRO"));
    EXPECT_FALSE(ConectadoInternet());
}

class VerificaServidorTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        anterior = Globais::atual();
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
    }
    // Restores the global server locations that each test overwrites, so later tests start from
    // the saved values.
    void TearDown() override { Globais::atual() = anterior; }

    Globais anterior;
    BancoServidorTeste servidor;
    Compartilhados c;
};

TEST_F(VerificaServidorTeste, AnsweringMainLocationStays)
{
    Globais::atual().BancoServidor = servidor.localizacao();
    Globais::atual().BancoServidorAlternativo = Rig::instancia().fbLocal("outro.fdb");
    // The main location answers, so the connection stays on it and is left open.
    VerificaServidor(c);
    EXPECT_EQ(c.dbServer.parametros().banco, servidor.localizacao());
    EXPECT_TRUE(c.dbServer.aberta());
}

TEST_F(VerificaServidorTeste, FailingMainLocationFallsBackToTheAlternate)
{
    Globais::atual().BancoServidor = Rig::instancia().fbLocal("nao_existe.fdb");
    Globais::atual().BancoServidorAlternativo = servidor.localizacao();
    VerificaServidor(c);
    EXPECT_EQ(c.dbServer.parametros().banco, servidor.localizacao());

    // Reading from the connection proves that the fallback opened and points at the test server's
    // data.
    fb::Comando q(c.dbServer, QStringLiteral("SELECT CT_NOMEEMPRESA FROM CONTROLE"));
    q.abre(c.transacaoServidor());
    ASSERT_FALSE(q.fim());
    EXPECT_EQ(q.campo(0).texto(), QStringLiteral("CASTOVA"));
}

} // namespace
