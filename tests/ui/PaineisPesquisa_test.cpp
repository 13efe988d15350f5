/*
 * Tests the search panel switcher on a shown, active window. The fixture builds a window with a
 * filter panel (a text field, a list of "", Física and Jurídica, and a promotion box) above a
 * result panel that holds a grid, and each test hands these widgets to PaineisPesquisa. The first
 * test covers the default mode, where filter and result take turns. The second covers the Ambos
 * mode, where both stay visible and any filter change closes open results. Messages shown by the
 * code are read back through mensagens.
 */
#include "ui/PaineisPesquisa.h"

#include "support/MensagensTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class Paineis : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&janela);
        auto* layoutFiltro = new QVBoxLayout(filtro);
        layoutFiltro->addWidget(edRazao);
        layoutFiltro->addWidget(cbFisJur);
        layoutFiltro->addWidget(chbPromocao);
        cbFisJur->addItems({"", "Física", "Jurídica"});
        auto* layoutResultado = new QVBoxLayout(resultado);
        layoutResultado->addWidget(grade);
        layout->addWidget(filtro);
        layout->addWidget(resultado);
        // The window must be shown and active, or isVisible and QApplication::focusWidget cannot
        // report real values.
        janela.show();
        QApplication::setActiveWindow(&janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }

    // Declared before the widgets, so it is built before them and destroyed after them.
    MensagensTesteInstalado mensagens;
    QWidget janela;
    // These widgets are created without a parent; SetUp puts them into layouts under janela, which
    // then owns and deletes them.
    QWidget* filtro = new QWidget;
    QWidget* resultado = new QWidget;
    QLineEdit* edRazao = new QLineEdit;
    QComboBox* cbFisJur = new QComboBox;
    QCheckBox* chbPromocao = new QCheckBox("Promoção");
    QTableView* grade = new QTableView;
};

} // namespace

TEST_F(Paineis, OnePanelAtATimeWhenAlternating)
{
    PaineisPesquisa paineis(filtro, resultado, grade);
    EXPECT_TRUE(filtro->isVisible());
    EXPECT_FALSE(resultado->isVisible());

    // The lambda stands for the search and returns the record count; with 0, pesquisa returns
    // false, shows the given text and leaves the filter in front.
    EXPECT_FALSE(paineis.pesquisa([] { return 0; }, "Nenhum registro encontrado"));
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro encontrado"});
    EXPECT_TRUE(filtro->isVisible());
    EXPECT_FALSE(resultado->isVisible());

    // With 3 records the result panel replaces the filter, the filter is also disabled and the
    // grid takes the focus; no second message appears.
    EXPECT_TRUE(paineis.pesquisa([] { return 3; }, "Nenhum registro encontrado"));
    EXPECT_FALSE(filtro->isVisible());
    EXPECT_FALSE(filtro->isEnabled());
    EXPECT_TRUE(resultado->isVisible());
    EXPECT_TRUE(resultado->isEnabled());
    EXPECT_EQ(resultado->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(QApplication::focusWidget(), grade);
    EXPECT_EQ(mensagens.textos().size(), 1);

    // Going back shows the filter again and gives the focus to its first control, edRazao.
    paineis.volta();
    EXPECT_TRUE(filtro->isVisible());
    EXPECT_TRUE(filtro->isEnabled());
    EXPECT_FALSE(resultado->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edRazao);
}

TEST_F(Paineis, BothVisibleChangingAFilterClosesTheResults)
{
    PaineisPesquisa paineis(filtro, resultado, grade, PaineisPesquisa::Modo::Ambos);
    paineis.observaFiltros({edRazao, cbFisJur, chbPromocao});
    int alterados = 0;
    QObject::connect(&paineis, &PaineisPesquisa::filtroAlterado, [&] { ++alterados; });

    // A change made while no results are open does not count as a filter change.
    edRazao->setText("sem resultados abertos");
    EXPECT_EQ(alterados, 0);

    EXPECT_FALSE(paineis.pesquisa([] { return 0; }, "Nenhum registro localizado."));
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro localizado."});
    ASSERT_TRUE(paineis.pesquisa([] { return 2; }, "Nenhum registro localizado."));
    EXPECT_TRUE(filtro->isVisible());
    EXPECT_TRUE(resultado->isVisible());

    // One change of each kind: typing a letter, picking the other list item (index 1 becomes 2,
    // any other becomes 1) and toggling the box.
    const std::function<void()> mudancas[] = {
        [&] { QTest::keyClicks(edRazao, "A"); },
        [&] { cbFisJur->setCurrentIndex(cbFisJur->currentIndex() == 1 ? 2 : 1); },
        [&] { chbPromocao->click(); },
    };
    for (const auto& muda : mudancas) {
        // Results are reopened before each change, so every kind of change starts from the same
        // state.
        ASSERT_TRUE(paineis.pesquisa([] { return 2; }, "Nenhum registro localizado."));
        const int antes = alterados;
        muda();
        EXPECT_EQ(alterados, antes + 1);
        EXPECT_FALSE(paineis.resultadoAberto());
        // Repeating the change finds the results already closed and raises no signal, so
        // filtroAlterado fires only when a change closes open results.
        muda();
        EXPECT_EQ(alterados, antes + 1) << "results already closed";
    }
}
