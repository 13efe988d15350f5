/*
 * Tests the two header steps of order entry against a seeded local database. The customer step
 * turns a typed code into a padded code plus the customer's record, carrier and bills flag, and
 * the carrier step does the same for a carrier code. The fixture seeds the shared products,
 * carrier and unregistered customer, adds one registered customer with a bill, and then points the
 * shared database at that file, so every step call reads this data. Each step result carries a
 * Resultado that tells empty, not found and found apart, plus the padded code on success.
 */
#include "orders/PassosCabecalho.h"

#include "tests/orders/PedidoTeste.h"

#include <gtest/gtest.h>

namespace {

class PassosCabecalhoTeste : public testing::Test
{
protected:
    PassosCabecalhoTeste()
    {
        pedidoTeste::preenche(banco.conexao());
        // Customer 5 has carrier 0, which the test expects back as no carrier, and its DOCUMENTOS
        // row is what makes temDocumentos true.
        apoio::executa(banco.conexao(), {
            QStringLiteral("INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO, EMAIL, TRANSPORTADORA)"
                           " VALUES (5, '000012', 'OFICINA CENTRAL', 'oficina@exemplo.com.br', 0)"),
            QStringLiteral("INSERT INTO DOCUMENTOS (COD_DOCUMENTO, CLIENTE) VALUES ('NF1', 5)"),
        });
        c.dbCorvanta.defineBanco(banco.caminho());
    }

    // Pads the typed code to the six-digit customer mask, so "12" becomes "000012"; the
    // three-digit mask is the form the customer's carrier code comes back in, as "001" below.
    PassoCliente cliente(const QString& digitado)
    {
        return PassoDoCliente(cadastros, digitado, QStringLiteral("000000"), QStringLiteral("000"));
    }

    BancoTeste banco;
    Compartilhados c;
    // Built from c, so it must be declared after c: members are initialised in declaration order.
    CadastrosPedido cadastros{c};
};

TEST_F(PassosCabecalhoTeste, TheCustomerCodeIsPaddedLookedUpAndBringsItsCarrierAndBills)
{
    using R = PassoCliente::Resultado;
    // Blanks count as nothing typed, so the step reports Vazio instead of looking up a code.
    EXPECT_EQ(cliente(QStringLiteral("  ")).resultado, R::Vazio);

    // No customer 000999 exists, so the step empties the code instead of keeping what was typed.
    const PassoCliente desconhecido = cliente(QStringLiteral("999"));
    EXPECT_EQ(desconhecido.resultado, R::NaoEncontrado);
    EXPECT_EQ(desconhecido.codigo, QString()) << "the field is emptied";

    const PassoCliente oficina = cliente(QStringLiteral("12"));
    ASSERT_EQ(oficina.resultado, R::Encontrado);
    EXPECT_EQ(oficina.codigo, QStringLiteral("000012"));
    EXPECT_EQ(oficina.cliente.cliente, 5);
    EXPECT_EQ(oficina.cliente.razao, QStringLiteral("OFICINA CENTRAL"));
    EXPECT_EQ(oficina.cliente.email, QStringLiteral("oficina@exemplo.com.br"));
    EXPECT_TRUE(oficina.temDocumentos);
    EXPECT_EQ(oficina.codTransportadora, QString()) << "no carrier of its own";
    EXPECT_FALSE(oficina.clienteNovo);

    // Code 000000 is the unregistered customer; this one has the shop's carrier 1.
    const PassoCliente novo = cliente(QStringLiteral("0"));
    // "0" pads to 000000, the customer that preenche gives carrier 1 and that has no DOCUMENTOS
    // row.
    ASSERT_EQ(novo.resultado, R::Encontrado);
    EXPECT_TRUE(novo.clienteNovo);
    EXPECT_EQ(novo.codTransportadora, QStringLiteral("001"));
    EXPECT_FALSE(novo.temDocumentos);
}

TEST_F(PassosCabecalhoTeste, TheCarrierCodeIsPaddedAndLookedUp)
{
    using R = PassoTransportadora::Resultado;
    const QString mascara = QStringLiteral("000");
    // An empty code is Vazio; the leading blank in " 1" does not stop it from padding to "001" and
    // finding carrier 1.
    EXPECT_EQ(PassoDaTransportadora(cadastros, QString(), mascara).resultado, R::Vazio);
    const PassoTransportadora desconhecida = PassoDaTransportadora(cadastros, QStringLiteral("9"), mascara);
    EXPECT_EQ(desconhecida.resultado, R::NaoEncontrada);
    EXPECT_EQ(desconhecida.codigo, QString());
    const PassoTransportadora sul = PassoDaTransportadora(cadastros, QStringLiteral(" 1"), mascara);
    ASSERT_EQ(sul.resultado, R::Encontrada);
    EXPECT_EQ(sul.codigo, QStringLiteral("001"));
    EXPECT_EQ(sul.transportadora.transportadora, 1);
    EXPECT_EQ(sul.transportadora.razao, QStringLiteral("RODOVIARIO SUL"));
}

} // namespace
