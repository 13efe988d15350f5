/*
 * Runs one round of the load run, starting one shop process per shop, each behind its own TCP
 * relay that delays traffic to the rig's Firebird port, and drives them from a local event loop.
 * Output lines are split per process and parsed into FigurasRodada. Once every shop has said
 * "pronto", the sign-in phase is closed and "vai" is written to all. Once every shop has exited
 * cleanly, the upload phase's time, server CPU and machine load are taken. A planned crash
 * restarts that shop with --retoma, while a failure line, any other exit or the time limit ends
 * the loop, after which still-running processes are killed.
 */
#include "bench/carga/RodadaCarga.h"

#include "bench/CpuServidor.h"
#include "bench/carga/PlanoCarga.h"
#include "support/Rig.h"
#include "tests/sync/ProxyTcp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// One shop process as the coordinator follows it.
struct Loja
{
    int numero = 0;
    std::unique_ptr<QProcess> processo;
    // The network between the shop and the server lives here, not in the shop's process: a
    // relay's thread there would share the shop's memory map and CPU, as no network does.
    std::unique_ptr<ProxyTcp> repasse;
    QByteArray resto; // a line not yet ended
    bool pronta = false;
    bool terminou = false;
    bool caiu = false;
};

// The machine's time so far in clock ticks, all cores together: busy and in all.
struct TemposMaquina
{
    qint64 ocupado = 0;
    qint64 total = 0;
};

