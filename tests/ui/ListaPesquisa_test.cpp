/*
 * Drives ListaPesquisa through a customer picker built on a TelaBase. The picker has a filter
 * panel holding one uppercase field and a result panel holding the list's grid. The fixture
 * refills CLIENTES with six named customers. monta sets up the definition, the default statement
 * built from the filter field and the three key pairs, then shows and activates the window. Each
 * test searches with Ctrl+L or pesquisa and goes back with Ctrl+V or volta. It then checks which
 * panel is visible, which pairs are enabled, the rows loaded, the statement's ORDER BY line, the
 * saved title ordering and the messages captured by MensagensTesteInstalado.
 */
#include "ui/ListaPesquisa.h"

#include "data/ConjuntoDados.h"
#include "data/OrdemTitulo.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "ui/BuscaDigitada.h"
#include "ui/CabecalhoGrade.h"
#include "ui/CamposFormulario.h"
#include "ui/CondicaoCampo.h"
#include "ui/ParAtalho.h"
#include "ui/TelaBase.h"

#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A customer picker made of the component: one filter field, bound, and the usual pairs.
class ListaPesquisaTeste : public ::testing::Test
{
protected:
    // Autocommit commits the delete and each insert as it runs, so when a test starts the table
    // holds the six customers below.
    void SetUp() override
    {
        fb::Transacao transacao{banco.conexao(), fb::Transacao::Modo::Autocommit};
        fb::Comando(banco.conexao(), "DELETE FROM CLIENTES").executa(transacao);
        fb::Comando insere(banco.conexao(), "INSERT INTO CLIENTES (COD_CLIENTE, RAZAO) VALUES (:Cod, :Razao)");
        const char* razoes[] = {"BARRA PEÇAS", "SANTOS AUTO", "ALFA MOTORES", "SANCHES FREIOS", "BRASIL RODAS",
                                "SALTO DISTRIBUIDORA"};
        int codigo = 0;
        for (const char* razao : razoes) {
            // Codes are zero-padded to six digits, so the first name gets 000001 and the last
            // 000006, in the order of the array.
            insere.parametro("Cod", QString("%1").arg(++codigo, 6, 10, QChar('0')));
            // Decoding as UTF-8 keeps the Ç in BARRA PEÇAS, which a later test reads back exactly.
            insere.parametro("Razao", QString::fromUtf8(razao));
            insere.executa(transacao);
        }
        // Clears the title ordering saved for the test's screen class, so a sort left by an
        // earlier test does not carry into this one.
        OrdemDaClasse("TListaTeste") = {};
    }

