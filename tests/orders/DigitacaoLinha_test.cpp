/*
 * Exercises the line-entry step for one product: loading proposes one package as the quantity and
 * a list price rounded to cents, a typed quantity is brought to whole packages (23 becomes 20 with
 * packages of 10), a refused quantity leaves "1" with a message, and the add checks judge the line
 * as priced at its quantity.
 */
#include "orders/DigitacaoLinha.h"

#include <gtest/gtest.h>

namespace {

// A product in packages of 10 priced with four decimals, chain 10, 5 and 6 %.
ProdutoPedido produtoBase()
{
    ProdutoPedido p;
    p.produto = 11;
    p.codigo = QStringLiteral("Q11");
    p.embalagem = 10;
    p.estoque = 50;
    p.liberado = QStringLiteral("S");
    p.status = QStringLiteral("L");
    // Four decimals on purpose: 100,005 becomes 100,01 once priced in cents.
    p.precos.preco = 100.005;
    p.precos.descontos = p.precos.maximos = Descontos7{10, 5, 0, 0, 0, 6, 0};
    return p;
}

const ContextoPreco Castova{QStringLiteral("CASTOVA"), false, 0};

TEST(DigitacaoLinha, ProposesOnePackageAndPricesFromTheListPriceInCents)
{
    DigitacaoLinha d;
    d.carrega(produtoBase(), Castova, QStringLiteral("10000"));
    EXPECT_EQ(d.quantidade(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(d.preco().preco, 100.01);
    // 100,01 -> 90,01 -> 85,51 -> 80,38.
    EXPECT_DOUBLE_EQ(d.partes().vlrLiq, 80.38);

    EXPECT_TRUE(d.passoQuantidade(QStringLiteral("23"), QStringLiteral("07030")).isEmpty());
    EXPECT_EQ(d.quantidade(), QStringLiteral("20"));
    const LinhaNova n = d.linhaNova(7, 70, QStringLiteral("07030"));
    EXPECT_EQ(n.quantidade, 20);
    EXPECT_DOUBLE_EQ(n.preco, 100.01);
    // The 20 pieces come out split 14 and 6 between the two parts, which add back up to the
    // quantity.
    EXPECT_EQ(n.partes.qtdNf, 14);
    EXPECT_EQ(n.partes.qtdOs, 6);
    EXPECT_EQ(n.partes, d.partes());
}

TEST(DigitacaoLinha, ARefusedQuantityLeavesOneAndTheMessage)
{
    DigitacaoLinha d;
    d.carrega(produtoBase(), Castova, QStringLiteral("10000"));
    // Zero is refused with this message, and the field falls back to "1" instead of keeping what
    // was typed.
    EXPECT_EQ(d.passoQuantidade(QStringLiteral("0"), QStringLiteral("10000")), QStringLiteral("Qtde. Inválida"));
    EXPECT_EQ(d.quantidade(), QStringLiteral("1"));
}

TEST(DigitacaoLinha, APackageThatIsNotWholeIsProposedWithItsCommaAndLeavesTypedQuantities)
{
    ProdutoPedido p = produtoBase();
    // A package of 2,5 cannot be counted in whole units, so it is shown with its comma and a typed
    // 7 is kept as it is.
    p.embalagem = 2.5;
    DigitacaoLinha d;
    d.carrega(p, Castova, QStringLiteral("10000"));
    EXPECT_EQ(d.quantidade(), QStringLiteral("2,5"));
    EXPECT_TRUE(d.passoQuantidade(QStringLiteral("7"), QStringLiteral("10000")).isEmpty());
    EXPECT_EQ(d.quantidade(), QStringLiteral("7"));
}

TEST(DigitacaoLinha, TheAddChecksSeeTheLinePricedAtItsQuantity)
{
    ProdutoPedido p = produtoBase();
    // 0,004 rounds to zero in cents, so the line has no price and is refused as NaoLiberado.
    p.precos.preco = 0.004; // nothing in cents
    DigitacaoLinha d;
    d.carrega(p, Castova, QStringLiteral("10000"));
    EXPECT_EQ(d.verifica(false, 0, [] { return true; }), RecusaAdicao::NaoLiberado);
    d.carrega(produtoBase(), Castova, QStringLiteral("10000"));
    EXPECT_EQ(d.verifica(false, 0, [] { return true; }), RecusaAdicao::Nenhuma);
    // The same priced line with true as the first argument is refused as JaAdicionado.
    EXPECT_EQ(d.verifica(true, 0, [] { return true; }), RecusaAdicao::JaAdicionado);
}

} // namespace
