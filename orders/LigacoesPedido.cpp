/*
 * Gives every caller the same set of order-screen hooks, built on the first call.
 */
#include "orders/LigacoesPedido.h"

LigacoesPedido& ligacoesPedido()
{
    static LigacoesPedido ligacoes;
    return ligacoes;
}
