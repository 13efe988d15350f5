/*
 * Tests the order-entry screen's save and price-check flow in insert and alter modes, against a
 * seeded local database and a server database. The fixture points both connections, swaps in known
 * globals, and installs the two pedido hooks. The check hook snapshots what the clerk can reach
 * and runs the real ExecutaConferenciaPrecos. The send hook records which order ids were offered.
 * Tests wrap the installed check hook to act in the middle of the check: adding, closing, using
 * the menu. They then assert the messages, the hooks' records and the stored rows. Globals and
 * hooks are restored afterwards so cases stay independent.
 */
#include "data/Globais.h"
#include "orders/ExecutaConferenciaPrecos.h"
#include "orders/IncAltPedVendas_f.h"
#include "orders/LigacoesPedido.h"
#include "support/MensagensTeste.h"
#include "support/Rig.h"
#include "tests/orders/PedidoTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString Sucesso = QStringLiteral("Operação executada com sucesso!");
const QString DiferenteAtual = QStringLiteral("Existem Produtos no Pedido com valores diferentes da Tabela Atual");
const QString Verifique = QStringLiteral("Verifique os produtos em vermelho no pedido e click no botão Atualizar Preços");

// The entry screen saving new orders with the price check against the rig's server and the send
// hook recording what it was offered.
class TelaPedidoConferencia : public testing::Test
{
protected:
    TelaPedidoConferencia()
    {
        // Seeds the catalogue and the rows the screen reads.
        pedidoTeste::preenche(banco.conexao());
        c.dbCorvanta.defineBanco(banco.caminho());
        c.dbServer.defineBanco(servidor.localizacao());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
        Globais& g = Globais::atual();
        // Saves the whole globals object so the destructor can restore it after these cases change
        // it.
        anterior = g;
        g.CodFat = QStringLiteral("10000");
        g.DescMax = QStringLiteral("N");
        g.EmpresaNome = QStringLiteral("CASTOVA");
        g.MascaraPedido = QStringLiteral("000000");
        g.MascaraTransportadora = QStringLiteral("000");
        // Clears any hooks left set before installing this fixture's own.
        ligacoesPedido() = {};
        ligacoesPedido().conferePrecos = [this](QWidget*, int codigoID) {
            // What the clerk can reach while the check runs.
            telaLiberada = tela->btIncluiPedido->isEnabled() || tela->edProInicial->isEnabled();
            animacaoVisivel = tela->anConferencia->isVisible();
            return ExecutaConferenciaPrecos(c, codigoID);
        };
        ligacoesPedido().enviaPedido = [this](QWidget* origem, int codigoID) {
            // The send is always offered from this screen, never from another widget.
            EXPECT_EQ(origem, tela.data());
            enviados << codigoID;
        };
    }
    ~TelaPedidoConferencia() override
    {
        if (tela) {
            // The screen is flagged before deletion; its own close handling is not exercised here.
            tela->setProperty("fechando", true);
            tela->xOnClose = true;
            delete tela;
        }
        // Restored after the screen is gone, so nothing reads the old values mid-teardown.
        Globais::atual() = anterior;
        ligacoesPedido() = {};
    }

    void precoNoServidor(const QString& codigo, double preco)
    {
        // Replaces the server row so each case sets exactly one price for the code.
        apoio::executa(c.dbServer, {QStringLiteral("DELETE FROM CADPRO WHERE PR_CODPRO = '%1'").arg(codigo),
                                    QStringLiteral("INSERT INTO CADPRO (PRODUTO, PR_CODPRO, PR_PRECO, PR_PRECO3)"
                                                   " VALUES (1, '%1', %2, 0)").arg(codigo).arg(preco)});
    }

    // A new order with one line of A100, saved.
    int salvaPedidoComA100()
    {
        // Each step calls the exit handler a clerk's tab would trigger, in screen order: product,
        // then quantity, then add. The id is read before the save because a clean save moves the
        // screen on to a new order.
        tela = new TIncAltPedVendas(c, ModoPedido::Inc);
        tela->show();
        tela->edProInicial->setText(QStringLiteral("A100"));
        tela->edProInicialExit();
        tela->aeQtde->setText(QStringLiteral("10"));
        tela->aeQtdeExit();
        tela->btnAdicionarClick();
        const int id = tela->CodigoID;
        tela->lbCtrlSClick();
        return id;
    }

