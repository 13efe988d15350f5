// corvanta-acesso-filho: the server sign-in in a process of its own, for the test that kills it
// in the middle of the download.
//   corvanta-acesso-filho <banco local> <servidor> <usuário> [--pausa-em N]
// The server password comes from CORVANTA_FB_SENHA, the shop's from CORVANTA_ACESSO_SENHA and
// the cipher key from CORVANTA_CHAVE_CIFRA. Every label state is printed on its own line; with
// --pausa-em the process prints "pausado" at that position of the products and waits to be
// killed, so the test knows the download is half done.
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Compartilhados.h"
#include "data/Recursos.h"
#include "data/fb/Motor.h"
#include "support/PlataformaTeste.h"
#include "sync/AcessoServidor.h"
#include "sync/ProgressoAcesso.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

void imprime(const QString& linha)
{
    std::printf("%s\n", qPrintable(linha));
    std::fflush(stdout);
}

class ProgressoImpresso : public ProgressoAcesso
{
public:
    explicit ProgressoImpresso(int pausaEm) : pausaEm_(pausaEm) {}

    void texto(const QString& texto) override { imprime(rotulo_ = texto); }
    void acrescenta(const QString& sufixo) override { imprime(rotulo_ += sufixo); }
    void maximo(int) override {}
    void posicao(int posicao) override
    {
        if (pausaEm_ > 0 && posicao == pausaEm_ && rotulo_ == QLatin1String("Atualizando Produtos:")) {
            imprime(QStringLiteral("pausado"));
            for (;;)
                QThread::sleep(1);
        }
    }
    void exibeBarra(bool) override {}

private:
    int pausaEm_;
    QString rotulo_;
};

class MensagensImpressas : public Mensagens
{
public:
    void informacao(const QString& texto) override { imprime(QStringLiteral("mensagem: ") + texto); }
    void aviso(const QString& texto) override { imprime(QStringLiteral("mensagem: ") + texto); }
    void erro(const QString& texto) override { imprime(QStringLiteral("mensagem: ") + texto); }
    bool pergunta(const QString& texto) override
    {
        imprime(QStringLiteral("pergunta: ") + texto);
        return false;
    }
    std::optional<QString> entrada(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    const QStringList args = app.arguments();
    if (args.size() != 4 && !(args.size() == 6 && args.at(4) == QLatin1String("--pausa-em"))) {
        std::fprintf(stderr, "uso: corvanta-acesso-filho <banco local> <servidor> <usuário> [--pausa-em N]\n");
        return 2;
    }
    PlataformaTesteInstalada plataforma;
    Globais::atual().BancoServidor = args.at(2);
    Globais::atual().BancoServidorAlternativo = args.at(2);

    int resultado = 1;
    {
        Compartilhados c;
        c.dbCorvanta.defineBanco(args.at(1));
        c.dbServer.defineSenha(qEnvironmentVariable("CORVANTA_FB_SENHA"));
        c.Cripto.SetKey(qEnvironmentVariable("CORVANTA_CHAVE_CIFRA"));
        ProgressoImpresso progresso(args.size() == 6 ? args.at(5).toInt() : 0);
        MensagensImpressas mensagens;
        EntradaAcessoServidor entrada;
        entrada.usuario = args.at(3);
        entrada.senha = qEnvironmentVariable("CORVANTA_ACESSO_SENHA");
        entrada.versao = Globais::atual().Versao;
        entrada.nomeComputador = QStringLiteral("ESTACAO-FILHO");
        entrada.mascaraTransportadora = QStringLiteral("0");
        AcessoServidor acesso(c, progresso, mensagens);
        if (acesso.ConectaServidor(entrada).concluido) {
            imprime(QStringLiteral("concluido"));
            resultado = 0;
        }
    }
    fb::encerraMotor();
    return resultado;
}
