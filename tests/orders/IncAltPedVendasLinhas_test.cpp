/*
 * Tests how order lines are priced, stored and edited on the order screen, using products whose
 * distributor prices carry four decimals. The fixture constructor inserts products 11 to 17,
 * product 20 with a package of 2.5 and carrier 2 before any test opens the screen. Helpers read
 * stored rows back through linha(), one string per row with the columns joined by '|'. Each test
 * calls abre() before typing. salva() saves the order and leaves the same window on a new order,
 * so one test can build several orders in turn: typed, from the product browser, from quick entry
 * and by repeating an order.
 */
#include "app/LigacoesTelas.h"
#include "catalogue/PedidoEmDigitacao.h"
#include "data/ConjuntoDados.h"
#include "finance/FilTransportadoras_f.h"
#include "orders/EntradaRapida.h"
#include "orders/EntradaRapida_f.h"
#include "orders/IncAltPedVendasPrecos_f.h"
#include "orders/RepetePedido.h"
#include "tests/orders/TelaPedidoTeste.h"
#include "ui/ListaPesquisa.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace {

// Distributor prices with four decimals, as the price updates leave them, and what a line of one
// piece stores for each (billing code 10000, chain 10, 5 and 6 %, worked out by hand: the list
// price is rounded to cents first, then each discount step).
struct PrecoQuatroCasas
{
    // Used as PRODUTO and, prefixed with 'Q', as the product code every add path types.
    int produto;
    // Pasted into the INSERT as a SQL literal, so it keeps all four decimals in the product row.
    const char* preco;
    const char* promocao;
    const char* linha; // PRODUTO|PRECO|PRECO_LIQUIDO|PRECONF as stored
};
// One table feeds both the inserts and the expected rows, and its entries ascend by product so
// that esperadas() lines up with ORDER BY PRODUTO.
const PrecoQuatroCasas QuatroCasas[] = {
    {11, "100.0050", "0", "11|100.01|80.38|80.38"},  // 100,01 -> 90,01 -> 85,51 -> 80,38
    {12, "12.3456", "0", "12|12.35|9.93|9.93"},      // 12,35 -> 11,12 -> 10,56 -> 9,93
    {13, "33.3350", "0", "13|33.34|26.8|26.8"},      // 33,34 -> 30,01 -> 28,51 -> 26,80
    {14, "7.1250", "0", "14|7.13|5.73|5.73"},        // 7,13 -> 6,42 -> 6,10 -> 5,73
    {15, "57.8149", "0", "15|57.81|46.46|46.46"},    // 57,81 -> 52,03 -> 49,43 -> 46,46
    {16, "99.9951", "0", "16|100|80.37|80.37"},      // 100,00 -> 90,00 -> 85,50 -> 80,37
    {17, "50", "12.3449", "17|12.34|12.34|12.34"},   // a promotion price: no discount on it
};

