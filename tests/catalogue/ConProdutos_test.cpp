/*
 * Exercises the product browser end to end with simulated keys and mouse clicks on a six-product
 * catalogue. It covers searching, the net and resale price columns, stock bands and their colours,
 * and filters that close the lists until a field is left. It also covers header sorting,
 * type-ahead, similar products, adding to an open order and long results read in pages. The
 * fixture's helpers find rows by code, find cells and columns by header title, and look for red
 * pixels in a grabbed cell image. PedidoFalso plays the order-entry screen and records what the
 * browser asks of it.
 */
#include "catalogue/ConProdutos_f.h"

#include "data/ConjuntoDados.h"
#include "ui/BarraStatus.h"
#include "ui/CabecalhoGrade.h"
#include "ui/ParAtalho.h"
#include "catalogue/ConPrincipaisMarcas_f.h"
#include "catalogue/IndiceCatalogo.h"
#include "catalogue/PedidoEmDigitacao.h"
#include "catalogue/TelaCatalogoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>

namespace {

// Stands for the order entry screen: what the browser asked of it.
class PedidoFalso : public QWidget, public PedidoEmDigitacao
{
public:
    // Named and shown in the constructor, so it is already an open, visible window when a browser
    // is created after it.
    PedidoFalso()
    {
        setObjectName("IncAltPedVendas");
        show();
    }
    // While this is true the browser warns, calls focaCep (counted in focosNoCep) and adds
    // nothing.
    bool cepVazio() const override { return cep.isEmpty(); }
    void focaCep() override { ++focosNoCep; }
    // Records each addition as code=quantity, e.g. "AB1000=0".
    void adicionaProduto(const QString& codigo, const QString& quantidade) override { adicionados << codigo + "=" + quantidade; }

    QString cep;
    int focosNoCep = 0;
    QStringList adicionados;
};

class ConProdutosTeste : public TelaCatalogoTeste
{
protected:
    // AB1000 and AB2000 share the similar key S1 and the supplier. AB3000 has a zero price,
    // negative stock and a picture name outside the images folder. AB4000 and AB5000 have no
    // stock; one is on promotion and one is marked ESTCON. ZZ6000 has status L and a CADASTRO date
    // for the launch filter.
    void SetUp() override
    {
        TelaCatalogoTeste::SetUp();
        banco.grupo(1, "FREIOS");
        banco.insere(ProdutoTeste(1, "AB1000", "PASTILHA CERAMICA").com("PRECO", 100.0).com("DESCONTO01", 10.0)
                         .com("DESCONTO02", 5.0).com("ESTOQUE", 20.0).com("PR_SIMILAR", "S1").com("NOME_IMAGEM", "AB1000.jpg")
                         .com("MONTADORA", "FIAT").com("GRUPO", 1).com("RAZAO_FOR", "NORTEFREIO"));
        banco.insere(ProdutoTeste(2, "AB2000", "PASTILHA SEMIMETALICA").com("ESTOQUE", 9.5).com("PR_SIMILAR", "S1")
                         .com("RAZAO_FOR", "NORTEFREIO"));
        banco.insere(ProdutoTeste(3, "AB3000", "DISCO FREIO").com("PRECO", 0.0).com("ESTOQUE", -3.0)
                         .com("NOME_IMAGEM", "../logoped.jpg"));
        banco.insere(ProdutoTeste(4, "AB4000", "FILTRO OLEO").com("ESTOQUE", 0.0).com("PROMOCAO", 7.5));
        banco.insere(ProdutoTeste(5, "AB5000", "FILTRO AR").com("ESTOQUE", 0.0).com("ESTCON", "S"));
        banco.insere(ProdutoTeste(6, "ZZ6000", "VELA IGNICAO").com("STATUS", "L").com("CADASTRO", QDateTime(QDate(2024, 3, 10), QTime(0, 0))));
        // Only AB1000 gets a photo file, an 80×60 picture, so every other product shows the
        // TamanhoLogo placeholder.
        salvaImagem(pasta.filePath("imagem/AB1000.jpg"), QSize(80, 60));
    }

    TConProdutos* abre()
    {
        // Built directly rather than through Abre, so each call makes a new screen.
        auto* tela = new TConProdutos(c);
        ativa(tela);
        return tela;
    }

    // Types the code and searches with Ctrl+L.
    TConProdutos* pesquisa(const QString& texto)
    {
        TConProdutos* tela = abre();
        tela->meCodigo->setFocus();
        QTest::keyClicks(tela->meCodigo, texto);
        // Ctrl+L is sent to the code field itself, which starts the search from there.
        QTest::keyClick(tela->meCodigo, Qt::Key_L, Qt::ControlModifier);
        return tela;
    }

    // −1 when the code is not in the loaded list.
    static int linhaDe(TConProdutos* tela, const QString& codigo)
    {
        for (int i = 0; i < tela->cdGrid1()->quantidade(); ++i) {
            if (tela->cdGrid1()->texto(i, "COD_PRODUTO") == codigo)
                return i;
        }
        return -1;
    }

    // Columns are looked up by header title, since the grid's column order belongs to the screen.
    // With no such title it records a test failure and returns an empty string.
    static QString celula(QTableView* grade, int linha, const QString& titulo)
    {
        QAbstractItemModel* modelo = grade->model();
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
            if (modelo->headerData(coluna, Qt::Horizontal).toString() == titulo)
                return modelo->index(linha, coluna).data().toString();
        }
        ADD_FAILURE() << "no column " << qPrintable(titulo);
        return {};
    }

    static int colunaDe(QTableView* grade, const QString& titulo)
    {
        for (int coluna = 0; coluna < grade->model()->columnCount(); ++coluna) {
            if (grade->model()->headerData(coluna, Qt::Horizontal).toString() == titulo)
                return coluna;
        }
        return -1;
    }

