// Many shops at once against one distributor's server: N shop processes, each with its own local
// database and its own shop row, sign in (the whole download of a 50,000-product catalogue),
// save orders of 50 to 500 lines and send them together through a relay that holds every piece
// of data 20 ms each way; some send an order twice, some are killed mid-send and restarted.
// Every round is checked (each order on the server exactly once, every local status matching
// it, no refusal, no failed sign-in) and measured: orders per second, p50/p95 of the upload and
// of the sign-in, and the CPU the server's process used.
//
//   corvanta_bench_carga [--produtos P] [--pedidos K] [--atraso MS] [--pasta PASTA] N...
//       (50000 products, 4 orders per shop, 20 ms; one round per N, e.g. 1 10 50)
//
// Needs a rig (bench/carga/run starts and stops one of its own): CORVANTA_RIG_ENV names its
// rig.env. Exit status 1 when a round fails its checks. The shops are this same program with
// --loja.
#include "bench/ApoioBancada.h"
#include "bench/carga/ConferenciaCarga.h"
#include "bench/carga/DistribuidorCarga.h"
#include "bench/carga/LojaCarga.h"
#include "bench/carga/PlanoCarga.h"
#include "bench/carga/RodadaCarga.h"
#include "data/fb/ErroBanco.h"
#include "support/Rig.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

// Nearest-rank percentile of a copy of v, 0 when it is empty. The index is ceil(p·n)−1 capped at
// n−1: with ten values, p = 0.95 gives ceil(9.5)−1 = 9, the largest, and p = 0.5 gives 4, the
// fifth smallest. p = 1 always gives the largest.
double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(std::ceil(p * double(v.size())) - 1))];
}

// The machine's load averages as the kernel reports them, printed before and after each round;
// empty when /proc/loadavg cannot be opened.
QString cargaDaMaquina()
{
    QFile arquivo(QStringLiteral("/proc/loadavg"));
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromLatin1(arquivo.readAll().trimmed()) : QString();
}

// The server's own counters of the distributor's database: lock waits and update conflicts on
// rows, page reads and writes, the attachments open.
struct ContadoresServidor
{
    // Running totals since the counters last restarted; a round's share is the difference of a
    // reading taken before it and one taken after it.
    qint64 esperas = 0, conflitos = 0, leituras = 0, escritas = 0;
};

// Read through an attachment kept open for the whole run: the database's counters start again
// whenever its last attachment closes.
ContadoresServidor contadores(fb::Conexao& servidor)
{
    // Each call uses a transaction of its own because Firebird takes the MON$ snapshot once per
    // transaction, so a reused one would keep returning the same figures.
    fb::Transacao t(servidor);
    t.inicia();
    fb::Comando q(servidor, QStringLiteral(
        "SELECT r.MON$RECORD_WAITS, r.MON$RECORD_CONFLICTS, i.MON$PAGE_READS, i.MON$PAGE_WRITES FROM MON$DATABASE d"
        " JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = d.MON$STAT_ID JOIN MON$IO_STATS i ON i.MON$STAT_ID = d.MON$STAT_ID"));
    q.abre(t);
    // MON$DATABASE has a single row, so the first row of the join is the whole answer: four
    // counters in the struct's field order (waits, conflicts, page reads, page writes).
    const ContadoresServidor c{q.campo(0).inteiro64(), q.campo(1).inteiro64(), q.campo(2).inteiro64(), q.campo(3).inteiro64()};
    q.fecha();
    t.commit();
    return c;
}

