/*
 * Tests the collapsible section that a header button drives inside a scroll area. A click on the
 * header shrinks the section to one pixel, disables it, sets the tag to 0 and shows the "Mais"
 * image. A second click restores the height, enables the section, sets tag 1 and shows "Menos".
 * Heights change over time, so the checks poll for them. Expanding a section below the visible
 * area scrolls it into view.
 */
#include "ui/SecaoRecolhivel.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(SecaoRecolhivel, TogglesHeightStateImageAndTag)
{
    QScrollArea rolagem;
    auto* conteudo = new QWidget;
    auto* layout = new QVBoxLayout(conteudo);
    auto* cabecalho = new QToolButton;
    auto* secao = new QWidget;
    // The minimum height gives the expanded state a known size to wait for.
    secao->setMinimumHeight(80);
    layout->addWidget(cabecalho);
    layout->addWidget(secao);
    rolagem.setWidget(conteudo);
    rolagem.setWidgetResizable(true);
    SecaoRecolhivel recolhivel(cabecalho, secao);
    rolagem.resize(200, 300);
    rolagem.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rolagem));

    EXPECT_EQ(recolhivel.tag(), 1);
    EXPECT_EQ(recolhivel.imagemAtual(), QStringLiteral("Menos"));
    EXPECT_FALSE(cabecalho->icon().isNull());

    QTest::mouseClick(cabecalho, Qt::LeftButton);
    // The height reaches its final value only after some time, so the test polls instead of
    // checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return secao->height() == 1; }));
    EXPECT_EQ(recolhivel.tag(), 0);
    EXPECT_FALSE(secao->isEnabled());
    EXPECT_EQ(recolhivel.imagemAtual(), QStringLiteral("Mais"));

    QTest::mouseClick(cabecalho, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return secao->height() >= 80; }));
    EXPECT_EQ(recolhivel.tag(), 1);
    EXPECT_TRUE(secao->isEnabled());
    EXPECT_EQ(recolhivel.imagemAtual(), QStringLiteral("Menos"));
}

TEST(SecaoRecolhivel, ExpandingScrollsTheSectionIntoView)
{
    QScrollArea rolagem;
    auto* conteudo = new QWidget;
    auto* layout = new QVBoxLayout(conteudo);
    auto* espaco = new QWidget;
    // The 600 pixel spacer pushes the header and section below the 200 pixel view, so the bar
    // starts at 0 and has to move.
    espaco->setFixedHeight(600);
    auto* cabecalho = new QToolButton;
    auto* secao = new QWidget;
    secao->setFixedHeight(100);
    layout->addWidget(espaco);
    layout->addWidget(cabecalho);
    layout->addWidget(secao);
    rolagem.setWidget(conteudo);
    rolagem.setWidgetResizable(true);
    // The third argument starts the section collapsed, hence tag 0 before any click.
    SecaoRecolhivel recolhivel(cabecalho, secao, false);
    EXPECT_EQ(recolhivel.tag(), 0);
    rolagem.resize(200, 200);
    rolagem.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rolagem));
    ASSERT_EQ(rolagem.verticalScrollBar()->value(), 0);

    recolhivel.expande();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rolagem.verticalScrollBar()->value() > 0; }));
    // Expanding gives back the fixed 100 pixel height.
    EXPECT_EQ(secao->height(), 100);
}
