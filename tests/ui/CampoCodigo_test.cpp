/*
 * Checks FormataCodigo on its own and through AplicaFormatoCodigo on a line edit.
 */
#include "ui/CampoCodigo.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(FormataCodigo, PadsWithZerosOrLeavesAsTyped)
{
    // Only plain integer text is padded with zeros to the mask's length; surrounding spaces are
    // trimmed and a minus sign stays in front of the zeros. Text longer than the mask, an empty
    // mask, blank text, letters, decimals and numbers too large for an integer all come back as
    // given. Blank text keeps its spaces, unlike " 12 ".
    const struct { const char* texto; const char* mascara; const char* esperado; } casos[] = {
        {"12", "000000", "000012"},
        {" 12 ", "000000", "000012"},
        {"000012", "000000", "000012"},
        {"1234567", "000000", "1234567"}, // longer than the mask stays whole
        {"-5", "000000", "-000005"},
        {"12", "", "12"},                 // no digits configured
        {"", "000000", ""},
        {"   ", "000000", "   "},
        {"12A", "000000", "12A"},
        {"A12", "000000", "A12"},
        {"1.5", "000000", "1.5"},
        {"99999999999999999999", "000000", "99999999999999999999"}, // beyond any integer
    };
    for (const auto& caso : casos)
        EXPECT_EQ(FormataCodigo(caso.texto, caso.mascara), QString::fromUtf8(caso.esperado)) << caso.texto;
}

TEST(FormataCodigo, FieldIsFormattedWhenItLosesFocus)
{
    QWidget janela;
    auto* codigo = new QLineEdit(&janela);
    auto* outro = new QLineEdit(&janela);
    AplicaFormatoCodigo(codigo, QStringLiteral("000000"));
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    codigo->setFocus();
    QTest::keyClicks(codigo, QStringLiteral("12"));
    EXPECT_EQ(codigo->text(), QStringLiteral("12")) << "nothing changes while typing";
    // Moving focus to the other field is what triggers the formatting.
    outro->setFocus();
    EXPECT_EQ(codigo->text(), QStringLiteral("000012"));

    codigo->setFocus();
    // Text that is not a number is left unchanged when focus leaves.
    codigo->setText(QStringLiteral("XYZ"));
    outro->setFocus();
    EXPECT_EQ(codigo->text(), QStringLiteral("XYZ"));
}