    void TearDown() override
    {
        // tela is a QPointer, so it is null if the screen was already destroyed, and close is then
        // skipped.
        if (tela)
            tela->close();
        // Runs pending deferred deletions now, while the fixture's database connection still
        // exists, instead of leaving them to a later event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Builds the screen: the filter panel sits above the result panel in the body, the list is
    // bound to both, and its grid is placed in the result panel. A caller may preset any
    // definition field. classeTela, colunas and campoBusca are always overwritten, and consulta is
    // overwritten only when it is empty.
    void monta(DefinicaoLista definicao = {})
    {
        tela = new TelaBase;
        auto* layout = new QVBoxLayout(tela->corpo());
        filtro = new QWidget(tela->corpo());
        resultado = new QWidget(tela->corpo());
        auto* layoutFiltro = new QVBoxLayout(filtro);
        layoutFiltro->addWidget(edRazao = Campos::Maiusculo("edRazao", 40, filtro));
        layout->addWidget(filtro);
        layout->addWidget(resultado);
        definicao.classeTela = "TListaTeste";
        definicao.colunas = {{"Código", "COD_CLIENTE"}, {"Razão Social", "RAZAO"}};
        // The default statement adds the edRazao condition after the fixed WHERE and orders by
        // RAZAO. The lambda reads the field when called, so the text present at search time is
        // what filters.
        if (!definicao.consulta)
            definicao.consulta = ConsultaDosFiltros({"SELECT COD_CLIENTE, RAZAO FROM CLIENTES", " WHERE CLIENTE <> 0"},
                                                    [this] { return QList<CondicaoFiltro>{CondicaoDoCampo(edRazao)}; },
                                                    " ORDER BY RAZAO");
        definicao.campoBusca = "RAZAO";
        lista = new ListaPesquisa(tela, banco.conexao(), filtro, resultado, definicao);
        (new QVBoxLayout(resultado))->addWidget(lista->grade());
        // Localizar lives in the filter panel and the other two pairs in the result panel. The
        // tests expect each pair to be enabled only while its panel is the one shown.
        localizar = lista->criaPar(ListaPesquisa::Acao::Localizar, "Ctrl + L ", " Localizar", filtro);
        voltar = lista->criaPar(ListaPesquisa::Acao::Voltar, "Ctrl + V ", " Voltar", resultado);
        selecionar = lista->criaPar(ListaPesquisa::Acao::Selecionar, "Enter ", " Selecionar", resultado);
        tela->resize(600, 400);
        // The window must be shown and active for the key clicks, shortcuts and focus checks the
        // tests make.
        tela->show();
        QApplication::setActiveWindow(tela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
        // Puts the cursor in the filter field, where the first test types its text.
        edRazao->setFocus();
    }

    // Reads RAZAO at the grid's current row from the loaded rows.
    QString razaoAtual() const { return lista->conjunto()->texto(lista->linhaAtual(), "RAZAO"); }

    void clicaTitulo(int coluna)
    {
        QHeaderView* cabecalho = lista->grade()->horizontalHeader();
        // Clicks 5 pixels inside the section's left edge at mid height, so the click lands on that
        // column's title and not on a neighbouring border.
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                          QPoint(cabecalho->sectionViewportPosition(coluna) + 5, cabecalho->height() / 2));
    }

    BancoTeste banco;
    MensagensTesteInstalado mensagens;
    QPointer<TelaBase> tela;
    QWidget* filtro = nullptr;
    QWidget* resultado = nullptr;
    QLineEdit* edRazao = nullptr;
    ListaPesquisa* lista = nullptr;
    ParAtalho* localizar = nullptr;
    ParAtalho* voltar = nullptr;
    ParAtalho* selecionar = nullptr;
};

} // namespace

