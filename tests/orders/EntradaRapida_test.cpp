/*
 * Checks the quick-entry list of an order: how pasted or typed text becomes numbered lines, how a
 * list file's text encoding is read, and how a batch of lines is added to an open order screen.
 * Each fixture builds a fresh test database and sets the global settings the order screen needs.
 * It replaces the product-browser hook with a recorder and opens the order screen in insert mode,
 * then restores the settings and hooks afterwards. The batch tests compare their results with
 * adding the same products one by one, and they check which lines are refused and with what
 * reason. The screen tests drive the list window through its buttons, keys and file chooser.
 */
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "orders/EntradaRapida.h"
#include "orders/EntradaRapida_f.h"
#include "orders/IncAltPedVendas_f.h"
#include "orders/LigacoesPedido.h"
#include "support/MensagensTeste.h"
#include "tests/orders/PedidoTeste.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString resumoDe(const LinhaEntrada& l)
{
    // A missing quantity shows as "-", so a line with no quantity can be told apart from one with
    // an empty quantity.
    return QStringLiteral("%1|%2|%3|%4").arg(l.numero).arg(l.codigo, l.quantidade.value_or("-"), l.erro);
}

TEST(LeEntradaRapida, SeparatorsOptionalQuantityQuotesAndBlankLines)
{
    // Covers tab, semicolon, space and comma separators, CRLF, LF and lone CR endings, quoted
    // fields, trailing fields after the quantity, a blank line, a line with a quantity but no
    // code, and a quantity written with a thousands dot.
    const QString texto = "a100\t23\r\n"
                          "B200;6\n"
                          "\n"
                          "  C300   12  \n"
                          "\"D400\";\"4\";FILTRO;99,90\n"
                          "E500,2\r"
                          "F600\n"
                          " ;5\n"
                          "G700 1.000\n";
    QStringList lidas;
    for (const LinhaEntrada& l : LeEntradaRapida(texto))
        lidas << resumoDe(l);
    // Numbers are the line's position in the text, so the blank third line leaves a gap (C300 is
    // 4). Codes come out upper-cased ("a100" becomes "A100"). "1.000" is kept as typed text, and a
    // line with no code is still returned, carrying its error.
    EXPECT_EQ(lidas, (QStringList{
                         "1|A100|23|",
                         "2|B200|6|",
                         "4|C300|12|",
                         "5|D400|4|",
                         "6|E500|2|",
                         "7|F600|-|",
                         "8||5|Código não informado.",
                         "9|G700|1.000|",
                     }));
    // Text holding only whitespace and line breaks yields no lines at all.
    EXPECT_TRUE(LeEntradaRapida(" \n\t\n").isEmpty());
}

