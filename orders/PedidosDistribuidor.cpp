/*
 * Loads two lists over the same window of days: the invoiced orders from PEDIDOS_HISTORICO and the
 * orders sent from PEDIDOS. It also totals the invoiced ones. Both loaders bind the start that
 * inicio computes as :Inicio and fill the caller's data set within the caller's transaction.
 */
#include "orders/PedidosDistribuidor.h"

#include "data/ConjuntoDados.h"
#include "data/fb/Comando.h"

namespace {

QDateTime inicio(const QDate& hoje)
{
    // The window opens at local midnight, DiasPedidosFaturados days back, so the first day counts
    // whole even when its rows carry a time.
    return hoje.addDays(-DiasPedidosFaturados).startOfDay();
}

} // namespace

void CarregaPedidosFaturados(ConjuntoDados& pedidos, fb::Conexao& conexao, fb::Transacao& transacao, const QDate& hoje)
{
    // The casts make the order, sequence and invoice numbers come back as integers, and rows of
    // the same date are ordered by number, then by PD_DESPED.
    fb::Comando q(conexao, QStringLiteral(
        "SELECT CAST(PD_NUMPED AS BIGINT) AS PD_NUMPED, CAST(PD_DESPED AS INTEGER) AS PD_DESPED, PD_DATPED,"
        "       PD_FATURAM, PD_STATUS, CAST(PD_NUMNF AS BIGINT) AS PD_NUMNF, PD_VLRNF, PD_VLRTOT"
        "  FROM PEDIDOS_HISTORICO"
        " WHERE PD_DATPED >= :Inicio"
        " ORDER BY PD_DATPED DESC, PD_NUMPED DESC, PD_DESPED"));
    q.parametro(QStringLiteral("Inicio"), inicio(hoje));
    pedidos.carrega(q, transacao);
}

void CarregaPedidosEnviados(ConjuntoDados& pedidos, fb::Conexao& conexao, fb::Transacao& transacao, const QDate& hoje)
{
    fb::Comando q(conexao, QStringLiteral(
        "SELECT COD_PEDIDO, ENVIADO, V_PRODUTOS"
        "  FROM PEDIDOS"
        " WHERE STATUS = 'Enviado' AND ENVIADO >= :Inicio"
        " ORDER BY ENVIADO DESC"));
    q.parametro(QStringLiteral("Inicio"), inicio(hoje));
    pedidos.carrega(q, transacao);
}

TotaisFaturados TotalizaFaturados(const ConjuntoDados& pedidos)
{
    // The count goes to pedidos, PD_VLRTOT to valorPedidos and PD_VLRNF to valorNotas, in the
    // field order of TotaisFaturados.
    return {pedidos.quantidade(), pedidos.soma(QStringLiteral("PD_VLRTOT")), pedidos.soma(QStringLiteral("PD_VLRNF"))};
}
