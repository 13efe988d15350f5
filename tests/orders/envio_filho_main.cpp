// corvanta-envio-filho: one order upload in a process of its own, for the tests that kill it.
//   corvanta-envio-filho <banco local> <servidor> <ponto>
// The server password comes from CORVANTA_FB_SENHA. The order is the tests' order 10 (see
// EnvioPedidoTeste.h). Every point of the upload is printed as "ponto N" when passed; at the
// point asked for the process prints "parado" and waits to be killed.
#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/Motor.h"
#include "orders/EnvioPedido.h"
#include "support/PlataformaTeste.h"
#include "tests/orders/EnvioPedidoTeste.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

void imprime(const QString& linha)
{
    std::printf("%s\n", qPrintable(linha));
    std::fflush(stdout);
}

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
    if (args.size() != 4) {
        std::fprintf(stderr, "uso: corvanta-envio-filho <banco local> <servidor> <ponto>\n");
        return 2;
    }
    PlataformaTesteInstalada plataforma;
    Globais::atual().BancoServidor = args.at(2);
    Globais::atual().BancoServidorAlternativo = args.at(2);
    const int pararEm = args.at(3).toInt();

    int resultado = 1;
    {
        Compartilhados c;
        c.dbCorvanta.defineBanco(args.at(1));
        c.dbServer.defineBanco(args.at(2));
        c.dbServer.defineSenha(qEnvironmentVariable("CORVANTA_FB_SENHA"));
        MensagensImpressas mensagens;
        EnvioPedido envio(c, mensagens);
        envio.aoPassar = [pararEm](EtapaEnvio etapa) {
            imprime(QStringLiteral("ponto %1").arg(int(etapa)));
            if (int(etapa) == pararEm) {
                imprime(QStringLiteral("parado"));
                for (;;)
                    QThread::sleep(1);
            }
        };
        if (envio.envia(pedidoTeste::entrada()).situacao == ResultadoEnvioPedido::Situacao::Enviado)
            resultado = 0;
    }
    fb::encerraMotor();
    return resultado;
}
