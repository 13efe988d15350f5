// corvanta-envio-filho: one order upload in a process of its own, for the tests that kill it.
//   corvanta-envio-filho <banco local> <servidor> <ponto> [<escrita>]
// The server password comes from CORVANTA_FB_SENHA. The order is the tests' order 10 (see
// EnvioPedidoTeste.h). Every point of the upload is printed as "ponto N" when passed; at the
// point asked for the process prints "parado" and waits to be killed.
// With <escrita> = k the process goes on past the point (-1: the start of the upload) and kills
// itself (SIGKILL) at the k-th write of the local database file after it, before that write is
// made, printing "parado" first; when the next point or the end of the upload comes before the
// k-th write it prints "fase sem escrita" instead and waits to be killed.
#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/Motor.h"
#include "orders/EnvioPedido.h"
#include "support/PlataformaTeste.h"
#include "tests/orders/EnvioPedidoTeste.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace {

void imprime(const QString& linha)
{
    std::printf("%s\n", qPrintable(linha));
    std::fflush(stdout);
}

void esperaSerMorto()
{
    for (;;)
        QThread::sleep(1);
}

constexpr int DesdeOInicio = -1;

// The local database's writes counted from the point asked for; 0 while not counting.
std::atomic<int> escritaAlvo{0};
std::atomic<int> escritasContadas{0};
QByteArray arquivoLocal;

bool eDoBancoLocal(int descritor)
{
    char caminho[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descritor);
    const ssize_t n = readlink(link.constData(), caminho, sizeof caminho);
    return n > 0 && QByteArray(caminho, int(n)) == arquivoLocal;
}

} // namespace

// The embedded engine writes its pages with pwrite64; this program's own copy comes first.
extern "C" ssize_t pwrite64(int descritor, const void* dados, size_t tamanho, off_t posicao)
{
    using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
    static const auto original = reinterpret_cast<Pwrite>(dlsym(RTLD_NEXT, "pwrite64"));
    const int alvo = escritaAlvo.load();
    if (alvo > 0 && eDoBancoLocal(descritor) && ++escritasContadas == alvo) {
        imprime(QStringLiteral("parado"));
        std::raise(SIGKILL);
    }
    return original(descritor, dados, tamanho, posicao);
}

namespace {

class MensagensImpressas : public Mensagens
{
public:
    void informacao(const QString& texto) override { imprime(QStringLiteral("mensagem: ") + texto); }
    void aviso(const QString& texto) override { imprime(QStringLiteral("mensagem: ") + texto); }
    void erro(const QString& texto) override { imprime(QStringLiteral("mensagem: ") + texto); }
    bool pergunta(const QString& texto) override
    {
        imprime(QStringLiteral("pergunta: ") + texto);
        return true;
    }
    std::optional<QString> entrada(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5) {
        std::fprintf(stderr, "uso: corvanta-envio-filho <banco local> <servidor> <ponto> [<escrita>]\n");
        return 2;
    }
    PlataformaTesteInstalada plataforma;
    Globais::atual().BancoServidor = args.at(2);
    Globais::atual().BancoServidorAlternativo = args.at(2);
    const int pararEm = args.at(3).toInt();
    const int escrita = args.size() == 5 ? args.at(4).toInt() : 0;
    arquivoLocal = QFileInfo(args.at(1)).canonicalFilePath().toLocal8Bit();

    int resultado = 1;
    {
        Compartilhados c;
        c.dbCorvanta.defineBanco(args.at(1));
        c.dbServer.defineBanco(args.at(2));
        c.dbServer.defineSenha(qEnvironmentVariable("CORVANTA_FB_SENHA"));
        MensagensImpressas mensagens;
        EnvioPedido envio(c, mensagens);
        envio.aoPassar = [pararEm, escrita](EtapaEnvio etapa) {
            imprime(QStringLiteral("ponto %1").arg(int(etapa)));
            if (escritaAlvo.load() > 0) {
                imprime(QStringLiteral("fase sem escrita"));
                esperaSerMorto();
            }
            if (int(etapa) != pararEm)
                return;
            if (escrita > 0) {
                escritaAlvo = escrita;
                return;
            }
            imprime(QStringLiteral("parado"));
            esperaSerMorto();
        };
        if (pararEm == DesdeOInicio)
            escritaAlvo = escrita;
        if (envio.envia(pedidoTeste::entrada()).situacao == ResultadoEnvioPedido::Situacao::Enviado)
            resultado = 0;
        if (escritaAlvo.load() > 0) {
            imprime(QStringLiteral("fase sem escrita"));
            esperaSerMorto();
        }
    }
    fb::encerraMotor();
    return resultado;
}
