#pragma once

#include "data/Filtro.h"

#include <QDate>
#include <QString>

#include <optional>

// The order list's filters as the screen holds them.
struct FiltroPedidos
{
    enum class Ordem { Codigo, Cliente };

    QString codigoI; // order number range ("Pedido:")
    QString codigoF;
    QDate emissaoI;  // invalid: not filled
    QDate emissaoF;
    QString status;
    Ordem ordem = Ordem::Codigo;
};

// The lines of the order list's statement before its filters.
QStringList LinhasBaseListaPedidos();

// The list's statement: the base lines, the filled filters with every typed value bound, the
// ORDER BY line. One number filled finds the numbers containing it, both give the range; one
// date gives that day, both the days between them, whatever time the emission carries.
ConsultaMontada MontaConsultaPedidos(const FiltroPedidos& filtro);

// The ORDER BY field of a grid column, for a click on its title; "" when the column does not sort.
QString CampoOrdemPedidos(const QString& campoGrade);

// What a row's status allows; an empty value keeps the command as the previous row left it.
struct AcoesStatusPedido
{
    std::optional<bool> excluir;
    std::optional<bool> cancelar;
    std::optional<bool> enviar;
};
AcoesStatusPedido AcoesDoStatus(const QString& status);

// A typed order number with digits only, zero-padded to the order mask's width ("12" gives
// "000012" for "000000"); any other text as it was.
QString CodigoPedidoDigitado(const QString& texto, const QString& mascaraPedido);

// A date field's text: nullopt when it is empty ("  /  /    "), else the date it names, which
// is invalid when the text is not a date.
std::optional<QDate> DataDigitada(const QString& texto);
