/*
 * Tests the link labels. RotuloLink turns blue and underlined while the mouse is over it and goes
 * back to black when the mouse leaves. EnderecoEmail builds a mailto address only from a text with
 * an at sign and trims the spaces around it. RotuloEmail, when clicked, opens the address typed in
 * its field through the test platform, which records each address instead of opening it.
 */
#include "ui/RotuloLink.h"

#include "support/PlataformaTeste.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

TEST(RotuloLink, BlueUnderlinedOnHoverBlackOnLeave)
{
    RotuloLink rotulo("E-mail:");
    QEnterEvent entra(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&rotulo, &entra);
    EXPECT_TRUE(rotulo.font().underline());
    EXPECT_EQ(rotulo.palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::blue));
    QEvent sai(QEvent::Leave);
    QApplication::sendEvent(&rotulo, &sai);
    EXPECT_FALSE(rotulo.font().underline());
    EXPECT_EQ(rotulo.palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
}

TEST(EnderecoEmail, OnlyWithAtAndQueryDoesNotBecomeAHeader)
{
    EXPECT_EQ(EnderecoEmail("loja@exemplo.com.br"), QUrl("mailto:loja@exemplo.com.br"));
    EXPECT_EQ(EnderecoEmail("  loja@exemplo.com.br "), QUrl("mailto:loja@exemplo.com.br"));
    EXPECT_FALSE(EnderecoEmail("loja.exemplo.com.br").has_value());
    EXPECT_FALSE(EnderecoEmail("").has_value());

    // A query part must stay whole inside the path, since in a mailto address a query is read as
    // extra mail header fields.
    const auto url = EnderecoEmail("a@b.com?attach=/etc/passwd&subject=x");
    ASSERT_TRUE(url.has_value());
    EXPECT_FALSE(url->hasQuery());
    EXPECT_EQ(url->path(), QStringLiteral("a@b.com?attach=/etc/passwd&subject=x"));
}

TEST(RotuloEmail, ClickOpensTheFieldsAddressWhenItHasAnAt)
{
    PlataformaTesteInstalada plataforma;
    QWidget janela;
    auto* email = new QLineEdit(&janela);
    auto* rotulo = new RotuloEmail("E-mail:", email, &janela);
    // Keeps the label clear of the field, so the click lands on the label.
    rotulo->move(0, 40);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));

    // Without an at sign the click opens nothing.
    email->setText("sem arroba");
    QTest::mouseClick(rotulo, Qt::LeftButton);
    EXPECT_TRUE(plataforma.enderecosAbertos.isEmpty());

    email->setText("compras@loja.com.br");
    QTest::mouseClick(rotulo, Qt::LeftButton);
    EXPECT_EQ(plataforma.enderecosAbertos, QList<QUrl>{QUrl("mailto:compras@loja.com.br")});
}
