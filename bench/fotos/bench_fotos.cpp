// The photo update of many archives from the rig's FTP server, against the curl command line
// fetching the same files in one command over one connection, plain and over TLS. Prints every
// run and the medians, and how often the gauge would be repainted (the screen's runner passes a
// position at most every 50 ms, and always the start and end of each archive).
#include "data/fb/Conexao.h"
#include "data/fb/Motor.h"
#include "data/Mensagens.h"
#include "sync/AtualizaFotos.h"
#include "sync/ClienteFtp.h"
#include "sync/ProgressoAcesso.h"
#include "sync/ServicosNaTela.h"
#include "sync/demo/ZipDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

QHash<QString, QString> LeRig()
{
    QHash<QString, QString> valores;
    QFile arquivo(qEnvironmentVariable("CORVANTA_RIG_ENV"));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "CORVANTA_RIG_ENV não aponta o rig.env (use bench/fotos/run)\n");
        std::exit(2);
    }
    for (const QByteArray& linha : arquivo.readAll().split('\n')) {
        const int igual = linha.indexOf('=');
        if (igual > 0)
            valores.insert(QString::fromUtf8(linha.left(igual)), QString::fromUtf8(linha.mid(igual + 1)));
    }
    return valores;
}

// The bar as the screen sees it: the runner's own thinning, timed.
class ProgressoMedido : public ProgressoAcesso
{
public:
    void texto(const QString& texto) override
    {
        if (primeiroArquivo < 0 && texto.startsWith(QLatin1String("Download: ")))
            primeiroArquivo = relogio.elapsed();
        if (texto == QLatin1String("Download OK"))
            fimDownload = relogio.elapsed();
    }
    void acrescenta(const QString&) override {}
    void maximo(int m) override { maximo_ = m; }
    void posicao(int p) override
    {
        if (p != 0 && p != maximo_ && desdeUltima.isValid() && desdeUltima.elapsed() < ProgressoNaTela::IntervaloPosicaoMs)
            return;
        desdeUltima.restart();
        const qint64 agora = relogio.elapsed();
        if (fimDownload < 0) {
            maiorIntervalo = std::max(maiorIntervalo, agora - ultima);
            ++pinturas;
        }
        ultima = agora;
    }
    void exibeBarra(bool) override {}

    QElapsedTimer relogio;
    QElapsedTimer desdeUltima;
    qint64 primeiroArquivo = -1;
    qint64 fimDownload = -1;
    qint64 ultima = 0;
    qint64 maiorIntervalo = 0;
    int pinturas = 0;
    int maximo_ = -1;
};

class MensagensMudas : public Mensagens
{
public:
    void informacao(const QString&) override {}
    void aviso(const QString&) override {}
    void erro(const QString& texto) override { std::fprintf(stderr, "erro: %s\n", qPrintable(texto)); }
    bool pergunta(const QString&) override { return false; }
    std::optional<QString> entrada(const QString&, const QString&, const QString&) override { return {}; }
};

struct Medida
{
    double curl = 0;
    int curlTravadas = 0;
    double primeiroArquivo = 0;
    double download = 0;
    double total = 0;
    double pinturasPorSegundo = 0;
    qint64 maiorIntervalo = 0;
};

// The curl command line (libcurl 7.88) at times waits out a one-second poll before each data
// connection when a near server answers PASV/EPSV at once: such an attempt measures that stall,
// not the transfer, and takes minutes. An attempt still running after this long is cut short
// (a clean one takes well under a second) and tried again, so the reference is a stall-free run
// and the build lock is held briefly.
constexpr int LimiteCurlMs = 3000;
constexpr int TentativasCurl = 8;

struct TempoCurl
{
    double segundos = -1; // -1: every attempt stalled
    int travadas = 0;
};

