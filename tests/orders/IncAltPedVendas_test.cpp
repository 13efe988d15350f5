/*
 * Tests the order entry screen end to end through the TelaPedidoTeste fixture, which opens the
 * window with abre(), types products with digitaProduto() and captures every message and question
 * in mensagens instead of showing them. A new order gets a row in PEDIDOS as soon as it opens;
 * each added line is written at once, and saving reuses the same window for the next order. The
 * tests cover quantity rounding to packages, totals, refusals, the billing code and CEP, cash
 * terms, instalments, the send question and the terms picker reached through ligacoesPedido().
 * They also cover the line editor (TIncAltPedVendasPrecos), which writes one line and steps
 * through the grid, and the product photo.
 */
#include "catalogue/PedidoEmDigitacao.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "orders/IncAltPedVendas_f.h"
#include "orders/ExecutaEnvioPedido.h"
#include "orders/LigacoesPedido.h"
#include "support/MensagensTeste.h"
#include "tests/orders/TelaPedidoTeste.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST_F(TelaPedidoTeste, NewOrderAddsRoundedLineAndIsSavedWhenClosed)
{
    abre();
    // The first order of an empty database is numbered 000001.
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Inclui Pedido"));
    EXPECT_EQ(tela->edCodigo->text(), QStringLiteral("000001"));
    // With a billing code set the CEP field stays hidden; the test with CodFat cleared shows the
    // opposite.
    EXPECT_FALSE(tela->sbCep->isVisible());
    // Including the order stays disabled until it has a line.
    EXPECT_FALSE(tela->btIncluiPedido->isEnabled());

    tela->edProInicial->setText(QStringLiteral("A100"));
    tela->edProInicialExit();
    EXPECT_EQ(tela->aeQtde->text(), QStringLiteral("10")); // one package proposed
    EXPECT_EQ(tela->lbDisponivel->text(), QStringLiteral("Estoque Acima de 10 Peças"));
    // 80,37 is the list price 100 after the 10, 5 and 6 % chain: 100 -> 90 -> 85,50 -> 80,37.
    EXPECT_EQ(tela->aePrecoLiq->text(), QStringLiteral("80,37"));
    EXPECT_EQ(tela->cbSimilar->count(), 2); // B200 and C300 share its similar key; C300 is not released
    tela->aeQtde->setText(QStringLiteral("23"));
    tela->aeQtdeExit();
    // Quantities go to the nearest multiple of the package of 10: 23 becomes 20, 26 becomes 30 and
    // 25 goes up to 30.
    EXPECT_EQ(tela->aeQtde->text(), QStringLiteral("20"));
    ASSERT_TRUE(tela->btnAdicionar->isEnabled());
    tela->btnAdicionarClick();
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tela->lbQtde->text(), QStringLiteral("1"));
    // 20 x 80,37 = 1.607,40, shown with thousands dots and decimal commas.
    EXPECT_EQ(tela->DBText1->text(), QStringLiteral("1.607,40"));
    EXPECT_EQ(tela->DBText2->text(), QStringLiteral("10,000")); // 20 x 0,5
    EXPECT_EQ(tela->dbGrid1->model()->index(0, 7).data().toString(), QStringLiteral("10,000"));
    EXPECT_TRUE(tela->btIncluiPedido->isEnabled());
    EXPECT_EQ(linha(QStringLiteral("SELECT QTDE, PRECO_LIQUIDO FROM PEDIDOS_ITENS")), QStringList{"20.0000000000|80.37"});
    // The row is already stored while typing, with status Digitado before any save.
    EXPECT_EQ(linha(QStringLiteral("SELECT STATUS FROM PEDIDOS")), QStringList{"Digitado"});

    tela->btnAdicionarClick();
    // The same product twice is refused with a message and no second line.
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Produto já Adicionado")});
    mensagens.limpa();

    tela->close();
    // Closing the window saves the order, which now holds the product total 1607.4.
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Operação executada com sucesso!")});
    EXPECT_EQ(linha(QStringLiteral("SELECT COD_PEDIDO, STATUS, V_PRODUTOS FROM PEDIDOS")), QStringList{"000001|Digitado|1607.4"});
}

