#pragma once

#include "orders/PedidoLocal.h"

#include <QList>
#include <QString>
#include <QStringList>

// The payment terms of the entry screen without its widgets: what the typed and chosen texts
// come to, and the payment row they make.

// How many term fields the number of instalments typed shows: none when it is not a number.
int PrazosMostrados(const QString& parcelas);

// The save asks the term picker: for "GALDREN", an order not paid in cash that has a value.
bool PedePrazos(const QString& empresaNome, bool aVista, double total);

// The days of the terms chosen in the term picker ("30/60/90"); a part that is not a number is 0.
QList<int> LePrazosEscolhidos(const QString& prazos);

// The days of a cash term: "007" is 7, "AV" (paid at once) is 0.
int DiasPrazoAVista(const QString& prazo);

// The cash discount as the screen shows it beside the term: "3,00% Desconto".
QString TextoDescontoAVista(double desconto);

// The cash term a stored order shows again: "AV" when it was stored so, otherwise its first
// term's days in three digits ("007").
QString PrazoAVistaGravado(const QString& conpag, int primeiroPrazo);

// The payment row from the texts the screen shows; a text that is not a whole number is 0.
PagamentoPedido PagamentoDigitado(int tipoPgto, const QString& parcelas, const QString& parcelasOs,
                                  const QStringList& prazos, const QStringList& prazosOs);
