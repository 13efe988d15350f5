/*
 * Tests the check of order-line prices against the current price tables. A table of cases drives
 * LinhaConfere directly. Two fixtures fill a local database (PRODUTOS, PEDIDOS_ITENS) and a server
 * database (CADPRO), call BuscaPrecosServidor to copy server prices into local products, and then
 * call ConferePrecos to judge the order's lines and report messages. In ConferenciaComServidor,
 * the helpers write into two shared transactions, so rows must be added between inicia() and
 * grava(). A TCP proxy bounds how many requests a refresh sends, and a parameterised suite checks
 * codes with accents and special characters in every distributor database form.
 */
#include "data/Compartilhados.h"
#include "orders/ConferenciaPrecos.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/Rig.h"
#include "sync/ApoioBanco.h"
#include "data/fb/ConjuntoCaracteres.h"
#include "tests/orders/EnvioPedidoTeste.h"
#include "tests/sync/DistribuidorCaracteres.h"
#include "tests/sync/ProxyTcp.h"

#include <gtest/gtest.h>

namespace {

TEST(LinhaConfere, OneSidedRuleWithToleranceAndTable)
{
    // The fields of PrecoLinha, as the cases use them, are: the line's price, its table ("1"
    // normal, "3" promotion), the product's table price, and its promotion price. The rule is
    // one-sided with a tolerance of 0.1. For example, 10.10 - 10.00 in doubles is 0.0999…, so it
    // still matches.
    const struct { PrecoLinha linha; bool comparaPreco; bool confere; const char* caso; } casos[] = {
        {{10.00, "1", 10.05, 0}, true, true, "5 cents up still matches"},
        {{10.00, "1", 10.20, 0}, true, false, "20 cents up does not"},
        {{10.00, "1", 9.50, 0}, true, true, "one-sided: a cheaper table matches"},
        {{10.00, "1", 10.10, 0}, true, true, "10,10 - 10,00 is below 0.1 as stored"},
        {{10.00, "3", 10.00, 0}, true, false, "promotion line of a product out of promotion"},
        {{8.00, "1", 10.00, 8.00}, true, false, "normal line of a product now in promotion"},
        {{8.00, "3", 10.00, 8.05}, true, true, "promotion line within the promotion price"},
        {{8.00, "3", 10.00, 8.50}, true, false, "promotion price raised"},
        {{10.00, "1", 10.20, 0}, false, true, "price not compared: only the table counts"},
        {{10.00, "3", 10.00, 0}, false, false, "table mismatch counts in every status"},
    };
    // Each case's label is streamed into the failure output so a failing row can be named.
    for (const auto& caso : casos)
        EXPECT_EQ(LinhaConfere(caso.linha, caso.comparaPreco), caso.confere) << caso.caso;
}

// SetUp points c's two connections at the test databases and creates order 1, which every line
// goes into.
class ConferenciaComServidor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        c.dbCorvanta.defineBanco(local.caminho());
        c.dbServer.defineBanco(servidor.localizacao());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
        apoio::executa(c.dbCorvanta, {QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, STATUS) VALUES (1, '000001', 'Digitado')")});
    }

    // The code is built from the number, so 42 gives "P00042". The local row and the server row
    // share this code, which is how a refresh pairs them.
    void produto(int numero, double preco, double promocao, bool noServidor, double precoServidor, double promocaoServidor)
    {
        const QString codigo = QStringLiteral("P%1").arg(numero, 5, 10, QLatin1Char('0'));
        // The helper writes in the shared local_ transaction, so it needs inicia() first and
        // grava() afterwards to make the row visible.
        fb::Transacao& t = local_;
        fb::Comando q(c.dbCorvanta, QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, PRECO, PROMOCAO) VALUES (:P, :C, :Preco, :Promo)"));
        q.parametro("P", numero);
        q.parametro("C", codigo);
        q.parametro("Preco", preco);
        q.parametro("Promo", promocao);
        q.executa(t);
        // A product missing from the server exists only locally and must keep its local prices.
        if (!noServidor)
            return;
        fb::Transacao& ts = servidor_;
        fb::Comando s(c.dbServer, QStringLiteral("INSERT INTO CADPRO (PRODUTO, PR_CODPRO, PR_PRECO, PR_PRECO3) VALUES (:P, :C, :Preco, :Promo)"));
        s.parametro("P", numero);
        s.parametro("C", codigo);
        s.parametro("Preco", precoServidor);
        s.parametro("Promo", promocaoServidor);
        s.executa(ts);
    }