TEST_F(TelaPedidoTeste, NextOrderStartsWithoutThePreviousProductOnShow)
{
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    ASSERT_EQ(tela->lbQtde->text(), QStringLiteral("1"));
    ASSERT_FALSE(tela->lbDisponivel->text().isEmpty());
    ASSERT_GT(tela->cbSimilar->count(), 0);

    tela->lbCtrlSClick();
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Operação executada com sucesso!")});
    mensagens.limpa();
    // Saving leaves the window on order 000002, and every product field of the last order must be
    // cleared.
    ASSERT_EQ(tela->edCodigo->text(), QStringLiteral("000002"));
    EXPECT_EQ(tela->edProInicial->text(), QString());
    EXPECT_EQ(tela->cbProInicial->count(), 0);
    EXPECT_EQ(tela->edEmbalagem->text(), QString());
    EXPECT_EQ(tela->edUnidade->text(), QString());
    EXPECT_EQ(tela->cbSimilar->count(), 0);
    EXPECT_EQ(tela->lbDisponivel->text(), QString());
    EXPECT_FALSE(tela->btnAdicionar->isEnabled());
    // The last order's product cannot slip into the new one.
    tela->btnAdicionarClick();
    EXPECT_TRUE(tela->cdGrid1()->vazio());
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(TelaPedidoTeste, ClosingANewOrderWithoutLinesDeletesItsPlaceholder)
{
    abre();
    // Opening a new order already placed its row.
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS")), QStringList{"1"});
    // "Fechar" of the menu closes as Esc does.
    QAction* fechar = nullptr;
    // Walks each top-level menu's items to find "&Fechar" by its text.
    for (QAction* menu : tela->menuPrincipal->actions())
        for (QAction* item : menu->menu()->actions())
            if (item->text() == QStringLiteral("&Fechar"))
                fechar = item;
    ASSERT_NE(fechar, nullptr);
    fechar->trigger();
    EXPECT_TRUE(mensagens.textos().isEmpty());
    // An order closed without lines takes its placeholder row with it, with no message.
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS")), QStringList{"0"});
}

TEST_F(TelaPedidoTeste, ShopWithoutBillingCodeTypesItAndItIsChecked)
{
    // With no billing code the clerk must type a CEP before any product.
    Globais::atual().CodFat.clear();
    abre();
    EXPECT_TRUE(tela->sbCep->isVisible());
    tela->edProInicial->setText(QStringLiteral("A100"));
    tela->edProInicialExit();
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Digitar o CEP antes de adicionar o Produto")});
    mensagens.limpa();

    tela->edCodFat->setText(QStringLiteral("15040"));
    // 15040 is refused and 17030 accepted against the fixture's data; once valid the CEP field is
    // locked.
    tela->edCodFatExit();
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Codigo inválido")});
    mensagens.limpa();
    tela->edCodFat->setText(QStringLiteral("17030"));
    tela->edCodFatExit();
    EXPECT_TRUE(mensagens.textos().isEmpty());
    EXPECT_FALSE(tela->sbCep->isEnabled());

    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    // NF 0,70 x 80,37 = 56,26; OS on 100 - 70 = 30 with its chain 10, 5, ..., 6 -> 27 -> 25,65 -> 24,11.
    EXPECT_EQ(linha(QStringLiteral("SELECT PRECONF, PRECOOS, QTDENF, QTDEOS FROM PEDIDOS_ITENS")),
              QStringList{"56.26|24.11|10|10.0000000000"});
    // The typed code is stored in the order's CEP column.
    EXPECT_EQ(linha(QStringLiteral("SELECT CEP FROM PEDIDOS")), QStringList{"17030"});
}

TEST_F(TelaPedidoTeste, ProductBrowserAddsToTheOpenOrder)
{
    abre();
    PedidoEmDigitacao* aberto = PedidoAberto();
    // The browser reaches the open order through PedidoAberto(), which is this window.
    ASSERT_EQ(aberto, static_cast<PedidoEmDigitacao*>(tela.data()));
    EXPECT_FALSE(aberto->cepVazio());
    aberto->adicionaProduto(QStringLiteral("A100"), QStringLiteral("25"));
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();
    // The browser's 25 is rounded like a typed quantity: to 30.
    EXPECT_EQ(linha(QStringLiteral("SELECT PRODUTO, QTDE FROM PEDIDOS_ITENS")), QStringList{"1|30.0000000000"});
    EXPECT_EQ(tela->lbQtde->text(), QStringLiteral("1"));

    // An unknown code adds nothing.
    aberto->adicionaProduto(QStringLiteral("ZZZ"), QStringLiteral("1"));
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Produto não encontrado.")});
    // An unknown code only gives the message; the line counter stays at 1.
    EXPECT_EQ(tela->lbQtde->text(), QStringLiteral("1"));
}

TEST_F(TelaPedidoTeste, OutOfLineProductNeedsStockAndConfirmation)
{
    abre();
    // B200 is out of line with no stock: refused outright.
    digitaProduto(QStringLiteral("B200"), QStringLiteral("6"));
    EXPECT_EQ(tela->lbDisponivel->text(), QStringLiteral("Estoque não Disponível"));
    tela->btnAdicionarClick();
    EXPECT_EQ(mensagens.textos(),
              QStringList{QStringLiteral("Produto fora de linha e sem estoque. Produto não liberado para a venda")});
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PRODUTOS SET ESTOQUE = 5 WHERE PRODUTO = 2")});
    mensagens.limpa();
    digitaProduto(QStringLiteral("B200"), QStringLiteral("6"));
    // With stock, an out-of-line product needs a yes; answering no leaves the order without lines.
    mensagens.respondePergunta(false);
    tela->btnAdicionarClick();
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Produto fora de linha. Confirma inclusão")});
    EXPECT_EQ(tela->lbQtde->text(), QStringLiteral("0"));
}

TEST_F(TelaPedidoTeste, CashTermRepricesLinesAndStoredOrderReopensInAlt)
{
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    tela->chbAVista->setChecked(true);
    // setChecked does not emit clicked, so the signal is sent by hand to run the screen's handler.
    tela->chbAVista->clicked(true);
    // The terms list stays empty until the combo is dropped down, and a second drop-down must not
    // fill it twice.
    EXPECT_EQ(tela->cbPrazos->count(), 0); // filled when dropped down
    tela->cbPrazos->showPopup();
    tela->cbPrazos->hidePopup();
    ASSERT_EQ(tela->cbPrazos->findText(QStringLiteral("AV")), 1); // "007" sorts first
    tela->cbPrazos->showPopup(); // a second drop-down keeps the list
    tela->cbPrazos->hidePopup();
    EXPECT_EQ(tela->cbPrazos->count(), 2);
    tela->cbPrazos->setCurrentIndex(1);
    tela->cbPrazos->activated(1);
    EXPECT_EQ(tela->lbDesconto->text(), QStringLiteral("3,00% Desconto"));
    EXPECT_EQ(linha(QStringLiteral("SELECT DESCONTO09, DESCONTO12, PRECO_LIQUIDO FROM PEDIDOS_ITENS")),
              QStringList{"3|3|82.94"});
    const int id = tela->CodigoID;
    tela->lbCtrlSClick();
    // STATUS IS NOT NULL keeps the saved order and leaves out the row the next order already
    // placed.
    EXPECT_EQ(linha(QStringLiteral("SELECT AVISTA, CONPAG, DESCONTO_AVISTA FROM PEDIDOS WHERE STATUS IS NOT NULL")),
              QStringList{"T|AV|3"});
    // The same window goes on with the next order.
    EXPECT_EQ(tela->edCodigo->text(), QStringLiteral("000002"));
    EXPECT_EQ(tela->lbQtde->text(), QStringLiteral("0"));
    tela->xOnClose = true;
    tela->setProperty("fechando", true);
    delete tela;
    mensagens.limpa();

    // Reopening the stored order restores the cash box and the AV term.
    abre(ModoPedido::Alt, id);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Altera Pedido"));
    EXPECT_EQ(tela->lbQtde->text(), QStringLiteral("1"));
    EXPECT_EQ(tela->lb3dStatus->text(), QStringLiteral("Digitado"));
    EXPECT_TRUE(tela->chbAVista->isChecked());
    EXPECT_EQ(tela->cbPrazos->currentText(), QStringLiteral("AV"));
    EXPECT_EQ(tela->edCodigo->text(), QStringLiteral("000001"));
    tela->mmObservacao->setPlainText(QStringLiteral("Alterado"));
    tela->CtrlSSalvar();
    ASSERT_TRUE(tela->btIncluiPedido->isEnabled());
    // Including the order in Alt mode saves it and closes the window through a deferred delete.
    tela->btIncluiPedido->click();
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Operação executada com sucesso!")});
    EXPECT_EQ(linha(QStringLiteral("SELECT OBS, STATUS FROM PEDIDOS WHERE PEDIDO = %1").arg(id)),
              QStringList{"Alterado|Digitado"});
    // Runs the pending deferred deletes so the QPointer can be seen to go null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tela.isNull());
}

// Sees the screen as each question comes up.
struct MensagensNaPergunta : MensagensTesteInstalado
{
    bool pergunta(const QString& texto) override
    {
        aoPerguntar();
        return MensagensTesteInstalado::pergunta(texto);
    }
    std::function<void()> aoPerguntar;
};

TEST_F(TelaPedidoTeste, SendingHoldsTheScreenOnlyOnceTheClerkSaysYes)
{
    // Wires the send link to the real send code, so the question about sending is asked after the
    // save.
    ligacoesPedido().enviaPedido = [this](QWidget* origem, int codigoID) { EnviaPedidoAtual(c, origem, codigoID); };
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    const int id = tela->CodigoID;
    MensagensNaPergunta perguntas;
    bool livre = false;
    perguntas.aoPerguntar = [&] { livre = tela->edProInicial->isEnabled() && tela->menuPrincipal->isEnabled(); };
    perguntas.respondePergunta(false);
    tela->lbCtrlSClick();
    EXPECT_EQ(perguntas.textos(),
              (QStringList{QStringLiteral("Operação executada com sucesso!"), QStringLiteral("Enviar Pedido para CASTOVA")}));
    // While the question waits, the screen must still be enabled: nothing is held before a yes.
    EXPECT_TRUE(livre) << "nothing is sent yet while the question waits";
    EXPECT_TRUE(tela->edProInicial->isEnabled());
    // Answering no leaves the order as typed, status Digitado.
    EXPECT_EQ(linha(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE PEDIDO = %1").arg(id)), QStringList{"Digitado"});
}

TEST_F(TelaPedidoTeste, GaldrenSavesTheTermsChosenInThePicker)
{
    // For this company name, saving asks for terms through escolhePrazos, which the test answers
    // itself.
    Globais::atual().EmpresaNome = QStringLiteral("GALDREN");
    double totalOferecido = 0;
    ligacoesPedido().escolhePrazos = [&](QWidget*, double total) {
        totalOferecido = total;
        return QStringLiteral("30/60/90");
    };
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    const int id = tela->CodigoID;
    tela->lbCtrlSClick();
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Operação executada com sucesso!")});
    // The total offered to the picker is the order's: 10 x 80,37 = 803,70.
    EXPECT_DOUBLE_EQ(totalOferecido, 803.7);
    // "30/60/90" is stored as three instalments with their days and an unused fourth term of 0.
    EXPECT_EQ(linha(QStringLiteral("SELECT N_PARCELAS, PRAZO1, PRAZO2, PRAZO3, PRAZO4 FROM PAGAMENTOS WHERE PEDIDO = %1").arg(id)),
              QStringList{"3|30|60|90|0"});
}

TEST_F(TelaPedidoTeste, TickingCashPaymentLeavesOneInstalmentDueAtOnceInBothSets)
{
    Globais::atual().EmpresaNome = QStringLiteral("TALMOR");
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    // Terms of both sets as a stored order brings them.
    tela->edNParcelas->setText(QStringLiteral("2"));
    // setText does not emit textEdited, so it is sent by hand to show the term fields for two
    // instalments.
    tela->edNParcelas->textEdited(QStringLiteral("2"));
    tela->edPrazo[0]->setText(QStringLiteral("30"));
    tela->edPrazo[1]->setText(QStringLiteral("60"));
    tela->EdNParcelasOS->setText(QStringLiteral("2"));
    tela->edPrazoOS[0]->setText(QStringLiteral("15"));
    tela->chbAVista->setChecked(true);
    tela->chbAVista->clicked(true);
    const int id = tela->CodigoID;
    tela->lbCtrlSClick();
    // The cash box overrides both sets of terms typed before it: one instalment, due at 0 days, in
    // each set.
    EXPECT_EQ(linha(QStringLiteral("SELECT N_PARCELAS, PRAZO1, PRAZO2, N_PARCELASOS, PRAZOOS1 FROM PAGAMENTOS"
                                   " WHERE PEDIDO = %1").arg(id)),
              QStringList{"1|0|0|1|0"});
}

TEST_F(TelaPedidoTeste, InstalmentsShowTheirTermsAndAreLimited)
{
    abre();
    // Focus changes, and so the field's exit check, only take effect in an active window.
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
    tela->edNParcelas->setText(QStringLiteral("3"));
    tela->edNParcelas->textEdited(QStringLiteral("3"));
    // Three instalments show exactly three term fields.
    EXPECT_TRUE(tela->edPrazo[2]->isVisibleTo(tela));
    EXPECT_FALSE(tela->edPrazo[3]->isVisibleTo(tela));
    tela->edNParcelas->setText(QStringLiteral("15"));
    tela->edNParcelas->setFocus();
    tela->edCodigo->setFocus();
    // Moving focus away runs the check, which clamps 15 to 12 and warns once.
    QCoreApplication::processEvents();
    EXPECT_EQ(tela->edNParcelas->text(), QStringLiteral("12"));
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Pagamento mínimo 1 e no máximo até 12 parcelas")});
}

} // namespace

#include "orders/IncAltPedVendasPrecos_f.h"

namespace {

TEST_F(TelaPedidoTeste, LineEditorRoundsQuantityAndNotesTheAdditionalDiscountOnce)
{
    // For this company name the sixth discount gets a maximum of 4,00 % and is noted in the
    // observation.
    Globais::atual().EmpresaNome = QStringLiteral("TALMOR");
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    TIncAltPedVendasPrecos* editor = TIncAltPedVendasPrecos::AbrePrecos(*tela);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->lbProduto->text(), QStringLiteral("A100 - FILTRO DE OLEO"));
    editor->aeQtde->setText(QStringLiteral("26"));
    editor->aeDes[5]->setText(QStringLiteral("4,01"));
    // 4,01 is over the maximum, so nothing is written and the message names the limit.
    EXPECT_FALSE(editor->GravaItem());
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Desconto máximo permitido 4,00%")});
    mensagens.limpa();

    // 26 rounds to 30; the sixth discount becomes 2,50 (85,50 x 0,975 = 83,36).
    editor->aeDes[5]->setText(QStringLiteral("2,5"));
    editor->aeDesOS[5]->setText(QStringLiteral("2,5"));
    ASSERT_TRUE(editor->GravaItem());
    // Writing twice must note the additional discount in the observation only once.
    EXPECT_TRUE(editor->GravaItem());
    EXPECT_EQ(tela->mmObservacao->toPlainText(), QStringLiteral("Adicionar descontos: 2,50% A100 -- "));
    EXPECT_EQ(linha(QStringLiteral("SELECT QTDE, DESCONTO09, DESCONTO12, PRECO_LIQUIDO FROM PEDIDOS_ITENS")),
              QStringList{"30.0000000000|2.5|2.5|83.36"});
    delete editor;
}

TEST_F(TelaPedidoTeste, LineEditorPageDownWritesTheLineAndMovesToTheNextOne)
{
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PRODUTOS SET STATUS = 'L', ESTOQUE = 5 WHERE PRODUTO = 2")});
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    digitaProduto(QStringLiteral("B200"), QStringLiteral("6"));
    tela->btnAdicionarClick();
    ASSERT_EQ(tela->lbQtde->text(), QStringLiteral("2"));
    const int a100 = PedidoLocal::LinhaDoProduto(*tela->cdGrid1(), 1);
    tela->dbGrid1->setCurrentIndex(tela->dbGrid1->model()->index(a100, 0));
    const QString totalAntes = tela->DBText1->text();

    TIncAltPedVendasPrecos* editor = TIncAltPedVendasPrecos::AbrePrecos(*tela);
    ASSERT_NE(editor, nullptr);
    // Just below the line counter, over the grid.
    const QPoint contador = tela->lbQtde->mapToGlobal(QPoint(0, 0));
    // The editor opens 1 pixel left of the line counter's top-left corner and 19 pixels below it.
    EXPECT_EQ(editor->pos(), QPoint(contador.x() - 1, contador.y() + 19));
    editor->aeQtde->setText(QStringLiteral("26"));
    // Page Down runs the quantity step (26 -> 30), writes the line and refreshes the totals.
    QTest::keyClick(editor->aeQtde, Qt::Key_PageDown);
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linha(QStringLiteral("SELECT QTDE FROM PEDIDOS_ITENS WHERE PRODUTO = 1")), QStringList{"30.0000000000"});
    EXPECT_NE(tela->DBText1->text(), totalAntes) << "the totals follow the editor";

    // On the other line now; Page Down on the last goes round to the first.
    EXPECT_EQ(editor->lbProduto->text(), QStringLiteral("B200 - PASTILHA DE FREIO"));
    // The whole quantity is selected on the next line, so typing replaces it.
    EXPECT_EQ(editor->aeQtde->selectedText(), editor->aeQtde->text());
    QTest::keyClick(editor->aeQtde, Qt::Key_PageDown);
    EXPECT_EQ(editor->lbProduto->text(), QStringLiteral("A100 - FILTRO DE OLEO"));
    // The grid's current row follows the editor back to A100.
    EXPECT_EQ(tela->dbGrid1->currentIndex().row(), a100);
    delete editor;
}

TEST_F(TelaPedidoTeste, LineEditorClosesAndWritesWhenTheClerkClicksElsewhere)
{
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    QPointer<TIncAltPedVendasPrecos> editor = TIncAltPedVendasPrecos::AbrePrecos(*tela);
    ASSERT_TRUE(editor);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    // Typed and never left: the quantity step still runs before the write.
    editor->aeQtde->setText(QStringLiteral("23"));
    tela->activateWindow();
    // QTRY_VERIFY waits for the editor to be deleted, since that happens through events.
    QTRY_VERIFY(editor.isNull());
    EXPECT_EQ(linha(QStringLiteral("SELECT QTDE FROM PEDIDOS_ITENS")), QStringList{"20.0000000000"});
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(TelaPedidoTeste, ChoosingTheDescriptionPutsItsCodeInTheProductField)
{
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->edProInicial->clear();
    // Choosing the description in the combo writes its product code back into the cleared code
    // field.
    tela->cbProInicial->activated(0);
    EXPECT_EQ(tela->edProInicial->text(), QStringLiteral("A100"));
}

TEST_F(TelaPedidoTeste, PhotoFollowsTheGridsCurrentLine)
{
    // The photo folder sits next to the database file and holds a red picture named after A100.
    const QString pasta = banco.caminho().section(QLatin1Char('/'), 0, -2) + QStringLiteral("/fotos/");
    QDir().mkpath(pasta);
    QImage foto(20, 10, QImage::Format_RGB32);
    foto.fill(Qt::red);
    ASSERT_TRUE(foto.save(pasta + QStringLiteral("a100.jpg")));
    Globais::atual().CaminhoImagens = pasta;
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PRODUTOS SET STATUS = 'L', ESTOQUE = 5 WHERE PRODUTO = 2")});
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    digitaProduto(QStringLiteral("B200"), QStringLiteral("6"));
    tela->btnAdicionarClick();
    // B200 has no photo: the logo (or nothing) shows, not the red picture.
    auto vermelha = [&] {
        const QImage mostrada = tela->imgProduto->pixmap().toImage();
        return !mostrada.isNull() && mostrada.pixelColor(mostrada.width() / 2, mostrada.height() / 2).red() > 200 &&
               mostrada.pixelColor(mostrada.width() / 2, mostrada.height() / 2).green() < 60;
    };
    // B200, the current line after adding, has no photo, so the red picture must not show.
    EXPECT_FALSE(vermelha());
    tela->dbGrid1->setCurrentIndex(tela->dbGrid1->model()->index(PedidoLocal::LinhaDoProduto(*tela->cdGrid1(), 1), 0));
    // Making A100's row current brings its photo up.
    EXPECT_TRUE(vermelha());
}

} // namespace