// curl: every file in one command over one connection, the account through its config on
// stdin (never on the command line).
TempoCurl MedeCurl(const ContaArquivos& conta, const QString& pasta, const QStringList& nomes, bool tls)
{
    QString config = QStringLiteral("user = \"%1:%2\"\nftp-pasv\nsilent\nshow-error\n").arg(conta.usuario, conta.senha);
    if (tls)
        config += QStringLiteral("ssl-reqd\ncacert = \"%1\"\n").arg(conta.certificadosCa);
    QTemporaryDir destino;
    for (const QString& nome : nomes)
        config += QStringLiteral("url = \"ftp://%1:%2/%3/%4\"\noutput = \"%5/%4\"\n")
                      .arg(conta.host).arg(conta.porta).arg(pasta, nome, destino.path());
    TempoCurl tempo;
    for (int tentativa = 0; tentativa < TentativasCurl; ++tentativa) {
        QProcess curl;
        QElapsedTimer t;
        t.start();
        curl.start(QStringLiteral("curl"), {QStringLiteral("--config"), QStringLiteral("-")});
        curl.write(config.toUtf8());
        curl.closeWriteChannel();
        if (!curl.waitForFinished(LimiteCurlMs)) {
            curl.kill();
            curl.waitForFinished(-1);
            ++tempo.travadas;
            continue;
        }
        tempo.segundos = t.elapsed() / 1000.0;
        if (curl.exitCode() != 0)
            std::fprintf(stderr, "curl falhou: %s\n", curl.readAllStandardError().constData());
        break;
    }
    return tempo;
}

// The photo update into a fresh copy of the local database, nothing fetched before. As in the
// program, the database is already open (the main screen's connection) and the update
// attaches its own.
void MedeAtualizacao(const ContaArquivos& conta, const QString& pasta, int arquivos, Medida& medida)
{
    QTemporaryDir trabalho;
    const QString banco = trabalho.filePath(QStringLiteral("CorvantaCli"));
    QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), banco);
    fb::Conexao::Parametros parametros;
    parametros.banco = banco;
    fb::Conexao tela(parametros);
    tela.abre();
    {
        fb::Conexao local(parametros);
        ClienteFtp ftp(conta);
        ProgressoMedido progresso;
        MensagensMudas mensagens;
        AtualizaFotos atualiza(local, QStringLiteral("BANCADA"), ftp, progresso, mensagens);
        progresso.relogio.start();
        const ResultadoAtualizaFotos resultado = atualiza.executa(pasta, trabalho.filePath(QStringLiteral("imagem")));
        medida.total = progresso.relogio.elapsed() / 1000.0;
        if (!resultado.concluida || resultado.baixados != arquivos)
            std::fprintf(stderr, "a atualização não concluiu (%d baixados)\n", resultado.baixados);
        medida.primeiroArquivo = progresso.primeiroArquivo / 1000.0;
        medida.download = progresso.fimDownload / 1000.0;
        medida.maiorIntervalo = progresso.maiorIntervalo;
        medida.pinturasPorSegundo = progresso.pinturas / medida.download;
        local.fecha();
    }
    tela.fecha();
}

double Mediana(QList<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores.at(valores.size() / 2);
}