    // Focus goes to the grid first. The grid holding the focus is the one whose current row fills
    // the details, as the similar-products test shows for dbGrid2.
    static void vaiPara(TConProdutos* tela, int linha)
    {
        tela->DBGrid1->setFocus();
        tela->DBGrid1->setCurrentIndex(tela->DBGrid1->model()->index(linha, 0));
    }

    // 1,200 products with unique descriptions in a shuffled order; stock, price and group with
    // many ties; some rows out of line or not released, which the statement leaves out.
    void insereCatalogoLongo()
    {
        banco.grupo(2, "FILTROS");
        banco.grupo(3, "AMORTECEDORES");
        // The recursive d gives 0..39, the cross join a × 40 + b covers 0..1599, and the WHERE
        // keeps 1..1200. 1201 is prime and 7919 is not a multiple of it, so i × 7919 mod 1201
        // differs for every i from 1 to 1200, which gives unique descriptions in a shuffled order.
        // STATUS is F for every 50th i and LIBERADO is N for every 40th. Stock −2..6, price 10..26
        // and group 1..3 repeat.
        banco.executa("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, PRECO, PROMOCAO, ESTOQUE, EMBALAGEM, UNIDADE,"
                      "  STATUS, LIBERADO, PAGINA_CATALOGO, ESTCON, GRUPO)"
                      " WITH RECURSIVE d AS (SELECT 0 AS x FROM RDB$DATABASE UNION ALL SELECT x + 1 FROM d WHERE x < 39)"
                      " SELECT 1000 + n.i, 'LP' || LPAD(n.i, 5, '0'), 'PECA LONGA ' || LPAD(MOD(n.i * 7919, 1201), 5, '0'),"
                      "  10 + MOD(n.i, 17), 0, MOD(n.i, 9) - 2, 1, 'PC', IIF(MOD(n.i, 50) = 0, 'F', 'A'),"
                      "  IIF(MOD(n.i, 40) = 0, 'N', 'S'), '0', 'N', 1 + MOD(n.i, 3)"
                      "  FROM (SELECT a.x * 40 + b.x AS i FROM d a CROSS JOIN d b) n WHERE n.i BETWEEN 1 AND 1200");
    }

    // The whole statement as it last ran, read at once apart from the screen.
    void leCompleta(TConProdutos* tela, ConjuntoDados& destino)
    {
        fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando q(banco.conexao());
        // Uses the statement the screen last ran, its ORDER BY included, so both lists should come
        // out in the same order.
        tela->consultaAtual().aplicaEm(q);
        destino.carrega(q, t);
    }

    // The screen's whole list equals that statement: its length, its order of `campoOrdem` row by
    // row and every row's values; more than `minimo` rows, so the list was held by its keys.
    void confereListaInteira(TConProdutos* tela, const QString& campoOrdem, int minimo)
    {
        // Waits for the background load to finish, so the length compared below is final.
        tela->aguardaListaCompleta();
        const ConjuntoDados& lista = *tela->cdGrid1();
        ConjuntoDados todas;
        leCompleta(tela, todas);
        ASSERT_GT(todas.quantidade(), minimo);
        // The screen's list must be the paged kind, or the comparison would not exercise rows held
        // by their keys.
        ASSERT_TRUE(lista.paginado());
        ASSERT_EQ(lista.quantidade(), todas.quantidade()) << qPrintable(campoOrdem);
        QHash<QString, int> linhaDoCodigo;
        for (int i = 0; i < todas.quantidade(); ++i)
            linhaDoCodigo.insert(todas.texto(i, "COD_PRODUTO"), i);
        int foraDeOrdem = 0, diferentes = 0, semPreco = 0;
        // Walks from the last row up, so rows far from the first page are asked for before those
        // near the top.
        for (int i = lista.quantidade() - 1; i >= 0; --i) {
            // Only the sorted field's value is compared position by position. Products tied on
            // that field may sit in either order without counting as out of order.
            foraDeOrdem += lista.valor(i, campoOrdem) == todas.valor(i, campoOrdem) ? 0 : 1;
            // take removes the code from the map, so a code met twice gets the default 0 the
            // second time and is compared with row 0. The map ends empty only if every statement
            // row was seen.
            const int j = linhaDoCodigo.take(lista.texto(i, "COD_PRODUTO"));
            for (const char* coluna : {"PRODUTO", "DESCRICAO", "PRECO", "ESTOQUE", "DESCRICAOGRUPO", "STATUS"})
                diferentes += lista.valor(i, coluna) == todas.valor(j, coluna) ? 0 : 1;
            const bool temPreco = lista.valor(i, "PRECO").toDouble() > 0;
            // A positive list price with no positive net price means a row was read without the
            // computation applied.
            semPreco += temPreco && !(lista.valor(i, "PrecoLiquidoGrid").toDouble() > 0) ? 1 : 0;
        }
        EXPECT_EQ(foraDeOrdem, 0) << qPrintable(campoOrdem);
        EXPECT_EQ(diferentes, 0) << qPrintable(campoOrdem);
        EXPECT_EQ(semPreco, 0) << "every row priced as it was read";
        EXPECT_TRUE(linhaDoCodigo.isEmpty()) << "each product once";
        // The count uses Brazilian grouping, so 1200 rows would read "1.200 produtos".
        EXPECT_EQ(tela->barraStatus()->texto(2),
                  QLocale(QLocale::Portuguese, QLocale::Brazil).toString(todas.quantidade()) + " produtos");
    }

    static QColor corDoTexto(QLabel* rotulo) { return rotulo->palette().color(QPalette::WindowText); }

    // Whether any pixel of the cell is drawn in red.
    static bool celulaVermelha(QTableView* grade, int linha, int coluna)
    {
        const QModelIndex indice = grade->model()->index(linha, coluna);
        // Scrolled into view first, since a cell outside the viewport has nothing drawn to grab.
        grade->scrollTo(indice);
        const QImage imagem = grade->viewport()->grab(grade->visualRect(indice)).toImage();
        for (int y = 0; y < imagem.height(); ++y) {
            for (int x = 0; x < imagem.width(); ++x) {
                const QColor cor = imagem.pixelColor(x, y);
                // Any pixel with red above 180 and green and blue below 90 counts, so a few red
                // text pixels are enough.
                if (cor.red() > 180 && cor.green() < 90 && cor.blue() < 90)
                    return true;
            }
        }
        return false;
    }

