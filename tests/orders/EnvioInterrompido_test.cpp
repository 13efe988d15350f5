// The upload cut short for real: the sending process killed with SIGKILL at each point between
// the server's insert and the last commit, and the link to the server broken in the middle of
// the commits. Afterwards the order is on the server once and "Enviado" here, or absent there
// and still "Digitado"; the recovery settles what was left prepared, and sending again works.
#include "tests/orders/EnvioPedidoCenario.h"
#include "tests/sync/ProxyTcp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <thread>

namespace {

using Situacao = ResultadoEnvioPedido::Situacao;
using pedidoTeste::Pergunta;
using pedidoTeste::Sucesso;

const QString Suporte = QStringLiteral("Entre em contato com o nosso suporte");
const QString JaEnviado = QStringLiteral("Pedido já enviado para CASTOVA");

// Where the order must end: on the server once and "Enviado", or absent and "Digitado".
struct Desfecho
{
    int limbosResolvidos;
    bool chegou;
};

class EnvioInterrompido : public EnvioPedidoTeste
{
protected:
    // The state after the interruption and the recovery, then a second send from there.
    void confereDesfechoEReenvio(const Desfecho& esperado)
    {
        EXPECT_EQ(RecuperaEnviosInterrompidos(c), esperado.limbosResolvidos);
        EXPECT_EQ(RecuperaEnviosInterrompidos(c), 0) << "a resolved limbo must not come back";
        EXPECT_EQ(status(), esperado.chegou ? QStringLiteral("Enviado") : QStringLiteral("Digitado"));
        for (const char* tabela : {"CADPED_REP", "CADVEN_ACESSO"})
            EXPECT_EQ(noServidor(tabela), esperado.chegou ? 1 : 0) << tabela;
        EXPECT_EQ(noServidor("CADITE_REP"), esperado.chegou ? 3 : 0);

        MensagensTeste m;
        m.respondePergunta(true);
        if (esperado.chegou) {
            EXPECT_EQ(envia(m).situacao, Situacao::Recusado);
            EXPECT_EQ(m.textos(), QStringList{JaEnviado});
        } else {
            EXPECT_EQ(envia(m).situacao, Situacao::Enviado);
            EXPECT_EQ(m.textos(), (QStringList{Pergunta, Sucesso}));
        }
        EXPECT_EQ(status(), QStringLiteral("Enviado"));
        EXPECT_EQ(noServidor("CADPED_REP"), 1);
        EXPECT_EQ(noServidor("CADITE_REP"), 3);
        EXPECT_EQ(noServidor("CADVEN_ACESSO"), 1);
    }
};

struct PontoDeMorte
{
    EtapaEnvio etapa;
    Desfecho desfecho;
};

void PrintTo(const PontoDeMorte& ponto, std::ostream* saida)
{
    *saida << "point " << int(ponto.etapa);
}

class EnvioMorto : public EnvioInterrompido, public ::testing::WithParamInterface<PontoDeMorte>
{
};

TEST_P(EnvioMorto, KilledSenderLeavesTheOrderSentOnceOrUnsentAndResendable)
{
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CORVANTA_FB_SENHA"), Rig::instancia().fbSenha());
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvanta-envio-filho"),
                {local.caminho(), servidor.localizacao(), QString::number(int(GetParam().etapa))});
    ASSERT_TRUE(filho.waitForStarted());
    QStringList saida;
    while (!saida.contains(QStringLiteral("parado")) && filho.state() == QProcess::Running) {
        filho.waitForReadyRead(1000);
        while (filho.canReadLine())
            saida << QString::fromUtf8(filho.readLine()).trimmed();
    }
    ASSERT_TRUE(saida.contains(QStringLiteral("parado"))) << saida.join(QLatin1Char('\n')).toStdString();
    filho.kill();
    ASSERT_TRUE(filho.waitForFinished());
    ASSERT_EQ(filho.exitStatus(), QProcess::CrashExit);

    confereDesfechoEReenvio(GetParam().desfecho);
}

std::string nomePonto(const ::testing::TestParamInfo<PontoDeMorte>& info)
{
    const char* nomes[] = {"AfterServerInsert", "AfterLocalPrepare", "BetweenCommits", "AfterBothCommits"};
    return nomes[int(info.param.etapa)];
}

