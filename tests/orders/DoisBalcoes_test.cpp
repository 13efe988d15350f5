#include "data/Compartilhados.h"
#include "orders/EnvioPedido.h"
#include "support/MensagensTeste.h"
#include "tests/orders/EnvioPedidoCenario.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <thread>

namespace {

using Situacao = ResultadoEnvioPedido::Situacao;

// Lock waits the engine has counted on the database, over every attachment.
qint64 esperasPorBloqueio(fb::Conexao& monitor)
{
    return apoio::valor(monitor, QStringLiteral("SELECT COALESCE(SUM(r.MON$RECORD_WAITS), 0) FROM MON$ATTACHMENTS a"
                                                " JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = a.MON$STAT_ID"))
        .toLongLong();
}

// Two counters of one shop on the same database: the scenario's and another one.
class DoisBalcoes : public EnvioPedidoTeste
{
protected:
    void SetUp() override
    {
        EnvioPedidoTeste::SetUp();
        outro.dbCorvanta.defineBanco(local.caminho());
        outro.dbServer.defineBanco(servidor.localizacao());
        outro.dbServer.defineSenha(Rig::instancia().fbSenha());
    }

    Compartilhados outro;
};

// Both counters send order 10 at once. The second waits for the first's hold on the order, finds
// it sent and is refused: the order reaches the distributor once.
TEST_F(DoisBalcoes, AnOrderSentFromTwoCountersAtOnceGoesOnce)
{
    MensagensTeste m;
    m.respondePergunta(true);
    MensagensTeste doOutro;
    doOutro.respondePergunta(true);
    ResultadoEnvioPedido resultadoDoOutro;
    std::thread envioDoOutro;
    bool esperou = false;
    aoPassar = [&](EtapaEnvio etapa) {
        if (etapa != EtapaEnvio::ServidorGravado)
            return;
        envioDoOutro = std::thread([&] { resultadoDoOutro = EnvioPedido(outro, doOutro).envia(entrada); });
        QElapsedTimer relogio;
        relogio.start();
        while (!(esperou = esperasPorBloqueio(c.dbCorvanta) > 0) && relogio.elapsed() < 15000)
            QThread::msleep(20);
    };

    const ResultadoEnvioPedido resultado = envia(m);
    envioDoOutro.join();
    ASSERT_TRUE(esperou) << "the other counter never waited for the order's row";

    EXPECT_EQ(resultado.situacao, Situacao::Enviado);
    EXPECT_EQ(m.textos(), (QStringList{pedidoTeste::Pergunta, pedidoTeste::Sucesso}));
    EXPECT_EQ(resultadoDoOutro.situacao, Situacao::Recusado);
    EXPECT_EQ(doOutro.textos(), (QStringList{pedidoTeste::Pergunta, QStringLiteral("Pedido já enviado para CASTOVA")}))
        << doOutro.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(status(), QStringLiteral("Enviado"));
    EXPECT_EQ(noServidor("CADPED_REP"), 1);
    EXPECT_EQ(noServidor("CADITE_REP"), 3);

    // Later, from the second counter's entry screen, still open on the order: refused as sent.
    doOutro.limpa();
    entrada.variante = EntradaEnvioPedido::Variante::Digitacao;
    entrada.clienteTela = 5;
    EXPECT_EQ(EnvioPedido(outro, doOutro).envia(entrada).situacao, Situacao::Recusado);
    EXPECT_EQ(doOutro.textos(), QStringList{QStringLiteral("Pedido já enviado para CASTOVA")});
    EXPECT_EQ(noServidor("CADPED_REP"), 1);
}

// Another counter starting up, or starting an upload, settles the uploads a killed program left
// in limbo, never one still running: the engine lists a prepared transaction as in limbo only once
// its program is gone, so the other counter waits for this upload to end and finds nothing to do.
TEST_F(DoisBalcoes, RecoveryOnAnotherCounterLeavesAnUploadInFlightAlone)
{
    MensagensTeste m;
    m.respondePergunta(true);
    int resolvidosPeloOutro = -1;
    std::thread recuperacaoDoOutro;
    aoPassar = [&](EtapaEnvio etapa) {
        if (etapa != EtapaEnvio::ServidorConfirmado)
            return;
        recuperacaoDoOutro = std::thread([&] { resolvidosPeloOutro = RecuperaEnviosInterrompidos(outro); });
        QThread::msleep(500);
    };

    const ResultadoEnvioPedido resultado = envia(m);
    recuperacaoDoOutro.join();

    EXPECT_EQ(resolvidosPeloOutro, 0);
    EXPECT_EQ(resultado.situacao, Situacao::Enviado);
    EXPECT_EQ(m.textos(), (QStringList{pedidoTeste::Pergunta, pedidoTeste::Sucesso}));
    EXPECT_EQ(status(), QStringLiteral("Enviado"));
    EXPECT_EQ(noServidor("CADPED_REP"), 1);
    EXPECT_EQ(RecuperaEnviosInterrompidos(outro), 0) << "nothing may be left prepared";
}

} // namespace
