/*
 * Tests the helpers that turn the order screen's payment texts into numbers and back: term fields
 * shown per instalment count, slash-separated term lists, the cash term and its discount text,
 * when the term picker is asked for, and the payment row built from the shown texts.
 */
#include "orders/PrazosPedido.h"

#include <gtest/gtest.h>

namespace {

TEST(PrazosPedido, InstalmentsTypedShowAsManyTermsUpToTwenty)
{
    EXPECT_EQ(PrazosMostrados(QStringLiteral("3")), 3);
    // Counts above the limit are capped at PrazosPagamento; negative or unreadable text shows no
    // term field.
    EXPECT_EQ(PrazosMostrados(QStringLiteral("25")), PrazosPagamento);
    EXPECT_EQ(PrazosMostrados(QStringLiteral("-2")), 0);
    EXPECT_EQ(PrazosMostrados(QStringLiteral("x")), 0);
}

TEST(PrazosPedido, ChosenAndCashTermsBecomeDays)
{
    EXPECT_EQ(LePrazosEscolhidos(QStringLiteral("30/60/90")), (QList<int>{30, 60, 90}));
    EXPECT_EQ(LePrazosEscolhidos(QStringLiteral(" 28 / 56 ")), (QList<int>{28, 56}));
    // Each part between slashes is trimmed and read on its own, so an unreadable part becomes a
    // 0-day term in its place instead of being dropped.
    EXPECT_EQ(LePrazosEscolhidos(QStringLiteral("30/x")), (QList<int>{30, 0}));
    EXPECT_EQ(DiasPrazoAVista(QStringLiteral("007")), 7);
    EXPECT_EQ(DiasPrazoAVista(QStringLiteral("AV")), 0);
    EXPECT_EQ(TextoDescontoAVista(3), QStringLiteral("3,00% Desconto"));
    EXPECT_EQ(TextoDescontoAVista(1.5), QStringLiteral("1,50% Desconto"));
    // A stored cash order shows its term again.
    EXPECT_EQ(PrazoAVistaGravado(QStringLiteral("AV"), 0), QStringLiteral("AV"));
    // With no stored text, the days are padded to three digits.
    EXPECT_EQ(PrazoAVistaGravado(QString(), 7), QStringLiteral("007"));
}

TEST(PrazosPedido, OnlyGaldrenAsksTheTermPickerForAnOrderOnCreditWithAValue)
{
    EXPECT_TRUE(PedePrazos(QStringLiteral("GALDREN"), false, 10));
    EXPECT_FALSE(PedePrazos(QStringLiteral("GALDREN"), true, 10));
    EXPECT_FALSE(PedePrazos(QStringLiteral("GALDREN"), false, 0));
    EXPECT_FALSE(PedePrazos(QStringLiteral("GALDREN."), false, 10));
    EXPECT_FALSE(PedePrazos(QStringLiteral("CASTOVA"), false, 10));
}

TEST(PrazosPedido, ThePaymentRowTakesTheShownTexts)
{
    const PagamentoPedido p = PagamentoDigitado(4, QStringLiteral("2"), QStringLiteral("1"),
                                                {QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("0")},
                                                {QStringLiteral("15")});
    EXPECT_EQ(p.tipoPgto, 4);
    EXPECT_EQ(p.nParcelas, 2);
    EXPECT_EQ(p.nParcelasOs, 1);
    EXPECT_EQ(p.prazos[0], 30);
    EXPECT_EQ(p.prazos[1], 60);
    EXPECT_EQ(p.prazos[19], 0);
    EXPECT_EQ(p.prazosOs[0], 15);
    EXPECT_EQ(p.prazosOs[1], 0);
}

} // namespace
