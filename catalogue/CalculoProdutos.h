#pragma once

#include "data/ConjuntoDados.h"

#include <QString>

#include <optional>

// The computed columns of the browser's lists: the net price (PrecoLiquidoGrid), the stock band
// (DisponivelGrid) and, on the main list, the resale price (PrecoCliente). Worked out once per
// row when a list loads, with the shop's DescMax and margin of that moment; the computation only
// reads the values it was given, so a list may load on another thread.
struct CalculoProdutos
{
    QString descMax;
    std::optional<int> margem;
    bool comPrecoCliente = true;

    void declara(ConjuntoDados& conjunto) const;
    ConjuntoDados::Calculo calculo() const;
};
