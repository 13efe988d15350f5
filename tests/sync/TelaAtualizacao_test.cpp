#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "sync/AcessoServidor.h"
#include "sync/IncAltGeraBaseDados_f.h"
#include "sync/IncAltAtualizaPrecos_f.h"
#include "sync/VerificaPrecos.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ProgressoTeste.h"
#include "tests/sync/ServidorPequeno.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The two screens on a shop registered by a real server sign-in.
class TelaAtualizacaoTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        servidorPequeno::preenche(servidor.conexao());
        Globais& g = Globais::atual();
        g.BancoServidor = servidor.localizacao();
        g.BancoServidorAlternativo = servidor.localizacao();
        g.MascaraTransportadora = QStringLiteral("000");
        g.Versao = QStringLiteral("10.02.013");
        c.dbCorvanta.defineBanco(local.caminho());
        c.dbServer.defineBanco(servidor.localizacao());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
        c.Cripto.SetKey(servidorPequeno::Chave);
        EntradaAcessoServidor entrada;
        entrada.usuario = servidorPequeno::Usuario;
        entrada.senha = servidorPequeno::Senha;
        entrada.versao = g.Versao;
        entrada.mascaraTransportadora = g.MascaraTransportadora;
        ProgressoTeste p;
        const ResultadoAcessoServidor r = AcessoServidor(c, p, mensagens).ConectaServidor(entrada);
        ASSERT_TRUE(r.concluido);
        r.aplicaEm(g);
        c.dbCorvanta.fecha();
        c.dbServer.fecha();
        mensagens.limpa();
    }

    BancoTeste local;
    BancoServidorTeste servidor;
    PlataformaTesteInstalada plataforma;
    MensagensTesteInstalado mensagens;
    Compartilhados c;
};

TEST_F(TelaAtualizacaoTeste, F12RunsTheFullUpdateWithItsLogWhileTheScreenPaintsAndCloses)
{
    apoio::executa(servidor.conexao(), {"UPDATE CADPRO SET PR_PRECO = 12.34, ALTERACAO = '2024-08-01 10:00:00' "
                                        "WHERE PRODUTO = 106"});
    QStringList log;
    int batidas = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        ++batidas;
        if (IncAltGeraBaseDados)
            log = IncAltGeraBaseDados->Memo1->toPlainText().split(QLatin1Char('\n'));
    });
    relogio.start(5);

    EXPECT_TRUE(TIncAltGeraBaseDados::Abre(c, nullptr));

    EXPECT_TRUE(mensagens.textos().isEmpty());
    EXPECT_GT(batidas, 0) << "the screen's loop kept turning while the worker ran";
    EXPECT_TRUE(log.contains(QStringLiteral("Autenticando Cliente: OK")));
    EXPECT_TRUE(log.contains(QStringLiteral("Verificando Titulos em Aberto: OK")));
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 106").toDouble(), 12.34);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(IncAltGeraBaseDados, nullptr) << "a committed update closes its screen";
}

TEST_F(TelaAtualizacaoTeste, AFailedUpdateLeavesTheScreenOpenWithItsLog)
{
    apoio::executa(servidor.conexao(), {"UPDATE CONTROLE SET CT_VERSAO_CLI = '99.99.999'"});
    EXPECT_FALSE(TIncAltAtualizaPrecos::Abre(c, nullptr));
    EXPECT_EQ(mensagens.textos(),
              QStringList{"Existe uma atualização obrigatória do sistema. Favor providenciar a atualização."});
    ASSERT_NE(IncAltAtualizaPrecos, nullptr);
    EXPECT_EQ(IncAltAtualizaPrecos->Memo1->toPlainText(), "Autenticando Cliente:");
    EXPECT_EQ(IncAltAtualizaPrecos->windowTitle(), "Atualização Cliente: Auto Peças Boa Viagem Ltda");
    EXPECT_FALSE(IncAltAtualizaPrecos->sbEnviaPedidos->isEnabled());
    // A second opening only brings it to the front.
    EXPECT_FALSE(TIncAltAtualizaPrecos::Abre(c, nullptr));
    EXPECT_EQ(mensagens.textos().size(), 1);
    delete IncAltAtualizaPrecos;
}

TEST_F(TelaAtualizacaoTeste, OldPricesRunThePriceUpdateBeforeTheScreenAskedFor)
{
    apoio::executa(local.conexao(), {"UPDATE PARAMETROS SET ATUALIZACAO = '2020-01-01 00:00:00'"});
    EXPECT_TRUE(VerificaPrecosAntesDeAbrir(c, plataforma, mensagens, nullptr));
    EXPECT_EQ(mensagens.textos(), QStringList{"Necessário fazer atualização do preços"});
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT ATUALIZACAO FROM PARAMETROS").toDateTime(),
              QDateTime(QDate(2024, 6, 2), QTime(8, 30)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(IncAltAtualizaPrecos, nullptr);
}

} // namespace
