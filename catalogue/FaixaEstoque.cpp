/*
 * Maps a stock figure and the ESTCON flag to the grid and detail texts and their colours. ESTCON
 * is checked first, then the figure is checked against thresholds in ascending order.
 */
#include "catalogue/FaixaEstoque.h"

FaixaEstoque FaixaDoEstoque(double estoque, const QString& estcon)
{
    using Cor = FaixaEstoque::Cor;
    // ESTCON "S" wins even when the stock is zero.
    if (estcon == QLatin1String("S"))
        return {QStringLiteral("Consultar"), QStringLiteral("Consultar Estoque"), Cor::Texto, Cor::Marinho};
    const double e = estoque;
    if (e == 0)
        return {QStringLiteral("Não Disponível"), QStringLiteral("Estoque não Disponível"), Cor::Vermelho, Cor::Vermelho};
    // A negative figure also passes this test and lands in "Abaixo de 3".
    if (e <= 2)
        return {QStringLiteral("Abaixo de 3"), QStringLiteral("Estoque abaixo de 3")};
    if (e <= 4)
        return {QStringLiteral("Abaixo de 5"), QStringLiteral("Estoque abaixo de 5")};
    if (e <= 9)
        return {QStringLiteral("Abaixo de 10"), QStringLiteral("Estoque Abaixo de 10 Peças")};
    if (e >= 10 && e <= 25)
        return {QStringLiteral("Acima de 10"), QStringLiteral("Estoque Acima de 10 Peças")};
    if (e >= 26 && e <= 50)
        return {QStringLiteral("Abaixo de 50"), QStringLiteral("Estoque Abaixo de 50 Peças")};
    if (e >= 51)
        return {QStringLiteral("Acima de 50"), QStringLiteral("Estoque Acima de 50 Peças")};
    // Reached only by fractional figures in a gap between bands, such as 9.5, which fails both e
    // <= 9 and e >= 10.
    return {};
}