class LinhasPedidoTeste : public TelaPedidoTeste
{
protected:
    // Each product gets the same 10, 5 and 6 % discounts with maximums equal to them, stock 50 and
    // released status, so only the price differs between lines.
    LinhasPedidoTeste()
    {
        QStringList sql;
        for (const PrecoQuatroCasas& p : QuatroCasas)
            sql << QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO,"
                                  " ESTOQUE, DESCONTO01, DESCONTO02, DESCONTO06, DESCONTO_MAX01, DESCONTO_MAX02, DESCONTO_MAX06,"
                                  " DESCONTO_AVISTA, LIBERADO, STATUS)"
                                  " VALUES (%1, 'Q%1', 'PECA %1', 'PC', 1, %2, %3, 50, 10, 5, 6, 10, 5, 6, 'N', 'S', 'L')")
                       .arg(p.produto)
                       .arg(QString::fromLatin1(p.preco), QString::fromLatin1(p.promocao));
        // A package that is not a whole number.
        sql << QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO,"
                              " ESTOQUE, LIBERADO, STATUS) VALUES (20, 'E250', 'CABO 2,5 M', 'M', 2.5, 10, 0, 100, 'S', 'L')");
        // Carrier 2 with code '002' is the one the carrier test finds by code in the picker.
        sql << QStringLiteral("INSERT INTO TRANSPORTADORAS (TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO) VALUES (2, '002', 'EXPRESSO NORTE')");
        apoio::executa(banco.conexao(), sql);
    }

    // The order follows QuatroCasas, which is why that table must stay sorted by product.
    static QStringList esperadas()
    {
        QStringList linhas;
        for (const PrecoQuatroCasas& p : QuatroCasas)
            linhas << QString::fromLatin1(p.linha);
        return linhas;
    }

    QStringList precosGravados(int pedido)
    {
        // PRODUTO > 10 keeps only this fixture's products, so lines of the base products (A100 is
        // 1) never enter the comparison.
        return linha(QStringLiteral("SELECT PRODUTO, PRECO, PRECO_LIQUIDO, PRECONF FROM PEDIDOS_ITENS"
                                    " WHERE PEDIDO = %1 AND PRODUTO > 10 ORDER BY PRODUTO").arg(pedido));
    }

    QString quantidadeGravada(int pedido, int produto)
    {
        // value(0) returns an empty string when the product has no line, so a missing line fails
        // the comparison instead of crashing.
        return linha(QStringLiteral("SELECT QTDE FROM PEDIDOS_ITENS WHERE PEDIDO = %1 AND PRODUTO = %2").arg(pedido).arg(produto))
            .value(0);
    }

    // Every stored column of every line of the order.
    QStringList linhasGravadas(int pedido)
    {
        // SELECT * makes any changed column, not only prices, show up as a difference.
        return linha(QStringLiteral("SELECT * FROM PEDIDOS_ITENS WHERE PEDIDO = %1 ORDER BY PRODUTO").arg(pedido));
    }

    // The order saved, and the same window on the next one; returns the saved order's id.
    int salva()
    {
        // Read before saving, because saving moves the window to the next order and CodigoID then
        // names that one.
        const int id = tela->CodigoID;
        tela->lbCtrlSClick();
        // Drops the success message of the save, so later message checks see only what follows.
        mensagens.limpa();
        return id;
    }

    void vaiParaProduto(int produto)
    {
        // Making the product's grid row current is what chooses the line the next AbrePrecos opens
        // on.
        tela->dbGrid1->setCurrentIndex(tela->dbGrid1->model()->index(PedidoLocal::LinhaDoProduto(*tela->cdGrid1(), produto), 0));
    }

};

TEST_F(LinhasPedidoTeste, EveryAddPathPricesAndStoresTheListPriceAtTwoDecimals)
{
    abre();
    // Builds the quick entry text as it goes, one "Q<product> 1" per line, the same products and
    // quantities as the typed order.
    QString lista;
    for (const PrecoQuatroCasas& p : QuatroCasas) {
        digitaProduto(QStringLiteral("Q%1").arg(p.produto), QStringLiteral("1"));
        tela->btnAdicionarClick();
        lista += QStringLiteral("Q%1 1\n").arg(p.produto);
    }
    const int digitado = salva();

    for (const PrecoQuatroCasas& p : QuatroCasas)
        PedidoAberto()->adicionaProduto(QStringLiteral("Q%1").arg(p.produto), QStringLiteral("1"));
    const int peloNavegador = salva();

    // The whole list is read and added to the order now open, the third one of this test.
    AdicionaEntradaRapida(*tela, LeEntradaRapida(lista), mensagens);
    const int pelaLista = salva();
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join('|').toStdString();

    // The repeated order copies the typed one, so it checks that copying keeps the rounded prices
    // and does not price again from the four-decimal list.
    const ResultadoRepeticao repetido =
        RepetePedido(c, digitado, {QStringLiteral("CASTOVA"), QStringLiteral("N"), QStringLiteral("000000"), 1, QString(),
                                   QDateTime::currentDateTime()},
                     mensagens);
    // ASSERT rather than EXPECT, since codigoID is only meaningful when the copy was saved.
    ASSERT_TRUE(repetido.gravado);

    EXPECT_EQ(precosGravados(digitado), esperadas()) << "typed";
    EXPECT_EQ(precosGravados(peloNavegador), esperadas()) << "product browser";
    EXPECT_EQ(precosGravados(pelaLista), esperadas()) << "quick entry";
    EXPECT_EQ(precosGravados(repetido.codigoID), esperadas()) << "repeated order";
}

TEST_F(LinhasPedidoTeste, LineEditorClosedWithoutAChangeLeavesEveryStoredValue)
{
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    // Re-pricing takes the product's price as stored, four decimals and all.
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PRODUTOS SET PRECO = 100.0050 WHERE PRODUTO = 1")});
    digitaProduto(QStringLiteral("Q12"), QStringLiteral("3"));
    tela->btnAdicionarClick();
    tela->RecalculaItens();
    // Snapshot of every column, which the Esc check must leave untouched down to the last decimal.
    const QStringList antes = linhasGravadas(tela->CodigoID);
    ASSERT_EQ(linha(QStringLiteral("SELECT PRECO FROM PEDIDOS_ITENS WHERE PRODUTO = 1")), QStringList{"100.005"});

    for (int produto : {1, 12}) {
        vaiParaProduto(produto);
        // QPointer goes null if Esc deletes the editor, so the check below accepts either a
        // deleted or a hidden editor.
        QPointer<TIncAltPedVendasPrecos> editor = TIncAltPedVendasPrecos::AbrePrecos(*tela);
        ASSERT_TRUE(editor);
        QTest::keyClick(editor->aeQtde, Qt::Key_Escape);
        EXPECT_TRUE(editor.isNull() || !editor->isVisible());
        EXPECT_EQ(linhasGravadas(tela->CodigoID), antes) << "product " << produto;
    }
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join('|').toStdString();
}