    void linha(int produto, double preco, const char* tabela)
    {
        fb::Transacao& t = local_;
        fb::Comando q(c.dbCorvanta, QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, PRODUTO, PRECO, TABELA) VALUES (1, :P, :Preco, :T)"));
        q.parametro("P", produto);
        q.parametro("Preco", preco);
        q.parametro("T", QString::fromLatin1(tabela));
        q.executa(t);
    }

    // The fixture's rows, each side in one transaction.
    void grava()
    {
        local_.commit();
        servidor_.commit();
    }
    void inicia()
    {
        local_.inicia();
        servidor_.inicia();
    }

    BancoTeste local;
    BancoServidorTeste servidor;
    Compartilhados c;
    MensagensTeste mensagens;
    // These are declared after c because they are built from its connections, and members are
    // initialised in declaration order.
    fb::Transacao local_{c.dbCorvanta};
    fb::Transacao servidor_{c.dbServer};
};

// The server price is 10 + p/10000, so product 599 gets 10.0599 and product 1 gets 10.0001.
// Product 600 is missing from the server and stays at 10.0. Every rise is under 0.1, so all lines
// still match.
TEST_F(ConferenciaComServidor, RefreshesEveryPriceOfALargeOrderAndMatches)
{
    // More products than one server query asks for, and one the server no longer has.
    inicia();
    for (int p = 1; p <= 600; ++p) {
        produto(p, 10.0, 0, p != 600, 10.0 + p / 10000.0, 0);
        linha(p, 10.0, "1");
    }
    grava();
    BuscaPrecosServidor(c, 1);
    EXPECT_EQ(apoio::valor(c.dbCorvanta, QStringLiteral("SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 599")).toDouble(), 10.0599);
    EXPECT_EQ(apoio::valor(c.dbCorvanta, QStringLiteral("SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 1")).toDouble(), 10.0001);
    EXPECT_EQ(apoio::valor(c.dbCorvanta, QStringLiteral("SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 600")).toDouble(), 10.0);
    EXPECT_TRUE(ConferePrecos(c, mensagens, 1));
    EXPECT_TRUE(mensagens.textos().isEmpty());
}

