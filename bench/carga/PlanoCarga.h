#pragma once

// What the load run's coordinator and its shop processes agree on: each shop's names and
// numbers on the server, how many lines each order has, which shops send an order twice and
// which are killed in the middle of an upload, and at which point.

#include "orders/EnvioPedido.h"

#include <QString>

#include <optional>

namespace carga {

// The shops are numbered from 1 across every round of a run, so no two rounds share a shop.
inline int clienteServidor(int loja) { return 5000 + loja; }
inline QString usuario(int loja) { return QStringLiteral("CARGA%1").arg(loja, 3, 10, QLatin1Char('0')); }
inline QString computador(int loja) { return usuario(loja) + QStringLiteral("-PC"); }

// Each shop's counters start far from every other's, so an order's PEDIDO_REP (and its lines'
// PEDIDO_ITEM_REP) names one shop's order alone, and the lines on the server can be counted per order.
inline int pedidoInicial(int loja) { return loja * 100000; }
inline int itemInicial(int loja) { return loja * 10000000; }

// 50 to 500 lines, spread by a small hash of the shop and the order.
inline int linhasDoPedido(int loja, int pedido)
{
    const unsigned h = unsigned(loja) * 2654435761u ^ unsigned(pedido + 1) * 40503u;
    return 50 + int((h >> 7) % 451u);
}

// Every fourth shop sends its first order a second time, which the server's duplicate check refuses.
inline bool repeteOPrimeiro(int loja) { return loja % 4 == 2; }

// Every fifth shop is killed during the upload of its second order, at one of the points where
// a kill leaves work for the restart's recovery, taken in turn.
inline constexpr int PedidoInterrompido = 1;
inline std::optional<EtapaEnvio> quedaDaLoja(int loja)
{
    if (loja % 5 != 3)
        return std::nullopt;
    constexpr EtapaEnvio pontos[] = {EtapaEnvio::ServidorGravado, EtapaEnvio::LocalPreparado, EtapaEnvio::ServidorConfirmado};
    return pontos[(loja / 5) % 3];
}

} // namespace carga