// The first line of /proc/stat sums all cores; counters past steal are not added, and an
// unreadable file gives zeros.
TemposMaquina temposMaquina()
{
    QFile arquivo(QStringLiteral("/proc/stat"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    // "cpu  user nice system idle iowait irq softirq steal ...": idle and iowait are not busy.
    const QList<QByteArray> campos = arquivo.readLine().simplified().split(' ');
    TemposMaquina t;
    for (int i = 1; i < campos.size() && i <= 8; ++i) {
        const qint64 v = campos.at(i).toLongLong();
        t.total += v;
        if (i != 4 && i != 5)
            t.ocupado += v;
    }
    return t;
}

} // namespace

// Each shop's folder is named after its user inside the round's folder; for example, shop 7 gets
// CARGA007, the path ConferenciaCarga also reads.
QString pastaDaLoja(const QString& pastaRodada, int loja)
{
    return QDir(pastaRodada).filePath(carga::usuario(loja));
}

FigurasRodada rodaRodada(const ParametrosRodada& p)
{
    FigurasRodada figuras;
    // Sized once and never resized, so the references the handlers keep to its elements stay
    // valid.
    std::vector<Loja> lojas(std::size_t(p.lojas));
    QEventLoop laco;
    QElapsedTimer relogio;
    CpuServidor cpu;
    int prontas = 0;
    int terminadas = 0;
    double inicioEnvio = 0;
    TemposMaquina maquinaNaPartida;

    // Each failure is kept and stops the loop, which then returns the figures gathered so far.
    const auto falha = [&](const QString& texto) {
        figuras.falhas << texto;
        laco.quit();
    };
    const auto inicia = [&](Loja& loja, bool retomada) {
        // Passes the shop number, its folder, the server's database file, the order count and the
        // relay port, plus --retoma on a restart.
        QStringList argumentos{QStringLiteral("--loja"), QString::number(loja.numero), pastaDaLoja(p.pasta, loja.numero), p.servidor,
                               QString::number(p.pedidos), QString::number(loja.repasse->porta())};
        if (retomada)
            argumentos << QStringLiteral("--retoma");
        loja.processo->start(QCoreApplication::applicationFilePath(), argumentos);
    };
    // Runs when the last shop reports "pronto": the time and server CPU so far become the sign-in
    // figures, server CPU is zeroed, and the upload phase's start and machine counters are noted
    // before every shop gets its signal.
    const auto partida = [&] {
        figuras.segundosAcesso = relogio.nsecsElapsed() / 1e9;
        figuras.cpuServidorAcesso = cpu.segundos();
        cpu.zera();
        maquinaNaPartida = temposMaquina();
        inicioEnvio = relogio.nsecsElapsed() / 1e9;
        for (Loja& loja : lojas)
            loja.processo->write("vai\n");
    };
    const auto linha = [&](Loja& loja, const QString& texto) {
        const QStringList partes = texto.split(QLatin1Char(' '));
        const QString& tipo = partes.first();
        if (tipo == QLatin1String("acesso")) {
            figuras.acessosMs.push_back(partes.value(1).toDouble());
        } else if (tipo == QLatin1String("pronto")) {
            loja.pronta = true;
            if (++prontas == p.lojas)
                partida();
        } else if (tipo == QLatin1String("envio")) {
            // Only the duration in part 2 is kept, since part 1 is the order number; the
            // completion time is measured from the start signal.
            figuras.enviosMs.push_back(partes.value(2).toDouble());
            figuras.conclusoes.push_back(relogio.nsecsElapsed() / 1e9 - inicioEnvio);
        } else if (tipo == QLatin1String("cpu")) {
            figuras.cpuLojasEnvio += partes.value(1).toDouble();
        } else if (tipo == QLatin1String("retomada")) {
            figuras.retomadas.push_back({partes.value(1).toDouble(), partes.value(2).toDouble(), partes.value(3).toDouble(),
                                         partes.value(4).toDouble(), partes.value(5).toDouble()});
        } else if (tipo == QLatin1String("repetido")) {
            ++figuras.repetidos;
        } else if (tipo == QLatin1String("caindo")) {
            loja.caiu = true;
        } else if (tipo == QLatin1String("falha")) {
            // mid(6) drops the "falha " prefix.
            falha(QStringLiteral("%1: %2").arg(carga::usuario(loja.numero), texto.mid(6)));
        }
    };

    const int portaServidor = Rig::instancia().valor(QStringLiteral("FB_PORT")).toInt();
    for (int i = 0; i < p.lojas; ++i) {
        Loja& loja = lojas[std::size_t(i)];
        loja.numero = p.primeiraLoja + i;
        loja.processo = std::make_unique<QProcess>();
        loja.repasse = std::make_unique<ProxyTcp>(portaServidor, std::chrono::milliseconds(p.atrasoMs));
        loja.processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Output is buffered per shop and cut at each newline, so a line split across reads is
        // parsed only once it is whole.
        QObject::connect(loja.processo.get(), &QProcess::readyReadStandardOutput, &laco, [&loja, &linha] {
            loja.resto += loja.processo->readAllStandardOutput();
            for (qsizetype fim; (fim = loja.resto.indexOf('\n')) >= 0;) {
                const QString texto = QString::fromUtf8(loja.resto.left(fim));
                loja.resto.remove(0, fim + 1);
                linha(loja, texto);
            }
        });
        // i is captured by value and the shop is looked up again, because the loop's own reference
        // goes out of scope before the process finishes.
        QObject::connect(loja.processo.get(), &QProcess::finished, &laco, [&, i](int codigo, QProcess::ExitStatus situacao) {
            Loja& l = lojas[std::size_t(i)];
            if (situacao == QProcess::NormalExit && codigo == 0) {
                l.terminou = true;
                // When the last shop exits cleanly, the upload duration, server CPU and share of
                // busy machine time are taken; max with 1 keeps the division defined when no ticks
                // passed.
                if (++terminadas == p.lojas) {
                    figuras.segundosEnvio = relogio.nsecsElapsed() / 1e9 - inicioEnvio;
                    figuras.cpuServidorEnvio = cpu.segundos();
                    const TemposMaquina agora = temposMaquina();
                    figuras.ocupacaoMaquinaEnvio = double(agora.ocupado - maquinaNaPartida.ocupado)
                                                   / double(std::max<qint64>(1, agora.total - maquinaNaPartida.total));
                    laco.quit();
                }
            } else if (l.caiu && situacao == QProcess::CrashExit) {
                // Killed where the plan says: the restart finishes its uploads.
                l.caiu = false;
                ++figuras.quedas;
                // The restart is queued to the event loop instead of starting the process inside
                // its own finished handler.
                QTimer::singleShot(0, &laco, [&l, &inicia] { inicia(l, true); });
            } else {
                falha(QStringLiteral("%1 terminou com %2").arg(carga::usuario(l.numero)).arg(codigo));
            }
        });
    }

    // A single timer bounds the whole round, covering sign-ins and uploads together.
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &laco, [&] { falha(QStringLiteral("a rodada passou de %1 s").arg(p.limiteSegundos)); });
    limite.start(p.limiteSegundos * 1000);

    relogio.start();
    cpu.zera();
    for (Loja& loja : lojas)
        inicia(loja, false);
    laco.exec();

    // After a failure or timeout some shops may still be running; each is killed and waited for
    // before the vector holding the processes and relays is destroyed.
    for (Loja& loja : lojas) {
        if (loja.processo->state() != QProcess::NotRunning) {
            loja.processo->kill();
            loja.processo->waitForFinished();
        }
    }
    return figuras;
}
