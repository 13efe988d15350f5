#pragma once

#include <QString>
#include <QVariant>

// How a grid column shows its values.
enum class Formato
{
    Texto,
    Dinheiro,   // thousands point, decimal comma, two places: "1.250,75"; empty shows "0,00"
    Quantidade, // thousands point, no decimals: "1.250"
    Data,       // "dd/MM/yyyy"
    DataHora,   // "dd/MM/yyyy hh:mm:ss"
    Marcador,   // "T"/"F" drawn as a check box
};

QString FormataValor(const QVariant& valor, Formato formato);