    // The similar products load once the current row has settled.
    static void assenta() { QCoreApplication::processEvents(); }
};

TEST_F(ConProdutosTeste, CtrlLShowsTheGridTheDetailAndThePhoto)
{
    TConProdutos* tela = abre();
    EXPECT_EQ(tela->imgProduto->pixmap().size(), TamanhoLogo) << "the placeholder before any search";
    tela->meCodigo->setFocus();
    QTest::keyClicks(tela->meCodigo, "pastilha");
    EXPECT_EQ(tela->meCodigo->text(), "PASTILHA") << "typed in upper case";
    QTest::keyClick(tela->meCodigo, Qt::Key_L, Qt::ControlModifier);

    ASSERT_EQ(tela->cdGrid1()->quantidade(), 2);
    EXPECT_TRUE(mensagens.textos().isEmpty());
    // After a successful search the focus moves to the grid. The first row, AB1000 in description
    // order, fills the details.
    EXPECT_EQ(QApplication::focusWidget(), tela->DBGrid1);
    EXPECT_EQ(tela->lbCodigo->text(), "AB1000");
    EXPECT_EQ(tela->lbDescricao->text(), "PASTILHA CERAMICA");
    // 85,50 is 100 less 10 % and 5 %, in Brazilian decimals.
    EXPECT_EQ(tela->lbPrecoL->text(), "85,50");
    EXPECT_EQ(tela->lbGrupo->text(), "FREIOS");
    EXPECT_EQ(tela->lbRazao_For->text(), "NORTEFREIO");
    EXPECT_EQ(tela->lbDisponivel->text(), "Estoque Acima de 10 Peças");
    EXPECT_EQ(tela->xNomeImagem, "AB1000.jpg");
    EXPECT_NE(tela->imgProduto->pixmap().size(), TamanhoLogo) << "the product's own photo";
    const QSize foto = tela->imgProduto->pixmap().size();
    EXPECT_NEAR(double(foto.width()) / foto.height(), 80.0 / 60.0, 0.01) << "kept in proportion";
    // The 80×60 file is scaled up into the frame keeping its 4:3 ratio.
    EXPECT_GT(foto.width(), 80) << "fitted to the frame";
}

TEST_F(ConProdutosTeste, NoResultWarnsAndLeavesTheListsEmpty)
{
    // The apostrophe must reach the statement as text; the search simply finds nothing.
    TConProdutos* tela = pesquisa("NADA'ASSIM");
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro encontrado"});
    EXPECT_TRUE(tela->cdGrid1()->vazio());
    // After the warning the focus goes back to the code field.
    EXPECT_EQ(QApplication::focusWidget(), tela->meCodigo);
}

TEST_F(ConProdutosTeste, NetPriceAndResaleByTheMargin)
{
    TConProdutos* tela = abre();
    tela->edPercentualPreco->setText("30");
    tela->meCodigo->setText("AB1000");
    tela->lbCtrlLClick();
    ASSERT_EQ(tela->cdGrid1()->quantidade(), 1);
    EXPECT_EQ(celula(tela->DBGrid1, 0, "Preço L."), "85,50");
    // 111,15 = 85,50 × 1,30. The hidden "Preço B." column still holds the 100,00 list price.
    EXPECT_EQ(celula(tela->DBGrid1, 0, "% Preço"), "111,15");
    EXPECT_EQ(celula(tela->DBGrid1, 0, "Preço B."), "100,00");
    EXPECT_TRUE(tela->DBGrid1->isColumnHidden(colunaDe(tela->DBGrid1, "Preço B.")));

    tela->edPercentualPreco->clear();
    tela->lbCtrlLClick();
    EXPECT_EQ(celula(tela->DBGrid1, 0, "% Preço"), "") << "no margin, nothing in the column";

    Globais::atual().DescMax = "S";
    // DescMax is read when the search runs, so the next search uses DESCONTO_MAX01's 20 %: 100
    // less 20 % = 80,00.
    banco.executa("UPDATE PRODUTOS SET DESCONTO_MAX01 = 20 WHERE PRODUTO = 1");
    tela->lbCtrlLClick();
    EXPECT_EQ(celula(tela->DBGrid1, 0, "Preço L."), "80,00") << "DescMax S prices with the maximum discounts";
}

TEST_F(ConProdutosTeste, MarginSavedOnLeavingTheFieldAndReadBackOnOpening)
{
    TConProdutos* tela = abre();
    tela->edPercentualPreco->setFocus();
    // The field filters keys: 'a' and '%' are refused, leaving "30".
    QTest::keyClicks(tela->edPercentualPreco, "3a0%");
    EXPECT_EQ(tela->edPercentualPreco->text(), "30") << "only digits, space and the double quote get in";
    // The maximum length of 3 lets only the first 5 in.
    QTest::keyClicks(tela->edPercentualPreco, "55");
    EXPECT_EQ(tela->edPercentualPreco->text(), "305") << "three characters at most";
    QTest::keyClick(tela->edPercentualPreco, Qt::Key_Backspace);
    // Leaving the field stores the margin in PARAMETROS.
    tela->meCodigo->setFocus();
    EXPECT_EQ(banco.consulta("SELECT PERCENTUAL_PRECO FROM PARAMETROS").toDouble(), 30.0);
    tela->close();

    tela = abre();
    EXPECT_EQ(tela->edPercentualPreco->text(), "30");
    tela->edPercentualPreco->setFocus();
    tela->edPercentualPreco->clear();
    tela->meCodigo->setFocus();
    // An empty margin is stored as NULL, not 0.
    EXPECT_TRUE(banco.consulta("SELECT PERCENTUAL_PRECO FROM PARAMETROS").isNull());

    // setText without a focus change stores nothing by itself; closing the screen stores it.
    tela->edPercentualPreco->setText("45");
    tela->close();
    EXPECT_EQ(banco.consulta("SELECT PERCENTUAL_PRECO FROM PARAMETROS").toDouble(), 45.0)
        << "a margin typed and left unstored is kept when the screen closes";
}