    QStringList linha(const QString& sql) { return apoio::linhas(banco.conexao(), sql); }

    BancoTeste banco;
    BancoServidorTeste servidor;
    Compartilhados c;
    MensagensTesteInstalado mensagens;
    Globais anterior;
    QPointer<TIncAltPedVendas> tela;
    QList<int> enviados;
    bool telaLiberada = true;
    bool animacaoVisivel = false;
};

TEST_F(TelaPedidoConferencia, MatchingPricesOfferTheSavedOrderForSendingWithItsId)
{
    // Same price as the local catalogue, so the check passes.
    precoNoServidor(QStringLiteral("A100"), 100.05);
    const int id = salvaPedidoComA100();
    EXPECT_EQ(mensagens.textos(), QStringList{Sucesso});
    EXPECT_EQ(enviados, QList<int>{id});
    // Fields and commands were shut and the animation shown during the check, then hidden and
    // reopened once it ended.
    EXPECT_FALSE(telaLiberada) << "commands and fields are shut while the check runs";
    EXPECT_TRUE(animacaoVisivel);
    EXPECT_FALSE(tela->anConferencia->isVisible());
    EXPECT_TRUE(tela->edProInicial->isEnabled());
    // The server's price reached the catalogue; the screen went on to the next order.
    EXPECT_EQ(linha(QStringLiteral("SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 1")), QStringList{"100.05"});
    // With the mask 000000, the next new order's code is shown.
    EXPECT_EQ(tela->edCodigo->text(), QStringLiteral("000002"));
}

TEST_F(TelaPedidoConferencia, ChangedPriceKeepsTheOrderWithRedLinesUntilPricesAreUpdated)
{
    // A higher server price makes the check fail: the save still succeeds but the order is held.
    precoNoServidor(QStringLiteral("A100"), 104.00);
    const int id = salvaPedidoComA100();
    EXPECT_EQ(mensagens.textos(), (QStringList{Sucesso, DiferenteAtual, Verifique}));
    EXPECT_TRUE(enviados.isEmpty());
    EXPECT_EQ(tela->CodigoID, id) << "the screen stays on the order";
    ASSERT_EQ(tela->lbQtde->text(), QStringLiteral("1"));
    EXPECT_TRUE(tela->linhaDiverge(0));
    mensagens.limpa();

    // Re-priced from the refreshed catalogue and saved: now it goes.
    tela->btAtuPre->click();
    EXPECT_EQ(mensagens.textos(), QStringList{Sucesso});
    EXPECT_EQ(enviados, QList<int>{id});
    // Line priced from the refreshed catalogue at table 1.
    EXPECT_EQ(linha(QStringLiteral("SELECT PRECO, TABELA FROM PEDIDOS_ITENS WHERE PEDIDO = %1").arg(id)),
              QStringList{"104|1"});
}

TEST_F(TelaPedidoConferencia, UnreachableServerIsShownAndTheOrderIsNotOffered)
{
    // Port 1 on the local host with a missing file, so connecting fails and the driver's own error
    // text is shown.
    c.dbServer.defineBanco(QStringLiteral("127.0.0.1/1:/nao/existe.fdb"));
    salvaPedidoComA100();
    ASSERT_EQ(mensagens.registros().size(), 2u);
    EXPECT_EQ(mensagens.registros()[0].texto, Sucesso);
    EXPECT_EQ(mensagens.registros()[1].tipo, MensagensTeste::Registro::Erro);
    EXPECT_FALSE(mensagens.registros()[1].texto.isEmpty());
    EXPECT_TRUE(enviados.isEmpty());
    EXPECT_TRUE(tela->edProInicial->isEnabled());
}