// Page size of the distributor's database, for the generation summary; it opens an attachment of
// its own and reads in autocommit mode.
int tamanhoDaPagina(const DistribuidorCarga& distribuidor)
{
    fb::Conexao servidor(distribuidor.parametros());
    fb::Transacao t(servidor, fb::Transacao::Modo::Autocommit);
    fb::Comando q(servidor, QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE"));
    q.abre(t);
    const int tamanho = q.campo(0).inteiro();
    q.fecha();
    return tamanho;
}

// Gives each shop of a round, numbered primeira to primeira+lojas−1, its folder and a fresh copy
// of the build's template database named CorvantaCli; any failure stops the program through
// qFatal.
void preparaPastas(const QString& pastaRodada, int primeira, int lojas)
{
    for (int loja = primeira; loja < primeira + lojas; ++loja) {
        const QDir pasta(pastaDaLoja(pastaRodada, loja));
        if (!QDir().mkpath(pasta.path()))
            qFatal("não foi possível criar %s", qPrintable(pasta.path()));
        const QString banco = pasta.filePath(QStringLiteral("CorvantaCli"));
        // QFile::copy does not overwrite, so an existing CorvantaCli in that folder also ends the
        // run here.
        if (!QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), banco))
            qFatal("o banco local do build não existe: %s", CORVANTA_BANCO_MODELO);
        // Owner read and write regardless of the template's permissions, which QFile::copy carries
        // over to the copy.
        QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// One row of the final table: a round's figures plus the difference of the server counters across
// it.
struct LinhaTabela
{
    int lojas = 0;
    // Orders of the whole round, shops times orders per shop.
    int pedidos = 0;
    FigurasRodada figuras;
    ContadoresServidor servidor;
    // Orders over the sending phase's seconds, 0 when none were measured: 40 orders in 8 s give 5
    // per second.
    double porSegundo() const { return figuras.segundosEnvio > 0 ? pedidos / figuras.segundosEnvio : 0; }
};

void imprimeTabela(const std::vector<LinhaTabela>& tabela)
{
    imprime("\n%5s %7s %7s %9s %9s %9s %10s %10s %11s %11s %12s %8s %11s %8s %9s %7s\n", "lojas", "pedidos", "envio", "pedidos/s",
            "envio p50", "envio p95", "acesso p50", "acesso p95", "CPU srv env", "srv/pedido", "lojas/pedido", "máquina",
            "CPU srv ac", "esperas", "conflitos", "quedas");
    // CPU percentages divide by the phase length floored at 1e-9 s, so an empty phase prints 0
    // instead of dividing by zero. Per-order figures are in ms: 2 s of server CPU over 40 orders
    // prints 50.
    for (const LinhaTabela& l : tabela) {
        const FigurasRodada& f = l.figuras;
        imprime("%5d %7d %6.1fs %9.2f %7.0fms %7.0fms %8.0fms %8.0fms %5.1fs %3.0f%% %9.0fms %10.0fms %7.0f%% %5.1fs %3.0f%% %8lld %9lld %3d/%-3d\n",
                l.lojas, l.pedidos, f.segundosEnvio, l.porSegundo(), percentil(f.enviosMs, 0.5), percentil(f.enviosMs, 0.95),
                percentil(f.acessosMs, 0.5), percentil(f.acessosMs, 0.95), f.cpuServidorEnvio,
                100 * f.cpuServidorEnvio / std::max(f.segundosEnvio, 1e-9), 1000 * f.cpuServidorEnvio / l.pedidos,
                1000 * f.cpuLojasEnvio / l.pedidos, 100 * f.ocupacaoMaquinaEnvio, f.cpuServidorAcesso, 100 * f.cpuServidorAcesso / std::max(f.segundosAcesso, 1e-9),
                l.servidor.esperas, l.servidor.conflitos, f.quedas, f.repetidos);
    }
    imprime("(envio: conferência de preços e envio de um pedido; CPU srv: segundos do processo do servidor na fase e %%"
            " de um núcleo; srv/pedido e lojas/pedido: CPU do servidor e das lojas por pedido na fase de envio;"
            " máquina: parte de todos os núcleos ocupada na fase de envio;"
            " quedas/repetidos: envios mortos com -9 e retomados / segundos envios recusados)\n");
    // The scaling check needs a one-shop round and a round of at least ten shops; among rounds
    // tied for the most shops, the first is used. With 2 orders/s at one shop and 25 at fifty, the
    // ratio 12.5 meets the 10x goal.
    const auto um = std::find_if(tabela.begin(), tabela.end(), [](const LinhaTabela& l) { return l.lojas == 1; });
    const auto maior = std::max_element(tabela.begin(), tabela.end(), [](const LinhaTabela& a, const LinhaTabela& b) { return a.lojas < b.lojas; });
    if (um != tabela.end() && maior != tabela.end() && maior->lojas >= 10 && um->porSegundo() > 0)
        imprime("vazão com %d lojas: %.1fx a de 1 loja (meta >= 10x): %s\n", maior->lojas, maior->porSegundo() / um->porSegundo(),
                maior->porSegundo() >= 10 * um->porSegundo() ? "ok" : "ABAIXO DA META");
}

int coordena(QCoreApplication& app)
{
    QCommandLineParser linha;
    const QCommandLineOption produtos(QStringLiteral("produtos"), QStringLiteral("produtos do distribuidor"), QStringLiteral("P"), QStringLiteral("50000"));
    const QCommandLineOption pedidos(QStringLiteral("pedidos"), QStringLiteral("pedidos por loja"), QStringLiteral("K"), QStringLiteral("4"));
    const QCommandLineOption atraso(QStringLiteral("atraso"), QStringLiteral("ms em cada sentido"), QStringLiteral("MS"), QStringLiteral("20"));
    const QCommandLineOption pastaOpcao(QStringLiteral("pasta"), QStringLiteral("pasta de trabalho"), QStringLiteral("PASTA"));
    linha.addOptions({produtos, pedidos, atraso, pastaOpcao});
    linha.addPositionalArgument(QStringLiteral("N"), QStringLiteral("lojas de cada rodada"));
    linha.process(app);
    // With no round sizes, showHelp prints the usage and exits with status 1.
    if (linha.positionalArguments().isEmpty())
        linha.showHelp(1);

    // Everything of the run lives under this temporary folder, removed when it goes out of scope
    // as coordena returns.
    QTemporaryDir temporaria(linha.isSet(pastaOpcao) ? linha.value(pastaOpcao) + QStringLiteral("/carga-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/corvanta-carga-XXXXXX"));
    // Orders per shop never go below two: --pedidos 1, 0 or a non-number all become 2.
    const int porLoja = std::max(2, linha.value(pedidos).toInt());
    imprime("carga da máquina: %s (%d núcleos)\n", qPrintable(cargaDaMaquina()), QThread::idealThreadCount());
    imprime("gerando o distribuidor de %d produtos...\n", linha.value(produtos).toInt());
    QElapsedTimer relogio;
    relogio.start();
    // Built once; every round adds its shops to this same distributor database.
    DistribuidorCarga distribuidor(temporaria.path(), linha.value(produtos).toInt());
    imprime("gerado em %.0f s; %.0f MB em páginas de %d bytes; cache do servidor para ele: %d páginas\n", relogio.elapsed() / 1000.0,
            double(QFileInfo(distribuidor.arquivo()).size()) / 1e6, tamanhoDaPagina(distribuidor), DistribuidorCarga::PaginasEmCache);

    // This attachment stays open across all rounds so the server's counters keep accumulating
    // between the two readings of each round.
    fb::Conexao monitor(distribuidor.parametros());
    std::vector<LinhaTabela> tabela;
    bool falhou = false;
    // Shop numbers never repeat across rounds: with N = 1 10 50 the rounds use shops 1, 2–11 and
    // 12–61.
    int primeira = 1;
    for (const QString& n : linha.positionalArguments()) {
        ParametrosRodada p;
        p.primeiraLoja = primeira;
        p.lojas = n.toInt();
        p.pedidos = porLoja;
        p.atrasoMs = linha.value(atraso).toInt();
        p.pasta = QDir(temporaria.path()).filePath(QStringLiteral("rodada-%1").arg(p.lojas));
        p.servidor = distribuidor.arquivo();
        primeira += p.lojas;
        // The shop rows on the server and the local folders must exist before rodaRodada starts
        // the shop processes.
        distribuidor.acrescentaLojas(p.primeiraLoja, p.lojas);
        preparaPastas(p.pasta, p.primeiraLoja, p.lojas);

        imprime("\n%d loja(s), %d pedidos cada, %d ms em cada sentido; carga da máquina: %s\n", p.lojas, p.pedidos, p.atrasoMs,
                qPrintable(cargaDaMaquina()));
        const ContadoresServidor antes = contadores(monitor);
        // rodaRodada returns once the round has ended or outlived its limit; its figures fill the
        // row, and the server counters are filled just below.
        LinhaTabela l{p.lojas, p.lojas * p.pedidos, rodaRodada(p), {}};
        const ContadoresServidor depois = contadores(monitor);
        l.servidor = {depois.esperas - antes.esperas, depois.conflitos - antes.conflitos, depois.leituras - antes.leituras,
                      depois.escritas - antes.escritas};
        // The consistency check runs only when the round itself reported no failure; otherwise the
        // round's own failures are what gets printed.
        QStringList faltas = l.figuras.falhas;
        if (faltas.isEmpty()) {
            faltas = confereRodada(p.pasta, distribuidor.parametros().banco, distribuidor.parametros().senha, p.primeiraLoja,
                                   p.lojas, p.pedidos);
            // Every shop must also have completed its sign-in: the number of sign-in times must
            // equal the shop count.
            if (int(l.figuras.acessosMs.size()) != p.lojas)
                faltas << QStringLiteral("%1 acessos concluídos de %2").arg(l.figuras.acessosMs.size()).arg(p.lojas);
        }
        // Quantiles 0.5, 0.9 and 1 of the upload end times give when half, 90% and the last of the
        // uploads finished.
        imprime("acesso: %.1f s para todas; envio: %.1f s (metade dos envios concluída em %.1f s, 90%% em %.1f s, o último em %.1f s);"
                " páginas lidas %lld, gravadas %lld; carga da máquina: %s\n",
                l.figuras.segundosAcesso, l.figuras.segundosEnvio, percentil(l.figuras.conclusoes, 0.5),
                percentil(l.figuras.conclusoes, 0.9), percentil(l.figuras.conclusoes, 1), l.servidor.leituras, l.servidor.escritas, qPrintable(cargaDaMaquina()));
        if (!l.figuras.retomadas.empty()) {
            // Median of one field over every restarted shop, chosen through a pointer to member so
            // one lambda serves all five fields.
            const auto p50 = [&](double FigurasRetomada::*campo) {
                std::vector<double> v;
                for (const FigurasRetomada& r : l.figuras.retomadas)
                    v.push_back(r.*campo);
                return percentil(v, 0.5);
            };
            imprime("lojas reiniciadas (p50): processo no seu primeiro passo %.0f ms após o início; banco local aberto em %.0f ms"
                    " (CPU do processo até ali %.0f ms); recuperação do envio cortado %.0f ms; CPU até o fim dela %.0f ms\n",
                    p50(&FigurasRetomada::inicioMs), p50(&FigurasRetomada::bancoLocalMs), p50(&FigurasRetomada::cpuBancoLocalMs),
                    p50(&FigurasRetomada::recuperacaoMs), p50(&FigurasRetomada::cpuMs));
        }
        for (const QString& falta : faltas)
            imprime("FALHA: %s\n", qPrintable(falta));
        imprime("conferência: %s\n", faltas.isEmpty() ? "cada pedido no servidor uma vez, status locais iguais ao servidor" : "FALHOU");
        // One failed round makes the exit status 1, but later rounds still run and the table is
        // still printed.
        falhou = falhou || !faltas.isEmpty();
        tabela.push_back(l);
    }
    imprimeTabela(tabela);
    monitor.apagaBanco();
    return falhou ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    PlataformaComRede comRede(plataforma());
    definePlataforma(&comRede);
    const QStringList args = app.arguments();
    int resultado = 0;
    try {
        // Shop mode: this same program started with --loja and at least five more arguments, in
        // order shop number, folder, server database, orders and relay port; --retoma anywhere
        // marks a restart after a planned kill.
        if (args.size() >= 7 && args.at(1) == QLatin1String("--loja")) {
            ArgumentosLoja a;
            a.loja = args.at(2).toInt();
            a.pasta = args.at(3);
            a.servidor = args.at(4);
            a.pedidos = args.at(5).toInt();
            a.portaRepasse = args.at(6).toInt();
            a.retomada = args.contains(QStringLiteral("--retoma"));
            resultado = rodaLoja(a);
        } else {
            // Anything else runs the coordinator, which starts the shop processes itself.
            resultado = coordena(app);
        }
    } catch (const fb::ErroBanco& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
        resultado = 1;
    }
    // Runs on both paths, after every connection object of coordena or rodaLoja has gone out of
    // scope.
    fb::encerraMotor();
    return resultado;
}
