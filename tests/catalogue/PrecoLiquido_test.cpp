/*
 * Tests the price rules: rounding to cents half away from zero on the 15-digit decimal form,
 * chained discounts rounded at each step, the DescMax switch, the resale price from a margin, and
 * reading the margin from text.
 */
#include "catalogue/PrecoLiquido.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Arredondamento
{
    double valor;
    double centavos;
};

class ArredondaCentavosTeste : public ::testing::TestWithParam<Arredondamento> {};

TEST_P(ArredondaCentavosTeste, HalfAwayFromZeroInFifteenDigitForm)
{
    EXPECT_DOUBLE_EQ(ArredondaCentavos(GetParam().valor), GetParam().centavos) << GetParam().valor;
}

// Values whose binary form sits just under the half (1.005 is 1.00499999999999989...) round up
// as their 15-digit text does; a plain round(x * 100) would take them down.
INSTANTIATE_TEST_SUITE_P(Valores, ArredondaCentavosTeste, ::testing::Values(
    Arredondamento{85.5, 85.5}, Arredondamento{1.005, 1.01}, Arredondamento{0.285, 0.29},
    Arredondamento{2.675, 2.68}, Arredondamento{-2.675, -2.68}, Arredondamento{0.005, 0.01},
    Arredondamento{0.00499, 0.0}, Arredondamento{1e-20, 0.0}, Arredondamento{10.0 / 3, 3.33},
    Arredondamento{123456789.125, 123456789.13}, Arredondamento{0.0, 0.0}, Arredondamento{1e16, 1e16}));

TEST(PrecoLiquidoGrid, ChainedDiscountsWithCentsAtEachStep)
{
    // 100 less 10% is 90.00, and less 5% is 85.50.
    EXPECT_DOUBLE_EQ(PrecoLiquidoGrid(100.0, {10, 5, 0, 0, 0, 0, 0}), 85.5);
    // 1.01 -> 0.505 -> 0.51 -> 0.255 -> 0.26; rounding only at the end would give 0.25.
    EXPECT_DOUBLE_EQ(PrecoLiquidoGrid(1.01, {50, 50, 0, 0, 0, 0, 0}), 0.26);
    // Only 10 and 5 apply: 100 to 90 to 85.5, the same result as the first case.
    EXPECT_DOUBLE_EQ(PrecoLiquidoGrid(100.0, {0, -5, 10, 0, 0, 0, 5}), 85.5) << "zero and negative are skipped";
    EXPECT_DOUBLE_EQ(PrecoLiquidoGrid(37.99, {}), 37.99) << "no discount keeps the price as it is";
    EXPECT_DOUBLE_EQ(PrecoLiquidoGrid(100.0, {100, 0, 0, 0, 0, 0, 0}), 0.0);
}

TEST(PrecoLiquidoGrid, OnlyDescMaxSChoosesTheMaximumDiscounts)
{
    EXPECT_TRUE(UsaDescontosMaximos("S"));
    // Only the exact upper-case "S" counts; lower case, empty or longer text does not.
    for (const char* outro : {"N", "", "s", "SIM"})
        EXPECT_FALSE(UsaDescontosMaximos(outro)) << outro;
}

TEST(PrecoCliente, MarginOverTheNetPrice)
{
    // 85.5 plus 30% is 111.15; checked within a tolerance because the product is not exact in
    // binary.
    const std::optional<double> revenda = PrecoCliente(85.5, 30);
    ASSERT_TRUE(revenda);
    EXPECT_NEAR(*revenda, 111.15, 1e-9);
    EXPECT_DOUBLE_EQ(*PrecoCliente(85.5, 0), 85.5);
    EXPECT_FALSE(PrecoCliente(85.5, std::nullopt)) << "no margin, no resale price";
}

TEST(LeMargem, OnlyAWholeNumberCounts)
{
    // Leading zeros and edge spaces are accepted; empty text, inner spaces, quotes and negatives
    // give no margin.
    EXPECT_EQ(LeMargem("30"), 30);
    EXPECT_EQ(LeMargem("007"), 7);
    EXPECT_EQ(LeMargem(" 5 "), 5);
    for (const char* invalida : {"", "   ", "3\"", "\"", "1 2", "-5"})
        EXPECT_FALSE(LeMargem(invalida)) << invalida;
}

} // namespace
