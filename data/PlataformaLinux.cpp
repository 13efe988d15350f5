/*
 * Implements the platform services on Linux from /proc and Qt calls. To end processes, it scans
 * /proc for program files or scripts in the given folder and records each pid with its start time.
 * It then sends SIGTERM and waits, and sends SIGKILL to the survivors and waits again. The
 * internet check first looks for a usable default route in the kernel route tables, then for an
 * up, non-loopback interface with a non-link-local address. The rule functions are static, so they
 * can be checked on given texts without the running system.
 */
#include "data/PlataformaLinux.h"

#include "data/JanelaAnunciada.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QScreen>
#include <QSysInfo>
#include <QThread>

#include <csignal>
#include <limits.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Time a process gets to end by itself before it is killed.
constexpr int esperaTerminoMs = 2000;
// Time a process gets to disappear after SIGKILL before the wait gives up.
constexpr int esperaMorteMs = 1000;

// The kernel writes these flags in hex in the Flags column; a usable default route must be up and
// must not be a reject route.
constexpr unsigned rotaAtiva = 0x0001;     // RTF_UP
constexpr unsigned rotaRejeitada = 0x0200; // RTF_REJECT

// A process is identified by its id together with its start time, so that an
// id reused by a new process while we wait is never signalled.
struct Processo
{
    pid_t pid;
    // Field 22 of /proc/<pid>/stat, compared later to tell whether the pid now belongs to a new
    // process.
    quint64 inicio;
};

struct EstadoProcesso
{
    // The one-letter state from /proc/<pid>/stat, such as 'Z' for a zombie.
    char estado;
    quint64 inicio;
};

QByteArray leArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    // A process that has vanished reads as empty text, which then fails every parse below.
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.readAll();
}

std::optional<EstadoProcesso> leEstado(pid_t pid)
{
    const QByteArray stat = leArquivo(QStringLiteral("/proc/%1/stat").arg(pid));
    // The short name in parentheses may itself hold blanks and parentheses.
    const qsizetype fimDoNome = stat.lastIndexOf(')');
    if (fimDoNome < 0)
        return std::nullopt;
    // simplified() collapses repeated blanks and the trailing newline, so each field sits at a
    // fixed index.
    const QList<QByteArray> campos = stat.mid(fimDoNome + 1).simplified().split(' ');
    // campos[0] is field 3 (state); the start time is field 22.
    if (campos.size() < 20 || campos[0].isEmpty())
        return std::nullopt;
    bool ok = false;
    // campos[0] is field 3, so campos[19] is field 3 + 19 = 22.
    const quint64 inicio = campos[19].toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return EstadoProcesso{campos[0].at(0), inicio};
}

bool continuaVivo(const Processo& processo)
{
    const std::optional<EstadoProcesso> estado = leEstado(processo.pid);
    // A zombie ('Z') or dead ('X') process has already ended and cannot be signalled away, so it
    // counts as gone, just as a changed start time does.
    return estado && estado->inicio == processo.inicio && estado->estado != 'Z'
           && estado->estado != 'X';
}

QString executavelDe(pid_t pid)
{
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    char alvo[PATH_MAX];
    // Fails for kernel threads, which have no program file, and for processes whose link cannot be
    // read; readlink adds no terminator, so the text is built from the returned length.
    const ssize_t tamanho = ::readlink(link.constData(), alvo, sizeof alvo);
    if (tamanho <= 0)
        return {};
    QString caminho = QFile::decodeName(QByteArray(alvo, tamanho));
    // A replaced or removed program file still names its process.
    const QString apagado = QStringLiteral(" (deleted)");
    if (caminho.endsWith(apagado))
        caminho.chop(apagado.size());
    return caminho;
}

