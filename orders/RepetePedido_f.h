#pragma once

#include "orders/RepetePedido.h"

class Compartilhados;
class QWidget;
class TIncAltPedVendas;

// The lines of a repeat that stayed out, one per line: "código - descrição: motivo".
QString TextoLinhasDeixadas(const QList<LinhaDeixada>& deixadas);

// The order list's "Repetir Pedido": the stored order `codigoID` repeated as a new "Digitado"
// order, which then opens in the entry screen ("Alt"); the lines left out are listed. Nothing is
// created while an entry screen is open (its order would stay in front). Returns the entry
// screen, or nothing when no order was made.
TIncAltPedVendas* AbreRepeticaoPedido(Compartilhados& compartilhados, int codigoID, QWidget* dono = nullptr);
