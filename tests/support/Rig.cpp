/*
 * Reads the rig's key=value file once into a hash, and gives its values to the tests as strings,
 * checked ports and database locations. It also reads the mail server's stored messages and their
 * headers. Any missing file, missing key or bad port aborts the whole test program, so every
 * accessor either returns a usable value or never returns.
 */
#include "support/Rig.h"
#include "CaminhosBuild.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// Aborts rather than failing one test, because without the rig no test that uses it can run;
// stderr is flushed first so the reason is seen before the process dies.
[[noreturn]] void falhaRig(const QString& texto)
{
    std::fprintf(stderr, "Rig: %s\n", qPrintable(texto));
    std::fflush(stderr);
    std::abort();
}

// A non-empty environment variable overrides the path compiled into the build; an empty one counts
// as unset.
QString caminhoDoAmbiente()
{
    const QString escolhido = qEnvironmentVariable("CORVANTA_RIG_ENV");
    return escolhido.isEmpty() ? QStringLiteral(CORVANTA_RIG_ENV) : escolhido;
}

} // namespace

const Rig& Rig::instancia()
{
    // Function-local static: the file is parsed on first use only, and every later call in the
    // process shares that one parse.
    static const Rig rig(caminhoDoAmbiente());
    return rig;
}

Rig::Rig(const QString& arquivo)
    : arquivo_(arquivo)
{
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly | QIODevice::Text))
        falhaRig(QStringLiteral("%1 não existe: os servidores de teste não foram iniciados "
                                "(tests/rig/rig start <pasta>, ou ctest, que o chama)")
                     .arg(arquivo));
    QTextStream linhas(&entrada);
    while (!linhas.atEnd()) {
        const QString linha = linhas.readLine();
        // Splits at the first '=', so "A=b=c" gives key "A" and value "b=c". Lines without '=' or
        // starting with it (igual is -1 or 0) are skipped, and a repeated key keeps the value of
        // its last line because insert replaces.
        const qsizetype igual = linha.indexOf(u'=');
        if (igual > 0)
            valores_.insert(linha.left(igual), linha.mid(igual + 1));
    }
}

QString Rig::valor(const QString& chave) const
{
    const auto achado = valores_.constFind(chave);
    if (achado == valores_.constEnd())
        falhaRig(QStringLiteral("%1 não tem a chave %2").arg(arquivo_, chave));
    return *achado;
}

int Rig::porta(const QString& chave) const
{
    bool ok = false;
    const int numero = valor(chave).toInt(&ok);
    // Rejects non-numbers, zero, negatives and anything above 65535, so "70000" or "" abort
    // instead of giving a port nobody listens on.
    if (!ok || numero <= 0 || numero > 65535)
        falhaRig(QStringLiteral("%1: %2 não é uma porta").arg(arquivo_, chave));
    return numero;
}

QString Rig::fbLocal(const QString& arquivo) const
{
    return QStringLiteral("%1/%2:%3/%4")
        .arg(valor(QStringLiteral("FB_HOST")))
        .arg(porta(QStringLiteral("FB_PORT")))
        .arg(valor(QStringLiteral("FB_DATA_DIR")), arquivo);
}

QString Rig::fbSenha() const { return valor(QStringLiteral("FB_PASSWORD")); }
int Rig::smtpPorta() const { return porta(QStringLiteral("SMTP_PORT")); }
int Rig::smtpTlsPorta() const { return porta(QStringLiteral("SMTP_TLS_PORT")); }
int Rig::ftpPorta() const { return porta(QStringLiteral("FTP_PORT")); }

QStringList Rig::mensagensRecebidas() const
{
    // The server names the files by arrival number, zero-padded.
    const QDir pasta(valor(QStringLiteral("SMTP_MAIL_DIR")));
    QStringList caminhos;
    // Sorting by name gives arrival order only because of the zero padding; a missing folder just
    // yields an empty list.
    for (const QString& nome : pasta.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name))
        caminhos << pasta.filePath(nome);
    return caminhos;
}

QStringList Rig::mensagensPara(const QString& destinatario) const
{
    QStringList caminhos;
    for (const QString& caminho : mensagensRecebidas()) {
        const QStringList envelope = cabecalho(caminho, QStringLiteral("X-RcptTo")).split(QStringLiteral(", "));
        if (envelope.contains(destinatario, Qt::CaseInsensitive))
            caminhos << caminho;
    }
    return caminhos;
}

void Rig::limpaCaixaDeEmail() const
{
    for (const QString& caminho : mensagensRecebidas())
        QFile::remove(caminho);
}

QString Rig::cabecalho(const QString& eml, const QString& nome)
{
    QFile arquivo(eml);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    // The colon is part of the match, so asking for "X-RcptTo" does not match a header
    // "X-RcptToo:".
    const QByteArray procurado = nome.toLatin1() + ':';
    QByteArray achado;
    bool dentro = false;
    // Headers end at the first empty line; a line starting with blank space
    // continues the header above it.
    while (!arquivo.atEnd()) {
        const QByteArray linha = arquivo.readLine();
        if (linha.trimmed().isEmpty())
            break;
        const bool continuacao = linha.startsWith(' ') || linha.startsWith('\t');
        // A folded line is joined with one space after trimming: "X-RcptTo: a@x," followed by "
        // b@x" gives "a@x, b@x".
        if (dentro && continuacao) {
            achado += ' ' + linha.trimmed();
            continue;
        }
        // The first unfolded line after a match ends the header, so only the first occurrence of a
        // repeated header is returned.
        if (dentro)
            break;
        if (!continuacao && linha.left(procurado.size()).compare(procurado, Qt::CaseInsensitive) == 0) {
            achado = linha.mid(procurado.size()).trimmed();
            dentro = true;
        }
    }
    return QString::fromUtf8(achado);
}
