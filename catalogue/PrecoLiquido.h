#pragma once

#include <QString>

#include <array>
#include <optional>

using Descontos7 = std::array<double, 7>;

// A price rounded to cents the way the price tables are: the value's 15-significant-digit form
// taken to two decimals, halves away from zero (1.005 gives 1.01, -2.675 gives -2.68).
double ArredondaCentavos(double valor);

// Which discount set prices the shop's products: the maximum discounts when its DescMax is
// "S", otherwise the standard ones.
bool UsaDescontosMaximos(const QString& descMax);

// The net price: each positive percentage, in order, reduces the price, which is rounded to
// cents after every step; zero and negative percentages are skipped.
double PrecoLiquidoGrid(double preco, const Descontos7& descontos);

// The margin typed by the shop: a whole number, or nothing when the field is blank or holds
// anything else (the field also lets a space or a double quote through).
std::optional<int> LeMargem(const QString& texto);

// The shop's resale price: net plus the margin percent of net; nothing without a margin.
std::optional<double> PrecoCliente(double liquido, std::optional<int> margem);
