/*
 * Checks FaixaDoEstoque, which turns a stock quantity and a consult flag into a band with grid
 * text, label text and colours. Each parameter case pairs an input with the expected band. A flag
 * of "S" always gives "Consultar". Otherwise zero is unavailable, quantities up to 2, negatives
 * included, fall below 3, and higher integer ranges each have a band, while fractional values
 * between bands get the empty band.
 */
#include "catalogue/FaixaEstoque.h"

#include <gtest/gtest.h>

namespace {

using Cor = FaixaEstoque::Cor;

// One parameter row: stock, consult flag, expected band.
struct Caso
{
    double estoque;
    const char* estcon;
    FaixaEstoque faixa;
};

class FaixaEstoqueTeste : public ::testing::TestWithParam<Caso> {};

TEST_P(FaixaEstoqueTeste, GridAndLabel)
{
    const Caso& c = GetParam();
    EXPECT_EQ(FaixaDoEstoque(c.estoque, QString::fromLatin1(c.estcon)), c.faixa) << c.estoque << " " << c.estcon;
}

const FaixaEstoque Abaixo3{"Abaixo de 3", "Estoque abaixo de 3"};
const FaixaEstoque Abaixo5{"Abaixo de 5", "Estoque abaixo de 5"};
const FaixaEstoque Abaixo10{"Abaixo de 10", "Estoque Abaixo de 10 Peças"};
const FaixaEstoque Acima10{"Acima de 10", "Estoque Acima de 10 Peças"};
const FaixaEstoque Abaixo50{"Abaixo de 50", "Estoque Abaixo de 50 Peças"};
const FaixaEstoque Acima50{"Acima de 50", "Estoque Acima de 50 Peças"};
// Empty band: no grid text, no label, default colours.
const FaixaEstoque Nenhuma{};
const FaixaEstoque Consultar{"Consultar", "Consultar Estoque", Cor::Texto, Cor::Marinho};

// 2 with an empty flag lands in the same band as with "N".
INSTANTIATE_TEST_SUITE_P(Faixas, FaixaEstoqueTeste, ::testing::Values(
    Caso{0, "N", {"Não Disponível", "Estoque não Disponível", Cor::Vermelho, Cor::Vermelho}},
    Caso{-3, "N", Abaixo3}, Caso{1, "N", Abaixo3}, Caso{2, "", Abaixo3},
    Caso{2.5, "N", Abaixo5}, Caso{4, "N", Abaixo5},
    Caso{4.5, "N", Abaixo10}, Caso{9, "N", Abaixo10},
    // Between two bands nothing matches: the cell and the label are both empty.
    Caso{9.5, "N", Nenhuma}, Caso{25.5, "N", Nenhuma}, Caso{50.5, "N", Nenhuma},
    Caso{10, "N", Acima10}, Caso{25, "N", Acima10},
    Caso{26, "N", Abaixo50}, Caso{50, "N", Abaixo50},
    Caso{51, "N", Acima50}, Caso{100000, "N", Acima50},
    Caso{0, "S", Consultar}, Caso{9.5, "S", Consultar}, Caso{500, "S", Consultar}));

} // namespace
