/*
 * Builds a customer list screen through ListaPesquisa over six known rows in the test database,
 * then checks the results grid. The checks cover the model's formatting, the delegate's painting,
 * type-ahead search, sorting by clicking a title with the order remembered per screen class, and
 * column widening. SetUp clears the remembered order for the class, so no test inherits another's
 * sort state. The fixture keeps raw pointers to the list's grid, dataset, model and search, all
 * taken after the list is built.
 */
#include "ui/BuscaDigitada.h"
#include "ui/CabecalhoGrade.h"
#include "data/ConjuntoDados.h"
#include "ui/DelegadoGrade.h"
#include "ui/ListaPesquisa.h"
#include "ui/OrdenacaoGrade.h"
#include "ui/TelaBase.h"

#include "data/Globais.h"
#include "ui/Imagens.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A customer list as the list screens make it: the list component with its grid, type-ahead on
// RAZAO and title sorting; the blocked mark's column does not sort, as a screen may choose.
class GradeResultado : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Autocommit makes the delete and the inserts take effect at once, before the list runs
        // its own query on the same connection.
        fb::Transacao transacao{banco.conexao(), fb::Transacao::Modo::Autocommit};
        fb::Comando(banco.conexao(), "DELETE FROM CLIENTES").executa(transacao);
        fb::Comando insere(banco.conexao(),
                           "INSERT INTO CLIENTES (COD_CLIENTE, RAZAO, V_ULTIMA_COMPRA, ULTIMA_COMPRA, BLOQUEADO)"
                           " VALUES (:Cod, :Razao, :Valor, :Data, :Bloq)");
        // Three names start with "SA" for the type-ahead tests. Two customers are blocked, and the
        // values include 0 and a value with thousands.
        const struct { const char* cod; const char* razao; double valor; const char* bloqueado; } clientes[] = {
            {"000001", "BARRA PEÇAS", 1250.75, "F"},
            {"000002", "SANTOS AUTO", 10, "T"},
            {"000003", "ALFA MOTORES", 0, "F"},
            {"000004", "SANCHES FREIOS", 99.9, "F"},
            {"000005", "BRASIL RODAS", 5, "T"},
            {"000006", "SALTO DISTRIBUIDORA", 7, "F"},
        };
        for (const auto& c : clientes) {
            insere.parametro("Cod", QString::fromUtf8(c.cod));
            insere.parametro("Razao", QString::fromUtf8(c.razao));
            insere.parametro("Valor", c.valor);
            // Every row gets the same purchase date, a 29 February, so the date column has one
            // known text.
            insere.parametro("Data", QDateTime(QDate(2024, 2, 29), QTime(8, 0)));
            insere.parametro("Bloq", QString::fromUtf8(c.bloqueado));
            insere.executa(transacao);
        }
        // Clears the remembered sort for the class, so the first title click starts from nothing.
        OrdemDaClasse("TGradeTeste") = {};

        tela = new TelaBase;
        auto* layout = new QVBoxLayout(tela->corpo());
        auto* filtro = new QWidget(tela->corpo());
        auto* resultado = new QWidget(tela->corpo());
        (new QVBoxLayout(filtro))->addWidget(edFiltro = new QLineEdit(filtro));
        layout->addWidget(filtro);
        layout->addWidget(resultado);

        DefinicaoLista definicao;
        definicao.classeTela = "TGradeTeste";
        definicao.colunas = {{"Código", "COD_CLIENTE"},
                             {"Razão Social", "RAZAO"},
                             {"Valor Última Compra", "V_ULTIMA_COMPRA", Formato::Dinheiro, Qt::AlignRight},
                             {"Última Compra", "ULTIMA_COMPRA", Formato::Data},
                             {"Bloq.", "BLOQUEADO", Formato::Marcador}};
        // The query is built from the base SELECT with its WHERE, no filters, and a separate ORDER
        // BY line. The sort tests later replace that last line.
        definicao.consulta = ConsultaDosFiltros(
            {"SELECT COD_CLIENTE, RAZAO, V_ULTIMA_COMPRA, ULTIMA_COMPRA, BLOQUEADO FROM CLIENTES", " WHERE CLIENTE IS NOT NULL"},
            {}, " ORDER BY RAZAO");
        // An empty field name marks a column as not sortable, so the BLOQUEADO column ignores
        // title clicks.
        definicao.campoOrdem = [](const QString& campo) { return campo == "BLOQUEADO" ? QString() : campo; };
        definicao.campoBusca = "RAZAO";
        definicao.modo = PaineisPesquisa::Modo::Ambos;
        definicao.tituloColorido = true;
        lista = new ListaPesquisa(tela, banco.conexao(), filtro, resultado, definicao);
        (new QVBoxLayout(resultado))->addWidget(lista->grade());
        dbGrid1 = lista->grade();
        cdGrid1 = lista->conjunto();
        modelo = lista->modelo();
        busca = lista->busca();

        tela->resize(700, 400);
        tela->show();
        QApplication::setActiveWindow(tela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
        // The first query must succeed, and the grid gets focus so that typed keys reach the
        // type-ahead.
        ASSERT_TRUE(lista->pesquisa());
        dbGrid1->setFocus();
    }

    void TearDown() override
    {
        if (tela)
            tela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString razaoAtual() const { return cdGrid1->texto(dbGrid1->currentIndex().row(), "RAZAO"); }

    // Clicks a column title and gives the ORDER BY line the statement ran with afterwards.
    QString clicaTitulo(int coluna)
    {
        QHeaderView* cabecalho = dbGrid1->horizontalHeader();
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                          QPoint(cabecalho->sectionViewportPosition(coluna) + cabecalho->sectionSize(coluna) / 2,
                                 cabecalho->height() / 2));
        // The click lands in the middle of the section in the header's viewport coordinates. The
        // returned text is the last line of the query after the list reran it.
        return lista->consulta().linhas.last();
    }

    QStringList razoes() const
    {
        QStringList lista;
        for (int i = 0; i < cdGrid1->quantidade(); ++i)
            lista << cdGrid1->texto(i, "RAZAO");
        return lista;
    }

    BancoTeste banco;
    MensagensTesteInstalado mensagens;
    QPointer<TelaBase> tela;
    QLineEdit* edFiltro = nullptr;
    ListaPesquisa* lista = nullptr;
    QTableView* dbGrid1 = nullptr;
    ConjuntoDados* cdGrid1 = nullptr;
    ModeloConjunto* modelo = nullptr;
    BuscaDigitada* busca = nullptr;
};