INSTANTIATE_TEST_SUITE_P(EachPoint, EnvioMorto,
                         ::testing::Values(PontoDeMorte{EtapaEnvio::ServidorGravado, {0, false}},
                                           PontoDeMorte{EtapaEnvio::LocalPreparado, {1, false}},
                                           PontoDeMorte{EtapaEnvio::ServidorConfirmado, {1, true}},
                                           PontoDeMorte{EtapaEnvio::AmbosConfirmados, {0, true}}),
                         nomePonto);

using pedidoTeste::portaDe;
using pedidoTeste::viaPorta;

TEST_F(EnvioInterrompido, LinkCutBeforeTheServerCommitLeavesTheOrderUnsent)
{
    ProxyTcp proxy(portaDe(servidor.localizacao()));
    Globais::atual().BancoServidor = Globais::atual().BancoServidorAlternativo =
        viaPorta(servidor.localizacao(), proxy.porta());
    Compartilhados remetente;
    remetente.dbCorvanta.defineBanco(local.caminho());
    remetente.dbServer.defineBanco(Globais::atual().BancoServidor);
    remetente.dbServer.defineSenha(Rig::instancia().fbSenha());
    MensagensTeste m;
    m.respondePergunta(true);
    EnvioPedido envio(remetente, m);
    envio.aoPassar = [&](EtapaEnvio etapa) {
        if (etapa == EtapaEnvio::LocalPreparado)
            proxy.corta();
    };
    EXPECT_EQ(envio.envia(entrada).situacao, Situacao::Falhou);
    EXPECT_EQ(m.textos(), (QStringList{Pergunta, QStringLiteral("Atualização não concluída"), Suporte}));

    // While the server cannot be reached the recovery settles nothing, quietly.
    Compartilhados semServidor;
    semServidor.dbCorvanta.defineBanco(local.caminho());
    semServidor.dbServer.defineBanco(Globais::atual().BancoServidor);
    semServidor.dbServer.defineSenha(Rig::instancia().fbSenha());
    EXPECT_EQ(RecuperaEnviosInterrompidos(semServidor), 0);
    semServidor.dbCorvanta.fecha();

    Globais::atual().BancoServidor = Globais::atual().BancoServidorAlternativo = servidor.localizacao();
    confereDesfechoEReenvio({1, false});
}

// The commit reaches the server and is carried out, but its answer never comes back: the
// sender cannot know, says the upload did not conclude, and the recovery finds the order there.
TEST_F(EnvioInterrompido, LinkCutAfterTheServerCommittedLeavesTheOrderSentOnce)
{
    ProxyTcp proxy(portaDe(servidor.localizacao()));
    Globais::atual().BancoServidor = Globais::atual().BancoServidorAlternativo =
        viaPorta(servidor.localizacao(), proxy.porta());
    Compartilhados remetente;
    remetente.dbCorvanta.defineBanco(local.caminho());
    remetente.dbServer.defineBanco(Globais::atual().BancoServidor);
    remetente.dbServer.defineSenha(Rig::instancia().fbSenha());
    MensagensTeste m;
    m.respondePergunta(true);
    EnvioPedido envio(remetente, m);
    std::thread corte;
    envio.aoPassar = [&](EtapaEnvio etapa) {
        if (etapa != EtapaEnvio::LocalPreparado)
            return;
        proxy.perdeRespostas();
        corte = std::thread([&] {
            // Long enough for the server to carry out the commit it was sent.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            proxy.corta();
        });
    };
    const Situacao situacao = envio.envia(entrada).situacao;
    ASSERT_TRUE(corte.joinable()) << "the upload never reached its commits";
    corte.join();
    EXPECT_EQ(situacao, Situacao::Falhou);
    EXPECT_EQ(m.textos(), (QStringList{Pergunta, QStringLiteral("Atualização não concluída"), Suporte}));

    Globais::atual().BancoServidor = Globais::atual().BancoServidorAlternativo = servidor.localizacao();
    confereDesfechoEReenvio({1, true});
}

} // namespace
