// The photo update of many archives from the rig's FTP server, against the curl command line
// fetching the same files over one connection. Prints the best of a few runs of each, and how
// often the gauge would be repainted (the screen's runner passes a position at most every 50 ms,
// and always the start and end of each archive).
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

    double melhorCurl = 1e9;
    double melhorDownload = 1e9;
    double melhorTotal = 1e9;
    qint64 maiorIntervalo = 0;
    double pinturasPorSegundo = 0;
    for (int r = 0; r < repeticoes; ++r) {
        // curl: every file over one connection, the account through its config on stdin.
        {
            QTemporaryDir destino;
            QString config = QStringLiteral("user = \"%1:%2\"\nftp-pasv\nsilent\nshow-error\n")
                                 .arg(conta.usuario, conta.senha);
            for (const QString& nome : nomes)
                config += QStringLiteral("url = \"ftp://%1:%2/%3/%4\"\noutput = \"%5/%4\"\n")
                              .arg(conta.host).arg(conta.porta).arg(pasta, nome, destino.path());
            QProcess curl;
            QElapsedTimer t;
            t.start();
            curl.start(QStringLiteral("curl"), {QStringLiteral("--config"), QStringLiteral("-")});
            curl.write(config.toUtf8());
            curl.closeWriteChannel();
            curl.waitForFinished(-1);
            const double s = t.elapsed() / 1000.0;
            if (curl.exitCode() != 0)
                std::fprintf(stderr, "curl falhou: %s\n", curl.readAllStandardError().constData());
            melhorCurl = std::min(melhorCurl, s);
        }
        // The photo update: a fresh local database, nothing fetched before.
        {
            QTemporaryDir trabalho;
            const QString banco = trabalho.filePath(QStringLiteral("CorvantaCli"));
            QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), banco);
            fb::Conexao::Parametros parametros;
            parametros.banco = banco;
            fb::Conexao local(parametros);
            ClienteFtp ftp(conta);
            ProgressoMedido progresso;
            MensagensMudas mensagens;
            AtualizaFotos atualiza(local, ftp, progresso, mensagens);
            progresso.relogio.start();
            const ResultadoAtualizaFotos resultado = atualiza.executa(pasta, trabalho.filePath(QStringLiteral("imagem")));
            const double total = progresso.relogio.elapsed() / 1000.0;
            if (!resultado.concluida || resultado.baixados != arquivos)
                std::fprintf(stderr, "a atualização não concluiu (%d baixados)\n", resultado.baixados);
            const double download = progresso.fimDownload / 1000.0;
            if (download < melhorDownload) {
                melhorDownload = download;
                maiorIntervalo = progresso.maiorIntervalo;
                pinturasPorSegundo = progresso.pinturas / download;
            }
            melhorTotal = std::min(melhorTotal, total);
            local.fecha();
        }
    }
    QDir(remota).removeRecursively();

    std::printf("%d archives, %.1f MB, best of %d\n", arquivos, mb, repeticoes);
    std::printf("| run | seconds | MB/s | vs curl |\n");
    std::printf("| curl command line (one connection) | %.3f | %.1f | 1.00 |\n", melhorCurl, mb / melhorCurl);
    std::printf("| photo update, fetch pass | %.3f | %.1f | %.2f |\n", melhorDownload, mb / melhorDownload,
                melhorCurl / melhorDownload);
    std::printf("| photo update, whole (fetch, unpack, delete) | %.3f | %.1f | %.2f |\n", melhorTotal,
                mb / melhorTotal, melhorCurl / melhorTotal);
    std::printf("gauge during the fetch pass: %.0f repaints/s, longest gap %lld ms\n", pinturasPorSegundo,
                static_cast<long long>(maiorIntervalo));
    fb::encerraMotor();
    return 0;
}