TEST_F(LinhasPedidoTeste, LineEditorWritesNothingWhenTheQuantityStepFails)
{
    // Empty and zero quantities, each left with Esc and with Page Down; the expected texts differ
    // in capitals because each failure has its own message.
    const struct
    {
        const char* quantidade;
        Qt::Key tecla;
        const char* mensagem;
    } casos[] = {
        {"", Qt::Key_Escape, "Qtde. inválida"},
        {"", Qt::Key_PageDown, "Qtde. inválida"},
        {"0", Qt::Key_Escape, "Qtde. Inválida"},
        {"0", Qt::Key_PageDown, "Qtde. Inválida"},
    };
    // Stock 5 and status 'L' let B200 be added; without stock an out-of-line product is refused,
    // which would leave one line only.
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PRODUTOS SET STATUS = 'L', ESTOQUE = 5 WHERE PRODUTO = 2")});
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("20"));
    tela->btnAdicionarClick();
    digitaProduto(QStringLiteral("B200"), QStringLiteral("6"));
    tela->btnAdicionarClick();
    const QStringList antes = linhasGravadas(tela->CodigoID);
    // The total shown must not move either, since a failed quantity step must not recalculate the
    // order.
    const QString total = tela->DBText1->text();
    for (const auto& caso : casos) {
        vaiParaProduto(1);
        QPointer<TIncAltPedVendasPrecos> editor = TIncAltPedVendasPrecos::AbrePrecos(*tela);
        ASSERT_TRUE(editor);
        editor->aeQtde->setText(QString::fromUtf8(caso.quantidade));
        QTest::keyClick(editor->aeQtde, caso.tecla);
        EXPECT_EQ(mensagens.textos(), QStringList{QString::fromUtf8(caso.mensagem)}) << caso.quantidade;
        EXPECT_EQ(linhasGravadas(tela->CodigoID), antes) << "'" << caso.quantidade << "' then key " << caso.tecla;
        EXPECT_EQ(tela->DBText1->text(), total);
        // After a failed Page Down the editor stays open on the same line; it is deleted so the
        // next case opens a fresh one.
        if (caso.tecla == Qt::Key_PageDown && editor) {
            EXPECT_EQ(editor->lbProduto->text(), QStringLiteral("A100 - FILTRO DE OLEO")) << "it stays on the line";
            delete editor;
        }
        mensagens.limpa();
    }
}

TEST_F(LinhasPedidoTeste, APackageThatIsNotWholeLeavesTheQuantityAsTyped)
{
    abre();
    tela->edProInicial->setText(QStringLiteral("E250"));
    tela->edProInicialExit();
    // The package is shown with a decimal comma.
    EXPECT_EQ(tela->edEmbalagem->text(), QStringLiteral("2,5"));
    tela->aeQtdeExit();
    // Leaving the quantity empty proposes one package; 2.5 becomes 3 whole pieces.
    EXPECT_EQ(tela->aeQtde->text(), QStringLiteral("3")) << "one package, in whole pieces";
    digitaProduto(QStringLiteral("E250"), QStringLiteral("7"));
    // 7 is not a multiple of 2.5 and is still kept, unlike whole packages, where the quantity is
    // rounded.
    EXPECT_EQ(tela->aeQtde->text(), QStringLiteral("7"));
    tela->btnAdicionarClick();
    const int digitado = tela->CodigoID;
    EXPECT_EQ(quantidadeGravada(digitado, 20), QStringLiteral("7.0000000000")) << "typed";

    // The line editor shows and reads the package the same way.
    TIncAltPedVendasPrecos* editor = TIncAltPedVendasPrecos::AbrePrecos(*tela);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->edEmbalagem->text(), QStringLiteral("2,5"));
    editor->aeQtde->setText(QStringLiteral("9"));
    // Page Down writes the line, so the stored quantity changes at once.
    QTest::keyClick(editor->aeQtde, Qt::Key_PageDown);
    EXPECT_EQ(quantidadeGravada(digitado, 20), QStringLiteral("9.0000000000")) << "line editor";
    delete editor;
    salva();

    PedidoAberto()->adicionaProduto(QStringLiteral("E250"), QStringLiteral("7"));
    EXPECT_EQ(quantidadeGravada(tela->CodigoID, 20), QStringLiteral("7.0000000000")) << "product browser";
    salva();

    AdicionaEntradaRapida(*tela, LeEntradaRapida(QStringLiteral("E250 7")), mensagens);
    EXPECT_EQ(quantidadeGravada(tela->CodigoID, 20), QStringLiteral("7.0000000000")) << "quick entry";

    const ResultadoRepeticao repetido =
        RepetePedido(c, digitado, {QStringLiteral("CASTOVA"), QStringLiteral("N"), QStringLiteral("000000"), 1, QString(),
                                   QDateTime::currentDateTime()},
                     mensagens);
    ASSERT_TRUE(repetido.gravado);
    // The repeated order copies the typed one after the editor's change, so it carries 9, not the
    // 7 first typed.
    EXPECT_EQ(quantidadeGravada(repetido.codigoID, 20), QStringLiteral("9.0000000000")) << "repeated order";
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join('|').toStdString();
}