// Exposes the shared painting options of a cell.
struct DelegadoExposto : DelegadoGrade
{
    QStyleOptionViewItem opcao(const QModelIndex& indice, bool selecionada) const
    {
        // The Selected state is set before initStyleOption so the delegate can make selected text
        // bold.
        QStyleOptionViewItem o;
        if (selecionada)
            o.state |= QStyle::State_Selected;
        initStyleOption(&o, indice);
        return o;
    }
};

} // namespace

TEST_F(GradeResultado, ModelShowsFormattedColumns)
{
    // Ordered by RAZAO, row 1 is BARRA PEÇAS. Its 1250.75 shows as "1.250,75" with Brazilian
    // separators, ALFA's 0 shows as "0,00", and dates show as day/month/year.
    ASSERT_EQ(modelo->rowCount(), 6);
    EXPECT_EQ(modelo->columnCount(), 5);
    EXPECT_EQ(modelo->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Valor Última Compra"));
    // Ordered by RAZAO: ALFA, BARRA, BRASIL, SALTO, SANCHES, SANTOS.
    EXPECT_EQ(modelo->index(1, 1).data().toString(), QStringLiteral("BARRA PEÇAS"));
    EXPECT_EQ(modelo->index(1, 2).data().toString(), QStringLiteral("1.250,75"));
    EXPECT_EQ(modelo->index(0, 2).data().toString(), QStringLiteral("0,00"));
    EXPECT_EQ(modelo->index(1, 3).data().toString(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(modelo->index(1, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    // Row 2 is BRASIL RODAS with "T", which is checked, while BARRA's "F" is unchecked. Columns
    // that are not markers give no check state at all.
    EXPECT_EQ(modelo->index(2, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(modelo->index(1, 4).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(modelo->index(1, 1).data(Qt::CheckStateRole).isValid());
    // The field name is matched without regard to case.
    EXPECT_EQ(modelo->colunaDoCampo("razao"), 1);

    const int linhas = modelo->rowCount();
    // The model follows the dataset's changes. After inserting, editing and deleting row 0 (ALFA),
    // BARRA moves up to row 0.
    const int nova = cdGrid1->insere();
    EXPECT_EQ(modelo->rowCount(), linhas + 1);
    cdGrid1->define(nova, "RAZAO", "ZETA");
    EXPECT_EQ(modelo->index(nova, 1).data().toString(), QStringLiteral("ZETA"));
    cdGrid1->exclui(0);
    EXPECT_EQ(modelo->rowCount(), linhas);
    EXPECT_EQ(modelo->index(0, 1).data().toString(), QStringLiteral("BARRA PEÇAS"));
}

TEST_F(GradeResultado, CommonPaintingBandsBoldAndScreenColour)
{
    DelegadoExposto pintura;
    // Bands alternate starting with the grey band on row 0, then white on row 1, then grey again.
    EXPECT_EQ(pintura.opcao(modelo->index(0, 1), false).backgroundBrush.color(), QColor(0xDE, 0xDE, 0xDE))
        << "record 1 is odd";
    EXPECT_EQ(pintura.opcao(modelo->index(1, 1), false).backgroundBrush.color(), QColor(Qt::white));
    EXPECT_EQ(pintura.opcao(modelo->index(2, 1), false).backgroundBrush.color(), QColor(0xDE, 0xDE, 0xDE));
    EXPECT_FALSE(pintura.opcao(modelo->index(1, 1), false).font.bold());
    EXPECT_TRUE(pintura.opcao(modelo->index(1, 1), true).font.bold());

    // The text colour comes from a per-row callback. Row 2 is blocked and turns red; row 1 keeps
    // the default.
    pintura.defineCorTexto([this](int linha, int) {
        return cdGrid1->texto(linha, "BLOQUEADO") == "T" ? QColor(Qt::red) : QColor();
    });
    EXPECT_EQ(pintura.opcao(modelo->index(2, 0), false).palette.color(QPalette::Text), QColor(Qt::red));
    EXPECT_NE(pintura.opcao(modelo->index(1, 0), false).palette.color(QPalette::Text), QColor(Qt::red));

    // Setting both band colours to white removes the grey from row 0.
    pintura.defineBandas(Qt::white, DelegadoGrade::CorBanda);
    EXPECT_EQ(pintura.opcao(modelo->index(0, 1), false).backgroundBrush.color(), QColor(Qt::white));

    auto* cabecalho = qobject_cast<CabecalhoGrade*>(dbGrid1->horizontalHeader());
    ASSERT_NE(cabecalho, nullptr);
    EXPECT_EQ(dbGrid1->itemDelegate(), lista->delegado());
    QImage titulo(cabecalho->size(), QImage::Format_ARGB32);
    cabecalho->render(&titulo);
    // With tituloColorido, a pixel near the right edge of the RAZAO title is painted in the global
    // CorTitulo.
    EXPECT_EQ(titulo.pixelColor(cabecalho->sectionPosition(1) + cabecalho->sectionSize(1) - 3, 2),
              Globais::atual().CorTitulo);
}

TEST_F(GradeResultado, TypingInTheGridLocatesAndAPauseRestarts)
{
    // "SAN" skips SALTO and lands on SANCHES, the first match in order. Adding T makes "SANT",
    // which moves to SANTOS, and backspace goes back to SANCHES.
    QTest::keyClicks(dbGrid1, "SAN");
    EXPECT_EQ(busca->sProcura(), QStringLiteral("SAN"));
    EXPECT_EQ(razaoAtual(), QStringLiteral("SANCHES FREIOS"));
    QTest::keyClick(dbGrid1, Qt::Key_T);
    EXPECT_EQ(razaoAtual(), QStringLiteral("SANTOS AUTO"));
    QTest::keyClick(dbGrid1, Qt::Key_Backspace);
    EXPECT_EQ(busca->sProcura(), QStringLiteral("SAN"));
    EXPECT_EQ(razaoAtual(), QStringLiteral("SANCHES FREIOS"));
    EXPECT_TRUE(busca->temporizador().isActive());
    EXPECT_EQ(busca->temporizador().interval(), 1000);

    // After a pause the buffer is empty again and "B" starts a new search.
    EXPECT_TRUE(QTest::qWaitFor([&] { return busca->sProcura().isEmpty(); }, 5000));
    QTest::keyClick(dbGrid1, Qt::Key_B);
    // The buffer holds the typed text as lower case, and the match ignores case, so "b" finds
    // BARRA first.
    EXPECT_EQ(busca->sProcura(), QStringLiteral("b"));
    EXPECT_EQ(razaoAtual(), QStringLiteral("BARRA PEÇAS"));

    QTest::keyClicks(dbGrid1, "rasil"); // lower case finds upper case
    EXPECT_EQ(razaoAtual(), QStringLiteral("BRASIL RODAS"));
    // "brasilx" matches nothing, so the current row stays on BRASIL.
    QTest::keyClick(dbGrid1, Qt::Key_X);
    EXPECT_EQ(razaoAtual(), QStringLiteral("BRASIL RODAS")) << "no match keeps the row";
}

TEST_F(GradeResultado, TypingOutsideTheGridSearchesAndReachesTheField)
{
    edFiltro->setFocus();
    // Keys typed in the filter field both reach the field and move the grid to the first match.
    QTest::keyClicks(edFiltro, "AL");
    EXPECT_EQ(edFiltro->text(), QStringLiteral("AL"));
    EXPECT_EQ(razaoAtual(), QStringLiteral("ALFA MOTORES"));

    busca->limpa();
    // Once the list is closed there are no rows, so typing no longer starts a search.
    lista->fecha();
    QTest::keyClicks(edFiltro, "S");
    EXPECT_TRUE(busca->sProcura().isEmpty()) << "no rows, no type-ahead";
}

TEST_F(GradeResultado, TitleClicksToggleTheOrderAndReopen)
{
    // The buffer is filled first so the checks can show that a title click clears it.
    QTest::keyClicks(dbGrid1, "SA");
    ASSERT_FALSE(busca->sProcura().isEmpty());

    QStringList ordens;
    // The clicks on RAZAO give ascending, then descending (which reopens with SANTOS first), then
    // ascending again. The click on column 0 sorts ascending by code, which puts 000001 BARRA
    // first.
    ordens << clicaTitulo(1);
    ordens << clicaTitulo(1);
    EXPECT_EQ(razoes().first(), QStringLiteral("SANTOS AUTO")) << "reopened descending";
    ordens << clicaTitulo(1);
    ordens << clicaTitulo(0);
    EXPECT_EQ(ordens, (QStringList{"ORDER BY RAZAO ", "ORDER BY RAZAO DESC", "ORDER BY RAZAO ", "ORDER BY COD_CLIENTE "}));
    EXPECT_EQ(razoes().first(), QStringLiteral("BARRA PEÇAS"));
    EXPECT_EQ(lista->consulta().linhas.size(), 3) << "the ORDER BY line is replaced, not added";
    EXPECT_TRUE(busca->sProcura().isEmpty());
    // The remembered state is column 0 with an empty direction, which is how ascending is stored.
    EXPECT_EQ(OrdemDaClasse("TGradeTeste"), (EstadoOrdem{0, ""}));
    EXPECT_EQ(qobject_cast<CabecalhoGrade*>(dbGrid1->horizontalHeader())->colunaOrdenada(), 0);

    // The next screen of the same class goes on from the remembered column.
    QTableView outra;
    outra.setModel(modelo);
    QStringList outras;
    // A new OrdenacaoGrade for the same class starts from the remembered column 0 ascending, so
    // clicking column 0 switches to DESC. The callback receives the ORDER BY line and reports
    // success.
    OrdenacaoGrade seguinte(&outra, "TGradeTeste", [&](const QString& l) {
        outras << l;
        return true;
    });
    seguinte.clica(0);
    EXPECT_EQ(outras, QStringList{"ORDER BY COD_CLIENTE DESC"});
}

TEST_F(GradeResultado, AFailedReopeningLeavesTheRememberedOrder)
{
    clicaTitulo(0);
    ASSERT_EQ(OrdemDaClasse("TGradeTeste"), (EstadoOrdem{0, ""}));
    QTableView outra;
    outra.setModel(modelo);
    // The callback reports failure. Neither a click on another column nor a click on the
    // remembered one changes the stored order.
    OrdenacaoGrade falha(&outra, "TGradeTeste", [](const QString&) { return false; });
    falha.clica(1);
    EXPECT_EQ(OrdemDaClasse("TGradeTeste"), (EstadoOrdem{0, ""}));
    falha.clica(0);
    EXPECT_EQ(OrdemDaClasse("TGradeTeste"), (EstadoOrdem{0, ""})) << "not toggled either";
}

TEST_F(GradeResultado, NarrowColumnWidensWithTheArrow)
{
    QHeaderView* cabecalho = dbGrid1->horizontalHeader();
    cabecalho->resizeSection(2, 20);
    // A column narrowed to 20 grows to the title's width plus the arrow image plus 10 when
    // clicked. A column already wider than that keeps its size.
    const int necessaria = cabecalho->fontMetrics().horizontalAdvance("Valor Última Compra")
        + ImagemCompartilhada("SetaUp").width();
    clicaTitulo(2);
    EXPECT_EQ(cabecalho->sectionSize(2), necessaria + 10);
    cabecalho->resizeSection(2, necessaria + 50);
    clicaTitulo(2);
    EXPECT_EQ(cabecalho->sectionSize(2), necessaria + 50);
}

TEST_F(GradeResultado, ColumnWithoutAFieldDoesNotSort)
{
    const QStringList antes = razoes();
    // Column 4 has no sort field, so the query keeps its original order line, which has its space
    // in front, and nothing is remembered. Column 2 then sorts by value ascending, which puts
    // ALFA's 0 first.
    EXPECT_EQ(clicaTitulo(4), QStringLiteral(" ORDER BY RAZAO"));
    EXPECT_EQ(razoes(), antes);
    EXPECT_EQ(OrdemDaClasse("TGradeTeste"), EstadoOrdem{}) << "nothing remembered for a column that does not sort";
    EXPECT_EQ(clicaTitulo(2), QStringLiteral("ORDER BY V_ULTIMA_COMPRA "));
    EXPECT_EQ(razoes().first(), QStringLiteral("ALFA MOTORES"));
}