TEST_F(ConProdutosTeste, StockRangesInTheGridAndTheLabel)
{
    TConProdutos* tela = pesquisa("AB");
    // −3 is below 3. AB5000's ESTCON S shows "Consultar" despite zero stock. AB4000's zero stock
    // is unavailable, 20 is above 10, and 9.5 falls in no band.
    const std::pair<const char*, const char*> faixas[] = {
        {"AB3000", "Abaixo de 3"}, {"AB5000", "Consultar"}, {"AB4000", "Não Disponível"},
        {"AB1000", "Acima de 10"}, {"AB2000", ""},
    };
    const int estoque = colunaDe(tela->DBGrid1, "Estoque");
    for (const auto& [codigo, faixa] : faixas) {
        EXPECT_EQ(celula(tela->DBGrid1, linhaDe(tela, codigo), "Estoque"), faixa) << codigo;
        // Only the unavailable band is drawn in red, and only in the stock column.
        EXPECT_EQ(celulaVermelha(tela->DBGrid1, linhaDe(tela, codigo), estoque), QString(codigo) == "AB4000") << codigo;
    }
    EXPECT_FALSE(celulaVermelha(tela->DBGrid1, linhaDe(tela, "AB4000"), colunaDe(tela->DBGrid1, "Descrição")));

    vaiPara(tela, linhaDe(tela, "AB4000"));
    EXPECT_EQ(tela->lbDisponivel->text(), "Estoque não Disponível");
    EXPECT_EQ(corDoTexto(tela->lbDisponivel), QColor(Qt::red));
    vaiPara(tela, linhaDe(tela, "AB5000"));
    EXPECT_EQ(tela->lbDisponivel->text(), "Consultar Estoque");
    // Dark blue (0, 0, 128) for the consult band; the available band keeps the palette's text
    // colour.
    EXPECT_EQ(corDoTexto(tela->lbDisponivel), QColor(0, 0, 0x80));
    vaiPara(tela, linhaDe(tela, "AB1000"));
    EXPECT_EQ(tela->lbDisponivel->text(), "Estoque Acima de 10 Peças");
    EXPECT_EQ(corDoTexto(tela->lbDisponivel), QApplication::palette().color(QPalette::WindowText));
    // Down moves from AB1000 to AB2000 because the search lists by description.
    QTest::keyClick(tela->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(tela->lbCodigo->text(), "AB2000");
    EXPECT_EQ(tela->lbDisponivel->text(), "") << "9,5 is in no band: the previous product's band must go";
}

TEST_F(ConProdutosTeste, CarMakerOnlyForTalmor)
{
    // The car maker column shows only for the exact name "TALMOR"; letter case and a trailing
    // space both count against it.
    for (const char* nome : {"TALMOR", "CASTOVA", "talmor", "TALMOR ", ""}) {
        Globais::atual().EmpresaNome = nome;
        TConProdutos* tela = abre();
        const bool visivel = QString(nome) == "TALMOR";
        EXPECT_EQ(!tela->DBGrid1->isColumnHidden(colunaDe(tela->DBGrid1, "Montadora")), visivel) << nome;
        EXPECT_EQ(!tela->dbGrid2->isColumnHidden(colunaDe(tela->dbGrid2, "Montadora")), visivel) << nome;
        if (visivel) {
            tela->meCodigo->setText("AB1000");
            tela->lbCtrlLClick();
            // A search rebuilds the grid, so the column's visibility is checked again afterwards.
            EXPECT_FALSE(tela->DBGrid1->isColumnHidden(colunaDe(tela->DBGrid1, "Montadora"))) << "kept after a search";
        }
        delete tela;
    }
}

TEST_F(ConProdutosTeste, ChangingAFilterClosesTheListsAndLeavingItRedoesTheSearch)
{
    TConProdutos* tela = pesquisa("PASTILHA");
    ASSERT_EQ(tela->cdGrid1()->quantidade(), 2);
    assenta();
    ASSERT_FALSE(tela->cdGrid2()->vazio());

    tela->edNumOriginal->setFocus();
    // Any edit in a filter field clears both lists and the details at once, before any new search.
    QTest::keyClicks(tela->edNumOriginal, "X");
    EXPECT_TRUE(tela->cdGrid1()->vazio());
    EXPECT_TRUE(tela->cdGrid2()->vazio());
    EXPECT_EQ(tela->lbCodigo->text(), "");
    EXPECT_EQ(tela->lbDisponivel->text(), "");

    QTest::keyClick(tela->edNumOriginal, Qt::Key_Tab);
    // Leaving the field redoes the search later, so the message is awaited. "X" in the original
    // number matches nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mensagens.registros().empty(); }));
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro encontrado"});
    // Leaving the next field too repeats the search and its warning, as the second message shows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mensagens.registros().size() == 2; })) << "every time a filter field is left";

    tela->edNumOriginal->clear();
    tela->chbIgnorarForaLinha->setFocus();
    // Focus leaves and comes back so the field is entered again. Leaving it now finds both
    // pastilhas and hands the focus to the grid.
    tela->edNumOriginal->setFocus();
    QTest::keyClick(tela->edNumOriginal, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela->cdGrid1()->quantidade() == 2; }));
    EXPECT_EQ(QApplication::focusWidget(), tela->DBGrid1);
    // No third message, because this search found rows.
    EXPECT_EQ(mensagens.textos().size(), 2);

    tela->chbPromocao->setChecked(true);
    EXPECT_TRUE(tela->cdGrid1()->vazio()) << "a check box click closes the lists too";
}