TEST_F(ListaPesquisaTeste, SearchShowsTheResultAndReturnsToTheFiltersWithThePairsByState)
{
    monta();
    EXPECT_TRUE(localizar->isEnabled());
    EXPECT_FALSE(voltar->isEnabled());
    EXPECT_FALSE(selecionar->isEnabled());

    // Three customers contain SA. Ordered by RAZAO, SALTO DISTRIBUIDORA comes first, ahead of
    // SANCHES FREIOS and SANTOS AUTO.
    QTest::keyClicks(edRazao, "sa");
    QTest::keyClick(edRazao, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(lista->conjunto()->quantidade(), 3);
    EXPECT_EQ(lista->conjunto()->texto(0, "RAZAO"), "SALTO DISTRIBUIDORA");
    EXPECT_TRUE(mensagens.registros().empty());
    EXPECT_TRUE(resultado->isVisible());
    EXPECT_FALSE(filtro->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), lista->grade());
    EXPECT_FALSE(localizar->isEnabled());
    EXPECT_TRUE(voltar->isEnabled());
    EXPECT_TRUE(selecionar->isEnabled());

    // The signal's argument is the row index: Down from row 0 then Return gives 1, and a double
    // click on row 2 gives 2.
    QSignalSpy selecionados(lista, &ListaPesquisa::selecionado);
    QTest::keyClick(lista->grade(), Qt::Key_Down);
    QTest::keyClick(lista->grade(), Qt::Key_Return);
    ASSERT_EQ(selecionados.count(), 1);
    EXPECT_EQ(selecionados.at(0).at(0).toInt(), 1);
    // Centre of the cell at row 2, column 1, the row the double click is expected to select.
    const QPoint ponto = lista->grade()->visualRect(lista->grade()->model()->index(2, 1)).center();
    QTest::mouseClick(lista->grade()->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(lista->grade()->viewport(), Qt::LeftButton, {}, ponto);
    ASSERT_EQ(selecionados.count(), 2);
    EXPECT_EQ(selecionados.at(1).at(0).toInt(), 2);

    // Ctrl+V is sent to the grid, where focus is after the search, and brings back the filter
    // panel.
    QTest::keyClick(lista->grade(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(filtro->isVisible());
    EXPECT_FALSE(resultado->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edRazao);
    EXPECT_TRUE(localizar->isEnabled());
    EXPECT_FALSE(voltar->isEnabled());
    QTest::keyClick(edRazao, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(filtro->isVisible()) << "a disabled pair's key does nothing";
}

TEST_F(ListaPesquisaTeste, NoRecordWithTheScreensTextAndBoundValues)
{
    DefinicaoLista definicao;
    definicao.nenhumEncontrado = "Nenhum registro localizado.";
    monta(definicao);
    // One text has a quote and the last would match every row if pasted into the statement as
    // text. Finding nothing in every case shows the typed value reaches the database as a bound
    // value.
    for (const char* texto : {"D'ALVA", "NINGUEM", "X' OR '1'='1"}) {
        // Cleared each round so the check sees only this search's messages.
        mensagens.limpa();
        edRazao->setText(texto);
        QTest::keyClick(edRazao, Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro localizado."}) << texto;
        EXPECT_TRUE(filtro->isVisible()) << texto;
        EXPECT_TRUE(lista->conjunto()->vazio()) << texto;
        EXPECT_FALSE(voltar->isEnabled()) << texto;
    }
}

TEST_F(ListaPesquisaTeste, OneModelOnlySwapsTheRowsInPlace)
{
    monta();
    // Keeps the model, selection model and typed-search helper from the first search to compare
    // their addresses after the second.
    ModeloConjunto* modelo = lista->modelo();
    QItemSelectionModel* selecao = lista->grade()->selectionModel();
    BuscaDigitada* busca = lista->busca();
    lista->pesquisa();
    ASSERT_EQ(lista->conjunto()->quantidade(), 6);
    lista->volta();
    // Only BARRA PEÇAS, BRASIL RODAS and SALTO DISTRIBUIDORA contain RA, and two of them do not
    // start with it. So the three rows expected fit a match anywhere in the name.
    edRazao->setText("RA");
    lista->pesquisa();
    EXPECT_EQ(lista->conjunto()->quantidade(), 3);
    EXPECT_EQ(lista->grade()->model(), modelo);
    EXPECT_EQ(lista->grade()->selectionModel(), selecao);
    EXPECT_EQ(lista->busca(), busca);
    EXPECT_EQ(modelo->rowCount(), 3);
}

TEST_F(ListaPesquisaTeste, TitleSortsAndANewSearchRemovesTheArrow)
{
    monta();
    lista->pesquisa();
    auto* cabecalho = qobject_cast<CabecalhoGrade*>(lista->grade()->horizontalHeader());
    EXPECT_EQ(cabecalho->colunaOrdenada(), -1);
    // The first click sorts ascending, written as an empty direction after the field, so code
    // 000001, BARRA PEÇAS, leads. The second flips to DESC and puts 000006, SALTO DISTRIBUIDORA,
    // first.
    clicaTitulo(0);
    EXPECT_EQ(lista->consulta().linhas.last(), "ORDER BY COD_CLIENTE ");
    EXPECT_EQ(lista->conjunto()->texto(0, "RAZAO"), "BARRA PEÇAS");
    clicaTitulo(0);
    EXPECT_EQ(lista->consulta().linhas.last(), "ORDER BY COD_CLIENTE DESC");
    EXPECT_EQ(lista->conjunto()->texto(0, "RAZAO"), "SALTO DISTRIBUIDORA");
    EXPECT_EQ(cabecalho->colunaOrdenada(), 0);

    // A new search restores the definition's own ORDER BY and clears the arrow.
    lista->volta();
    lista->pesquisa();
    EXPECT_EQ(lista->consulta().linhas.last(), " ORDER BY RAZAO");
    EXPECT_EQ(cabecalho->colunaOrdenada(), -1);
    clicaTitulo(0);
    EXPECT_EQ(lista->consulta().linhas.last(), "ORDER BY COD_CLIENTE ") << "the toggle starts again";
}

// A title whose field the statement lacks: the engine's text is shown once and the list keeps the
// ordering it had, so the next reload (after a send, a cancel, a deletion) still works.
TEST_F(ListaPesquisaTeste, AFailedTitleSortKeepsThePreviousOrderingForLaterReloads)
{
    DefinicaoLista definicao;
    // Only RAZAO is mapped to a field the table lacks, so sorting by column 1 fails in the engine
    // while column 0 still sorts by COD_CLIENTE.
    definicao.campoOrdem = [](const QString& campo) { return campo == "RAZAO" ? QString("RAZAO_QUE_NAO_EXISTE") : campo; };
    monta(definicao);
    lista->pesquisa();
    auto* cabecalho = qobject_cast<CabecalhoGrade*>(lista->grade()->horizontalHeader());
    // Two clicks leave column 0 descending, the ordering the failed click must keep.
    clicaTitulo(0);
    clicaTitulo(0);
    ASSERT_EQ(lista->consulta().linhas.last(), "ORDER BY COD_CLIENTE DESC");
    ASSERT_TRUE(mensagens.registros().empty());

    clicaTitulo(1);
    ASSERT_EQ(mensagens.registros().size(), 1u);
    EXPECT_EQ(mensagens.registros()[0].tipo, MensagensTeste::Registro::Erro);
    EXPECT_TRUE(mensagens.registros()[0].texto.contains("RAZAO_QUE_NAO_EXISTE")) << "the engine's own text";
    EXPECT_EQ(lista->consulta().linhas.last(), "ORDER BY COD_CLIENTE DESC");
    EXPECT_EQ(OrdemDaClasse("TListaTeste"), (EstadoOrdem{0, "DESC"})) << "the arrow stays where the rows are";
    EXPECT_EQ(cabecalho->colunaOrdenada(), 0);
    EXPECT_EQ(lista->conjunto()->quantidade(), 6) << "the rows shown stay";

    mensagens.limpa();
    // Reloading runs the kept DESC statement without error, so code 000006, SALTO DISTRIBUIDORA,
    // is first again.
    lista->reabre();
    EXPECT_TRUE(mensagens.registros().empty());
    EXPECT_EQ(lista->conjunto()->quantidade(), 6);
    EXPECT_EQ(lista->conjunto()->texto(0, "RAZAO"), "SALTO DISTRIBUIDORA");
    // The saved state is column 0 with DESC, so this click toggles back to ascending.
    clicaTitulo(0);
    EXPECT_EQ(lista->consulta().linhas.last(), "ORDER BY COD_CLIENTE ") << "the toggle goes on from the kept column";
}

TEST_F(ListaPesquisaTeste, TypingWithOrWithoutShiftSearchesTheSearchColumn)
{
    monta();
    lista->pesquisa();
    QTableView* grade = lista->grade();
    // With or without Shift, the keys build the search text SaN, which finds SANCHES FREIOS.
    // Backspace drops the N and L makes SaL, which moves to SALTO DISTRIBUIDORA. The search text
    // keeps the case as typed, but matching ignores it.
    QTest::keyClick(grade, 'S', Qt::ShiftModifier);
    QTest::keyClick(grade, 'a');
    QTest::keyClick(grade, 'N', Qt::ShiftModifier);
    EXPECT_EQ(razaoAtual(), "SANCHES FREIOS");
    QTest::keyClick(grade, Qt::Key_Backspace);
    QTest::keyClick(grade, 'L', Qt::ShiftModifier);
    EXPECT_EQ(razaoAtual(), "SALTO DISTRIBUIDORA");
    EXPECT_EQ(lista->busca()->sProcura(), "SaL");
}

TEST_F(ListaPesquisaTeste, FirstRowsAtOnceAndTheRestOnItsOwnConnectionKeepingTheCurrentRow)
{
    DefinicaoLista definicao;
    // Only two rows come in the first load. The rest arrive later, and the current row must be the
    // same customer once they have.
    definicao.linhasIniciais = 2;
    definicao.campoChave = "COD_CLIENTE";
    // preparo returns the step applied to a loaded set. The step adds a computed Iniciais column
    // whose value is the first two letters of RAZAO.
    definicao.preparo = [] {
        return [](ConjuntoDados& conjunto) {
            conjunto.adicionaCalculado("Iniciais");
            conjunto.defineCalculo([](ConjuntoDados::Linha& l) { l.define("Iniciais", l.texto("RAZAO").left(2)); });
        };
    };
    monta(definicao);
    ModeloConjunto* modelo = lista->modelo();
    lista->pesquisa();
    // In RAZAO order the first two rows are ALFA MOTORES and BARRA PEÇAS. Row 1, BARRA PEÇAS, is
    // made current before the rest arrives.
    ASSERT_EQ(lista->conjunto()->quantidade(), 2);
    EXPECT_EQ(lista->consulta().linhas.first(), "SELECT COD_CLIENTE, RAZAO FROM CLIENTES") << "the whole statement is kept";
    lista->grade()->setCurrentIndex(modelo->index(1, 0));
    const QString atual = razaoAtual();
    EXPECT_TRUE(lista->carregando());
    lista->aguardaCompleta();
    EXPECT_FALSE(lista->carregando());
    ASSERT_EQ(lista->conjunto()->quantidade(), 6);
    EXPECT_EQ(razaoAtual(), atual);
    EXPECT_EQ(lista->grade()->model(), modelo);
    // Row 5 of the six in RAZAO order is SANTOS AUTO, which came with the rest, so its Iniciais is
    // SA.
    EXPECT_EQ(lista->conjunto()->texto(5, "Iniciais"), "SA") << "the per-row computation ran on the rest";

    lista->volta();
    edRazao->setText("A");
    lista->pesquisa();
    // fecha is called while the rest of the A search is still due, and the list must stay empty
    // when those rows come in.
    lista->fecha();
    lista->aguardaCompleta();
    EXPECT_TRUE(lista->conjunto()->vazio()) << "a closed list stays closed when a late rest arrives";
}

TEST_F(ListaPesquisaTeste, DatabaseFailureShowsTheEnginesText)
{
    DefinicaoLista definicao;
    // The select names a column CLIENTES lacks, and the empty filter function adds no condition,
    // so the first search fails in the engine.
    definicao.consulta = ConsultaDosFiltros({"SELECT COD_CLIENTE, RAZAO, COLUNA_QUE_NAO_HA FROM CLIENTES", " WHERE 1 = 1"},
                                            {}, " ORDER BY RAZAO");
    monta(definicao);
    EXPECT_FALSE(lista->pesquisa());
    ASSERT_EQ(mensagens.registros().size(), 1u);
    EXPECT_EQ(mensagens.registros().front().tipo, MensagensTeste::Registro::Erro);
    EXPECT_TRUE(mensagens.textos().front().contains("COLUNA_QUE_NAO_HA")) << qPrintable(mensagens.textos().front());
    EXPECT_TRUE(filtro->isVisible());
}