TEST_F(TelaPedidoConferencia, ClosingSavesAndChecksButNeverOffersTheSend)
{
    precoNoServidor(QStringLiteral("A100"), 100.0);
    tela = new TIncAltPedVendas(c, ModoPedido::Inc);
    tela->show();
    tela->edProInicial->setText(QStringLiteral("A100"));
    tela->edProInicialExit();
    tela->btnAdicionarClick();
    const int id = tela->CodigoID;
    // Wraps the installed hook to confirm the check ran for this order's id.
    bool conferiu = false;
    auto confere = ligacoesPedido().conferePrecos;
    ligacoesPedido().conferePrecos = [&](QWidget* origem, int codigoID) {
        conferiu = codigoID == id;
        return confere(origem, codigoID);
    };
    tela->close();
    EXPECT_TRUE(conferiu);
    EXPECT_TRUE(enviados.isEmpty());
    // Closing saves once and runs the check, but must not offer the send.
    EXPECT_EQ(mensagens.textos(), QStringList{Sucesso});
    EXPECT_EQ(linha(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE PEDIDO = %1").arg(id)), QStringList{"Digitado"});
}

TEST_F(TelaPedidoConferencia, BrowserCannotAddWhileThePricesAreChecked)
{
    precoNoServidor(QStringLiteral("A100"), 100.0);
    // Makes product 2 addable by status and stock, so a refused add can only come from the check
    // in progress.
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PRODUTOS SET STATUS = 'L', ESTOQUE = 5 WHERE PRODUTO = 2")});
    auto confere = ligacoesPedido().conferePrecos;
    ligacoesPedido().conferePrecos = [&](QWidget* origem, int codigoID) {
        tela->adicionaProduto(QStringLiteral("B200"), QStringLiteral("6"));
        return confere(origem, codigoID);
    };
    const int id = salvaPedidoComA100();
    EXPECT_EQ(mensagens.textos(), QStringList{Sucesso});
    // Only product 1's line remains.
    EXPECT_EQ(linha(QStringLiteral("SELECT PRODUTO FROM PEDIDOS_ITENS WHERE PEDIDO = %1").arg(id)), QStringList{"1"});
}

TEST_F(TelaPedidoConferencia, ScreenCannotCloseNorUseItsMenuWhileThePricesAreChecked)
{
    precoNoServidor(QStringLiteral("A100"), 100.0);
    bool fechou = true;
    bool menuLiberado = true;
    auto confere = ligacoesPedido().conferePrecos;
    ligacoesPedido().conferePrecos = [&](QWidget* origem, int codigoID) {
        // Closing mid-check is refused; a close that went through would save a second time.
        fechou = tela->close();
        menuLiberado = tela->menuPrincipal->isEnabled();
        return confere(origem, codigoID);
    };
    salvaPedidoComA100();
    EXPECT_FALSE(fechou);
    EXPECT_FALSE(menuLiberado);
    EXPECT_EQ(mensagens.textos(), QStringList{Sucesso}) << "nothing saved twice";
    ASSERT_TRUE(tela);
    EXPECT_TRUE(tela->isVisible());
    EXPECT_TRUE(tela->menuPrincipal->isEnabled());
}

TEST_F(TelaPedidoConferencia, SentOrderShowsRedOnlyForATableChange)
{
    // No check hook, so saving offers nothing and only stored prices matter.
    ligacoesPedido().conferePrecos = {};
    const int id = salvaPedidoComA100();
    delete tela;
    // Catalogue price raised after the save. With the order marked sent, that change must not mark
    // the line.
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PRODUTOS SET PRECO = 150 WHERE PRODUTO = 1"),
                                     QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Enviado' WHERE PEDIDO = %1").arg(id)});
    tela = new TIncAltPedVendas(c, ModoPedido::Alt, id);
    tela->show();
    ASSERT_EQ(tela->lbQtde->text(), QStringLiteral("1"));
    EXPECT_FALSE(tela->linhaDiverge(0)) << "a price change no longer counts once sent";
    delete tela;
    // Back to typed: the same price difference now marks the line.
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Digitado' WHERE PEDIDO = %1").arg(id)});
    tela = new TIncAltPedVendas(c, ModoPedido::Alt, id);
    tela->show();
    EXPECT_TRUE(tela->linhaDiverge(0));
    delete tela;
    // Price restored but a promotion added: a sent order still marks the line.
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PRODUTOS SET PRECO = 100, PROMOCAO = 90 WHERE PRODUTO = 1"),
                                     QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Enviado' WHERE PEDIDO = %1").arg(id)});
    tela = new TIncAltPedVendas(c, ModoPedido::Alt, id);
    tela->show();
    EXPECT_TRUE(tela->linhaDiverge(0)) << "a product now in promotion shows on a sent order";
}

} // namespace
