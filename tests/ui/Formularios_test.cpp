/*
 * Checks FormExiste, FormAberto and AbreUnica, which find open TelaBase windows by object name.
 * The fixture keeps a QPointer to each window it opens, so TearDown closes only windows that still
 * exist. It then flushes deferred deletions, so windows closed during a test are gone before the
 * next test searches.
 */
#include "ui/Formularios.h"

#include "ui/TelaBase.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Telas : ::testing::Test
{
    void TearDown() override
    {
        for (QPointer<TelaBase>& t : abertas) {
            if (t)
                t->close();
        }
        // Closed screens still waiting to be freed are deleted here, so the next test cannot find
        // them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TelaBase* abre(const QString& nome)
    {
        auto* tela = new TelaBase;
        tela->setObjectName(nome);
        tela->resize(300, 200);
        tela->show();
        abertas << tela;
        return tela;
    }

    QList<QPointer<TelaBase>> abertas;
};

} // namespace

TEST_F(Telas, FormExistsComparesNamesIgnoringCase)
{
    // The name match ignores case. FormAberto returns false for a name with no open screen.
    EXPECT_FALSE(FormExiste("ConPedVendas"));
    abre("ConPedVendas");
    EXPECT_TRUE(FormExiste("ConPedVendas"));
    EXPECT_TRUE(FormExiste("CONPEDVENDAS"));
    EXPECT_FALSE(FormExiste("ConProdutos"));
    EXPECT_FALSE(FormAberto("ConProdutos"));
}

TEST_F(Telas, OpenFormReturnsToNormalSizeFromMinimisedOrMaximised)
{
    // For both a minimised and a maximised window, FormAberto with a lower-case name must bring
    // the screen back to normal and visible without creating a second one.
    for (const Qt::WindowState estado : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        TelaBase* tela = abre("ConProdutos");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela));
        tela->setWindowState(estado);
        ASSERT_TRUE(tela->windowState() & estado);

        EXPECT_TRUE(FormAberto("conprodutos"));
        EXPECT_FALSE(tela->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) << estado;
        EXPECT_TRUE(tela->isVisible());
        EXPECT_EQ(QApplication::topLevelWidgets().count(tela), 1) << "no second instance";
        tela->close();
    }
}

namespace {
struct TelaUnica : TelaBase
{
    static inline const QString NomeForm = QStringLiteral("TelaUnica");
    TelaUnica() { setObjectName(NomeForm); }
};
} // namespace

TEST_F(Telas, OpenSingleCreatesOnceAndThenOnlyBringsToFront)
{
    int criadas = 0;
    int preparadas = 0;
    // The counters show how many times AbreUnica calls the factory and the setup function.
    const auto cria = [&] { ++criadas; return new TelaUnica; };
    const std::function<void(TelaUnica&)> prepara = [&](TelaUnica&) { ++preparadas; };
    TelaUnica* primeira = AbreUnica<TelaUnica>(cria, prepara);
    abertas << primeira;
    EXPECT_TRUE(primeira->isVisible());
    primeira->showMinimized();
    // The second call returns the same window and restores it from minimised, without creating or
    // preparing it again.
    EXPECT_EQ(AbreUnica<TelaUnica>(cria, prepara), primeira);
    EXPECT_FALSE(primeira->isMinimized());
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(preparadas, 1) << "an open screen is not set up again";

    primeira->close();
    // After close a new screen is created, and the setup function can be left out.
    TelaUnica* segunda = AbreUnica<TelaUnica>(cria);
    abertas << segunda;
    EXPECT_NE(segunda, primeira) << "a closed screen is not found";
    EXPECT_EQ(criadas, 2);
}

TEST_F(Telas, OpenFormUsesTheLastAndIgnoresAnAlreadyClosedScreen)
{
    // Two screens share a name. FormAberto shows the last one, and once that one is closed but not
    // yet freed, it is skipped and the first one is shown.
    TelaBase* primeira = abre("ConClientes");
    TelaBase* segunda = abre("ConClientes");
    segunda->hide();
    EXPECT_TRUE(FormAberto("ConClientes"));
    EXPECT_TRUE(segunda->isVisible()) << "the last one found is brought to front";

    segunda->close(); // waits to be freed
    primeira->hide();
    EXPECT_TRUE(FormAberto("ConClientes"));
    EXPECT_TRUE(primeira->isVisible());
    EXPECT_FALSE(segunda->isVisible());
}
