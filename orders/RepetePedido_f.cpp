/*
 * Starts a repeat from the order list. It refuses while the entry screen is open, fills the
 * context from the current Globais and the clock, and calls RepetePedido. It then opens the new
 * order and lists the lines left out.
 */
#include "orders/RepetePedido_f.h"

#include "data/Globais.h"
#include "data/Mensagens.h"
#include "orders/IncAltPedVendas_f.h"
#include "ui/Formularios.h"

#include <QStringList>

QString TextoLinhasDeixadas(const QList<LinhaDeixada>& deixadas)
{
    QStringList linhas;
    for (const LinhaDeixada& d : deixadas)
        linhas << QStringLiteral("%1 - %2: %3").arg(d.codigo, d.descricao, d.motivo);
    return linhas.join(QLatin1Char('\n'));
}

TIncAltPedVendas* AbreRepeticaoPedido(Compartilhados& compartilhados, int codigoID, QWidget* dono)
{
    if (FormExiste(TIncAltPedVendas::NomeForm)) {
        mensagens().informacao(QStringLiteral("Feche a tela do pedido em digitação antes de repetir um pedido."));
        FormAberto(TIncAltPedVendas::NomeForm);
        return nullptr;
    }
    const Globais& g = Globais::atual();
    const ContextoRepeticao contexto{g.EmpresaNome, g.DescMax,         g.MascaraPedido,
                                     g.CodCliente,  g.NomeComputador, QDateTime::currentDateTime()};
    const ResultadoRepeticao r = RepetePedido(compartilhados, codigoID, contexto, mensagens());
    // With no order written, only the left-out list is shown here; any other message comes from
    // RepetePedido itself.
    if (!r.gravado) {
        if (!r.deixadas.isEmpty())
            mensagens().informacao(QStringLiteral("Nenhum item do pedido pode ser repetido:\n")
                                   + TextoLinhasDeixadas(r.deixadas));
        return nullptr;
    }
    // The entry screen opens before the left-out lines are shown.
    TIncAltPedVendas* tela = AbrePedido(compartilhados, r.codigoID, dono);
    if (!r.deixadas.isEmpty())
        mensagens().informacao(QStringLiteral("Pedido %1 gerado. Itens não incluídos:\n").arg(r.codPedido)
                               + TextoLinhasDeixadas(r.deixadas));
    return tela;
}
