/*
 * Measures CPU seconds. cpuDesteProcesso reads this process's user plus system time from
 * getrusage. CpuServidor reads the rig's Firebird server time from /proc/<pid>/stat, and zera
 * stores the current total so that segundos reports only what was used since.
 */
#include "bench/CpuServidor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/resource.h>
#include <unistd.h>

double cpuDesteProcesso()
{
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    // User and system times are summed separately as seconds and microseconds. For example, 1 s
    // 600000 µs plus 2 s 500000 µs gives 3 + 1.1 = 4.1.
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) + double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

CpuServidor::CpuServidor()
{
    QFile pid(QFileInfo(qEnvironmentVariable("CORVANTA_RIG_ENV")).dir().filePath(QStringLiteral("firebird/pid")));
    // The pid file lives in a firebird folder beside the file named by CORVANTA_RIG_ENV; without
    // it the run stops.
    if (!pid.open(QIODevice::ReadOnly))
        qFatal("sem o pid do servidor Firebird do rig");
    estado_ = QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.readAll().trimmed()));
    zera();
}

void CpuServidor::zera() { inicio_ = total(); }

double CpuServidor::segundos() const { return total() - inicio_; }

double CpuServidor::total() const
{
    QFile arquivo(estado_);
    if (!arquivo.open(QIODevice::ReadOnly))
        qFatal("o servidor Firebird do rig não está rodando");
    // After the name in parentheses (which may hold spaces): utime and stime are the 12th and 13th fields.
    const QByteArray texto = arquivo.readAll();
    // Splitting starts at the state field, so indexes 11 and 12 are utime and stime, counted in
    // clock ticks.
    const QList<QByteArray> campos = texto.mid(texto.lastIndexOf(')') + 2).split(' ');
    // Dividing by the ticks per second gives seconds; 250 ticks at 100 per second is 2.5 s.
    return double(campos.value(11).toLongLong() + campos.value(12).toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}