TEST_F(ConProdutosTeste, LaunchEnablesTheDates)
{
    TConProdutos* tela = abre();
    EXPECT_FALSE(tela->meLancI->isEnabled());
    EXPECT_EQ(tela->meLancI->displayText(), "  /  /    ");
    tela->chbLancamento->setChecked(true);
    ASSERT_TRUE(tela->meLancI->isEnabled());
    tela->meLancI->setFocus();
    // The mask takes the digits and places the slashes: 10032024 displays as 10/03/2024.
    QTest::keyClicks(tela->meLancI, "10032024");
    EXPECT_EQ(tela->meLancI->displayText(), "10/03/2024");
    QTest::keyClick(tela->meLancI, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(tela->cdGrid1()->quantidade(), 1);
    // ZZ6000 is the only product with a CADASTRO date, 10/03/2024.
    EXPECT_EQ(tela->cdGrid1()->texto(0, "COD_PRODUTO"), "ZZ6000");

    tela->chbLancamento->setChecked(false);
    EXPECT_FALSE(tela->meLancI->isEnabled());
    // Turning launches off disables the date and blanks it again.
    EXPECT_EQ(tela->meLancI->displayText(), "  /  /    ");
}

TEST_F(ConProdutosTeste, WithoutAnOpenOrderEnterDoesNothingButAZeroNetPriceWarns)
{
    TConProdutos* tela = pesquisa("AB");
    vaiPara(tela, linhaDe(tela, "AB1000"));
    QTest::keyClick(tela->DBGrid1, Qt::Key_Return);
    QTest::mouseDClick(tela->DBGrid1->viewport(), Qt::LeftButton, {},
                       tela->DBGrid1->visualRect(tela->DBGrid1->currentIndex()).center());
    // Without an open order, neither Enter nor a double click on a priced product shows anything.
    EXPECT_TRUE(mensagens.registros().empty());

    vaiPara(tela, linhaDe(tela, "AB3000"));
    QTest::keyClick(tela->DBGrid1, Qt::Key_Return);
    // AB3000's zero price gives a zero net price, which warns even with no order open.
    EXPECT_EQ(mensagens.textos(), QStringList{"Produto não liberado para a venda."});
}

TEST_F(ConProdutosTeste, AddsToTheOpenOrder)
{
    PedidoFalso pedido;
    TConProdutos* tela = pesquisa("PASTILHA");
    vaiPara(tela, 0);
    QTest::keyClick(tela->DBGrid1, Qt::Key_Return);
    // The CEP check comes before the quantity prompt and moves the focus to the order's CEP once.
    EXPECT_EQ(mensagens.textos(), QStringList{"Digitar o CEP antes de adicionar o Produto"});
    EXPECT_EQ(pedido.focosNoCep, 1);

    pedido.cep = "01310-100";
    mensagens.limpa();
    // Each Enter shows the quantity prompt ("Digitar a Qtde.") and rejects the canned answer
    // ("Qtde. inválida"). Negative, empty, non-numeric and decimal answers are all refused.
    for (const char* invalida : {"-1", "", "abc", "2.5"}) {
        mensagens.respondeEntrada(QString(invalida));
        QTest::keyClick(tela->DBGrid1, Qt::Key_Return);
    }
    // A cancelled prompt ends with no error message.
    mensagens.respondeEntrada(std::nullopt);
    QTest::keyClick(tela->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(mensagens.textos(), QStringList({"Digitar a Qtde.", "Qtde. inválida", "Digitar a Qtde.", "Qtde. inválida",
                                               "Digitar a Qtde.", "Qtde. inválida", "Digitar a Qtde.", "Qtde. inválida",
                                               "Digitar a Qtde."}));
    EXPECT_TRUE(pedido.adicionados.isEmpty());

    mensagens.limpa();
    // "00" is accepted and reaches the order as 0. The only message is the prompt, titled with the
    // product's description.
    mensagens.respondeEntrada(QString("00"));
    QTest::keyClick(tela->DBGrid1, Qt::Key_Return);
    ASSERT_EQ(mensagens.registros().size(), 1u);
    EXPECT_EQ(mensagens.registros().front().titulo, "PASTILHA CERAMICA");
    EXPECT_EQ(pedido.adicionados, QStringList{"AB1000=0"});
    EXPECT_EQ(tela->DBGrid1->currentIndex().row(), 1) << "the next product is made ready";

    // From the similar products: the code of the similar row, after the main row's release test.
    assenta();
    tela->dbGrid2->setFocus();
    tela->dbGrid2->setCurrentIndex(tela->dbGrid2->model()->index(0, 0));
    mensagens.respondeEntrada(QString("7"));
    QTest::keyClick(tela->dbGrid2, Qt::Key_Return);
    EXPECT_EQ(pedido.adicionados.last(), tela->cdGrid2()->texto(0, "COD_PRODUTO") + "=7");
    // Every queued answer was used, one per Enter.
    EXPECT_EQ(mensagens.respostasPendentes(), 0u);
}

TEST_F(ConProdutosTeste, CloseKeysAndPageDown)
{
    // F5, Escape and Ctrl+C in the code field each close the screen; the QPointer tells when it is
    // gone.
    for (const auto& [tecla, modificador] : {std::pair{Qt::Key_F5, Qt::NoModifier}, std::pair{Qt::Key_Escape, Qt::NoModifier},
                                             std::pair{Qt::Key_C, Qt::ControlModifier}}) {
        QPointer<TConProdutos> tela = abre();
        tela->meCodigo->setFocus();
        QTest::keyClick(tela->meCodigo, tecla, modificador);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tela.isNull(); })) << tecla;
    }

    TConProdutos* tela = abre();
    tela->meCodigo->setText("PASTILHA");
    tela->meCodigo->setFocus();
    QTest::keyClick(tela->meCodigo, Qt::Key_PageDown);
    ASSERT_EQ(tela->cdGrid1()->quantidade(), 2) << "Page Down outside the grids searches";
    ConjuntoDados* lista = tela->cdGrid1();
    QTest::keyClick(tela->DBGrid1, Qt::Key_PageDown);
    EXPECT_EQ(tela->cdGrid1(), lista) << "inside a grid Page Down only moves";
    EXPECT_EQ(tela->DBGrid1->currentIndex().row(), 1);
}

