#pragma once

#include "orders/EnvioPedido.h"

class Compartilhados;
class QWidget;

// Runs the upload (EnvioPedido::envia) on a worker thread with connections of its own, made like
// those of `c`, while this thread's event loop goes on: every message and question is shown here,
// the worker waiting for the answer. Returns when the worker has ended; the shop's name read back
// from the server goes into the global state.
ResultadoEnvioPedido ExecutaEnvioPedido(Compartilhados& c, const EntradaEnvioPedido& entrada);

// The order entry screen's send right after a new order was saved (the hook
// LigacoesPedido::enviaPedido): "Enviar Pedido para ..." asked first; on yes the customer as the
// screen shows it, the screen held and its globe turning until the upload ends.
void EnviaPedidoAtual(Compartilhados& c, QWidget* tela, int codigoID);