TEST_F(LinhasPedidoTeste, ADoubleClickOnALineOpensOneEditor)
{
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    QTableView* grade = tela->dbGrid1;
    // The centre of the first row's first cell, where a clerk would click.
    const QRect celula = grade->visualRect(grade->model()->index(0, 0));
    // The press, release, double click and release a mouse sends.
    const QPoint ponto = celula.center();
    // mouseClick gives the press and release; the double click event and its release follow, so
    // the grid sees the whole sequence and both the press and the double click handler get a
    // chance to open an editor.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    QMouseEvent duplo(QEvent::MouseButtonDblClick, ponto, grade->viewport()->mapToGlobal(ponto), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grade->viewport(), &duplo);
    QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, ponto);
    // Exactly one editor under the window: a second one would mean two handlers each opened one.
    EXPECT_EQ(tela->findChildren<TIncAltPedVendasPrecos*>().size(), 1);
}

TEST_F(LinhasPedidoTeste, ACarrierChosenInThePickerIsTheOrdersAtOnce)
{
    abre();
    digitaProduto(QStringLiteral("A100"), QStringLiteral("10"));
    tela->btnAdicionarClick();
    const int id = salva();
    delete tela;
    // Checked before reopening: the order starts with carrier 1, so a later 2 can only come from
    // the picker.
    ASSERT_EQ(linha(QStringLiteral("SELECT TRANSPORTADORA FROM PEDIDOS WHERE PEDIDO = %1").arg(id)), QStringList{"1"});

    // The picker as the program wires it.
    LigaTelasDoPedido(c);
    const auto abreTransportadoras = ligacoesPedido().abreTransportadoras;
    ligacoesPedido() = {};
    ligacoesPedido().abreTransportadoras = abreTransportadoras;
    abre(ModoPedido::Alt, id);
    // The window must be active for the button and the later Esc to act as a clerk's would.
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
    tela->SpeedButton4->click();
    QPointer<TFilTransportadoras> seletor;
    // The picker is a separate top-level window, found as the one that is visible.
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<TFilTransportadoras*>(janela); t && t->isVisible())
            seletor = t;
    }
    ASSERT_TRUE(seletor);
    // Runs the search so the list holds the carriers before one is picked by its code.
    seletor->lista()->pesquisa();
    const ConjuntoDados& achadas = *seletor->lista()->conjunto();
    int norte = -1;
    for (int i = 0; i < achadas.quantidade(); ++i) {
        if (achadas.texto(i, QStringLiteral("COD_TRANSPORTADORA")) == QLatin1String("002"))
            norte = i;
    }
    ASSERT_GE(norte, 0);
    seletor->DBGrid1->setCurrentIndex(seletor->DBGrid1->model()->index(norte, 0));
    // The choice shows in the carrier combo at once, before anything is saved.
    seletor->seleciona();
    EXPECT_EQ(tela->cbTra->currentText(), QStringLiteral("EXPRESSO NORTE"));

    // Esc straight away: the order is written with the carrier chosen.
    QTest::keyClick(tela->edTra, Qt::Key_Escape);
    EXPECT_TRUE(tela.isNull() || !tela->isVisible());
    // Esc right after choosing must write the chosen carrier, not the one the order was opened
    // with.
    EXPECT_EQ(linha(QStringLiteral("SELECT TRANSPORTADORA FROM PEDIDOS WHERE PEDIDO = %1").arg(id)), QStringList{"2"});
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join('|').toStdString();
}

} // namespace