TEST_F(ConProdutosTeste, TitleSortsWithTheCalculatedColumnsOnTheRealOnes)
{
    TConProdutos* tela = pesquisa("AB");
    QHeaderView* cabecalho = tela->DBGrid1->horizontalHeader();
    // Scrolls the column into view, clicks five pixels into its header section, and returns the
    // statement's last line, its ORDER BY.
    const auto clica = [&](const QString& titulo) {
        const int coluna = colunaDe(tela->DBGrid1, titulo);
        tela->DBGrid1->scrollTo(tela->DBGrid1->model()->index(0, coluna));
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                          QPoint(cabecalho->sectionViewportPosition(coluna) + 5, cabecalho->height() / 2));
        return tela->consultaAtual().linhas.last();
    };
    // The first click sorts ascending. Its direction part is empty, which leaves the trailing
    // space.
    EXPECT_EQ(clica("Estoque"), "ORDER BY Estoque ");
    // AB3000 has the lowest stock, −3.
    EXPECT_EQ(tela->cdGrid1()->texto(0, "COD_PRODUTO"), "AB3000") << "stock -3 first";
    EXPECT_EQ(clica("Estoque"), "ORDER BY Estoque DESC");
    // A second click on the same title reverses the order, so AB1000's stock of 20 leads.
    EXPECT_EQ(tela->cdGrid1()->texto(0, "COD_PRODUTO"), "AB1000");
    EXPECT_EQ(clica("Preço L."), "ORDER BY Preco ");
    // Both price columns sort by the real Preco. Switching to "% Preço" starts ascending again
    // although the field is unchanged, because the toggle follows the clicked column.
    EXPECT_EQ(clica("% Preço"), "ORDER BY Preco ");
    EXPECT_EQ(clica("% Preço"), "ORDER BY Preco DESC");
    EXPECT_EQ(clica("Código"), "ORDER BY COD_PRODUTO ");
    // ZZ6000 does not match "AB", so five rows remain.
    EXPECT_EQ(tela->cdGrid1()->quantidade(), 5);

    ASSERT_NE(qobject_cast<CabecalhoGrade*>(cabecalho)->colunaOrdenada(), -1);
    tela->lbCtrlLClick();
    EXPECT_EQ(tela->consultaAtual().linhas.last(), " ORDER BY p.DESCRICAO") << "a new search orders by description";
    EXPECT_EQ(qobject_cast<CabecalhoGrade*>(cabecalho)->colunaOrdenada(), -1) << "and the arrow goes";
}

TEST_F(ConProdutosTeste, TypingInTheGridSearchesByDescription)
{
    TConProdutos* tela = pesquisa("AB");
    vaiPara(tela, 0);
    // Type-ahead matches description prefixes. "FIL" lands on FILTRO AR, the first filter by
    // description; "FILTRO O" then moves to FILTRO OLEO.
    QTest::keyClicks(tela->DBGrid1, "fil");
    EXPECT_EQ(tela->cdGrid1()->texto(tela->DBGrid1->currentIndex().row(), "DESCRICAO"), "FILTRO AR");
    QTest::keyClicks(tela->DBGrid1, "tro o");
    EXPECT_EQ(tela->cdGrid1()->texto(tela->DBGrid1->currentIndex().row(), "DESCRICAO"), "FILTRO OLEO");
    EXPECT_EQ(tela->meCodigo->text(), "AB") << "the typing stays in the grid";
}

TEST_F(ConProdutosTeste, ShiftedLettersAlsoSearchByDescription)
{
    TConProdutos* tela = pesquisa("AB");
    vaiPara(tela, 0);
    // The current cell is on the code column, yet letters still search descriptions.
    ASSERT_EQ(tela->DBGrid1->currentIndex().column(), colunaDe(tela->DBGrid1, "Código"));
    QTest::keyClick(tela->DBGrid1, 'F', Qt::ShiftModifier);
    QTest::keyClick(tela->DBGrid1, 'I', Qt::ShiftModifier);
    EXPECT_EQ(tela->cdGrid1()->texto(tela->DBGrid1->currentIndex().row(), "DESCRICAO"), "FILTRO AR");
    QTest::keyClick(tela->DBGrid1, 'l');
    QTest::keyClick(tela->DBGrid1, 'T', Qt::ShiftModifier);
    EXPECT_EQ(tela->cdGrid1()->texto(tela->DBGrid1->currentIndex().row(), "DESCRICAO"), "FILTRO AR")
        << "one buffer for letters typed with and without Shift";

    tela->dbGrid2->setFocus();
    QTest::keyClick(tela->dbGrid2, 'P', Qt::ShiftModifier);
    EXPECT_EQ(tela->cdGrid1()->texto(tela->DBGrid1->currentIndex().row(), "DESCRICAO"), "FILTRO AR")
        << "typing in the similar products leaves the main list alone";
}