// The script an interpreter runs: its first argument, from the process's own folder when relative.
QString scriptDe(pid_t pid)
{
    // cmdline separates arguments with NUL bytes and index 0 is the interpreter, e.g.
    // "python3\0run.py\0" gives run.py.
    const QList<QByteArray> argumentos = leArquivo(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
    if (argumentos.size() < 2 || argumentos.at(1).isEmpty())
        return {};
    const QString script = QFile::decodeName(argumentos.at(1));
    if (QDir::isAbsolutePath(script))
        return script;
    // A relative script is resolved against the process's cwd link; when that link cannot be read,
    // no script is returned.
    const QString pastaAtual = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
    return pastaAtual.isEmpty() ? QString() : QDir(pastaAtual).filePath(script);
}

// The program file has that name or full path, ignoring case. An empty text would otherwise
// match kernel threads, which have no program file.
bool temNome(const QString& programa, const QString& nomeProcurado)
{
    const auto igual = [&](const QString& texto) {
        // Compares both the full path and the bare file name, e.g. "/opt/app/loja" matches both
        // "LOJA" and "/OPT/APP/LOJA".
        return !texto.isEmpty() && texto.compare(nomeProcurado, Qt::CaseInsensitive) == 0;
    };
    return !nomeProcurado.isEmpty() && (igual(programa) || igual(QFileInfo(programa).fileName()));
}

QString pastaReal(const QString& caminho)
{
    // canonicalFilePath resolves links but is empty for a path that no longer exists; the cleaned
    // absolute path is used then.
    const QString real = QFileInfo(caminho).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QFileInfo(caminho).absoluteFilePath()) : real;
}

std::vector<Processo> sinaliza(const std::vector<Processo>& processos, int sinal)
{
    std::vector<Processo> sinalizados;
    for (const Processo& processo : processos) {
        // Checking continuaVivo right before kill keeps a reused pid from being signalled; only
        // processes that accepted the signal are waited on.
        if (continuaVivo(processo) && ::kill(processo.pid, sinal) == 0)
            sinalizados.push_back(processo);
    }
    return sinalizados;
}

// Returns the processes still alive when the time is up.
std::vector<Processo> aguardaFim(std::vector<Processo> processos, int esperaMs)
{
    QDeadlineTimer prazo(esperaMs);
    for (;;) {
        // The dead are dropped before the deadline check, so even an expired wait returns only the
        // living; it polls every 20 ms.
        std::erase_if(processos, [](const Processo& p) { return !continuaVivo(p); });
        if (processos.empty() || prazo.hasExpired())
            return processos;
        QThread::msleep(20);
    }
}

bool enderecoUtil(const QHostAddress& endereco)
{
    // Null, loopback and link-local addresses (169.254/16, fe80::/10) do not reach beyond the
    // local link.
    return !endereco.isNull() && !endereco.isLoopback() && !endereco.isLinkLocal();
}

bool bitsLigados(const QByteArray& hex, unsigned bits)
{
    bool ok = false;
    // E.g. "0003" parses to 3, and 3 & 0x0001 == 0x0001, so that route counts as up.
    const unsigned valor = hex.toUInt(&ok, 16);
    return ok && (valor & bits) == bits;
}

bool rotaPadraoUtil(const QByteArray& destino, const QByteArray& destinoZero,
                    const QByteArray& mascara, const QByteArray& mascaraZero,
                    const QByteArray& flags, const QByteArray& interface)
{
    // A default route has an all-zero destination and mask and must not be on lo.
    return destino == destinoZero && mascara == mascaraZero && interface != "lo"
           && bitsLigados(flags, rotaAtiva) && !bitsLigados(flags, rotaRejeitada);
}

} // namespace

bool PlataformaLinux::janelaExiste(const QString& titulo)
{
    return JanelaAnunciada::existe(titulo);
}

void PlataformaLinux::encerraProcessos(const QString& nomeExecutavel)
{
    encerraProcessosDaPasta(nomeExecutavel, QCoreApplication::applicationDirPath());
}

void PlataformaLinux::encerraProcessosDaPasta(const QString& nomeExecutavel, const QString& pasta)
{
    const pid_t proprio = ::getpid();
    std::vector<Processo> alvos;
    // Each numeric entry in /proc is a process id; every other entry fails toInt and is skipped.
    const QStringList entradas = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entrada : entradas) {
        bool numero = false;
        const pid_t pid = static_cast<pid_t>(entrada.toInt(&numero));
        if (!numero || pid == proprio)
            continue;
        // Processes whose links cannot be read give empty paths, which never match a name.
        if (!processoDaPasta(executavelDe(pid), scriptDe(pid), nomeExecutavel, pasta))
            continue;
        // The start time is recorded now so that later pid reuse shows; a process gone since the
        // match is skipped.
        if (const std::optional<EstadoProcesso> estado = leEstado(pid))
            alvos.push_back({pid, estado->inicio});
    }
    if (alvos.empty())
        return;
    // Two rounds: SIGTERM with 2000 ms to exit, then SIGKILL for those still alive with 1000 ms
    // more; anything left after that is abandoned.
    const std::vector<Processo> teimosos = aguardaFim(sinaliza(alvos, SIGTERM), esperaTerminoMs);
    aguardaFim(sinaliza(teimosos, SIGKILL), esperaMorteMs);
}

