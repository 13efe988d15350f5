/*
 * Starts a counter as a child process and sorts its output for the tests. The constructor passes
 * the password and key in the environment, wires standard output to le and standard error to
 * erros_, and then starts the child. The readyRead slots only run while an event loop turns, so
 * esperaAte's processEvents is what feeds le. mata calls le itself after the kill to drain what is
 * left. le keeps an incomplete trailing line in resto_ until its newline arrives.
 */
#include "tests/balcoes/ProcessoBalcao.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>

ProcessoBalcao::ProcessoBalcao(const QString& programa, const QStringList& argumentos, const QString& senha,
                               const QString& chave)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CORVANTA_FB_SENHA"), senha);
    ambiente.insert(QStringLiteral("CORVANTA_CHAVE_CIFRA"), chave);
    processo_.setProcessEnvironment(ambiente);
    QObject::connect(&processo_, &QProcess::readyReadStandardOutput, [this] { le(); });
    QObject::connect(&processo_, &QProcess::readyReadStandardError,
                     [this] { erros_ += QString::fromUtf8(processo_.readAllStandardError()); });
    processo_.start(programa, argumentos);
}

ProcessoBalcao::~ProcessoBalcao()
{
    // Disconnects first, so no slot capturing this runs while the process is being killed during
    // destruction.
    QObject::disconnect(&processo_, nullptr, nullptr, nullptr);
    if (processo_.state() != QProcess::NotRunning) {
        processo_.kill();
        processo_.waitForFinished();
    }
}

void ProcessoBalcao::escreve(const QByteArray& linha)
{
    processo_.write(linha + '\n');
    // Waits until the line is handed to the child, so it arrives before the caller goes on.
    processo_.waitForBytesWritten();
}

void ProcessoBalcao::mata()
{
    processo_.kill(); // SIGKILL, as a power cut or the task manager would
    processo_.waitForFinished();
    // Picks up output that came in after the last event-loop turn.
    le();
}

bool ProcessoBalcao::terminouBem() const
{
    // A kill, a falha exit with status 3, or a missing "fim" all count as not ending well.
    return terminou() && processo_.exitStatus() == QProcess::NormalExit && processo_.exitCode() == 0
           && eventos_.contains(QStringLiteral("fim"));
}

double ProcessoBalcao::instante(const QString& evento) const
{
    for (const QString& e : eventos_) {
        const QStringList partes = e.split(QLatin1Char(' '));
        if (partes.first() == evento)
            return partes.value(1).toDouble();
    }
    return -1;
}

QString ProcessoBalcao::relato() const
{
    return (mensagens_ + eventos_).join(QLatin1Char('\n')) + QStringLiteral("\n") + erros_;
}

void ProcessoBalcao::le()
{
    resto_ += processo_.readAllStandardOutput();
    // Each pass takes one complete line. A repeated "pedido" number overwrites the earlier count.
    for (qsizetype fim; (fim = resto_.indexOf('\n')) >= 0;) {
        const QString texto = QString::fromUtf8(resto_.left(fim));
        resto_.remove(0, fim + 1);
        const QStringList partes = texto.split(QLatin1Char(' '));
        if (partes.first() == QLatin1String("linha"))
            linhas_.push_back({partes.value(1).toDouble(), partes.value(2).toDouble()});
        else if (partes.first() == QLatin1String("pedido"))
            pedidos_.insert(partes.value(1).toInt(), partes.value(2).toInt());
        else if (partes.first() == QLatin1String("enviado"))
            enviados_ << partes.value(1).toInt();
        else if (texto.startsWith(QLatin1String("mensagem: ")) || texto.startsWith(QLatin1String("pergunta: ")))
            mensagens_ << texto;
        else
            eventos_ << texto;
    }
}

bool esperaAte(const std::function<bool()>& condicao, int limiteMs)
{
    const QDeadlineTimer limite(limiteMs);
    while (!condicao()) {
        // Expiry is checked only after a false condition, so a condition true at the deadline
        // still returns true.
        if (limite.hasExpired())
            return false;
        // Delivers pending readyRead signals for up to 10 ms, then sleeps 5 ms before the next
        // check.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}
