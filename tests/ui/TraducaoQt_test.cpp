/*
 * Checks that once instalaTraducaoQt succeeds, Qt's own dialog texts such as Cancel and Print come
 * back in Portuguese.
 */
#include "ui/TraducaoQt.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(TraducaoQt, QtsOwnDialogTextsComeInPortuguese)
{
    ASSERT_TRUE(instalaTraducaoQt());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));
}
