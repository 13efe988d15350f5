#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "orders/EnvioPedido.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "sync/AcessoServidor.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ProgressoTeste.h"
#include "tests/sync/ServidorPequeno.h"

#include <gtest/gtest.h>

namespace {

const QString Computador = QStringLiteral("ESTACAO-LOJA01");

// Orders typed between two sign-ins of the same shop, then sent: the real sign-in, the real
// local database and the real upload against the rig's server.
class EnvioAposNovoAcesso : public ::testing::Test
{
protected:
    void SetUp() override
    {
        anterior = Globais::atual();
        servidorPequeno::preenche(servidor.conexao());
        Globais::atual().BancoServidor = servidor.localizacao();
        Globais::atual().BancoServidorAlternativo = servidor.localizacao();
    }
    void TearDown() override { Globais::atual() = anterior; }

    void conecta(Compartilhados& c)
    {
        c.dbCorvanta.defineBanco(local.caminho());
        c.dbServer.defineBanco(servidor.localizacao());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
    }

    bool entra()
    {
        Compartilhados c;
        conecta(c);
        c.Cripto.SetKey(servidorPequeno::Chave);
        EntradaAcessoServidor entrada;
        entrada.usuario = servidorPequeno::Usuario;
        entrada.senha = servidorPequeno::Senha;
        entrada.versao = QStringLiteral("10.02.013");
        entrada.nomeComputador = Computador;
        entrada.mascaraTransportadora = QStringLiteral("0");
        MensagensTeste mensagens;
        return AcessoServidor(c, progresso, mensagens).ConectaServidor(entrada).concluido;
    }

    // A typed order of the shop with one line, numbered by the database as the entry screen's
    // are; returns its server number.
    int digita(int pedido)
    {
        apoio::executa(local.conexao(), {QStringLiteral(
            "INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, TIPO_PEDIDO, STATUS, EMISSAO, CLIENTE, CN, V_PRODUTOS,"
            " NOME_COMPUTADOR) VALUES (%1, '%2', 'V', 'Digitado', '2026-03-04 10:00:00', %3, 'F', 89.9, '%4')")
            .arg(pedido).arg(pedido, 6, 10, QLatin1Char('0')).arg(servidorPequeno::Cliente).arg(Computador)});
        const int srv = apoio::valor(local.conexao(), QStringLiteral("SELECT PEDIDO_SRV FROM PEDIDOS WHERE PEDIDO = %1")
                                                          .arg(pedido)).toInt();
        apoio::executa(local.conexao(), {QStringLiteral(
            "INSERT INTO PEDIDOS_ITENS (PEDIDO, PRODUTO, QTDE, PRECO, PRECO_LIQUIDO, PEDIDO_SRV, PEDIDO_ITEM_SRV)"
            " VALUES (%1, 101, 1, 89.9, 89.9, %2, %2)").arg(pedido).arg(srv)});
        return srv;
    }

    QStringList envia(int pedido)
    {
        local.conexao().fecha();
        Compartilhados c;
        conecta(c);
        EntradaEnvioPedido e = EntradaEnvioPedido::deGlobais(pedido, EntradaEnvioPedido::Variante::Digitacao);
        e.clienteTela = servidorPequeno::Cliente;
        e.empresaNome = QStringLiteral("CASTOVA");
        e.codCliente = servidorPequeno::Cliente;
        e.senhaUsuario = servidorPequeno::cifra(servidorPequeno::Senha);
        e.versao = QStringLiteral("10.02.013");
        e.nomeComputador = Computador;
        e.representante = 7;
        MensagensTeste mensagens;
        EnvioPedido(c, mensagens).envia(e);
        return mensagens.textos();
    }

    Globais anterior;
    PlataformaTesteInstalada plataforma;
    BancoTeste local;
    BancoServidorTeste servidor;
    ProgressoTeste progresso;
};

} // namespace

// The server's counter stays where the last upload left it while an order waits unsent; a new
// sign-in must not hand that order's number out again, or one of the two can never be sent.
TEST_F(EnvioAposNovoAcesso, AnOrderTypedBeforeANewSignInIsNotNumberedAgainAndBothReachTheServer)
{
    ASSERT_TRUE(entra());
    const int primeiro = digita(1);
    ASSERT_TRUE(entra());
    const int segundo = digita(2);
    EXPECT_EQ(primeiro, 42);
    EXPECT_EQ(segundo, 43);

    const QStringList sucesso{QStringLiteral("Operação executada com sucesso!")};
    EXPECT_EQ(envia(2), sucesso);
    EXPECT_EQ(envia(1), sucesso);

    EXPECT_EQ(apoio::linhas(servidor.conexao(), "SELECT PD_NUMPED, PEDIDO_REP FROM CADPED_REP ORDER BY PEDIDO_REP"),
              (QStringList{"1|42", "2|43"}));
    EXPECT_EQ(apoio::linhas(servidor.conexao(), "SELECT PEDIDO_SRV FROM CADCLI WHERE CL_SEQCLI = 1234"), QStringList{"43"});
}

// After every order went up the server and the shop agree, and a further sign-in continues the
// numbering from there.
TEST_F(EnvioAposNovoAcesso, ASignInAfterTheUploadsContinuesTheNumbering)
{
    ASSERT_TRUE(entra());
    digita(1);
    envia(1);
    ASSERT_TRUE(entra());
    EXPECT_EQ(digita(2), 43);
}
