// The customer list against its goal: over 10,000 customers (or the number given), its first
// rows are in the grid in under 100 ms (median); beside it, the whole list loaded behind them.
//
//   bench_listaclientes [clientes]
#include "bench/ApoioBancada.h"

#include "customers/ConClientes_f.h"
#include "data/ConjuntoDados.h"

#include <QTableView>

namespace {

// Number of customers to generate. main may replace it from the first argument, and the full-list
// measurement waits until the grid holds this many rows.
int Clientes = 10000;

// Inserts 20 carriers and then Clientes customers in one transaction, committed at the end. Each
// customer's TRANSPORTADORA is 1 + i % 20, which always falls in the carriers inserted first: i =
// 19 gives 20, and i = 20 gives 1.
void geraClientes(fb::Conexao& local)
{
    fb::Transacao t(local);
    t.inicia();
    fb::Comando transportadora(local, QStringLiteral(
        "INSERT INTO TRANSPORTADORAS (TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO) VALUES (:Id, :Cod, 'TRANSPORTES')"));
    for (int i = 1; i <= 20; ++i) {
        transportadora.parametro("Id", i);
        transportadora.parametro("Cod", QString::number(i));
        transportadora.executa(t);
    }
    const QStringList ufs = {QStringLiteral("RS"), QStringLiteral("SP"), QStringLiteral("GO"), QStringLiteral("PA"),
                             QStringLiteral("BA"), QStringLiteral("MG")};
    fb::Comando cliente(local, QStringLiteral(
        "INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO, FANTASIA, UF, FIS_JUR, TRANSPORTADORA)"
        " VALUES (:Id, :Cod, :Razao, :Fantasia, :Uf, 'J', :Tra)"));
    for (int i = 1; i <= Clientes; ++i) {
        cliente.parametro("Id", i);
        // The code is zero-padded to six digits, so i = 42 gives "000042".
        cliente.parametro("Cod", QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        // Names not in key order, as a real list is.
        cliente.parametro("Razao", QStringLiteral("AUTO PECAS %1 LTDA").arg((i * 7919) % 100003));
        cliente.parametro("Fantasia", QStringLiteral("LOJA %1").arg(i));
        // Cycles through the six states by i % 6: i = 1 gives SP, and i = 6 gives RS.
        cliente.parametro("Uf", ufs.at(i % ufs.size()));
        cliente.parametro("Tra", 1 + i % 20);
        cliente.executa(t);
    }
    t.commit();
}

int roda()
{
    bancada::BancadaLocal base(CORVANTA_BANCO_MODELO);
    if (!base.pronta())
        return 1;
    Compartilhados& c = base.c;
    std::printf("gerando %d clientes...\n", Clientes);
    geraClientes(c.dbCorvanta);

    auto* tela = new TConClientes(c);
    tela->show();
    // Lets the events queued by show() run before timing starts, so they are not counted in the
    // first run.
    QCoreApplication::processEvents();
    int mostradas = 0;
    // Each of the 15 runs starts the search and forces a synchronous repaint of the grid.
    // mostradas keeps the row count from the last run, which is how many rows the first paint had.
    const double primeiras = bancada::mede(15, {}, [&] {
        tela->lbCtrlLClick();
        tela->DBGrid1->viewport()->repaint();
        mostradas = tela->cdGrid1()->quantidade();
    });
    std::printf("linhas na primeira pintura: %d\n", mostradas);
    // After the search starts, the event loop runs in waits of up to 10 ms. The run ends only once
    // the grid holds at least Clientes rows loaded behind the first ones.
    const double completa = bancada::mede(5, {}, [&] {
        tela->lbCtrlLClick();
        while (tela->cdGrid1()->quantidade() < Clientes)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    });
    std::printf("\nmedianas (ms)                    medido   meta\n");
    std::printf("pesquisa: primeiras linhas      %7.1f   100\n", primeiras);
    std::printf("lista inteira (%d)           %7.1f   -\n", Clientes, completa);
    delete tela;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // toInt gives 0 for text that is not a number.
    if (argc > 1)
        Clientes = QString::fromLocal8Bit(argv[1]).toInt();
    return bancada::rodaComTelas(argc, argv, roda);
}
