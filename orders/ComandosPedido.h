#pragma once

#include "orders/PedidoLocal.h"

#include <QString>
#include <QStringList>

#include <optional>

// When the entry screen's save and add commands work, and what the save notes without stopping.
// Nothing here reads widgets: the screen hands in what it shows.

// The order as the save commands see it.
struct SituacaoGravacao
{
    QString status;
    bool temLinhas = false;
    QString codigo;
    QString cliente; // the customer list's text
    QString codFat;
    QString frete;   // the freight list's text
    bool emissaoVazia = false;
};

// The save commands are enabled exactly when the order is still the shop's to change, has lines,
// a code, a customer, a billing code, a freight kind and an issue date.
bool PodeSalvar(const SituacaoGravacao& situacao);

// The add commands are enabled exactly when a product code and a billing code are there and the
// quantity text compares above "0" as text; nothing while the order is "Aprovado" (they keep
// their state).
std::optional<bool> PodeAdicionar(const QString& status, const QString& codProduto, const QString& codFat,
                                  const QString& quantidade);

// Lines can no longer be added or deleted once the order was sent: the message, empty otherwise.
QString RecusaLinhas(const QString& status, const QString& empresaNome);

// What closing the entry screen does with its order.
enum class FechamentoPedido {
    SalvaComPdf,     // a new order with lines: saved without asking, then its PDF written
    ExcluiReservado, // a new order without lines: its placeholder row goes
    GravaCabecalho,  // a stored order not sent yet: its header is written again, silently
    Nada,            // a stored order already sent
};
FechamentoPedido AoFechar(ModoPedido modo, bool temLinhas, const QString& status);

// The notices a save shows and goes on: an order without a customer, an unregistered customer
// without a company name.
QStringList AvisosGravacao(const QString& cliente, bool clienteNovo, const QString& razao);
