#pragma once

#include <QString>

// The stock is never shown as a figure: a band replaces it in the grid cell and in the
// detail label.
struct FaixaEstoque
{
    enum class Cor { Texto, Vermelho, Marinho };

    QString grade;   // the grid cell (DisponivelGrid)
    QString detalhe; // the detail label (lbDisponivel)
    Cor corGrade = Cor::Texto;
    Cor corDetalhe = Cor::Texto;

    bool operator==(const FaixaEstoque&) const = default;
};

// The band of a stock figure; with ESTCON "S" the stock is to be asked for, whatever it is.
// A fractional stock between two bands (9 to 10, 25 to 26, 50 to 51) gives empty texts, so the
// label is cleared like the cell instead of keeping the previous product's band.
FaixaEstoque FaixaDoEstoque(double estoque, const QString& estcon);