TEST(LeArquivoEntradaRapida, Utf8WithOrWithoutMarkAndWindows1252)
{
    QTemporaryDir pasta;
    // Writes the raw bytes to a file in the temporary folder and returns the path for the reader.
    auto grava = [&](const QString& nome, const QByteArray& bytes) {
        QFile f(pasta.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The UTF-8 byte order mark is dropped, and the line ending is kept as it was written.
    EXPECT_EQ(LeArquivoEntradaRapida(grava("bom.csv", "\xEF\xBB\xBF" "AÇO1;2\r\n")), QString::fromUtf8("AÇO1;2\r\n"));
    EXPECT_EQ(LeArquivoEntradaRapida(grava("utf8.csv", "A\xC3\x87O1;2")), QString::fromUtf8("AÇO1;2"));
    // A lone 0xC7 byte is not valid UTF-8, so the reader falls back to Windows-1252, where it is
    // Ç.
    EXPECT_EQ(LeArquivoEntradaRapida(grava("win.csv", "A\xC7O1;2")), QString::fromUtf8("AÇO1;2"));
    // A file that does not exist gives an empty result rather than an empty string.
    EXPECT_FALSE(LeArquivoEntradaRapida(pasta.filePath("falta.csv")));
}

// The order entry screen with the order fixture, plus D400 (package 4) and two products out of
// line that still have stock.
class EntradaRapidaTeste : public testing::Test
{
protected:
    EntradaRapidaTeste()
    {
        pedidoTeste::preenche(banco.conexao());
        // D400 is sold in packages of 4. F600 and G700 have status 'F' but stock above zero, so
        // they can still be added once the user confirms.
        apoio::executa(banco.conexao(), {
            QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO, ESTOQUE,"
                           " LIBERADO, STATUS) VALUES (4, 'D400', 'LAMPADA H4', 'PC', 4, 10, 0, 50, 'S', 'A')"),
            QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO, ESTOQUE,"
                           " LIBERADO, STATUS) VALUES (6, 'F600', 'RELE', 'PC', 1, 15, 0, 8, 'S', 'F')"),
            QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO, ESTOQUE,"
                           " LIBERADO, STATUS) VALUES (7, 'G700', 'FUSIVEL', 'PC', 1, 2, 0, 30, 'S', 'F')"),
        });
        c.dbCorvanta.defineBanco(banco.caminho());
        Globais& g = Globais::atual();
        // Saved so the destructor can restore every global setting changed below.
        anterior = g;
        g.CodFat = QStringLiteral("10000");
        g.DescMax = QStringLiteral("N");
        g.EmpresaNome = QStringLiteral("CASTOVA");
        g.MascaraPedido = QStringLiteral("000000");
        g.MascaraTransportadora = QStringLiteral("000");
        g.MascaraCliente = QStringLiteral("000000");
        ligacoesPedido() = {};
        // Records each code the screen would open the product browser for, so tests can tell
        // whether the browser was asked for.
        ligacoesPedido().abreProdutosPesquisando = [this](QWidget*, const QString& codigo) { browserAberto << codigo; };
        pedido = new TIncAltPedVendas(c, ModoPedido::Inc);
        pedido->show();
    }
    ~EntradaRapidaTeste() override
    {
        // The pointer is empty if the screen was already destroyed, so there is nothing left to
        // delete.
        if (pedido) {
            pedido->setProperty("fechando", true);
            pedido->xOnClose = true;
            delete pedido;
        }
        Globais::atual() = anterior;
        ligacoesPedido() = {};
    }

    // Returns each result row of the query against the test database as one "|"-joined string.
    QStringList linha(const QString& sql) { return apoio::linhas(banco.conexao(), sql); }

    // Renders each processed line as its code followed by "+quantity" when it was added, or by the
    // refusal reason otherwise.
    static QStringList situacoes(const ResumoEntradaRapida& r)
    {
        QStringList s;
        for (const LinhaProcessada& l : r.linhas)
            s << QStringLiteral("%1 %2").arg(l.entrada.codigo, l.adicionada ? "+" + l.quantidade : l.motivo);
        return s;
    }

    BancoTeste banco;
    Compartilhados c;
    MensagensTesteInstalado mensagens;
    Globais anterior;
    QPointer<TIncAltPedVendas> pedido;
    QStringList browserAberto;
};

TEST_F(EntradaRapidaTeste, EachLineGoesThroughTheTypedStepsAndRefusalsCarryTheirReasons)
{
    const ResumoEntradaRapida r = AdicionaEntradaRapida(*pedido, LeEntradaRapida("A100 23\n"
                                                                                  "A100 10\n"
                                                                                  "B200\n"
                                                                                  "XYZ 5\n"
                                                                                  "C300 1\n"
                                                                                  "D400 abc\n"
                                                                                  "D400\n"
                                                                                  ";3\n"),
                                                        mensagens);
    // A duplicate code is refused rather than summed. Non-numeric quantity text is refused. D400
    // with no quantity gets one package (4).
    EXPECT_EQ(situacoes(r), (QStringList{
                                "A100 +20",
                                "A100 Produto já Adicionado",
                                "B200 Produto fora de linha e sem estoque. Produto não liberado para a venda",
                                "XYZ Produto não encontrado.",
                                "C300 Produto não encontrado.",
                                "D400 Qtde. inválida",
                                "D400 +4",
                                " Código não informado.",
                            }));
    EXPECT_EQ(r.adicionadas(), 2);
    EXPECT_EQ(r.recusadas(), 6);
    // Refusals are gathered in the summary; none of them opens a message box.
    EXPECT_TRUE(mensagens.textos().isEmpty()) << "no box per line: " << mensagens.textos().join('|').toStdString();
    EXPECT_TRUE(browserAberto.isEmpty()) << "B200 is out of stock with similars, yet the browser stays shut";
    // Only the two accepted lines reach PEDIDOS_ITENS, A100 with its quantity rounded to 20.
    EXPECT_EQ(linha("SELECT PRODUTO, QTDE, PRECO_LIQUIDO FROM PEDIDOS_ITENS ORDER BY PEDIDO_ITEM"),
              (QStringList{"1|20.0000000000|80.37", "4|4.0000000000|10"}));
    EXPECT_EQ(pedido->cdGrid1()->quantidade(), 2);

    // The hook is back once the list is done.
    pedido->edProInicial->setText("B200");
    pedido->edProInicialExit();
    EXPECT_EQ(browserAberto, QStringList{"B200"});
}