TEST_F(ConProdutosTeste, SimilarsOfTheCurrentRowAndEachProductsPhoto)
{
    TConProdutos* tela = pesquisa("AB");
    vaiPara(tela, linhaDe(tela, "AB1000"));
    EXPECT_TRUE(tela->cdGrid2()->vazio()) << "closed at once, opened when the row settles";
    assenta();
    // The similar list holds every product sharing S1, the current one included.
    ASSERT_EQ(tela->cdGrid2()->quantidade(), 2);
    EXPECT_EQ(tela->cdGrid2()->texto(0, "COD_PRODUTO"), "AB1000");
    EXPECT_EQ(tela->cdGrid2()->texto(1, "COD_PRODUTO"), "AB2000");
    // AB2000's stock of 9.5 has no band.
    EXPECT_EQ(celula(tela->dbGrid2, 1, "Estoque"), "");
    // The similar grid has no resale column.
    EXPECT_EQ(colunaDe(tela->dbGrid2, "% Preço"), -1);
    EXPECT_EQ(celula(tela->dbGrid2, 0, "Preço L."), "85,50");
    EXPECT_NE(tela->imgProduto->pixmap().size(), TamanhoLogo);

    tela->dbGrid2->setFocus();
    tela->dbGrid2->setCurrentIndex(tela->dbGrid2->model()->index(1, 0));
    EXPECT_EQ(tela->lbCodigo->text(), "AB2000") << "the similar row fills the details while its grid has the focus";
    EXPECT_EQ(tela->imgProduto->pixmap().size(), TamanhoLogo) << "no photo file: the placeholder";
    EXPECT_EQ(tela->DBGrid1->currentIndex().row(), linhaDe(tela, "AB1000")) << "the main list stays";

    vaiPara(tela, linhaDe(tela, "AB3000"));
    assenta();
    // AB3000 has no similar key, so the list stays empty. Its picture name points outside the
    // images folder, so the placeholder shows.
    EXPECT_TRUE(tela->cdGrid2()->vazio());
    EXPECT_EQ(tela->xNomeImagem, "../logoped.jpg");
    EXPECT_EQ(tela->imgProduto->pixmap().size(), TamanhoLogo);
}

TEST_F(ConProdutosTeste, LastUpdate)
{
    banco.executa("UPDATE PARAMETROS SET ATUALIZACAO = '2024-05-07 08:15:00'");
    TConProdutos* tela = abre();
    // The PARAMETROS timestamp is shown day first, with seconds.
    EXPECT_EQ(tela->lbUltimaAtualizacao->text(), "Última Atualização: 07/05/2024 08:15:00");
    // The group box holds an empty entry plus the one group, FREIOS.
    EXPECT_EQ(tela->cbGrupo->count(), 2);
    EXPECT_EQ(tela->cbGrupo->currentText(), "");
    EXPECT_EQ(tela->windowTitle(), "Produtos");
    EXPECT_TRUE(tela->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(tela->chbIgnorarForaLinha->isChecked());
}

TEST_F(ConProdutosTeste, LargeResultCompletesBehindTheFirstRows)
{
    for (int i = 1; i <= 250; ++i)
        banco.insere(ProdutoTeste(100 + i, QString("LT%1").arg(i, 4, 10, QChar('0')), QString("LOTE %1").arg(i, 4, 10, QChar('0'))));
    TConProdutos* tela = pesquisa("LOTE");
    // The first page shows LinhasIniciais rows while the rest loads behind it.
    ASSERT_EQ(tela->cdGrid1()->quantidade(), TConProdutos::LinhasIniciais);
    vaiPara(tela, 7);
    // Row 7 is made current before the load completes, to check that it stays current afterwards.
    const QString atual = tela->cdGrid1()->texto(7, "COD_PRODUTO");
    tela->aguardaListaCompleta();
    EXPECT_FALSE(tela->carregandoLista());
    EXPECT_EQ(tela->cdGrid1()->quantidade(), 250);
    EXPECT_EQ(tela->cdGrid1()->texto(tela->DBGrid1->currentIndex().row(), "COD_PRODUTO"), atual)
        << "the product at hand stays current";
    EXPECT_EQ(QApplication::focusWidget(), tela->DBGrid1);
    EXPECT_EQ(tela->cdGrid1()->texto(249, "COD_PRODUTO"), "LT0250");
    EXPECT_EQ(tela->barraStatus()->texto(2), "250 produtos");

    tela->meCodigo->setText("LOTE 0250");
    tela->lbCtrlLClick();
    // Singular wording for one product.
    EXPECT_EQ(tela->barraStatus()->texto(2), "1 produto");
    tela->meCodigo->setText("LOTE 02");
    tela->lbCtrlLClick();
    tela->meCodigo->setText("LOTE");
    tela->aguardaListaCompleta();
    // Editing the code field closes the list. The finished load must not reopen it, and the count
    // text clears.
    EXPECT_EQ(tela->cdGrid1()->quantidade(), 0) << "a list closed by a filter change stays closed";
    EXPECT_EQ(tela->barraStatus()->texto(2), "");
}

TEST_F(ConProdutosTeste, LongResultHeldByItsKeysMatchesTheWholeStatementInEveryOrder)
{
    insereCatalogoLongo();
    TConProdutos* tela = pesquisa("LONGA");
    ASSERT_EQ(tela->cdGrid1()->quantidade(), TConProdutos::LinhasIniciais);

    // A row far down first: read as the grid reaches it.
    tela->aguardaListaCompleta();
    ConjuntoDados todas;
    leCompleta(tela, todas);
    const int ultima = todas.quantidade() - 1;
    // Scrolling to the bottom makes the grid ask for the last row, which is read on demand.
    tela->DBGrid1->scrollToBottom();
    EXPECT_EQ(celula(tela->DBGrid1, ultima, "Código"), todas.texto(ultima, "COD_PRODUTO"));
    EXPECT_EQ(celula(tela->DBGrid1, ultima, "Descrição"), todas.texto(ultima, "DESCRICAO"));
    vaiPara(tela, ultima);
    EXPECT_EQ(tela->lbCodigo->text(), todas.texto(ultima, "COD_PRODUTO")) << "the details follow the row";

    // Type-ahead over the whole result, not only the rows read.
    vaiPara(tela, 0);
    QTest::keyClicks(tela->DBGrid1, "peca longa 0110");
    const int achada = todas.localiza("DESCRICAO", "PECA LONGA 0110");
    // This description sits past row 1000, far beyond the first page, so type-ahead has to search
    // the whole result.
    ASSERT_GT(achada, 1000);
    EXPECT_EQ(tela->DBGrid1->currentIndex().row(), achada);

    confereListaInteira(tela, "DESCRICAO", 1100);
    QHeaderView* cabecalho = tela->DBGrid1->horizontalHeader();
    // Estoque twice covers ascending, then descending. Preço L. sorts by PRECO.
    const struct { const char* titulo; const char* campo; } ordens[] = {
        {"Estoque", "ESTOQUE"}, {"Estoque", "ESTOQUE"}, {"Código", "COD_PRODUTO"}, {"Grupo", "DESCRICAOGRUPO"},
        {"Preço L.", "PRECO"},
    };
    for (const auto& ordem : ordens) {
        const int coluna = colunaDe(tela->DBGrid1, ordem.titulo);
        tela->DBGrid1->scrollTo(tela->DBGrid1->model()->index(0, coluna));
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                          QPoint(cabecalho->sectionViewportPosition(coluna) + 5, cabecalho->height() / 2));
        confereListaInteira(tela, ordem.campo, 1100);
    }
}

