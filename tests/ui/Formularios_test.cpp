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

TEST_F(Telas, FormExisteComparaNomesSemCaixa)
{
    EXPECT_FALSE(FormExiste("ConPedVendas"));
    abre("ConPedVendas");
    EXPECT_TRUE(FormExiste("ConPedVendas"));
    EXPECT_TRUE(FormExiste("CONPEDVENDAS"));
    EXPECT_FALSE(FormExiste("ConProdutos"));
    EXPECT_FALSE(FormAberto("ConProdutos"));
}

TEST_F(Telas, FormAbertoRestauraATelaMinimizada)
{
    TelaBase* tela = abre("ConProdutos");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela));
    tela->showMinimized();
    ASSERT_TRUE(tela->isMinimized());

    EXPECT_TRUE(FormAberto("conprodutos"));
    EXPECT_FALSE(tela->isMinimized());
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(QApplication::topLevelWidgets().count(tela), 1) << "no second instance";
}

TEST_F(Telas, FormAbertoUsaAUltimaEIgnoraTelaJaFechada)
{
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