TEST_F(EntradaRapidaTeste, OutOfLineQuestionIsAskedOnceForAllTheLines)
{
    // One queued "yes" is enough, because the whole list triggers a single question.
    mensagens.respondePergunta(true);
    ResumoEntradaRapida r = AdicionaEntradaRapida(*pedido, LeEntradaRapida("F600 2\nG700 3\n"), mensagens);
    EXPECT_EQ(situacoes(r), (QStringList{"F600 +2", "G700 +3"}));
    EXPECT_EQ(mensagens.textos(), QStringList{"Há produtos fora de linha na lista. Confirma a inclusão de todos eles?"});

    mensagens.limpa();
    apoio::executa(banco.conexao(), {"UPDATE PRODUTOS SET STATUS = 'F' WHERE PRODUTO = 4"});
    mensagens.respondePergunta(false);
    // Answering "no" refuses only the out-of-line D400, while A100 with no quantity still goes in
    // with one package (10).
    r = AdicionaEntradaRapida(*pedido, LeEntradaRapida("D400 8\nA100\n"), mensagens);
    EXPECT_EQ(situacoes(r), (QStringList{"D400 Produto fora de linha: inclusão não confirmada.", "A100 +10"}));
    EXPECT_EQ(mensagens.textos().size(), 1);
}

// Every stored column of an order's lines but the keys that name the order, one row a product.
QStringList linhasGravadas(fb::Conexao& conexao, int pedido)
{
    QStringList colunas = apoio::linhas(conexao, QStringLiteral(
        "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'PEDIDOS_ITENS'"
        " AND TRIM(RDB$FIELD_NAME) NOT IN ('PEDIDO_ITEM', 'PEDIDO', 'PEDIDO_SRV', 'PEDIDO_ITEM_SRV')"
        " ORDER BY RDB$FIELD_POSITION"));
    QStringList linhas;
    // Rows are sorted by product so that orders built in different sequences line up. Each
    // "|"-separated cell is then labelled with its column name.
    for (const QString& l : apoio::linhas(conexao, QStringLiteral("SELECT %1 FROM PEDIDOS_ITENS WHERE PEDIDO = %2 ORDER BY PRODUTO")
                                                       .arg(colunas.join(", ")).arg(pedido))) {
        const QStringList celulas = l.split('|');
        QStringList nomeadas;
        for (int i = 0; i < celulas.size(); ++i)
            nomeadas << colunas.value(i) + "=" + celulas[i];
        linhas << nomeadas.join(' ');
    }
    return linhas;
}