TEST_F(ConProdutosTeste, LongResultPutInOrderByTheIndexMatchesTheWholeStatementForEverySearch)
{
    insereCatalogoLongo();
    // Ties in the grid's order and products without a description or group.
    banco.executa("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, PRECO, ESTOQUE, EMBALAGEM, UNIDADE, STATUS,"
                  "  LIBERADO, APLICACAO, GRUPO)"
                  " SELECT 3000 + PRODUTO, 'LQ' || SUBSTRING(COD_PRODUTO FROM 3), IIF(MOD(PRODUTO, 11) = 0, NULL, DESCRICAO),"
                  "  PRECO, ESTOQUE, 1, 'PC', STATUS, LIBERADO, 'GOL LONGA', IIF(MOD(PRODUTO, 3) = 0, NULL, GRUPO)"
                  "  FROM PRODUTOS WHERE PRODUTO BETWEEN 1001 AND 1300");
    TConProdutos* tela = abre();
    // The first search starts the index; the next ones find it current.
    tela->lbCtrlLClick();
    // aguarda waits for the index process, and atual then confirms the index matches the data
    // before the searches run.
    IndiceCatalogo::doProcesso().aguarda();
    {
        fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Autocommit);
        ASSERT_TRUE(IndiceCatalogo::doProcesso().atual(banco.conexao(), t));
    }

    const struct { const char* codigo; const char* grupo; bool disponivel; bool foraLinha; } casos[] = {
        {"LONGA", "", false, true},        // one word the index answers exactly
        {"PECA LONGA", "", true, true},    // several words and a mark
        {"LONGA  GOL", "", false, false},  // a double space, out of line included
        {"LON_A", "", false, true},        // a wildcard: the statement's own LIKE
        {"%NGA 00%", "", false, true},
        {"LP0", "", false, true},          // a code from its start
        {"", "FILTROS", false, true},      // the group's condition needs the join
        {"", "", true, false},             // marks only
        {"", "", false, true},             // the whole catalogue
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        tela->meCodigo->setText(caso.codigo);
        tela->cbGrupo->setCurrentText(caso.grupo);
        tela->chbDisponivel->setChecked(caso.disponivel);
        tela->chbIgnorarForaLinha->setChecked(caso.foraLinha);
        tela->lbCtrlLClick();
        // Each case must give exactly the statement's rows, in description order.
        confereListaInteira(tela, "DESCRICAO", TConProdutos::LinhasIniciais);
    }
}

TEST_F(ConProdutosTeste, MainScreenOpenings)
{
    TConProdutos* lancamentos = TConProdutos::AbreLancamentos(c, nullptr);
    EXPECT_TRUE(lancamentos->chbLancamento->isChecked());
    // Opens with the launch filter already searched, which finds ZZ6000 alone.
    EXPECT_EQ(lancamentos->cdGrid1()->quantidade(), 1);
    lancamentos->meCodigo->setText("OUTRO");
    EXPECT_EQ(TConProdutos::AbreLancamentos(c, nullptr), lancamentos) << "an open browser only comes forward";
    // The text typed into the open browser stays too.
    EXPECT_EQ(lancamentos->meCodigo->text(), "OUTRO");
    delete lancamentos;

    TConProdutos* promocoes = TConProdutos::AbrePromocoes(c, nullptr);
    EXPECT_TRUE(promocoes->chbLancamento->isChecked()) << "castova shows its launches";
    EXPECT_FALSE(promocoes->chbPromocao->isChecked());
    delete promocoes;

    Globais::atual().Empresa = "brevik";
    promocoes = TConProdutos::AbrePromocoes(c, nullptr);
    // For brevik the promotions opening ticks promotion instead and finds AB4000, the one product
    // with a promotion.
    EXPECT_TRUE(promocoes->chbPromocao->isChecked());
    EXPECT_FALSE(promocoes->chbLancamento->isChecked());
    ASSERT_EQ(promocoes->cdGrid1()->quantidade(), 1);
    EXPECT_EQ(promocoes->cdGrid1()->texto(0, "COD_PRODUTO"), "AB4000");
    // Abre also returns the open browser, so only one browser exists among the top-level windows.
    EXPECT_EQ(TConProdutos::Abre(c, nullptr), promocoes);
    int abertas = 0;
    for (QWidget* janela : QApplication::topLevelWidgets())
        abertas += qobject_cast<TConProdutos*>(janela) != nullptr;
    EXPECT_EQ(abertas, 1);
}

TEST_F(ConProdutosTeste, ClosingBringsBackTheMainBrands)
{
    auto* marcas = new TConPrincipaisMarcas(c);
    marcas->show();
    marcas->showMinimized();
    TConProdutos* tela = abre();
    // Closing the browser restores and shows the minimized main-brands screen.
    tela->close();
    EXPECT_FALSE(marcas->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(marcas->isVisible());
}

} // namespace
