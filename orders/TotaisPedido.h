#pragma once

#include <QString>

class ConjuntoDados;

// What the lines area shows under the grid: the number of lines, the order total, the pieces and
// the weight, each as the screen writes it.
struct TotaisPedido
{
    QString linhas;
    QString total;
    QString quantidade;
    QString peso;
};

TotaisPedido Totais(const ConjuntoDados& linhas);
