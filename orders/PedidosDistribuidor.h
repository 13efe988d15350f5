#pragma once

#include <QDate>

class ConjuntoDados;
namespace fb {
class Conexao;
class Transacao;
}

// How far back the distributor's invoiced orders are shown (the full update downloads as many).
constexpr int DiasPedidosFaturados = 30;

// The distributor's invoiced orders of the shop (PEDIDOS_HISTORICO, refilled by the full update)
// dated from `hoje` minus 30 days on, newest first. Rows of an update that ran long ago and are
// older than that stay out.
void CarregaPedidosFaturados(ConjuntoDados& pedidos, fb::Conexao& conexao, fb::Transacao& transacao, const QDate& hoje);

// The orders this shop sent over the same days, newest first, to set beside them.
void CarregaPedidosEnviados(ConjuntoDados& pedidos, fb::Conexao& conexao, fb::Transacao& transacao, const QDate& hoje);

struct TotaisFaturados
{
    int pedidos = 0;
    double valorPedidos = 0;
    double valorNotas = 0;
};
TotaisFaturados TotalizaFaturados(const ConjuntoDados& pedidos);
