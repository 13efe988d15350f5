/*
 * Tests the customer price list: the net-price rule, the statement derived from the product
 * browser's, and, through the PriceList fixture, products written to a test database, opened by
 * TQrpListaPreco01, exported to PDF and read back as text. The fixture holds the database, a
 * temporary program folder with the distributor's details, and a recorder of the messages shown.
 */
#include "reports/QrpListaPreco01_f.h"

#include "catalogue/ConsultaProdutos.h"
#include "reports/DocumentosTeste.h"
#include "reports/SaidaRelatorio.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QTimer>

namespace {

class PriceList : public ::testing::Test
{
protected:
    // The catalogue page is 100 plus the number, so product 1 prints page 101 after its price. The
    // first discount goes to DESCONTO01, the next to DESCONTO02, and so on.
    void produto(int numero, const QString& codigo, double preco, double promocao, const QList<double>& descontos = {},
                 const QString& status = "A", const QString& descricao = "JUNTA DO CABECOTE")
    {
        Valores v{{"PRODUTO", numero}, {"COD_PRODUTO", codigo}, {"DESCRICAO", descricao}, {"PRECO", preco},
                  {"PROMOCAO", promocao}, {"STATUS", status}, {"LIBERADO", "S"}, {"PAGINA_CATALOGO", QString::number(100 + numero)}};
        for (int i = 0; i < descontos.size(); ++i)
            v.insert(QString("DESCONTO0%1").arg(i + 1), descontos[i]);
        InsereLinha(banco.conexao(), "PRODUTOS", v);
    }

    // The browser's statement with "Ignorar fora de linha" unticked, so it lists every product.
    static ConsultaMontada TodosDoNavegador(const QString& codigo = {})
    {
        FiltroProdutos filtro;
        filtro.ignorarForaLinha = false;
        filtro.codigo = codigo;
        return MontaConsultaProdutos(filtro);
    }

    // The export result is only an expectation, so the path is returned even when the export
    // fails.
    QString pdf(const ConsultaMontada& consulta)
    {
        TQrpListaPreco01 lista(banco.conexao());
        lista.abre(consulta);
        const QString arquivo = distribuidor.pasta() + "lista.pdf";
        EXPECT_TRUE(relatorio::ExportaPdf(lista.definicao(), arquivo, {}));
        return arquivo;
    }

    BancoTeste banco;
    DistribuidorTeste distribuidor;
    MensagensTesteInstalado mensagens;
};

} // namespace

// Traced: 10 less 33.333% is about 6.667, and less 10% gives 6.00 in cents. A positive promotion
// of 7.5 replaces the discounted price. Negative discounts are skipped, so only 10% applies and 10
// becomes 9.00. Five 10% steps take 100 to 59.049, kept as 59.05. A negative promotion leaves 10.
TEST(PriceListRule, NetPriceCases)
{
    EXPECT_DOUBLE_EQ(PrecoListaPreco(10.0, 0, {33.333, 10, 0, 0, 0}), 6.00);
    EXPECT_DOUBLE_EQ(PrecoListaPreco(10.0, 7.5, {50, 10, 0, 0, 0}), 7.5);
    EXPECT_DOUBLE_EQ(PrecoListaPreco(10.0, 0, {-10, 10, 0, 0, -5}), 9.00);
    EXPECT_DOUBLE_EQ(PrecoListaPreco(100.0, 0, {10, 10, 10, 10, 10}), 59.05);
    EXPECT_DOUBLE_EQ(PrecoListaPreco(10.0, -1, {}), 10.0);
}

// The quote and percent sign in the code must travel only as a bound parameter. Equal line counts
// mean nothing is added: the out-of-line condition joins the browser's next-to-last line, and the
// order clause comes last.
TEST(PriceListRule, StatementKeepsTheBrowserConditionsAndBoundValuesOrderedByCode)
{
    FiltroProdutos filtro;
    filtro.codigo = "O'NEIL %";
    const ConsultaMontada navegador = MontaConsultaProdutos(filtro);
    const ConsultaMontada lista = ConsultaListaPreco(navegador);
    EXPECT_EQ(lista.parametros, navegador.parametros);
    EXPECT_FALSE(lista.texto().contains("O'NEIL"));
    EXPECT_EQ(lista.linhas.last(), " ORDER BY COD_PRODUTO");
    EXPECT_EQ(lista.linhas[lista.linhas.size() - 2], navegador.linhas[navegador.linhas.size() - 2] + " AND COALESCE(STATUS, '') <> 'F'");
    EXPECT_EQ(lista.linhas.size(), navegador.linhas.size());
}

// Status F is left out and status L is kept. Each code is followed by its net price and catalogue
// page, in Brazilian format (1234.5 reads 1.234,50). A100 precedes B200 although it was inserted
// later, because rows follow the code.
TEST_F(PriceList, PrintsNetPricesWithoutOutOfLineProducts)
{
    produto(1, "B200", 10.0, 0, {33.333, 10});
    produto(2, "A100", 10.0, 7.5, {50});
    produto(3, "C300", 10.0, 0, {-10, 10});
    produto(4, "D400", 99.0, 0, {}, "F");
    produto(5, "E500", 1234.5, 0, {}, "L");
    const QString texto = TextoPdf(pdf(TodosDoNavegador()));
    EXPECT_TRUE(texto.contains("LISTA DE PREÇO"));
    EXPECT_TRUE(texto.contains("Página No. 1/1"));
    for (const char* t : {"Código", "Preço", "Pág."})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(QRegularExpression("B200\\s+6,00\\s+101").match(texto).hasMatch()) << texto.toStdString();
    EXPECT_TRUE(QRegularExpression("A100\\s+7,50\\s+102").match(texto).hasMatch());
    EXPECT_TRUE(QRegularExpression("C300\\s+9,00\\s+103").match(texto).hasMatch());
    EXPECT_TRUE(QRegularExpression("E500\\s+1.234,50\\s+105").match(texto).hasMatch());
    EXPECT_FALSE(texto.contains("D400"));
    EXPECT_LT(texto.indexOf("A100"), texto.indexOf("B200"));
    EXPECT_TRUE(texto.contains("ACME Distribuidora de Peças Ltda - Rua das Oficinas, 120 - Centro - CEP 89010-000"));
}

