/*
 * Drives the order entry screen wired the way the program wires it. Clicking the customer label
 * calls the abreCadastroCliente hook, which opens the customer record as a child window kept on
 * top. The test then appends to the record's notes, saves with Ctrl+S, and checks the stored notes
 * and the changing user. It also checks that the record and its hidden list are gone once deferred
 * deletes run. Hooks and global settings are put back at the end.
 */
#include "customers/ConClientes_f.h"
#include "customers/IncAltClientes_f.h"
#include "data/Globais.h"
#include "orders/IncAltPedVendas_f.h"
#include "orders/LigacoesPedido.h"
#include "support/MensagensTeste.h"
#include "tests/orders/PedidoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

// The order screen's "Cliente:" label, wired as the program wires it, down to the saved notes.
TEST(CadastroPeloPedido, CustomerLabelOpensTheRecordOnTopAndItsNotesAreSaved)
{
    BancoTeste banco;
    pedidoTeste::preenche(banco.conexao());
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE CLIENTES SET OBS = 'cliente da casa' WHERE CLIENTE = 0")});
    Compartilhados c;
    c.dbCorvanta.defineBanco(banco.caminho());
    MensagensTesteInstalado mensagens;
    Globais& g = Globais::atual();
    // Copy of the settings, restored once the test is done.
    const Globais anterior = g;
    g.CodFat = QStringLiteral("10000");
    g.EmpresaNome = QStringLiteral("CASTOVA");
    g.MascaraPedido = QStringLiteral("000000");
    g.MascaraTransportadora = QStringLiteral("000");
    g.MascaraCliente = QStringLiteral("000000");
    // This user code reappears as USUARIO_ALT in the saved row.
    g.CodCliente = 77;
    // Reset to defaults so no hook from another test fires; only the customer hook is then set.
    ligacoesPedido() = {};
    ligacoesPedido().abreCadastroCliente = [&c](QWidget* tela, const QString& codigo) { AbreCadastroCliente(c, tela, codigo); };

    QPointer<TIncAltPedVendas> pedido = new TIncAltPedVendas(c, ModoPedido::Inc, 0);
    pedido->show();
    // "000000" is the code of customer key 0, whose notes were set above.
    pedido->edCli->setText(QStringLiteral("000000"));
    QTest::mouseClick(pedido->lbCliente, Qt::LeftButton);

    TIncAltClientes* registro = pedido->findChild<TIncAltClientes*>();
    ASSERT_NE(registro, nullptr);
    EXPECT_TRUE(registro->isVisible());
    EXPECT_TRUE(registro->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(registro->edCodigo->text(), pedido->edCli->text());
    EXPECT_EQ(registro->edRazao->text(), "AUTO PECAS MODELO");
    EXPECT_EQ(registro->cbTraInicial->currentText(), "RODOVIARIO SUL");

    EXPECT_EQ(registro->mmObservacao->toPlainText(), "cliente da casa") << "the shop's own row has key 0";
    // Typing at the end appends to the existing notes instead of replacing them.
    registro->mmObservacao->moveCursor(QTextCursor::End);
    QTest::keyClicks(registro->mmObservacao, " - entrega pela manha");
    QTest::keyClick(registro->mmObservacao, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(mensagens.textos(), QStringList{"Operação executada com sucesso!"});
    EXPECT_EQ(apoio::linhas(banco.conexao(), "SELECT OBS, USUARIO_ALT FROM CLIENTES WHERE CLIENTE = 0"),
              QStringList{"cliente da casa - entrega pela manha|77"});
    // The record and its list are deleted only when deferred deletes run here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pedido->findChild<TIncAltClientes*>(), nullptr);
    EXPECT_EQ(pedido->findChild<TConClientes*>(), nullptr) << "the hidden list went with its record";

    pedido->setProperty("fechando", true);
    pedido->xOnClose = true;
    delete pedido;
    // Hooks and globals are reset so later tests start from the earlier state.
    ligacoesPedido() = {};
    Globais::atual() = anterior;
}
