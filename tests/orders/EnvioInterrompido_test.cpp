// The upload cut short for real: the sending process killed with SIGKILL at each point between
// the server's insert and the last commit and at each write of the local database in its commits
// and in the recovery's, and the link to the server broken in the middle of the commits.
// Afterwards, as after a restart, the order list opens and the order is on the server once and
// "Enviado" here, or absent there and still "Digitado"; sending again works.
#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"
#include "orders/RegrasListaPedidos.h"
#include "tests/orders/EnvioPedidoCenario.h"
#include "tests/sync/ProxyTcp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using Situacao = ResultadoEnvioPedido::Situacao;
using pedidoTeste::Pergunta;
using pedidoTeste::Sucesso;

const QString Suporte = QStringLiteral("Entre em contato com o nosso suporte");
const QString JaEnviado = QStringLiteral("Pedido já enviado para CASTOVA");

// Where the order must end: on the server once and "Enviado", or absent there and "Digitado".
struct Desfecho
{
    int limbosResolvidos;
    bool chegou;
};

// The order list's statement reads every order of the local database.
void abreListaPedidos(fb::Conexao& local)
{
    fb::Comando q(local);
    MontaConsultaPedidos(FiltroPedidos{}).aplicaEm(q);
    fb::Transacao t(local, fb::Transacao::Modo::Autocommit);
    for (q.abre(t); !q.fim(); q.proximo()) {
    }
    q.fecha();
}

// The state after the interruption and the recovery, then a second send from there.
void confereEstadoEReenvio(CenarioEnvio& cenario, bool chegou)
{
    EXPECT_NO_THROW(abreListaPedidos(cenario.c.dbCorvanta));
    EXPECT_EQ(cenario.status(), chegou ? QStringLiteral("Enviado") : QStringLiteral("Digitado"));
    for (const char* tabela : {"CADPED_REP", "CADVEN_ACESSO"})
        EXPECT_EQ(cenario.noServidor(tabela), chegou ? 1 : 0) << tabela;
    EXPECT_EQ(cenario.noServidor("CADITE_REP"), chegou ? 3 : 0);

    MensagensTeste m;
    m.respondePergunta(true);
    if (chegou) {
        EXPECT_EQ(cenario.envia(m).situacao, Situacao::Recusado);
        EXPECT_EQ(m.textos(), QStringList{JaEnviado});
    } else {
        EXPECT_EQ(cenario.envia(m).situacao, Situacao::Enviado);
        EXPECT_EQ(m.textos(), (QStringList{Pergunta, Sucesso}));
    }
    EXPECT_EQ(cenario.status(), QStringLiteral("Enviado"));
    EXPECT_EQ(cenario.noServidor("CADPED_REP"), 1);
    EXPECT_EQ(cenario.noServidor("CADITE_REP"), 3);
    EXPECT_EQ(cenario.noServidor("CADVEN_ACESSO"), 1);
    EXPECT_EQ(apoio::valor(cenario.c.dbCorvanta, QStringLiteral("SELECT COUNT(*) FROM ENVIOS_PENDENTES")).toInt(), 0)
        << "an upload's record outlived it";
}

class EnvioInterrompido : public EnvioPedidoTeste
{
protected:
    void confereDesfechoEReenvio(const Desfecho& esperado)
    {
        EXPECT_EQ(RecuperaEnviosInterrompidos(c), esperado.limbosResolvidos);
        EXPECT_EQ(RecuperaEnviosInterrompidos(c), 0) << "a resolved limbo must not come back";
        confereEstadoEReenvio(*this, esperado.chegou);
    }
};

// Runs the upload of the scenario's order in corvanta-envio-filho until it stops where asked
// (see envio_filho_main.cpp), kills it and gives its printed lines.
QStringList enviaNoFilhoAtePararEm(CenarioEnvio& cenario, int ponto, int escrita = 0)
{
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CORVANTA_FB_SENHA"), Rig::instancia().fbSenha());
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList argumentos = {cenario.local.caminho(), cenario.servidor.localizacao(), QString::number(ponto)};
    if (escrita > 0)
        argumentos << QString::number(escrita);
    filho.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvanta-envio-filho"), argumentos);
    if (!filho.waitForStarted())
        return {QStringLiteral("não iniciou")};
    QStringList saida;
    const auto parou = [&] {
        return saida.contains(QStringLiteral("parado")) || saida.contains(QStringLiteral("fase sem escrita"));
    };
    while (!parou() && filho.state() == QProcess::Running) {
        filho.waitForReadyRead(1000);
        while (filho.canReadLine())
            saida << QString::fromUtf8(filho.readLine()).trimmed();
    }
    filho.kill();
    filho.waitForFinished();
    while (filho.canReadLine())
        saida << QString::fromUtf8(filho.readLine()).trimmed();
    if (filho.exitStatus() != QProcess::CrashExit)
        saida << QStringLiteral("terminou sozinho");
    return saida;
}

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
    const QStringList saida = enviaNoFilhoAtePararEm(*this, int(GetParam().etapa));
    ASSERT_TRUE(saida.contains(QStringLiteral("parado"))) << saida.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(saida.contains(QStringLiteral("terminou sozinho")));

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

