/*
 * Tests the behaviour every screen shares, through TelaTeste, a screen with two fields, a list, a
 * notes box, a grid and a Ctrl+L pair. The checks cover Enter moving to the next control except in
 * the grid and the notes, Esc closing and freeing the screen, a question before closing while
 * JanelasInc or JanelasAlt is not zero, Ctrl+letter working only with an enabled pair, the
 * screen's own key hook seeing each key once, Space on lists, field colours, filling the screen
 * and the single status bar. Keys go to the focused control, as a real keyboard would send them.
 */
#include "ui/ParAtalho.h"
#include "ui/TelaBase.h"

#include "data/Globais.h"
#include "support/MensagensTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A small screen with one control of each kind the shared keys treat differently.
class TelaTeste : public TelaBase
{
public:
    TelaTeste()
    {
        auto* layout = new QVBoxLayout(corpo());
        for (QWidget* w : {static_cast<QWidget*>(edPrimeiro), static_cast<QWidget*>(edSegundo),
                           static_cast<QWidget*>(cbLista), static_cast<QWidget*>(meObs),
                           static_cast<QWidget*>(dbGrid1), static_cast<QWidget*>(lbCtrlL)})
            layout->addWidget(w);
        cbLista->addItems({"", "Física", "Jurídica"});
        modelo->appendRow(new QStandardItem("linha"));
        dbGrid1->setModel(modelo);
        connect(lbCtrlL, &ParAtalho::acionado, this, [this] { ++localizou; });
        // Ties Ctrl+L to the pair, so the key acts like a click on lbCtrlL, which adds one to
        // localizou.
        registraAtalho(QLatin1Char('L'), lbCtrlL);
        // The interval is far longer than any test, so the timer is still running unless closing
        // stops it.
        tmBusca->start(60000);
    }

    QLineEdit* edPrimeiro = new QLineEdit;
    QLineEdit* edSegundo = new QLineEdit;
    QComboBox* cbLista = new QComboBox;
    QPlainTextEdit* meObs = new QPlainTextEdit;
    QTableView* dbGrid1 = new QTableView;
    ParAtalho* lbCtrlL = new ParAtalho("Ctrl + L ", " Localizar");
    QTimer* tmBusca = new QTimer(this);
    QStandardItemModel* modelo = new QStandardItemModel(this);
    int localizou = 0;
    QList<int> teclasVistas;

protected:
    // Returning true for F5 marks the key as handled by the screen; every key is logged to check
    // it reaches this hook exactly once.
    bool teclaPrevia(QKeyEvent* evento) override
    {
        teclasVistas << evento->key();
        return evento->key() == Qt::Key_F5; // the screen's own key
    }
};

class TelaBaseTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Held by a QPointer because the screen deletes itself on close; the pointer then becomes
        // null instead of dangling.
        tela = new TelaTeste;
        tela->show();
        QApplication::setActiveWindow(tela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
    }

    void TearDown() override
    {
        if (tela) {
            // Zeroing both open-window counters lets close finish without the confirmation
            // question.
            tela->JanelasInc = tela->JanelasAlt = 0;
            tela->close();
        }
        // Runs the pending deleteLater calls so a closed screen is freed before the next test
        // starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Keys go where the keyboard would send them: to the focused control.
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* foco = tela->focusWidget();
        // Falls back to the screen itself when no control has the focus.
        QTest::keyClick(foco ? foco : tela.data(), k, m);
    }

    MensagensTesteInstalado mensagens;
    QPointer<TelaTeste> tela;
};

} // namespace

TEST_F(TelaBaseTeste, EnterMovesToTheNextControlExceptInTheGridAndTheNotes)
{
    tela->edPrimeiro->setFocus();
    tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela->edSegundo);
    tecla(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), tela->cbLista);

    tela->meObs->setFocus();
    tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela->meObs);
    EXPECT_EQ(tela->meObs->toPlainText(), QStringLiteral("\n")) << "Enter starts a new line in notes";

    int ativadas = 0;
    QObject::connect(tela->dbGrid1, &QAbstractItemView::activated, [&] { ++ativadas; });
    tela->dbGrid1->setFocus();
    tela->dbGrid1->setCurrentIndex(tela->modelo->index(0, 0));
    tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela->dbGrid1);
    // In the grid, Enter emits activated once and the focus stays put, so the screen can act on
    // the current row.
    EXPECT_EQ(ativadas, 1) << "the grid keeps Enter for the screen";
    EXPECT_TRUE(tela->isVisible());
}

TEST_F(TelaBaseTeste, EnterInTheGridDoesNotTriggerTheDefaultButton)
{
    auto* botao = new QPushButton("Ok", tela->corpo());
    botao->setDefault(true);
    int cliques = 0;
    QObject::connect(botao, &QPushButton::clicked, [&] { ++cliques; });
    tela->dbGrid1->setFocus();
    tecla(Qt::Key_Return);
    EXPECT_EQ(cliques, 0);
}

