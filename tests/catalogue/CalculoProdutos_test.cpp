#include "catalogue/CalculoProdutos.h"

#include "catalogue/CatalogoTeste.h"
#include "catalogue/ConsultaProdutos.h"

namespace {

class CalculoProdutosTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        banco.insere(ProdutoTeste(1, "A1", "ALFA").com("PRECO", 100.0).com("DESCONTO01", 10.0).com("DESCONTO02", 5.0)
                         .com("DESCONTO_MAX01", 20.0).com("ESTOQUE", -3.0));
        banco.insere(ProdutoTeste(2, "B2", "BETA").com("PRECO", 50.0).com("ESTOQUE", 9.5));
    }

    // Loads the browser's main list with the given computation.
    void carrega(ConjuntoDados& conjunto, const CalculoProdutos& calculo)
    {
        calculo.declara(conjunto);
        conjunto.defineCalculo(calculo.calculo());
        fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando q(banco.conexao());
        MontaConsultaProdutos(FiltroProdutos{}).aplicaEm(q);
        conjunto.carrega(q, t);
        ASSERT_EQ(conjunto.quantidade(), 2);
    }

    CatalogoTeste banco;
};

TEST_F(CalculoProdutosTeste, NetRangeAndResaleOncePerRow)
{
    ConjuntoDados lista;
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
    EXPECT_DOUBLE_EQ(lista.valor(0, "PrecoLiquidoGrid").toDouble(), 80.0);
    EXPECT_TRUE(lista.valor(0, "PrecoCliente").isNull()) << "no margin, no resale price";
}

TEST_F(CalculoProdutosTeste, SimilarListWithoutResale)
{
    ConjuntoDados lista;
    carrega(lista, {"N", 30, false});
    EXPECT_EQ(lista.indiceColuna("PrecoCliente"), -1);
    EXPECT_DOUBLE_EQ(lista.valor(0, "PrecoLiquidoGrid").toDouble(), 85.5);
}

} // namespace
