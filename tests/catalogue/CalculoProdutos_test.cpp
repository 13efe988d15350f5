/*
 * Checks the browser's computed columns on a small catalogue: the net price after the product's
 * discounts, the resale price from a margin and the stock band text. Each test builds a
 * CalculoProdutos from a DescMax flag, an optional margin and whether the resale column exists. It
 * declares the computed columns on a ConjuntoDados, attaches the computation and loads the
 * unfiltered product statement into that list.
 */
#include "catalogue/CalculoProdutos.h"

#include "catalogue/CatalogoTeste.h"
#include "catalogue/ConsultaProdutos.h"

namespace {

class CalculoProdutosTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Product 1: 100 less 10 % and 5 % gives 85.5 net. With a 30 % margin, 85.5 × 1.3 =
        // 111.15. Stock −3 falls in the "Abaixo de 3" band. DESCONTO_MAX01 of 20 only matters when
        // DescMax is "S".
        banco.insere(ProdutoTeste(1, "A1", "ALFA").com("PRECO", 100.0).com("DESCONTO01", 10.0).com("DESCONTO02", 5.0)
                         .com("DESCONTO_MAX01", 20.0).com("ESTOQUE", -3.0));
        // Product 2 has no discount, so its net equals its 50 list price. Stock 9.5 falls in no
        // band, which reads as an empty text.
        banco.insere(ProdutoTeste(2, "B2", "BETA").com("PRECO", 50.0).com("ESTOQUE", 9.5));
    }

    // Loads the browser's main list with the given computation.
    void carrega(ConjuntoDados& conjunto, const CalculoProdutos& calculo)
    {
        // The computed columns are declared and the computation attached before carrega, so the
        // load fills them for each row it reads.
        calculo.declara(conjunto);
        conjunto.defineCalculo(calculo.calculo());
        fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando q(banco.conexao());
        MontaConsultaProdutos(FiltroProdutos{}).aplicaEm(q);
        conjunto.carrega(q, t);
        // A fatal assertion inside a helper returns only from the helper; the calling test goes on
        // after it.
        ASSERT_EQ(conjunto.quantidade(), 2);
    }

    CatalogoTeste banco;
};

TEST_F(CalculoProdutosTeste, NetRangeAndResaleOncePerRow)
{
    ConjuntoDados lista;
    // DescMax "N", a 30 % margin and the resale column on.
    carrega(lista, {"N", 30, true});
    EXPECT_DOUBLE_EQ(lista.valor(0, "PrecoLiquidoGrid").toDouble(), 85.5);
    EXPECT_NEAR(lista.valor(0, "PrecoCliente").toDouble(), 111.15, 1e-9);
    EXPECT_EQ(lista.texto(0, "DisponivelGrid"), "Abaixo de 3");
    EXPECT_DOUBLE_EQ(lista.valor(1, "PrecoLiquidoGrid").toDouble(), 50.0);
    EXPECT_EQ(lista.texto(1, "DisponivelGrid"), "");
}

TEST_F(CalculoProdutosTeste, DescMaxUsesTheMaximumDiscounts)
{
    ConjuntoDados lista;
    carrega(lista, {"S", std::nullopt, true});
    // With DescMax "S" the maximum discounts replace the ordinary ones: 100 less DESCONTO_MAX01's
    // 20 % gives 80.
    EXPECT_DOUBLE_EQ(lista.valor(0, "PrecoLiquidoGrid").toDouble(), 80.0);
    EXPECT_TRUE(lista.valor(0, "PrecoCliente").isNull()) << "no margin, no resale price";
}

TEST_F(CalculoProdutosTeste, SimilarListWithoutResale)
{
    ConjuntoDados lista;
    carrega(lista, {"N", 30, false});
    // Without the resale flag the column is never declared, so its index is −1, while the net
    // price still computes.
    EXPECT_EQ(lista.indiceColuna("PrecoCliente"), -1);
    EXPECT_DOUBLE_EQ(lista.valor(0, "PrecoLiquidoGrid").toDouble(), 85.5);
}

// The browser shows the net price the order will store: the list price rounded to cents first,
// then each discount (10, 5 and 6 %), worked out by hand.
TEST(CalculoProdutosQuatroCasas, NetPriceStartsFromTheListPriceInCents)
{
    // Worked case: 33.3350 rounds to 33.34, and 33.34 × 0.90 × 0.95 × 0.94 ≈ 26.7954, shown as
    // 26.80. Starting from the unrounded 33.3350 would give 26.79.
    const struct { int produto; double preco; double liquido; } casos[] = {
        {1, 100.0050, 80.38}, {2, 12.3456, 9.93}, {3, 33.3350, 26.80}, {4, 7.1250, 5.73},
        {5, 57.8149, 46.46}, {6, 99.9951, 80.37},
    };
    CatalogoTeste banco;
    for (const auto& c : casos)
        banco.insere(ProdutoTeste(c.produto, QStringLiteral("Q%1").arg(c.produto), QStringLiteral("PECA %1").arg(c.produto))
                         .com("PRECO", c.preco).com("DESCONTO01", 10.0).com("DESCONTO02", 5.0).com("DESCONTO06", 6.0));
    const CalculoProdutos calculo{"N", std::nullopt, true};
    ConjuntoDados lista;
    calculo.declara(lista);
    lista.defineCalculo(calculo.calculo());
    fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Autocommit);
    fb::Comando q(banco.conexao());
    MontaConsultaProdutos(FiltroProdutos{}).aplicaEm(q);
    lista.carrega(q, t);
    ASSERT_EQ(lista.quantidade(), 6);
    for (int i = 0; i < lista.quantidade(); ++i) {
        // Rows are matched by PRODUTO rather than position, so the check does not depend on the
        // statement's row order; casos[produto − 1] needs product numbers running 1 to 6.
        const int produto = lista.valor(i, "PRODUTO").toInt();
        EXPECT_DOUBLE_EQ(lista.valor(i, "PrecoLiquidoGrid").toDouble(), casos[produto - 1].liquido) << "product " << produto;
    }
}

} // namespace