TEST_F(TelaBaseTeste, EscClosesWithoutAskingAndStopsTheTimers)
{
    QTimer* timer = tela->tmBusca;
    ASSERT_TRUE(timer->isActive());
    tela->edPrimeiro->setFocus();
    bool parou = false;
    // The check runs when the dialog finishes, so the timer must already be stopped at that point.
    QObject::connect(tela, &QDialog::finished, [&] { parou = !timer->isActive(); });
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
    EXPECT_TRUE(parou);
    EXPECT_TRUE(mensagens.registros().empty()) << "no question";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // WA_DeleteOnClose plus the deferred delete leaves the QPointer null.
    EXPECT_TRUE(tela.isNull()) << "a closed screen frees itself";
}

TEST_F(TelaBaseTeste, OpenWindowsAskBeforeClosing)
{
    // One case for each counter: either one above zero is enough to ask.
    const struct { int inc, alt; } casos[] = {{1, 0}, {0, 2}};
    for (const auto& caso : casos) {
        tela->JanelasInc = caso.inc;
        tela->JanelasAlt = caso.alt;
        // The answer is queued before close is called; No keeps the screen open.
        mensagens.respondePergunta(false);
        tela->close();
        EXPECT_TRUE(tela->isVisible()) << "No keeps it open";
    }
    mensagens.respondePergunta(true);
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
    // Three questions: the two refused closings and the accepted Esc; no queued answer is left
    // unused.
    EXPECT_EQ(mensagens.textos(), QStringList(3, "Existem Janelas abertas. Deseja realmente encerrar"));
    EXPECT_EQ(mensagens.respostasPendentes(), 0u);
}

TEST_F(TelaBaseTeste, CtrlLetterWorksOnlyWithThePairEnabled)
{
    tela->edPrimeiro->setFocus();
    tecla(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(tela->localizou, 1);

    tela->lbCtrlL->setEnabled(false);
    tecla(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(tela->localizou, 1);

    tela->lbCtrlL->setEnabled(true);
    // A plain L is typed into the field and Ctrl+K has no pair, so neither runs the search and the
    // field ends with "l".
    tecla(Qt::Key_L); // without Ctrl it is just a letter
    tecla(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(tela->localizou, 1);
    EXPECT_EQ(tela->edPrimeiro->text(), QStringLiteral("l"));
}

TEST_F(TelaBaseTeste, TheScreensKeyComesFirst)
{
    tela->edPrimeiro->setFocus();
    tecla(Qt::Key_F5);
    tecla(Qt::Key_A);
    // F5 is handled by the screen's hook and stops there, while A passes through; each key reaches
    // the hook once.
    EXPECT_EQ(tela->teclasVistas, (QList<int>{Qt::Key_F5, Qt::Key_A})) << "each key seen once";
}

TEST_F(TelaBaseTeste, SpaceOpensAndClosesTheList)
{
    tela->cbLista->setFocus();
    // Space on a focused list opens its drop-down, and Space in the open view closes it.
    tecla(Qt::Key_Space);
    ASSERT_TRUE(tela->cbLista->view()->isVisible());
    QTest::keyClick(tela->cbLista->view(), Qt::Key_Space);
    EXPECT_FALSE(tela->cbLista->view()->isVisible());
}

TEST_F(TelaBaseTeste, BackgroundAndFieldColoursOnEnterAndLeave)
{
    EXPECT_EQ(tela->palette().color(QPalette::Window), Globais::atual().CorFundo);
    EXPECT_TRUE(tela->testAttribute(Qt::WA_DeleteOnClose));

    tela->edPrimeiro->setFocus();
    EXPECT_EQ(tela->edPrimeiro->palette().color(QPalette::Base), Globais::atual().CorFoco);
    tela->edSegundo->setFocus();
    EXPECT_EQ(tela->edPrimeiro->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(tela->edSegundo->palette().color(QPalette::Base), Globais::atual().CorFoco);

    // The customer record: its own focus colour and a grey on leaving.
    tela->defineCoresCampos(TelaBase::CorFocoAzul, TelaBase::CorSaidaCadastro);
    tela->meObs->setFocus();
    EXPECT_EQ(tela->meObs->palette().color(QPalette::Base), QColor(0xD5, 0xE9, 0xF3));
    EXPECT_EQ(tela->edSegundo->palette().color(QPalette::Base), QColor(0xF2, 0xF2, 0xF2));
}

TEST_F(TelaBaseTeste, CustomerScreensFillTheScreenInTheCorner)
{
    // Globais is shared by the whole process, so the test saves it and puts it back for the tests
    // that follow.
    const Globais antes = Globais::atual();
    Globais::atual().LarguraTela = 1024;
    Globais::atual().AlturaTela = 740;
    // ocupaTela places the screen at the corner with the size taken from Globais, here 1024 by
    // 740.
    tela->ocupaTela();
    EXPECT_EQ(tela->geometry(), QRect(0, 0, 1024, 740));
    Globais::atual() = antes;
}

TEST_F(TelaBaseTeste, StatusBarInTheFooter)
{
    BarraStatus* barra = tela->criaBarraStatus();
    // A second call returns the same bar, whose parent is the screen.
    EXPECT_EQ(tela->criaBarraStatus(), barra) << "one bar per screen";
    EXPECT_EQ(barra->parentWidget(), tela.data());
}