int PlataformaLinux::profundidadeCor()
{
    const QScreen* tela = QGuiApplication::primaryScreen();
    // QGuiApplication::primaryScreen is null when there is no screen, which gives 0.
    return tela ? tela->depth() : 0;
}

QSize PlataformaLinux::resolucao()
{
    const QScreen* tela = QGuiApplication::primaryScreen();
    // geometry() is in device-independent pixels, so a 3840-wide screen at scale 2 reports 1920.
    return tela ? tela->geometry().size() : QSize();
}

QString PlataformaLinux::nomeComputador()
{
    return QSysInfo::machineHostName().toUpper();
}

bool PlataformaLinux::conectadoInternet()
{
    // The route tables decide first; interfaces are examined only when no usable default route is
    // found.
    if (temRotaPadrao(leArquivo(QStringLiteral("/proc/net/route")),
                      leArquivo(QStringLiteral("/proc/net/ipv6_route"))))
        return true;
    QList<InterfaceRede> interfaces;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        InterfaceRede rede;
        // testFlags with two flags is true only when both are set.
        rede.ativa = interface.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::IsRunning);
        rede.loopback = interface.flags().testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry& entrada : interface.addressEntries())
            rede.enderecos << entrada.ip();
        interfaces << rede;
    }
    return temInterfaceUtil(interfaces);
}

bool PlataformaLinux::abreEndereco(const QUrl& endereco)
{
    // Every scheme except mailto, http and https is refused before the desktop handler sees it, so
    // file: addresses never open.
    return enderecoPermitido(endereco) && QDesktopServices::openUrl(endereco);
}

bool PlataformaLinux::temRotaPadrao(const QByteArray& rotasIpv4, const QByteArray& rotasIpv6)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ..., after a title line.
    const QList<QByteArray> linhasIpv4 = rotasIpv4.split('\n');
    // Starts at 1 to skip the title line; c[0] is Iface, c[1] Destination, c[3] Flags and c[7]
    // Mask.
    for (qsizetype i = 1; i < linhasIpv4.size(); ++i) {
        const QList<QByteArray> c = linhasIpv4[i].simplified().split(' ');
        if (c.size() >= 8 && rotaPadraoUtil(c[1], "00000000", c[7], "00000000", c[3], c[0]))
            return true;
    }
    // Destination, prefix length, source, source length, next hop, metric,
    // references, use, flags, interface; no title line.
    const QByteArray zeroIpv6(32, '0');
    for (const QByteArray& linha : rotasIpv6.split('\n')) {
        const QList<QByteArray> c = linha.simplified().split(' ');
        // c[8] is flags and c[9] is the interface; the trailing empty line splits into one field
        // and is skipped.
        if (c.size() >= 10 && rotaPadraoUtil(c[0], zeroIpv6, c[1], "00", c[8], c[9]))
            return true;
    }
    return false;
}

bool PlataformaLinux::temInterfaceUtil(const QList<InterfaceRede>& interfaces)
{
    return std::any_of(interfaces.begin(), interfaces.end(), [](const InterfaceRede& rede) {
        // E.g. an up interface that holds only fe80:: addresses does not count.
        return rede.ativa && !rede.loopback
               && std::any_of(rede.enderecos.begin(), rede.enderecos.end(), enderecoUtil);
    });
}

bool PlataformaLinux::processoDaPasta(const QString& executavel, const QString& script, const QString& nomeProcurado,
                                      const QString& pasta)
{
    // Both sides go through pastaReal, so a folder reached through a symlink equals its real path.
    const QString pastaProcurada = pastaReal(pasta);
    const auto naPasta = [&](const QString& programa) {
        return temNome(programa, nomeProcurado)
               && pastaReal(QFileInfo(programa).absolutePath()) == pastaProcurada;
    };
    // A native program matches through its exe link; an interpreted one, whose exe is the
    // interpreter, matches through its script.
    return naPasta(executavel) || naPasta(script);
}

bool PlataformaLinux::enderecoPermitido(const QUrl& endereco)
{
    static const QStringList esquemas{QStringLiteral("mailto"), QStringLiteral("http"),
                                      QStringLiteral("https")};
    // The scheme is compared ignoring case, so "MAILTO:" passes, and an invalid URL is refused.
    return endereco.isValid() && esquemas.contains(endereco.scheme(), Qt::CaseInsensitive);
}