TEST_F(EntradaRapidaTeste, ABatchStoresTheSameRowsAsAddingTheLinesOneByOne)
{
    // Quantity split, so the two parts of every line count too; F600 is out of line with stock.
    const QList<QPair<QString, QString>> lista = {{"A100", "23"}, {"D400", "6"}, {"F600", "3"}, {"G700", "1"}};
    // Adding one by one asks once per out-of-line product (F600 and G700), so two answers are
    // queued.
    mensagens.respondePergunta(true);
    mensagens.respondePergunta(true);
    auto* umAUm = new TIncAltPedVendas(c, ModoPedido::Inc);
    umAUm->show();
    // A CEP is required before any product can be added.
    umAUm->edCodFat->setText("07030");
    for (const auto& [codigo, quantidade] : lista)
        umAUm->adicionaProduto(codigo, quantidade);
    // The order number is read before the screen is deleted, to find its rows afterwards.
    const int pedidoUmAUm = umAUm->CodigoID;
    umAUm->setProperty("fechando", true);
    umAUm->xOnClose = true;
    delete umAUm;
    ASSERT_EQ(mensagens.textos(), (QStringList{"Produto fora de linha. Confirma inclusão", "Produto fora de linha. Confirma inclusão"}));
    mensagens.limpa();

    pedido->edCodFat->setText("07030");
    // The batch asks only once for both out-of-line products.
    mensagens.respondePergunta(true);
    QString texto;
    for (const auto& [codigo, quantidade] : lista)
        texto += codigo + ";" + quantidade + "\n";
    // The trailing "A100 5" checks that a duplicate is still refused after a line of the same code
    // was added in the same batch.
    const ResumoEntradaRapida r = AdicionaEntradaRapida(*pedido, LeEntradaRapida(texto + "A100 5\n"), mensagens);
    // D400 6 rounds up to two packages (8), and A100 23 to 20, exactly as adding them one by one
    // did.
    EXPECT_EQ(situacoes(r), (QStringList{"A100 +20", "D400 +8", "F600 +3", "G700 +1", "A100 Produto já Adicionado"}));
    EXPECT_EQ(mensagens.textos(), QStringList{"Há produtos fora de linha na lista. Confirma a inclusão de todos eles?"});

    const QStringList esperadas = linhasGravadas(banco.conexao(), pedidoUmAUm);
    ASSERT_EQ(esperadas.size(), 4);
    // Both orders must hold identical values in every non-key column, not only the same
    // quantities.
    EXPECT_EQ(linhasGravadas(banco.conexao(), pedido->CodigoID), esperadas);
    EXPECT_EQ(linha(QStringLiteral("SELECT V_PRODUTOS FROM PEDIDOS WHERE PEDIDO = %1").arg(pedido->CodigoID)),
              linha(QStringLiteral("SELECT V_PRODUTOS FROM PEDIDOS WHERE PEDIDO = %1").arg(pedidoUmAUm)));
    EXPECT_EQ(pedido->lbQtde->text(), "4");
    EXPECT_EQ(pedido->dbGrid1->currentIndex().row(), 3) << "the grid settles on the last line added";
    EXPECT_TRUE(pedido->btIncluiPedido->isEnabled());
}

TEST_F(EntradaRapidaTeste, AFailedSaveStoresNothingOfTheListAndSaysSo)
{
    // One product is stored before the list runs, so the test can show that the earlier rows
    // survive the failed batch.
    pedido->adicionaProduto("A100", "10");
    ASSERT_EQ(pedido->cdGrid1()->quantidade(), 1);
    const QStringList antes = linhasGravadas(banco.conexao(), pedido->CodigoID);
    const QStringList cabecalho = linha(QStringLiteral("SELECT V_PRODUTOS, STATUS FROM PEDIDOS WHERE PEDIDO = %1").arg(pedido->CodigoID));
    // D400 goes in first within the transaction; the relay, which the database then refuses,
    // must take it back.
    apoio::executa(banco.conexao(), {"CREATE EXCEPTION E_RECUSA 'recusado'",
                                     "CREATE TRIGGER T_RECUSA FOR PEDIDOS_ITENS BEFORE INSERT AS"
                                     " BEGIN IF (NEW.PRODUTO = 6) THEN EXCEPTION E_RECUSA; END"});
    mensagens.respondePergunta(true);

    const ResumoEntradaRapida r = AdicionaEntradaRapida(*pedido, LeEntradaRapida("D400 8\nF600 2\nXYZ\n"), mensagens);
    // Every line that reached the save is refused with the same reason, while XYZ keeps its own
    // lookup reason.
    EXPECT_EQ(situacoes(r), (QStringList{"D400 Pedido não gravado.", "F600 Pedido não gravado.", "XYZ Produto não encontrado."}));
    EXPECT_EQ(r.adicionadas(), 0);
    // The first text is the out-of-line question and the second is the save error.
    ASSERT_EQ(mensagens.textos().size(), 2);
    EXPECT_TRUE(mensagens.textos()[1].startsWith("Ocorreu um erro ao gravar o pedido: ")) << mensagens.textos()[1].toStdString();
    EXPECT_EQ(linhasGravadas(banco.conexao(), pedido->CodigoID), antes);
    EXPECT_EQ(linha(QStringLiteral("SELECT V_PRODUTOS, STATUS FROM PEDIDOS WHERE PEDIDO = %1").arg(pedido->CodigoID)), cabecalho);
    EXPECT_EQ(pedido->cdGrid1()->quantidade(), 1) << "the screen shows the order as stored";
    EXPECT_EQ(pedido->lbQtde->text(), "1");
}