// Descriptions run opposite to the codes, so only ordering by code puts P00001 first. The 600 rows
// need several pages of four columns.
TEST_F(PriceList, ManyPagesAreNumberedWithTheTotalAndFilledColumnByColumn)
{
    for (int i = 1; i <= 600; ++i)
        produto(i, QString("P%1").arg(i, 5, 10, QChar('0')), 1.0 * i, 0, {}, "A", QString("ITEM %1").arg(1000 - i));
    const QString arquivo = pdf(TodosDoNavegador());
    const int paginas = PaginasPdf(arquivo);
    ASSERT_GE(paginas, 2);
    for (int p = 1; p <= paginas; ++p)
        EXPECT_TRUE(TextoPdf(arquivo, p).contains(QString("Página No. %1/%2").arg(p).arg(paginas))) << p;
    // The first line of page 1 holds the first row of each column: column by column, in code order.
    const QStringList linhas = TextoPdf(arquivo, 1).split('\n');
    // Three tokens per column (code, price, catalogue page) over four columns make the 12 tokens
    // of the first row line.
    QStringList primeiras;
    for (const QString& l : linhas)
        if (l.contains("P0")) {
            primeiras = l.simplified().split(' ');
            break;
        }
    ASSERT_EQ(primeiras.size(), 12);
    // The second column opens one past the rows per column. If it starts at P00051, porColuna is
    // 50, and the next columns open at P00101 and P00151.
    const int porColuna = primeiras[3].mid(1).toInt() - 1;
    EXPECT_EQ(primeiras[0], "P00001");
    EXPECT_GT(porColuna, 40);
    EXPECT_EQ(primeiras[6], QString("P%1").arg(2 * porColuna + 1, 5, 10, QChar('0')));
    EXPECT_EQ(primeiras[9], QString("P%1").arg(3 * porColuna + 1, 5, 10, QChar('0')));
}

TEST_F(PriceList, RowsAreBandedWhiteAndSilverWithRulesAtSeventyAndAtTheLastRow)
{
    for (int i = 1; i <= 71; ++i)
        produto(i, QString("P%1").arg(i, 3, 10, QChar('0')), 1.0, 0);
    TQrpListaPreco01 lista(banco.conexao());
    lista.abre(TodosDoNavegador());
    const relatorio::Definicao d = lista.definicao();
    ASSERT_EQ(d.linhas, 71);
    // Each row drawn alone at 4 pixels a point: the background mid-row, the bottom edge for the rule.
    auto desenha = [&](int linha) {
        // The image is filled blue so undrawn pixels differ from both bands. Blue is neither white
        // nor silver, and its lightness, 127, is above the rule threshold. The extra 8 pixels keep
        // the bottom edge, at altura times 4, inside the image.
        QImage imagem(400, int(d.detalhe.altura * 4) + 8, QImage::Format_RGB32);
        imagem.fill(Qt::blue);
        QPainter p(&imagem);
        p.scale(4, 4);
        d.detalhe.desenha(p, QRectF(0, 0, 100, d.detalhe.altura), linha, {});
        return imagem;
    };
    const auto fundo = [](const QImage& i) { return QColor(i.pixel(20, 2)); };
    const auto regra = [&](const QImage& i) { return QColor(i.pixel(200, int(d.detalhe.altura * 4))).lightness() < 100; };
    struct Caso { int linha; QColor fundo; bool regra; };
    // Rows are zero-based: 0 is white, 1 silver, 68 white. Row 69, the 70th, is silver and closes
    // the cycle with a rule. Row 70, the last of 71, restarts at white but is ruled as the last
    // row.
    const Caso casos[] = {{0, Qt::white, false}, {1, QColor(0xC0, 0xC0, 0xC0), false}, {68, Qt::white, false},
                          {69, QColor(0xC0, 0xC0, 0xC0), true}, {70, Qt::white, true}};
    for (const Caso& c : casos) {
        const QImage i = desenha(c.linha);
        EXPECT_EQ(fundo(i), c.fundo) << "row " << c.linha + 1;
        EXPECT_EQ(regra(i), c.regra) << "row " << c.linha + 1;
    }
}

// With only an out-of-line product, the call must just show the message. A dialog here would
// block, since no timer is set to close it.
TEST_F(PriceList, PreviewIsMaximisedOnTopAndAnEmptyListOnlyTellsSo)
{
    produto(1, "X1", 1.0, 0, {}, "F");
    VisualizaListaPreco(banco.conexao(), TodosDoNavegador(), nullptr);
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro localizado"});

    produto(2, "X2", 1.0, 0);
    QString titulo;
    bool maximizada = false, noTopo = false;
    // The zero-delay timer runs inside the preview's modal loop. It reads the title, state and
    // flags, then rejects the dialog so the call below returns. A failed ASSERT only leaves the
    // lambda.
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        titulo = dialogo->windowTitle();
        maximizada = dialogo->windowState().testFlag(Qt::WindowMaximized);
        noTopo = dialogo->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        dialogo->reject();
    });
    VisualizaListaPreco(banco.conexao(), TodosDoNavegador(), nullptr);
    EXPECT_EQ(titulo, "Lista de preços de clientes");
    EXPECT_TRUE(maximizada);
    EXPECT_TRUE(noTopo);
}