// A stretch of the local database's writes: from a point of the upload (or its start) to the
// next point. Each write of it in turn is where the sender dies.
constexpr int DesdeOInicio = -1;
struct TrechoDeEscritas
{
    const char* nome;
    std::optional<EtapaEnvio> mortoAntes; // a first sender killed there leaves its limbo
    int desde;                            // an EtapaEnvio, or DesdeOInicio of the upload
    bool chegou;
};

void PrintTo(const TrechoDeEscritas& trecho, std::ostream* saida)
{
    *saida << trecho.nome;
}

class EnvioMortoNaEscrita : public ::testing::TestWithParam<TrechoDeEscritas>
{
};

TEST_P(EnvioMortoNaEscrita, KilledAtEachLocalWriteTheOrderListOpensAndTheOrderIsSentOnceOrUnsent)
{
    const TrechoDeEscritas& trecho = GetParam();
    int escrita = 1;
    for (;; ++escrita) {
        SCOPED_TRACE(testing::Message() << "write " << escrita);
        CenarioEnvio cenario;
        cenario.prepara(3);
        if (trecho.mortoAntes) {
            const QStringList antes = enviaNoFilhoAtePararEm(cenario, int(*trecho.mortoAntes));
            ASSERT_TRUE(antes.contains(QStringLiteral("parado"))) << antes.join(QLatin1Char('\n')).toStdString();
        }
        const QStringList saida = enviaNoFilhoAtePararEm(cenario, trecho.desde, escrita);
        if (saida.contains(QStringLiteral("fase sem escrita")))
            break;
        ASSERT_TRUE(saida.contains(QStringLiteral("parado"))) << saida.join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(saida.contains(QStringLiteral("terminou sozinho")));

        // A restart: the start-up's recovery on new connections.
        RecuperaEnviosInterrompidos(cenario.c);
        EXPECT_EQ(RecuperaEnviosInterrompidos(cenario.c), 0) << "a limbo was left behind";
        confereEstadoEReenvio(cenario, trecho.chegou);
        if (testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(escrita, 1) << "the sender met no write of the local database there";
}

INSTANTIATE_TEST_SUITE_P(
    EachWrite, EnvioMortoNaEscrita,
    ::testing::Values(TrechoDeEscritas{"PrepareOfTheLocalHalf", std::nullopt, int(EtapaEnvio::ServidorGravado), false},
                      TrechoDeEscritas{"LocalCommit", std::nullopt, int(EtapaEnvio::ServidorConfirmado), true},
                      TrechoDeEscritas{"RecoveryCommittingALimbo", EtapaEnvio::ServidorConfirmado, DesdeOInicio, true},
                      TrechoDeEscritas{"RecoveryRollingBackALimbo", EtapaEnvio::LocalPreparado, DesdeOInicio, false}),
    [](const ::testing::TestParamInfo<TrechoDeEscritas>& info) { return std::string(info.param.nome); });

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

// A limbo no upload recorded (left by a tool or an older program) holding the order's row: a
// screen meets it with a Portuguese message, and the recovery rolls it back, server or not.
TEST_F(EnvioInterrompido, LimboOfNoUploadIsToldInPortugueseAndRolledBackWithoutTheServer)
{
    {
        fb::Transacao estranha(c.dbCorvanta);
        estranha.inicia();
        fb::Comando(c.dbCorvanta, QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Enviado' WHERE PEDIDO = 10")).executa(estranha);
        estranha.prepara();
        estranha.abandona();
        c.dbCorvanta.fecha();
    }
    try {
        abreListaPedidos(c.dbCorvanta);
        ADD_FAILURE() << "the order list read a row held in limbo";
    } catch (const fb::ErroBanco& erro) {
        EXPECT_EQ(erro.texto(), QStringLiteral("Um envio de pedido foi interrompido e ainda não foi concluído. Conecte-se à "
                                               "internet e abra o sistema novamente para concluí-lo."));
    }

    ProxyTcp desligado(portaDe(servidor.localizacao()));
    desligado.corta();
    Compartilhados semServidor;
    semServidor.dbCorvanta.defineBanco(local.caminho());
    semServidor.dbServer.defineBanco(viaPorta(servidor.localizacao(), desligado.porta()));
    semServidor.dbServer.defineSenha(Rig::instancia().fbSenha());
    EXPECT_EQ(RecuperaEnviosInterrompidos(semServidor), 1);
    semServidor.dbCorvanta.fecha();

    confereDesfechoEReenvio({0, false});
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