class TelaEntradaRapidaTeste : public EntradaRapidaTeste
{
protected:
    // The pointer is empty if the window already closed, so the delete does nothing then. The file
    // chooser is static, so it must be restored for later tests.
    void TearDown() override
    {
        delete tela;
        TEntradaRapida::EscolheArquivo = escolha;
    }

    QPointer<TEntradaRapida> tela;
    // The chooser in use when the fixture was built, kept so TearDown can put it back.
    std::function<QString(QWidget*)> escolha = TEntradaRapida::EscolheArquivo;
};

TEST_F(TelaEntradaRapidaTeste, SummaryShowsAddedAndRefusedAndKeepsTheRefusedToCorrect)
{
    // The order's Ctrl+L command opens its one list, however often it is asked for.
    pedido->abreEntradaRapida();
    pedido->abreEntradaRapida();
    const auto listas = pedido->findChildren<TEntradaRapida*>();
    ASSERT_EQ(listas.size(), 1);
    tela = listas.first();
    EXPECT_TRUE(tela->isVisible());
    // Running an empty list only warns and adds nothing.
    tela->btAdicionarClick();
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum produto na lista."});
    mensagens.limpa();

    // A scanner types each code and Enter: the list grows one line per scan.
    tela->mmLista->setFocus();
    QTest::keyClicks(tela->mmLista, "a100");
    QTest::keyClick(tela->mmLista, Qt::Key_Return);
    QTest::keyClicks(tela->mmLista, "XYZ");
    QTest::keyClick(tela->mmLista, Qt::Key_Return);
    EXPECT_EQ(tela->mmLista->toPlainText(), "a100\nXYZ\n");
    QTest::keyClick(tela->mmLista, Qt::Key_I, Qt::ControlModifier);

    EXPECT_TRUE(mensagens.textos().isEmpty());
    EXPECT_EQ(tela->lbResumo->text(), "1 item(ns) adicionado(s), 1 recusado(s).");
    ASSERT_EQ(tela->grResultado->rowCount(), 2);
    // "a100" had no quantity, so it went in with one package, 10.
    EXPECT_EQ(tela->grResultado->item(0, 2)->text(), "10");
    EXPECT_EQ(tela->grResultado->item(0, 3)->text(), "Adicionado");
    EXPECT_EQ(tela->grResultado->item(1, 1)->text(), "XYZ");
    EXPECT_EQ(tela->grResultado->item(1, 3)->text(), "Produto não encontrado.");
    // Only the refused lines stay in the list, so they can be corrected and sent again.
    EXPECT_EQ(tela->mmLista->toPlainText(), "XYZ");

    // A list file, saved by an older spreadsheet.
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath("lista.csv"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // Written with CRLF, as an older spreadsheet saves it, which is why the check below trims the
    // text.
    arquivo.write("D400;5\r\n");
    arquivo.close();
    // Replaces the file dialog so that the Open button loads this file without user interaction.
    TEntradaRapida::EscolheArquivo = [&](QWidget*) { return arquivo.fileName(); };
    tela->btAbrirArquivo->click();
    EXPECT_EQ(tela->mmLista->toPlainText().trimmed(), "D400;5");
    tela->btAdicionar->click();
    EXPECT_EQ(tela->lbResumo->text(), "1 item(ns) adicionado(s), 0 recusado(s).");
    EXPECT_EQ(tela->grResultado->item(0, 2)->text(), "4") << "5 rounds to one package of 4";
}

TEST_F(TelaEntradaRapidaTeste, WithoutTheCepNothingIsTried)
{
    // With the CEP field empty, nothing from the list may be attempted.
    pedido->edCodFat->clear();
    tela = AbreEntradaRapida(pedido);
    tela->mmLista->setPlainText("A100 10");
    tela->btAdicionarClick();
    EXPECT_EQ(mensagens.textos(), QStringList{"Digitar o CEP antes de adicionar o Produto"});
    EXPECT_EQ(pedido->cdGrid1()->quantidade(), 0);
    // The list text is left untouched, so the user can run it again once the CEP is filled in.
    EXPECT_EQ(tela->mmLista->toPlainText(), "A100 10");
}

} // namespace
