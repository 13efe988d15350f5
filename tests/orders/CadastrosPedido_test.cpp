/*
 * Checks CadastrosPedido's lookups of the shop's customer, carriers, cash payment terms and
 * states, and its release of a cancelled order. The fixture fills a test database through its own
 * connection, then points the shared dbCorvanta at the same file, so the lookups read what
 * pedidoTeste::preenche inserted.
 */
#include "orders/CadastrosPedido.h"

#include "tests/orders/PedidoTeste.h"

#include <gtest/gtest.h>

namespace {

class CadastrosPedidoTeste : public testing::Test
{
protected:
    CadastrosPedidoTeste()
    {
        pedidoTeste::preenche(banco.conexao());
        c.dbCorvanta.defineBanco(banco.caminho());
    }

    BancoTeste banco;
    Compartilhados c;
    // Declared after c, so it is built on an existing Compartilhados; the database path is set
    // later, in the constructor body, before any test runs.
    CadastrosPedido cadastros{c};
};

TEST_F(CadastrosPedidoTeste, TheShopItsCarrierAndTheCashTermsAsTheHeaderTakesThem)
{
    const std::optional<ClientePedido> loja = cadastros.ClienteDaLoja();
    ASSERT_TRUE(loja);
    EXPECT_EQ(loja->razao, QStringLiteral("AUTO PECAS MODELO"));
    EXPECT_EQ(loja->transportadora, 1);
    const std::optional<TransportadoraPedido> porNumero = cadastros.TransportadoraPorNumero(1);
    ASSERT_TRUE(porNumero);
    EXPECT_EQ(porNumero->codigo, QStringLiteral("001"));
    const std::optional<TransportadoraPedido> porCodigo = cadastros.Transportadora(QStringLiteral("001"));
    ASSERT_TRUE(porCodigo);
    EXPECT_EQ(porCodigo->transportadora, 1);
    EXPECT_EQ(porCodigo->razao, QStringLiteral("RODOVIARIO SUL"));
    // Unknown codes give an empty optional.
    EXPECT_FALSE(cadastros.Transportadora(QStringLiteral("999")));
    EXPECT_FALSE(cadastros.Cliente(QStringLiteral("999999")));
    EXPECT_EQ(cadastros.PrazosAVista(), (QStringList{QStringLiteral("007"), QStringLiteral("AV")}));
    EXPECT_EQ(cadastros.DescontoAVista(QStringLiteral("AV")), 3);
    // A term missing from the cash list gives a discount of 0.
    EXPECT_EQ(cadastros.DescontoAVista(QStringLiteral("030")), 0);
}

TEST_F(CadastrosPedidoTeste, StatesByCodeAndByName)
{
    EXPECT_TRUE(cadastros.UFs().contains(QStringLiteral("Acre")));
    EXPECT_EQ(cadastros.DescricaoUF(QStringLiteral("AC")), QStringLiteral("Acre"));
    // An unknown state code or name gives an empty string.
    EXPECT_EQ(cadastros.DescricaoUF(QStringLiteral("XX")), QString());
    EXPECT_EQ(cadastros.CodigoUF(QStringLiteral("Acre")), QStringLiteral("AC"));
    EXPECT_EQ(cadastros.CodigoUF(QStringLiteral("Atlantida")), QString());
}

TEST_F(CadastrosPedidoTeste, ACancelledOrderIsReleased)
{
    apoio::executa(banco.conexao(), {QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, STATUS, MOTIVO_CANCEL, CANCELADO)"
                                                    " VALUES (9, '000009', 'Cancelado', 'PRECO', '2026-01-02')")});
    cadastros.Libera(9);
    // Rows come back with their columns joined by '|' and NULL written as <null>.
    EXPECT_EQ(apoio::linhas(banco.conexao(), QStringLiteral("SELECT STATUS, MOTIVO_CANCEL, CANCELADO FROM PEDIDOS WHERE PEDIDO = 9")),
              QStringList{"Liberado|<null>|<null>"});
}

} // namespace
