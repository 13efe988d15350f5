/*
 * Sums the TOTAL, QTDE and PESOGRID columns over the lines and formats each sum, and the line
 * count, as the screen writes it.
 */
#include "orders/TotaisPedido.h"

#include "data/ConjuntoDados.h"
#include "data/FormatoValor.h"
#include "orders/PedidoLocal.h"

TotaisPedido Totais(const ConjuntoDados& linhas)
{
    TotaisPedido t;
    t.linhas = QString::number(linhas.quantidade());
    t.total = FormataValor(linhas.soma(QStringLiteral("TOTAL")), Formato::Dinheiro);
    t.quantidade = FormataValor(linhas.soma(QStringLiteral("QTDE")), Formato::Quantidade);
    t.peso = PedidoLocal::TextoPeso(linhas.soma(QStringLiteral("PESOGRID")));
    return t;
}