// A per-line refresh would send at least one request per line; this one sends the same few
// whatever the size of the order.
TEST_F(ConferenciaComServidor, RefreshOfALargeOrderNeedsAFewRequestsOnly)
{
    // The server connection is redirected through the proxy so every chunk the client sends can be
    // counted.
    ProxyTcp proxy(pedidoTeste::portaDe(servidor.localizacao()));
    c.dbServer.defineBanco(pedidoTeste::viaPorta(servidor.localizacao(), proxy.porta()));
    inicia();
    for (int p = 1; p <= 500; ++p) {
        produto(p, 10.0, 0, true, 11.0, 0);
        linha(p, 10.0, "1");
    }
    grava();
    // The connection is opened before the count is taken, so the handshake does not count toward
    // the limit.
    c.dbServer.abre();
    const int antes = proxy.pedacosDosClientes();
    BuscaPrecosServidor(c, 1);
    // With 500 lines, at most 8 client chunks may be sent, and every local price must become 11.
    EXPECT_LE(proxy.pedacosDosClientes() - antes, 8);
    EXPECT_EQ(apoio::valor(c.dbCorvanta, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE PRECO = 11")).toInt(), 500);
}

// A server price of 10.5 is 0.5 above the 10.0 line, which is past the tolerance. With no server
// promotion the first message names the current table. With a promotion of 12.0 the product is now
// in promotion, so the message names the promotion table.
TEST_F(ConferenciaComServidor, FirstMismatchedLineGivesTheTwoMessagesOfItsTable)
{
    const struct { double promocaoServidor; const char* primeira; } casos[] = {
        {0, "Existem Produtos no Pedido com valores diferentes da Tabela Atual"},
        {12.0, "Existem Produtos no Pedido com valores diferentes da Tabela Promoção"},
    };
    int numero = 0;
    for (const auto& caso : casos) {
        // Products persist across iterations, so each case clears the old lines and uses a new
        // product number.
        apoio::executa(c.dbCorvanta, {QStringLiteral("DELETE FROM PEDIDOS_ITENS")});
        ++numero;
        inicia();
        produto(numero, 10.0, 0, true, 10.5, caso.promocaoServidor);
        linha(numero, 10.0, "1");
        grava();
        BuscaPrecosServidor(c, 1);
        // A fresh collector holds only this case's messages, which must be exactly the two
        // expected ones.
        MensagensTeste vistas;
        EXPECT_FALSE(ConferePrecos(c, vistas, 1));
        EXPECT_EQ(vistas.textos(), (QStringList{QString::fromUtf8(caso.primeira),
                                                QStringLiteral("Verifique os produtos em vermelho no pedido e click no botão Atualizar Preços")}));
    }
}

// Codes as each form of distributor database holds them, with accents and the characters a
// LIKE or a separator could take for its own; prices of four places. Each local product has the
// code its sign-in brought, and its prices must come back from the server's row of that code.
class ConferenciaCaracteres : public ::testing::TestWithParam<distribuidorCaracteres::Forma>
{
protected:
    BancoTeste local;
    BancoServidorTeste servidor{QStringLiteral("vazio")};
    Compartilhados c;
};

TEST_P(ConferenciaCaracteres, EveryCodeFindsItsServerPricesWhateverItsCharacters)
{
    const distribuidorCaracteres::Forma& forma = GetParam();
    distribuidorCaracteres::prepara(servidor, forma);
    const QStringList codigos = {QStringLiteral("AÇÃO-7"), QStringLiteral("PEÇA 'X'"), QStringLiteral("50%_OFF;|"),
                                 QStringLiteral("É"), QStringLiteral("ZZ-9")};
    // Any form whose set is not named "UTF8" is encoded as Win1252.
    const auto conjunto = QLatin1String(forma.conjunto) == QLatin1String("UTF8") ? fb::ConjuntoCaracteres::Utf8
                                                                                  : fb::ConjuntoCaracteres::Win1252;
    QStringList precosServidor;
    for (int i = 0; i < codigos.size(); ++i) {
        // The bytes the distributor's own tools wrote, untouched by the connection's set.
        const QString codigo = distribuidorCaracteres::hexadecimal(fb::codifica(conjunto, codigos.at(i)));
        apoio::executa(servidor.conexao(), {QStringLiteral("INSERT INTO CADPRO (PRODUTO, PR_CODPRO, PR_PRECO, PR_PRECO3)"
                                                           " VALUES (%1, %2, %3, %4)")
                                                .arg(900 + i)
                                                .arg(codigo)
                                                .arg(12.3456 + i, 0, 'f', 4)
                                                .arg(i % 2 ? QStringLiteral("7.0001") : QStringLiteral("NULL"))});
        // The expected rows use the form "price|promotion" with four places. For example, i = 0
        // gives "12.3456|<null>" and i = 1 gives "13.3456|7.0001".
        precosServidor << QStringLiteral("%1|%2").arg(12.3456 + i, 0, 'f', 4).arg(i % 2 ? QStringLiteral("7.0001") : QStringLiteral("<null>"));
    }
    // A code the server lacks, near one it has, keeps its prices.
    QStringList locais = codigos;
    // "AÇÃO-" is a prefix of "AÇÃO-7", so a prefix or LIKE match would wrongly give it that server
    // row.
    locais << QStringLiteral("AÇÃO-");
    apoio::executa(local.conexao(), {QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, STATUS) VALUES (1, '000001', 'Digitado')")});
    for (int i = 0; i < locais.size(); ++i) {
        // Each product and its line are written in their own autocommit transaction.
        fb::Transacao t(local.conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando produto(local.conexao(), QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, PRECO, PROMOCAO) VALUES (:P, :C, 1, 2)"));
        produto.parametro("P", 900 + i);
        produto.parametro("C", locais.at(i));
        produto.executa(t);
        fb::Comando linha(local.conexao(), QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, PRODUTO, PRECO, TABELA) VALUES (1, :P, 1, '1')"));
        linha.parametro("P", 900 + i);
        linha.executa(t);
    }
    local.conexao().fecha();
    c.dbCorvanta.defineBanco(local.caminho());
    c.dbServer.defineBanco(servidor.localizacao());
    c.dbServer.defineSenha(Rig::instancia().fbSenha());

    BuscaPrecosServidor(c, 1);
    // The extra local-only product keeps the 1 and 2 it was inserted with.
    precosServidor << QStringLiteral("1.0000|2.0000");
    // The casts give the four-place text that precosServidor holds. Ordering by PRODUTO lines row
    // i up with code i, with the extra product last.
    EXPECT_EQ(apoio::linhas(c.dbCorvanta, QStringLiteral("SELECT CAST(PRECO AS NUMERIC(18,4)), CAST(PROMOCAO AS NUMERIC(18,4))"
                                                         " FROM PRODUTOS WHERE PRODUTO >= 900 ORDER BY PRODUTO")),
              precosServidor);
}

// One instance is created per entry of Formas, and each is named by its nome.
INSTANTIATE_TEST_SUITE_P(Distribuidores, ConferenciaCaracteres, ::testing::ValuesIn(distribuidorCaracteres::Formas),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
