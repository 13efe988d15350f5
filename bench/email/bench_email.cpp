// An order e-mail with a 1 MB PDF sent to the rig's SMTP server, the whole dispatch timed as the
// order list runs it: the message rendered as MIME, then connect, STARTTLS, AUTH, send and QUIT
// on the worker thread while the caller's event loop runs. Goal: under 1 s.
//
// Needs the rig (bench/email/run starts and stops it): CORVANTA_RIG_ENV names its rig.env.
#include "data/Progresso.h"
#include "sync/ClienteSmtp.h"
#include "sync/ClienteSmtpEnvio.h"
#include "sync/MensagemEmail.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Same parser as the download bench: KEY=VALUE at the first '=', lines without a key skipped, and
// a missing file fatal.
QHash<QString, QString> leAmbienteDoRig()
{
    QHash<QString, QString> valores;
    QFile arquivo(qEnvironmentVariable("CORVANTA_RIG_ENV"));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("CORVANTA_RIG_ENV não aponta para o rig.env de um rig iniciado (use bench/email/run)");
    QTextStream linhas(&arquivo);
    while (!linhas.atEnd()) {
        const QString linha = linhas.readLine();
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual > 0)
            valores.insert(linha.left(igual), linha.mid(igual + 1));
    }
    return valores;
}

// Discards progress reports so the sends are timed without them.
class SemProgresso : public Progresso
{
public:
    void texto(const QString&) override {}
    void acrescenta(const QString&) override {}
    void maximo(int) override {}
    void posicao(int) override {}
};

MensagemEmail mensagem(qsizetype tamanhoPdf)
{
    // Random bytes: a PDF's compressed streams do not compress further either.
    QByteArray pdf(tamanhoPdf, Qt::Uninitialized);
    // The fixed seed sends identical bytes on every run.
    QRandomGenerator gerador(42);
    // Fills size/4 words of 32 bits; 1,048,576 bytes take 262,144 words.
    gerador.fillRange(reinterpret_cast<quint32*>(pdf.data()), pdf.size() / 4);
    MensagemEmail m;
    m.remetente = {QStringLiteral("Distribuidora Castová Ltda"), QStringLiteral("vendas@castova.com.br")};
    m.destinatarios = {{QStringLiteral("Compras"), QStringLiteral("bench@loja.com.br")}};
    // Asks for a read receipt to the sender's own address.
    m.confirmacaoLeitura = m.remetente.endereco;
    m.assunto = QStringLiteral("Cotação de Vendas ");
    m.linhasCorpo = {QStringLiteral("Segue anexo nossa cotação de vendas número 000045."), QString(),
                     QStringLiteral("Aguardamos o retorno."), QString(), QStringLiteral("Grato"), QString(),
                     QStringLiteral("Auto Peças Centro Ltda"), QString(), QStringLiteral("Marcos Ribeiro"),
                     QStringLiteral("Distribuidora Castová Ltda")};
    m.anexos = {{QStringLiteral("CASTOVA - Cotação No. 000045.pdf"), QStringLiteral("application/pdf"), pdf}};
    m.data = QDateTime::currentDateTime();
    m.idMensagem = NovoIdMensagem(m.remetente.endereco);
    return m;
}

// The time covers creating the client as well as the whole send. Any outcome other than Enviado
// aborts the run.
double medeUma(const ContaSmtp& conta, const MensagemEmail& m)
{
    SemProgresso progresso;
    QElapsedTimer tempo;
    tempo.start();
    const auto cliente = CriaClienteSmtp(conta);
    const ResultadoEnvioEmail resultado = EnviaEmail(*cliente, m, progresso);
    const double segundos = tempo.nsecsElapsed() / 1e9;
    if (resultado.situacao != ResultadoEnvioEmail::Situacao::Enviado)
        qFatal("envio falhou: %s", qPrintable(resultado.falha));
    return segundos;
}

void relata(const char* nome, const ContaSmtp& conta, const MensagemEmail& m, int repeticoes)
{
    std::vector<double> tempos;
    medeUma(conta, m); // warms the CA bundle read and the server's first connection
    for (int i = 0; i < repeticoes; ++i)
        tempos.push_back(medeUma(conta, m));
    // The median is the element at index size/2, which is the upper middle for an even count; 10
    // runs use index 5. Repetitions are clamped to at least 1 in main, so front() always exists.
    std::sort(tempos.begin(), tempos.end());
    std::printf("%-28s min %.3f s  median %.3f s  max %.3f s  (%d runs)\n", nome, tempos.front(),
                tempos[tempos.size() / 2], tempos.back(), repeticoes);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The first argument is the number of repetitions (default 10) and the second the attachment
    // size in bytes (default 1 MiB). A non-numeric argument yields 0 from atoi and is clamped up
    // to 1.
    const int repeticoes = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const qsizetype tamanho = argc > 2 ? std::max(1, atoi(argv[2])) : 1024 * 1024;
    const QHash<QString, QString> rig = leAmbienteDoRig();

    const MensagemEmail m = mensagem(tamanho);
    QElapsedTimer tempo;
    tempo.start();
    // The MIME rendering is timed once here, apart from the sends.
    const qsizetype bytes = m.emMime().size();
    std::printf("attachment %lld bytes, message %lld bytes, MIME rendering %.3f s\n", qlonglong(tamanho),
                qlonglong(bytes), tempo.nsecsElapsed() / 1e9);

    // Uses the TLS port with authentication, checked against the rig's CA certificate.
    ContaSmtp segura;
    segura.host = rig.value(QStringLiteral("SMTP_HOST"));
    segura.porta = rig.value(QStringLiteral("SMTP_TLS_PORT")).toInt();
    segura.conexaoSegura = segura.autentica = true;
    segura.usuario = rig.value(QStringLiteral("SMTP_USER"));
    segura.senha = rig.value(QStringLiteral("SMTP_PASSWORD"));
    segura.arquivoCa = rig.value(QStringLiteral("SMTP_CA_CERT"));
    relata("STARTTLS + AUTH (goal < 1 s)", segura, m, repeticoes);

    // Uses the same host on the plain port, with neither TLS nor authentication.
    ContaSmtp simples;
    simples.host = segura.host;
    simples.porta = rig.value(QStringLiteral("SMTP_PORT")).toInt();
    relata("plain", simples, m, repeticoes);
    return 0;
}
