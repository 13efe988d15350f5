#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Transacao.h"
#include "orders/EnvioPedido.h"
#include "support/MensagensTeste.h"
#include "tests/orders/EnvioPedidoCenario.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <thread>

namespace {

using Situacao = ResultadoEnvioPedido::Situacao;

// Lock waits the engine has counted for one attachment: above zero once a statement of it waits
// for a row another transaction holds.
qint64 esperasPorBloqueio(fb::Conexao& monitor, qint64 anexo)
{
    return apoio::valor(monitor, QStringLiteral("SELECT COALESCE(SUM(r.MON$RECORD_WAITS), 0) FROM MON$ATTACHMENTS a"
                                                " JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = a.MON$STAT_ID"
                                                " WHERE a.MON$ATTACHMENT_ID = %1")
                                     .arg(anexo))
        .toLongLong();
}

// Another station of the same shop sends an order at the same moment: its transaction updates the
// shop's counters in CADCLI first and commits while this upload waits for that row. The engine
// then reports an update conflict, and the upload runs its closing block again instead of failing
// with "Atualização do ID do Cliente não concluída".
TEST_F(EnvioPedidoTeste, CountersHeldByAnotherStationsUploadAreWrittenAfterItCommits)
{
    c.dbServer.abre();
    const qint64 anexo = apoio::valor(c.dbServer, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();

    fb::Conexao outraEstacao(servidor.parametros());
    fb::Transacao daOutra(outraEstacao);
    daOutra.inicia();
    fb::Comando(outraEstacao, QStringLiteral("UPDATE CADCLI SET PEDIDO_SRV = 900, PEDIDO_ITEM_SRV = 9000 WHERE CL_SEQCLI = 1234"))
        .executa(daOutra);

    MensagensTeste m;
    m.respondePergunta(true);
    ResultadoEnvioPedido resultado;
    std::thread envio([&] { resultado = envia(m); });

    QElapsedTimer relogio;
    relogio.start();
    bool esperando = false;
    while (!(esperando = esperasPorBloqueio(servidor.conexao(), anexo) > 0) && relogio.elapsed() < 10000)
        QThread::msleep(20);
    daOutra.commit();
    envio.join();
    ASSERT_TRUE(esperando) << "o envio não chegou a esperar pela linha do cliente";

    EXPECT_EQ(resultado.situacao, Situacao::Enviado);
    EXPECT_EQ(m.textos(), (QStringList{pedidoTeste::Pergunta, pedidoTeste::Sucesso}));
    EXPECT_EQ(status(), QStringLiteral("Enviado"));
    EXPECT_EQ(noServidor("CADPED_REP"), 1);
    EXPECT_EQ(noServidor("CADITE_REP"), 3);
    EXPECT_EQ(noServidor("CADVEN_ACESSO"), 1);
    // The counters are this upload's, written over the other station's.
    EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral("SELECT PEDIDO_SRV, PEDIDO_ITEM_SRV FROM CADCLI WHERE CL_SEQCLI = 1234")),
              apoio::linhas(c.dbCorvanta, QStringLiteral("SELECT GEN_ID(PEDIDO_SRV, 0), GEN_ID(PEDIDO_ITEM_SRV, 0) FROM RDB$DATABASE")));
}

} // namespace
