// The order list against its goal: opened over 10,000 orders (or the count given as the first
// argument), its first rows are in the grid in under 100 ms (median). Also prints a search with a
// status filter, the reload after a send and the whole list loaded behind the first rows.
//   corvanta_bench_listapedidos [pedidos]
#include "bench/ApoioBancada.h"

#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "orders/ConPedVendas_f.h"

#include <QComboBox>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Number of orders to generate. It is also the row count the full-list measurement waits for.
int Pedidos = 10000;

// Fills the database in one transaction: 200 customers, 5 representatives and 20 carriers, then
// Pedidos orders. Each order refers to them through 1 + i % n, so every key falls in the inserted
// range.
void geraPedidos(fb::Conexao& local)
{
    fb::Transacao t(local);
    t.inicia();
    // Prepares one command per statement and reuses it. For i = 1..vezes, liga binds that row's
    // parameters before each execute inside t.
    auto executa = [&](const QString& sql, const std::function<void(fb::Comando&, int)>& liga, int vezes) {
        fb::Comando q(local, sql);
        for (int i = 1; i <= vezes; ++i) {
            liga(q, i);
            q.executa(t);
        }
    };
    executa(QStringLiteral("INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO) VALUES (:Id, :Cod, :Razao)"),
            [](fb::Comando& q, int i) {
                q.parametro("Id", i);
                q.parametro("Cod", QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
                q.parametro("Razao", QStringLiteral("AUTO PECAS CLIENTE %1 LTDA").arg(i));
            }, 200);
    executa(QStringLiteral("INSERT INTO REPRESENTANTES (REPRESENTANTE, COD_REPRESENTANTE, RAZAO) VALUES (:Id, :Cod, 'REPRESENTANTE')"),
            [](fb::Comando& q, int i) { q.parametro("Id", i); q.parametro("Cod", QString::number(i)); }, 5);
    executa(QStringLiteral("INSERT INTO TRANSPORTADORAS (TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO) VALUES (:Id, :Cod, 'TRANSPORTES')"),
            [](fb::Comando& q, int i) { q.parametro("Id", i); q.parametro("Cod", QString::number(i)); }, 20);
    // "Enviado" appears three times, so half the orders get it. Status is status.at(i % 6): i = 1
    // gives Enviado, i = 4 gives Cancelado, and each multiple of 6 gives Digitado. Over 10,000
    // orders that makes 1,666 "Digitado" rows.
    const QStringList status = {QStringLiteral("Digitado"), QStringLiteral("Enviado"), QStringLiteral("Enviado"),
                                QStringLiteral("Enviado"), QStringLiteral("Cancelado"), QStringLiteral("Faturado")};
    const QDateTime inicio(QDate(2024, 1, 1), QTime(9, 0));
    executa(QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, TIPO_PEDIDO, STATUS, EMISSAO, CLIENTE, REPRESENTANTE,"
                           " TRANSPORTADORA, V_PRODUTOS, DESCONTO_AVISTA, CADASTRO, ALTERACAO, USUARIO_INC, USUARIO_ALT,"
                           " EMAIL_ENVIADO, OBS, CN)"
                           " VALUES (:Id, :Cod, 'V', :Status, :Emissao, :Cliente, :Rep, :Tra, :Total, 3, :Emissao, :Emissao,"
                           " 1, 1, 'F', 'Observação do pedido', 'F')"),
            [&](fb::Comando& q, int i) {
                q.parametro("Id", i);
                q.parametro("Cod", QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
                q.parametro("Status", status.at(i % status.size()));
                // Issue times are 3000 s (50 minutes) apart, so 10,000 orders span 30,000,000 s,
                // about 347 days.
                q.parametro("Emissao", inicio.addSecs(qint64(i) * 3000));
                q.parametro("Cliente", 1 + i % 200);
                q.parametro("Rep", 1 + i % 5);
                q.parametro("Tra", 1 + i % 20);
                // Totals run from 100 (i % 997 == 0) up to 1096.
                q.parametro("Total", 100.0 + i % 997);
            }, Pedidos);
    t.commit();
}

int roda()
{
    bancada::BancadaLocal base(CORVANTA_BANCO_MODELO);
    if (!base.pronta())
        return 1;
    Compartilhados& c = base.c;
    std::printf("gerando %d pedidos...\n", Pedidos);
    geraPedidos(c.dbCorvanta);
    Globais::atual().MascaraPedido = QStringLiteral("000000");

    // Times the bare query with no screen. Each of 15 runs opens its own transaction, reads every
    // row with an empty loop body, closes the command and confirms through the guard.
    auto consulta = [&](const QString& sql) {
        return bancada::mede(15, {}, [&] {
            fb::Transacao t(c.dbCorvanta);
            fb::TransacaoGuarda guarda(t);
            fb::Comando q(c.dbCorvanta, sql);
            for (q.abre(t); !q.fim(); q.proximo()) {
            }
            q.fecha();
            guarda.confirma();
        });
    };
    // Uses the order query as MontaConsultaPedidos builds it with no filter, cut to
    // TConPedVendas::LinhasIniciais by ComPrimeiras. It is printed indented under the opening
    // time.
    const double primeiras = consulta(ComPrimeiras(MontaConsultaPedidos({}), TConPedVendas::LinhasIniciais).texto());
    const double status = consulta(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE STATUS IS NOT NULL GROUP BY 1"));

    TConPedVendas* tela = nullptr;
    // Closes the screen and delivers the pending DeferredDelete events. tela is then set to null,
    // so a later call does nothing.
    auto fecha = [&] {
        if (tela) {
            tela->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        tela = nullptr;
    };
    int mostradas = 0;
    // Each run opens the screen and turns the event loop until its grid is open. One more pass
    // lets the grid paint, and then the number of rows shown is read.
    const double abertura = bancada::mede(15, fecha, [&] {
        tela = AbreConPedVendas(c, nullptr);
        while (!tela->cdGrid1()->aberto())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        mostradas = tela->cdGrid1()->quantidade();
    });
    std::printf("linhas na abertura: %d\n", mostradas);

    // Works on the screen left open by the last opening run. It reopens the grid and turns the
    // event loop in waits of up to 10 ms until all Pedidos rows are loaded.
    const double completa = bancada::mede(5, {}, [&] {
        tela->AbreqrGrid1();
        tela->cdGrid1()->quantidade();
        while (tela->cdGrid1()->quantidade() < Pedidos)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    });
    std::printf("linhas com o resto: %d\n", tela->cdGrid1()->quantidade());

    // Times reloading the screen while it holds the full list.
    const double recarga = bancada::mede(15, {}, [&] { tela->recarrega(); });

    // Waits for the status list before selecting "Digitado". On a non-editable combo,
    // setCurrentText selects only an item already present.
    tela->aguardaStatus();
    tela->cbStatus->setCurrentText(QStringLiteral("Digitado"));
    // Reopens the grid with the "Digitado" status now selected as the filter.
    const double porStatus = bancada::mede(15, {}, [&] { tela->AbreqrGrid1(); });
    std::printf("linhas \"Digitado\": %d (primeiras)\n", tela->cdGrid1()->quantidade());

    std::printf("\nmedianas (ms)                    medido   meta\n");
    std::printf("abrir: primeiras linhas         %7.1f   100\n", abertura);
    std::printf("  consulta das primeiras        %7.1f   -\n", primeiras);
    std::printf("  lista de status               %7.1f   -\n", status);
    std::printf("pesquisa com status             %7.1f   -\n", porStatus);
    std::printf("recarga (após envio)            %7.1f   -\n", recarga);
    std::printf("lista inteira (%d)           %7.1f   -\n", Pedidos, completa);
    fecha();
    defineMensagens(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Only a positive count replaces the default. atoi gives 0 for text that is not a number, so
    // the default 10,000 stays.
    if (argc > 1 && std::atoi(argv[1]) > 0)
        Pedidos = std::atoi(argv[1]);
    return bancada::rodaComTelas(argc, argv, roda);
}
