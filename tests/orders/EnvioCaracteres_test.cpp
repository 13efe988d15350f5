/*
 * Sends one order, whose notes, computer name and product code contain characters that some server
 * columns cannot hold, to each prepared form of distributor database. The suite is run once per
 * form. SetUp writes the local order's text fields through parameters and points the connections
 * at both databases. Each test then checks what the server kept against the form's own expected
 * text and bytes. Sending the same order again must find the first copy by its stored computer
 * name and refuse it.
 */
#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "orders/EnvioPedido.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "tests/orders/EnvioPedidoTeste.h"
#include "tests/sync/DistribuidorCaracteres.h"

#include <gtest/gtest.h>

namespace {

using distribuidorCaracteres::Forma;
using Situacao = ResultadoEnvioPedido::Situacao;

// Confirmation question shown before every send; each test expects it first among the messages.
const QString Pergunta = QStringLiteral("Enviar Pedido No. 000123 para CASTOVA");

// The order of EnvioPedidoTeste.h, typed with characters that not every distributor's column can
// hold, sent with no setting into each form of distributor database.
class EnvioCaracteres : public ::testing::TestWithParam<Forma>
{
protected:
    void SetUp() override
    {
        anterior = Globais::atual();
        // Builds the server database in the shape described by the test's parameter.
        distribuidorCaracteres::prepara(servidor, GetParam());
        Globais::atual().BancoServidor = servidor.localizacao();
        Globais::atual().BancoServidorAlternativo = servidor.localizacao();
        pedidoTeste::preparaLocal(local.conexao(), 2);
        // Parameters carry the special characters as they are. The single autocommit transaction
        // serves both updates.
        fb::Transacao t(local.conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando q(local.conexao(), QStringLiteral("UPDATE PEDIDOS SET OBS = :Obs, NOME_COMPUTADOR = :Nome"));
        q.parametro(QStringLiteral("Obs"), distribuidorCaracteres::Digitado);
        q.parametro(QStringLiteral("Nome"), distribuidorCaracteres::NoComputador);
        q.executa(t);
        fb::Comando produto(local.conexao(), QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = :Codigo WHERE PRODUTO = 2"));
        produto.parametro(QStringLiteral("Codigo"), distribuidorCaracteres::NoComputador);
        produto.executa(t);
        // Closed before the shared connections are pointed at the same file.
        local.conexao().fecha();
        c.dbCorvanta.defineBanco(local.caminho());
        c.dbServer.defineBanco(servidor.localizacao());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
    }
    void TearDown() override { Globais::atual() = anterior; }

    ResultadoEnvioPedido envia(MensagensTeste& m)
    {
        EntradaEnvioPedido e = pedidoTeste::entrada();
        e.senhaUsuario = servidorPequeno::cifra(servidorPequeno::Senha);
        e.nomeComputador = distribuidorCaracteres::NoComputador;
        // Queues the answer to the send confirmation question.
        m.respondePergunta(true);
        EnvioPedido envio(c, m);
        return envio.envia(e);
    }

    Globais anterior;
    PlataformaTesteInstalada plataforma;
    BancoTeste local;
    BancoServidorTeste servidor{QStringLiteral("vazio")};
    Compartilhados c;
};

TEST_P(EnvioCaracteres, TextTheColumnCannotHoldArrivesMarkedAndTheOrderIsSent)
{
    MensagensTeste m;
    EXPECT_EQ(envia(m).situacao, Situacao::Enviado);
    EXPECT_EQ(m.textos(), (QStringList{Pergunta, QStringLiteral("Operação executada com sucesso!")}));
    // The local order is marked as sent only when the upload succeeded.
    EXPECT_EQ(apoio::valor(c.dbCorvanta, QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE PEDIDO = 10")).toString(),
              QStringLiteral("Enviado"));

    const Forma& forma = GetParam();
    EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral("SELECT PD_OBS, NOME_COMPUTADOR FROM CADPED_REP")),
              QStringList{forma.digitado + QLatin1Char('|') + forma.computador});
    // The raw bytes of the stored column are checked against the form's own bytes, not only the
    // text read back.
    EXPECT_EQ(distribuidorCaracteres::bytes(c.dbServer, QStringLiteral("PD_OBS"), QStringLiteral("FROM CADPED_REP")),
              forma.bytesDigitado);
    EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral("SELECT NOME_COMPUTADOR FROM CADVEN_ACESSO")),
              QStringList{forma.computador});
    // A line's text goes in its column's own set too.
    EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral("SELECT IT_CODPRO FROM CADITE_REP WHERE IT_CODPRO <> 'PC-1'")),
              QStringList{forma.computador});
}

// The duplicate test compares the computer's name as the upload wrote it: the same order sent
// again from the same computer is found, not written twice.
TEST_P(EnvioCaracteres, OrderSentBeforeIsFoundByTheNameAsTheColumnKeptIt)
{
    MensagensTeste primeira;
    ASSERT_EQ(envia(primeira).situacao, Situacao::Enviado);
    // Resets the local status so the screen would allow the same order to be sent again.
    apoio::executa(c.dbCorvanta, {QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Digitado'")});

    MensagensTeste segunda;
    EXPECT_EQ(envia(segunda).situacao, Situacao::Recusado);
    EXPECT_EQ(segunda.textos(), (QStringList{Pergunta, QStringLiteral("Pedido No. 0000123 já enviado. Cliente: %1. Verificar na CASTOVA")
                                                           .arg(GetParam().lido)}));
    // The repeated send leaves the single row from the first send, with no second copy.
    EXPECT_EQ(apoio::valor(c.dbServer, QStringLiteral("SELECT COUNT(*) FROM CADPED_REP")).toInt(), 1);
}

// Each instance of the suite is named after its form.
INSTANTIATE_TEST_SUITE_P(Distribuidores, EnvioCaracteres, ::testing::ValuesIn(distribuidorCaracteres::Formas),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
