/*
 * Checks that AceitaDigitos filters the keys typed into a line edit.
 */
#include "ui/FiltroTeclas.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(AceitaDigitos, TypedKeysOutsideTheDigitsAndTheListedCharactersAreDropped)
{
    // Each row gives the extra allowed characters, the keys typed and the text that must remain.
    // An empty list leaves only the digits.
    const struct { const char* outros; const char* digitado; const char* fica; } casos[] = {
        {" ,.\"", "1a2-3.4,5\" ]x", "123.4,5\" "}, // the line editor's fields
        {"\"", "1.0 2\"", "102\""},                // the billing code
        {"-]\\", "a-]\\9^", "-]\\9"},             // characters that mean something in a class
        {"", "12 3,4", "1234"},
    };
    for (const auto& caso : casos) {
        QLineEdit campo;
        AceitaDigitos(&campo, QString::fromUtf8(caso.outros));
        QTest::keyClicks(&campo, QString::fromUtf8(caso.digitado));
        EXPECT_EQ(campo.text(), QString::fromUtf8(caso.fica)) << caso.outros;
    }
}
