#include "bench/carga/RodadaCarga.h"

#include "bench/CpuServidor.h"
#include "bench/carga/PlanoCarga.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace {

// One shop process as the coordinator follows it.
struct Loja
{
    int numero = 0;
    std::unique_ptr<QProcess> processo;
    QByteArray resto; // a line not yet ended
    bool pronta = false;
    bool terminou = false;
    bool caiu = false;
};

} // namespace

QString pastaDaLoja(const QString& pastaRodada, int loja)
{
    return QDir(pastaRodada).filePath(carga::usuario(loja));
}

FigurasRodada rodaRodada(const ParametrosRodada& p)
{
    FigurasRodada figuras;
    std::vector<Loja> lojas(std::size_t(p.lojas));
    QEventLoop laco;
    QElapsedTimer relogio;
    CpuServidor cpu;
    int prontas = 0;
    int terminadas = 0;
    double inicioEnvio = 0;

    const auto falha = [&](const QString& texto) {
        figuras.falhas << texto;
        laco.quit();
    };
    const auto inicia = [&](Loja& loja, bool retomada) {
        QStringList argumentos{QStringLiteral("--loja"), QString::number(loja.numero), pastaDaLoja(p.pasta, loja.numero), p.servidor,
                               QString::number(p.pedidos), QString::number(p.atrasoMs)};
        if (retomada)
            argumentos << QStringLiteral("--retoma");
        loja.processo->start(QCoreApplication::applicationFilePath(), argumentos);
    };
    const auto partida = [&] {
        figuras.segundosAcesso = relogio.nsecsElapsed() / 1e9;
        figuras.cpuServidorAcesso = cpu.segundos();
        cpu.zera();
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
            figuras.enviosMs.push_back(partes.value(2).toDouble());
        } else if (tipo == QLatin1String("cpu")) {
            figuras.cpuLojasEnvio += partes.value(1).toDouble();
        } else if (tipo == QLatin1String("repetido")) {
            ++figuras.repetidos;
        } else if (tipo == QLatin1String("caindo")) {
            loja.caiu = true;
        } else if (tipo == QLatin1String("falha")) {
            falha(QStringLiteral("%1: %2").arg(carga::usuario(loja.numero), texto.mid(6)));
        }
    };

    for (int i = 0; i < p.lojas; ++i) {
        Loja& loja = lojas[std::size_t(i)];
        loja.numero = p.primeiraLoja + i;
        loja.processo = std::make_unique<QProcess>();
        loja.processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(loja.processo.get(), &QProcess::readyReadStandardOutput, &laco, [&loja, &linha] {
            loja.resto += loja.processo->readAllStandardOutput();
            for (qsizetype fim; (fim = loja.resto.indexOf('\n')) >= 0;) {
                const QString texto = QString::fromUtf8(loja.resto.left(fim));
                loja.resto.remove(0, fim + 1);
                linha(loja, texto);
            }
        });
        QObject::connect(loja.processo.get(), &QProcess::finished, &laco, [&, i](int codigo, QProcess::ExitStatus situacao) {
            Loja& l = lojas[std::size_t(i)];
            if (situacao == QProcess::NormalExit && codigo == 0) {
                l.terminou = true;
                if (++terminadas == p.lojas) {
                    figuras.segundosEnvio = relogio.nsecsElapsed() / 1e9 - inicioEnvio;
                    figuras.cpuServidorEnvio = cpu.segundos();
                    laco.quit();
                }
            } else if (l.caiu && situacao == QProcess::CrashExit) {
                // Killed where the plan says: the restart finishes its uploads.
                l.caiu = false;
                ++figuras.quedas;
                QTimer::singleShot(0, &laco, [&l, &inicia] { inicia(l, true); });
            } else {
                falha(QStringLiteral("%1 terminou com %2").arg(carga::usuario(l.numero)).arg(codigo));
            }
        });
    }

    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &laco, [&] { falha(QStringLiteral("a rodada passou de %1 s").arg(p.limiteSegundos)); });
    limite.start(p.limiteSegundos * 1000);

    relogio.start();
    cpu.zera();
    for (Loja& loja : lojas)
        inicia(loja, false);
    laco.exec();

    for (Loja& loja : lojas) {
        if (loja.processo->state() != QProcess::NotRunning) {
            loja.processo->kill();
            loja.processo->waitForFinished();
        }
    }
    return figuras;
}
