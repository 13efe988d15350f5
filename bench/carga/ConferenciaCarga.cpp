/*
 * Checks a finished load round shop by shop. For each shop it reads the local orders, keyed by
 * their server order number with status and line count, and the server's headers tagged with that
 * shop's computer name. It then compares the two sides and collects one text per fault. Both
 * readers open a transaction, walk a query into a QMap and commit before returning, so the maps
 * outlive their queries. The distributor connection is opened once and reused for every shop,
 * while each shop's local database is attached only for its own pass.
 */
#include "bench/carga/ConferenciaCarga.h"

#include "bench/carga/PlanoCarga.h"
#include "bench/carga/RodadaCarga.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Informacao.h"
#include "data/fb/Motor.h"
#include "data/fb/Transacao.h"

#include <QDir>
#include <QMap>

namespace {

// PEDIDO_SRV of each local order with its status and number of lines.
struct PedidoDaLoja
{
    QString status;
    int linhas = 0;
};

// Orders whose STATUS is null are left out, and the line count comes from a correlated subquery on
// PEDIDOS_ITENS; QMap::insert replaces the entry when a PEDIDO_SRV repeats.
QMap<int, PedidoDaLoja> pedidosLocais(fb::Conexao& local)
{
    QMap<int, PedidoDaLoja> pedidos;
    fb::Transacao t(local);
    t.inicia();
    fb::Comando q(local, QStringLiteral("SELECT p.PEDIDO_SRV, p.STATUS, (SELECT COUNT(*) FROM PEDIDOS_ITENS i WHERE i.PEDIDO = p.PEDIDO)"
                                        " FROM PEDIDOS p WHERE p.STATUS IS NOT NULL"));
    for (q.abre(t); !q.fim(); q.proximo())
        pedidos.insert(q.campo(0).inteiro(), {q.campo(1).texto().trimmed(), q.campo(2).inteiro()});
    q.fecha();
    t.commit();
    return pedidos;
}

// PEDIDO_REP of each header the server holds from this computer, with how many headers and lines.
struct PedidoNoServidor
{
    int cabecalhos = 0;
    int linhas = 0;
};

// Grouping by PEDIDO_REP makes COUNT(*) the number of headers with that number from this computer,
// so an order uploaded twice shows as 2; the line subquery counts CADITE_REP by PEDIDO_REP alone,
// which is why each shop's counters start far apart.
QMap<int, PedidoNoServidor> pedidosNoServidor(fb::Conexao& servidor, const QString& computador)
{
    QMap<int, PedidoNoServidor> pedidos;
    fb::Transacao t(servidor);
    t.inicia();
    fb::Comando q(servidor, QStringLiteral("SELECT p.PEDIDO_REP, COUNT(*),"
                                           " (SELECT COUNT(*) FROM CADITE_REP i WHERE i.PEDIDO_REP = p.PEDIDO_REP)"
                                           " FROM CADPED_REP p WHERE p.NOME_COMPUTADOR = :Computador GROUP BY p.PEDIDO_REP"));
    q.parametro(QStringLiteral("Computador"), computador);
    for (q.abre(t); !q.fim(); q.proximo())
        pedidos.insert(q.campo(0).inteiro(), {q.campo(1).inteiro(), q.campo(2).inteiro()});
    q.fecha();
    t.commit();
    return pedidos;
}

} // namespace

QStringList confereRodada(const QString& pastaRodada, const QString& servidor, const QString& senha, int primeiraLoja,
                          int lojas, int pedidos)
{
    QStringList faltas;
    fb::Conexao::Parametros ps;
    ps.banco = servidor;
    ps.senha = senha;
    fb::Conexao distribuidor(ps);
    // Shops run from primeiraLoja through primeiraLoja + lojas - 1; for example, primeiraLoja 6
    // and lojas 3 checks shops 6, 7 and 8.
    for (int loja = primeiraLoja; loja < primeiraLoja + lojas; ++loja) {
        const QString nome = carga::usuario(loja);
        fb::Conexao::Parametros pl;
        // The local database is the CorvantaCli file in the shop's folder, the same path rodaLoja
        // opens.
        pl.banco = QDir(pastaDaLoja(pastaRodada, loja)).filePath(QStringLiteral("CorvantaCli"));
        fb::Conexao local(pl);
        const QMap<int, PedidoDaLoja> locais = pedidosLocais(local);
        const QMap<int, PedidoNoServidor> remotos = pedidosNoServidor(distribuidor, carga::computador(loja));
        if (locais.size() != pedidos)
            faltas << QStringLiteral("%1: %2 pedidos locais, esperados %3").arg(nome).arg(locais.size()).arg(pedidos);
        // A non-empty answer to the isc_info_limbo query means the local database still holds
        // transactions left in limbo by an interrupted two-phase commit.
        if (!fb::informacao(local.anexo(), isc_info_limbo).empty())
            faltas << QStringLiteral("%1: transações em limbo no banco local").arg(nome);
        for (auto i = locais.cbegin(); i != locais.cend(); ++i) {
            // value() gives a zeroed PedidoNoServidor for an order the server lacks, so a missing
            // upload is reported as being there 0 times.
            const PedidoNoServidor remoto = remotos.value(i.key());
            if (i->status != QLatin1String("Enviado"))
                faltas << QStringLiteral("%1: pedido %2 ficou \"%3\"").arg(nome).arg(i.key()).arg(i->status);
            // Line counts are compared only when exactly one header exists, since with duplicates
            // the per-number count mixes the lines of every copy.
            if (remoto.cabecalhos != 1)
                faltas << QStringLiteral("%1: pedido %2 está %3 vez(es) no servidor").arg(nome).arg(i.key()).arg(remoto.cabecalhos);
            else if (remoto.linhas != i->linhas)
                faltas << QStringLiteral("%1: pedido %2 com %3 linhas no servidor e %4 no local")
                              .arg(nome).arg(i.key()).arg(remoto.linhas).arg(i->linhas);
        }
        // The reverse pass catches headers from this shop's computer whose number no local order
        // holds.
        for (auto i = remotos.cbegin(); i != remotos.cend(); ++i) {
            if (!locais.contains(i.key()))
                faltas << QStringLiteral("%1: o servidor tem o pedido %2, que a loja não tem").arg(nome).arg(i.key());
        }
    }
    return faltas;
}
