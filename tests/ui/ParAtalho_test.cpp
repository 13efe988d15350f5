/*
 * Tests the shortcut pair of a key label and an action label. Both labels start bold and not
 * underlined, with the action label in dark blue; hovering underlines both and turns the action
 * label blue until the mouse leaves. A left click on either label raises acionado once and a right
 * click does nothing. A disabled pair ignores clicks, executa returns false and its text is
 * greyed.
 */
#include "ui/ParAtalho.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Hovering is simulated by sending enter and leave events straight to the widget, so no real mouse
// position is needed.
void entra(QWidget* w)
{
    QEnterEvent evento(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &evento);
}

void sai(QWidget* w)
{
    QEvent evento(QEvent::Leave);
    QApplication::sendEvent(w, &evento);
}

// Reads the Active group text colour, the one the pair changes on hover.
QColor corDoTexto(const QLabel* rotulo)
{
    return rotulo->palette().color(QPalette::Active, QPalette::WindowText);
}

} // namespace

TEST(ParAtalho, LabelsBoldAndHighlightedOnMouseOver)
{
    ParAtalho par("Ctrl + L ", " Localizar");
    EXPECT_EQ(par.rotuloTecla()->text(), QStringLiteral("Ctrl + L "));
    EXPECT_EQ(par.rotuloAcao()->text(), QStringLiteral(" Localizar"));
    for (QLabel* rotulo : {par.rotuloTecla(), par.rotuloAcao()}) {
        EXPECT_TRUE(rotulo->font().bold());
        EXPECT_FALSE(rotulo->font().underline());
    }
    EXPECT_EQ(corDoTexto(par.rotuloAcao()), QColor(0, 0, 0x80));

    entra(&par);
    for (QLabel* rotulo : {par.rotuloTecla(), par.rotuloAcao()}) {
        EXPECT_TRUE(rotulo->font().bold());
        EXPECT_TRUE(rotulo->font().underline());
    }
    EXPECT_EQ(corDoTexto(par.rotuloAcao()), QColor(Qt::blue));

    sai(&par);
    EXPECT_FALSE(par.rotuloTecla()->font().underline());
    EXPECT_FALSE(par.rotuloAcao()->font().underline());
    EXPECT_EQ(corDoTexto(par.rotuloAcao()), QColor(0, 0, 0x80));
}

TEST(ParAtalho, ClickOnAnyLabelRunsOnlyWhenEnabled)
{
    ParAtalho par("Ctrl + V ", " Voltar");
    int acionado = 0;
    QObject::connect(&par, &ParAtalho::acionado, [&] { ++acionado; });
    par.show();
    // Mouse clicks only reach a window that is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&par));

    QTest::mouseClick(par.rotuloTecla(), Qt::LeftButton);
    QTest::mouseClick(par.rotuloAcao(), Qt::LeftButton);
    EXPECT_EQ(acionado, 2);
    QTest::mouseClick(par.rotuloAcao(), Qt::RightButton);
    EXPECT_EQ(acionado, 2);

    par.setEnabled(false);
    QTest::mouseClick(par.rotuloAcao(), Qt::LeftButton);
    // Running the pair directly is refused too while it is disabled.
    EXPECT_FALSE(par.executa());
    EXPECT_EQ(acionado, 2);
    EXPECT_NE(par.rotuloAcao()->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0, 0, 0x80))
        << "a disabled pair is greyed";
}