void Mede(const char* titulo, const ContaArquivos& conta, const QString& pasta, const QStringList& nomes,
          double mb, int repeticoes, bool tls)
{
    std::printf("\n%s\n", titulo);
    std::printf("| run | curl s | curl attempts cut (stalled) | update fetch pass s | fetch vs curl "
                "| first archive after s | update whole s | gauge repaints/s | longest gap ms |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
    QList<double> curls;
    QList<double> downloads;
    for (int r = 0; r < repeticoes; ++r) {
        Medida m;
        const TempoCurl tempoCurl = MedeCurl(conta, pasta, nomes, tls);
        m.curl = tempoCurl.segundos;
        m.curlTravadas = tempoCurl.travadas;
        MedeAtualizacao(conta, pasta, int(nomes.size()), m);
        if (m.curl >= 0)
            curls << m.curl;
        downloads << m.download;
        const QByteArray curl = m.curl < 0 ? QByteArray("stalled") : QByteArray::number(m.curl, 'f', 3);
        const QByteArray razao = m.curl < 0 ? QByteArray("-") : QByteArray::number(m.curl / m.download, 'f', 2);
        std::printf("| %d | %s | %d | %.3f | %s | %.3f | %.3f | %.0f | %lld |\n", r + 1, curl.constData(),
                    m.curlTravadas, m.download, razao.constData(), m.primeiroArquivo, m.total, m.pinturasPorSegundo,
                    static_cast<long long>(m.maiorIntervalo));
        std::fflush(stdout);
    }
    // curl's best stall-free run against the update's median.
    if (curls.isEmpty()) {
        std::printf("every curl run stalled: no reference; run again\n");
        return;
    }
    const double melhorCurl = *std::min_element(curls.begin(), curls.end());
    std::printf("curl best %.3f s (%.1f MB/s); photo update fetch pass median %.3f s (%.1f MB/s); "
                "ratio %.2f (goal >= 0.80)\n",
                melhorCurl, mb / melhorCurl, Mediana(downloads), mb / Mediana(downloads), melhorCurl / Mediana(downloads));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int arquivos = args.size() > 1 ? args[1].toInt() : 200;
    const int kb = args.size() > 2 ? args[2].toInt() : 500;
    const int repeticoes = args.size() > 3 ? args[3].toInt() : 3;
    const QHash<QString, QString> rig = LeRig();

    // The archives: one picture-sized entry each, stored (photos do not compress).
    const QString pasta = QStringLiteral("bench-fotos");
    const QString remota = rig.value(QStringLiteral("FTP_ROOT")) + QLatin1Char('/') + pasta;
    QDir(remota).removeRecursively();
    QDir().mkpath(remota);
    QStringList nomes;
    QRandomGenerator sorte(7);
    for (int i = 1; i <= arquivos; ++i) {
        QByteArray foto(kb * 1024, Qt::Uninitialized);
        sorte.fillRange(reinterpret_cast<quint32*>(foto.data()), foto.size() / 4);
        const QString nome = QStringLiteral("fotos%1.zip").arg(i, 3, 10, QLatin1Char('0'));
        GravaZipDemo(remota + QLatin1Char('/') + nome, {{QStringLiteral("F%1.JPG").arg(i), foto}}, false);
        nomes << nome;
    }
    qint64 bytes = 0;
    for (const QString& nome : nomes)
        bytes += QFileInfo(remota + QLatin1Char('/') + nome).size();
    const double mb = double(bytes) / (1024.0 * 1024.0);

    ContaArquivos conta;
    conta.host = rig.value(QStringLiteral("FTP_HOST"));
    conta.porta = rig.value(QStringLiteral("FTP_PORT")).toInt();
    conta.usuario = rig.value(QStringLiteral("FTP_USER"));
    conta.senha = rig.value(QStringLiteral("FTP_PASSWORD"));

    std::printf("%d archives, %.1f MB; the update's gauge as the screen's runner thins it (%lld ms)\n", arquivos, mb,
                static_cast<long long>(ProgressoNaTela::IntervaloPosicaoMs));
    Mede("Plain FTP (the server offers no TLS)", conta, pasta, nomes, mb, repeticoes, false);

    ContaArquivos seguro = conta;
    seguro.porta = rig.value(QStringLiteral("FTP_TLS_PORT")).toInt();
    seguro.certificadosCa = rig.value(QStringLiteral("FTP_CA_CERT"));
    seguro.tls = Configuracoes::TlsFtp::Exigido;
    Mede("FTP over TLS (control and data; curl with --ssl-reqd)", seguro, pasta, nomes, mb, repeticoes, true);

    QDir(remota).removeRecursively();
    fb::encerraMotor();
    return 0;
}
