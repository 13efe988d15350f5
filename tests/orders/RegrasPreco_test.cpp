/*
 * Tests the pricing rules of an order line: the NF/OS split by a five-digit billing code, chains
 * of up to seven percentage discounts rounded to cents at each step, and the maximum-chain limit.
 * It also covers package rounding of typed quantities, instalment and term input, loading and
 * recomputing a line, and the additional discount. Expected figures are worked by hand from the
 * inputs shown.
 */
#include "orders/RegrasPreco.h"

#include <gtest/gtest.h>

namespace {

// NF chain of 10% then 5% (100 -> 90 -> 85,50) and OS chain of 10% alone (100 -> 90), shared by
// the line cases.
const Descontos7 Nf10e5{10, 5, 0, 0, 0, 0, 0};
const Descontos7 Os10{10, 0, 0, 0, 0, 0, 0};

struct CasoPreco
{
    const char* nome;
    double preco;
    double quantidade;
    const char* codFat;
    Descontos7 nf;
    Descontos7 os;
    PartesPreco esperado;
};

void PrintTo(const CasoPreco& c, std::ostream* saida)
{
    *saida << c.nome;
}

class PrecoDaLinha : public testing::TestWithParam<CasoPreco> {};

// Every part of the result is compared. The net price is a mean over both parts, so it gets a
// small tolerance because its division need not land exactly on the hand figure.
TEST_P(PrecoDaLinha, SplitsAndChainsAsComputedByHand)
{
    const CasoPreco& c = GetParam();
    const PartesPreco r = CalculaPreco(c.preco, c.quantidade, QString::fromLatin1(c.codFat), c.nf, c.os);
    EXPECT_DOUBLE_EQ(r.vlrNf, c.esperado.vlrNf);
    EXPECT_DOUBLE_EQ(r.qtdNf, c.esperado.qtdNf);
    EXPECT_DOUBLE_EQ(r.vlrOs, c.esperado.vlrOs);
    EXPECT_DOUBLE_EQ(r.qtdOs, c.esperado.qtdOs);
    EXPECT_NEAR(r.vlrLiq, c.esperado.vlrLiq, 1e-9);
}

// In the billing code a first digit of 1 splits the value and 0 splits the quantity; the next two
// digits are the NF share and the last two the OS share. In a value split both parts carry the
// whole quantity. Each case is named by its nome field.
INSTANTIATE_TEST_SUITE_P(
    Casos, PrecoDaLinha,
    testing::Values(
        // 100 -> 90,00 -> 85,50, all of it NF.
        CasoPreco{"AllNf", 100, 3, "10000", Nf10e5, Os10, {85.50, 3, 0, 0, 85.50}},
        // NF 0,70 x 85,50 = 59,85; OS on 100 - 70 = 30 -> 27,00; net 86,85.
        CasoPreco{"ValueSplit", 100, 10, "17030", Nf10e5, Os10, {59.85, 10, 27.00, 10, 86.85}},
        // 7 at 85,50 and 3 at 90,00: (598,50 + 270) / 10.
        CasoPreco{"QuantitySplit", 100, 10, "07030", Nf10e5, Os10, {85.50, 7, 90.00, 3, 86.85}},
        // Half of 3 rounds up to 2 NF: (2 x 85,50 + 90,00) / 3 = 87,00.
        CasoPreco{"QuantitySplitHalfRoundsUp", 100, 3, "05050", Nf10e5, Os10, {85.50, 2, 90.00, 1, 87.00}},
        CasoPreco{"AllOs", 100, 4, "00000", Nf10e5, Os10, {0, 0, 90.00, 4, 90.00}},
        // 33,33 x 0,925 = 30,830.. -> 30,83; x 0,97 = 29,905.. -> 29,91: cents after every step.
        CasoPreco{"RoundsEveryStep", 33.33, 1, "10000", Descontos7{7.5, 3, 0, 0, 0, 0, 0}, Descontos7{},
                  {29.91, 1, 0, 0, 29.91}},
        // Zero and negative discounts are skipped.
        CasoPreco{"SkipsNonPositive", 10, 1, "10000", Descontos7{0, -5, 50, 0, 0, 0, 0}, Descontos7{},
                  {5.00, 1, 0, 0, 5.00}}),
    [](const testing::TestParamInfo<CasoPreco>& i) { return std::string(i.param.nome); });

// A code is accepted only with exactly five digits, a first digit of 0 or 1, and shares that add
// to 100, as in 17030 (70 + 30). Codes such as 15040 (90), 01000 (10) and one with a leading blank
// fail.
TEST(CodigoFaturamento, FiveDigitsFirstZeroOrOneSharesAddToHundred)
{
    for (const char* valido : {"05050", "17030", "07030", "10000", "00000", "19010", "01090"})
        EXPECT_TRUE(CodigoFaturamentoValido(QString::fromLatin1(valido))) << valido;
    for (const char* invalido : {"15040", "20000", "1703", "170300", "1703a", "", "01000", "27030", " 7030"})
        EXPECT_FALSE(CodigoFaturamentoValido(QString::fromLatin1(invalido))) << invalido;
}

// The allowance compares what each chain leaves of the price. The maximum 10 then 5 leaves 0,855,
// so 5, 5, 5 (0,857375) passes and 10, 6 (0,846) fails, on either the NF or the OS chain.
TEST(DescontoMaximo, ChainsMayNotGoBelowTheMaximumChain)
{
    const Descontos7 maximo{10, 5, 0, 0, 0, 0, 0};
    // 0,90 x 0,94 = 0,846 < 0,855.
    EXPECT_FALSE(DescontoDentroDoMaximo(Descontos7{10, 6, 0, 0, 0, 0, 0}, Descontos7{}, maximo, 0));
    EXPECT_FALSE(DescontoDentroDoMaximo(Descontos7{}, Descontos7{10, 6, 0, 0, 0, 0, 0}, maximo, 0));
    EXPECT_TRUE(DescontoDentroDoMaximo(maximo, maximo, maximo, 0));
    EXPECT_TRUE(DescontoDentroDoMaximo(Descontos7{5, 5, 5, 0, 0, 0, 0}, Descontos7{}, maximo, 0));
    // The cash discount widens the allowance: 0,855 x 0,97.
    const Descontos7 comAVista{10, 5, 0, 0, 0, 3, 0};
    // The sixth position here is 3. With no cash discount passed the allowance stays 0,855, and
    // 0,855 x 0,97 falls below it; passing 3 lowers the allowance to match.
    EXPECT_FALSE(DescontoDentroDoMaximo(comAVista, comAVista, maximo, 0));
    EXPECT_TRUE(DescontoDentroDoMaximo(comAVista, comAVista, maximo, 3));
    // The line editor ignores the seventh position except for one company.
    const Descontos7 setima{10, 5, 0, 0, 0, 0, 5};
    // The last argument decides whether the seventh position counts; when it does, the extra 5%
    // falls below the allowance.
    EXPECT_FALSE(DescontoDentroDoMaximo(setima, setima, maximo, 0, true));
    EXPECT_TRUE(DescontoDentroDoMaximo(setima, setima, maximo, 0, false));
}

TEST(Embalagem, RoundsToTheNearestWholePackage)
{
    // Rounds to the nearest whole number of packages, with halves going up (25 / 10 -> 30, 15 / 6
    // -> 18, 3 / 6 -> 6, 36 / 24 -> 48). Packages of 0 or 1 leave the quantity as it is.
    struct Caso { qint64 q, e, esperado; };
    for (const Caso& c : {Caso{7, 10, 10}, Caso{23, 10, 20}, Caso{25, 10, 30}, Caso{2350, 12, 2352},
                          Caso{5, 1, 5}, Caso{5, 0, 5}, Caso{3, 6, 6}, Caso{13, 6, 12}, Caso{15, 6, 18},
                          Caso{30, 24, 24}, Caso{36, 24, 48}, Caso{24, 24, 24}})
        EXPECT_EQ(ArredondaEmbalagem(c.q, c.e), c.esperado) << c.q << " / " << c.e;
}

TEST(Quantidade, ReadsTheTypedTextAndRoundsToThePackage)
{
    struct Caso { const char* texto; double embalagem; const char* resultado; const char* mensagem; };
    // The dot is a thousands separator, so 2.350 reads as 2350 and rounds to 196 packages of 12 =
    // 2352. A fractional package skips package rounding but the quantity becomes whole (2,5 -> 3).
    // Unreadable text and 0 or 0,4 get differently capitalised messages, and every failure resets
    // the text to 1.
    for (const Caso& c : {Caso{"2.350", 12, "2352", ""}, Caso{"7", 10, "10", ""}, Caso{"7", 1.5, "7", ""},
                          Caso{"7", 2.5, "7", ""}, Caso{"2,5", 2.5, "3", ""},
                          Caso{"abc", 10, "1", "Qtde. inválida"}, Caso{"", 10, "1", "Qtde. inválida"},
                          Caso{"0", 10, "1", "Qtde. Inválida"}, Caso{"0,4", 6, "1", "Qtde. Inválida"}}) {
        const QuantidadeDigitada r = LeQuantidade(QString::fromUtf8(c.texto), c.embalagem);
        EXPECT_EQ(r.texto, QString::fromUtf8(c.resultado)) << c.texto;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.texto;
    }
}

TEST(Quantidade, APackageIsShownSoThatItReadsBackAsTheSameNumber)
{
    struct Caso { double embalagem; const char* texto; };
    // Shown with a decimal comma, no trailing zeros and no grouping, so reading the text back
    // gives the same number.
    for (const Caso& c : {Caso{2.5, "2,5"}, Caso{12, "12"}, Caso{1200, "1200"}, Caso{0.25, "0,25"}}) {
        EXPECT_EQ(TextoEmbalagem(c.embalagem), QString::fromUtf8(c.texto));
        EXPECT_EQ(LeNumeroTela(TextoEmbalagem(c.embalagem)), c.embalagem) << c.texto;
    }
}

// Counts outside 1 to 12 are clamped to the nearest bound with the range message; a fraction gets
// its own message. Terms are read as whole days.
TEST(Parcelas, OneToTwelveWholeInstalments)
{
    EXPECT_EQ(LeParcelas(QStringLiteral("3")).valor, 3);
    EXPECT_TRUE(LeParcelas(QStringLiteral("3")).mensagem.isEmpty());
    const ParcelasDigitadas zero = LeParcelas(QStringLiteral("0"));
    EXPECT_EQ(zero.valor, 1);
    EXPECT_EQ(zero.mensagem, QStringLiteral("Pagamento mínimo 1 e no máximo até 12 parcelas"));
    const ParcelasDigitadas quinze = LeParcelas(QStringLiteral("15"));
    EXPECT_EQ(quinze.valor, 12);
    EXPECT_EQ(quinze.mensagem, QStringLiteral("Pagamento mínimo 1 e no máximo até 12 parcelas"));
    EXPECT_EQ(LeParcelas(QStringLiteral("2,5")).mensagem, QStringLiteral("No. Parcelas inválida"));
    EXPECT_EQ(LePrazo(QStringLiteral("30")).valor, 30);
    EXPECT_EQ(LePrazo(QStringLiteral("3x")).mensagem, QStringLiteral("Prazo inválido"));
}

// The standard and maximum chains differ in every position, so each test can tell which one was
// loaded; the cash discount is allowed (S).
PrecosProduto produtoBase()
{
    PrecosProduto p;
    p.preco = 50;
    p.descontos = {5, 4, 3, 2, 1, 6, 7};
    p.maximos = {10, 8, 6, 4, 2, 9, 1};
    p.descontoAVista = QStringLiteral("S");
    return p;
}

TEST(CargaProduto, StandardOrMaximumChainWithTheCashDiscountOnTheSixthPosition)
{
    PrecosProduto p = produtoBase();
    ContextoPreco ctx{QStringLiteral("CASTOVA"), false, 0};
    PrecoCarregado r = CarregaPrecoProduto(p, ctx);
    EXPECT_FALSE(r.promocao);
    EXPECT_EQ(r.preco, 50);
    EXPECT_EQ(r.nf, (Descontos7{5, 4, 3, 2, 1, 6, 7}));
    EXPECT_EQ(r.os, r.nf);
    EXPECT_EQ(r.maximos, p.maximos);

    // A cash discount in the context replaces the sixth position only while the product allows it;
    // with N, the product's own 6 stays.
    ctx.descontoAVista = 3;
    EXPECT_EQ(CarregaPrecoProduto(p, ctx).nf, (Descontos7{5, 4, 3, 2, 1, 3, 7}));
    p.descontoAVista = QStringLiteral("N");
    EXPECT_EQ(CarregaPrecoProduto(p, ctx).nf, (Descontos7{5, 4, 3, 2, 1, 6, 7}));

    p.descontoAVista = QStringLiteral("S");
    // When maximums load automatically, both chains take the product's maximums, the sixth comes
    // from the cash discount and the seventh is cleared. The reported maximums stay the product's
    // own.
    ctx.descontoMaxAuto = true;
    r = CarregaPrecoProduto(p, ctx);
    EXPECT_EQ(r.nf, (Descontos7{10, 8, 6, 4, 2, 3, 0}));
    EXPECT_EQ(r.os, r.nf);
    EXPECT_EQ(r.maximos, p.maximos);
}

TEST(CargaProduto, TheLineStartsFromTheListPriceInCents)
{
    PrecosProduto p = produtoBase();
    const ContextoPreco ctx{QStringLiteral("CASTOVA"), false, 0};
    // List and promotion prices alike are rounded half up to cents, halves such as 100.005 and
    // 7.125 included.
    for (const auto& [preco, centavos] : {std::pair{100.005, 100.01}, {12.3456, 12.35}, {7.125, 7.13}, {57.8149, 57.81}}) {
        p.preco = preco;
        EXPECT_DOUBLE_EQ(CarregaPrecoProduto(p, ctx).preco, centavos) << preco;
        p.promocao = preco;
        EXPECT_DOUBLE_EQ(CarregaPrecoProduto(p, ctx).preco, centavos) << "promotion " << preco;
        p.promocao = 0;
    }
}

TEST(CargaProduto, PromotionClearsTheChainsButTheCashDiscount)
{
    PrecosProduto p = produtoBase();
    p.promocao = 12.34;
    // A promotion price replaces the list price and clears both chains and the maximums, leaving
    // only the context's cash discount in the sixth position.
    const PrecoCarregado r = CarregaPrecoProduto(p, ContextoPreco{QStringLiteral("CASTOVA"), false, 3});
    EXPECT_TRUE(r.promocao);
    EXPECT_EQ(r.preco, 12.34);
    EXPECT_EQ(r.nf, (Descontos7{0, 0, 0, 0, 0, 3, 0}));
    EXPECT_EQ(r.os, r.nf);
    EXPECT_EQ(r.maximos, Descontos7{});
    EXPECT_EQ(r.descontoAVista, 3);

    // "GALDREN." keeps the first five standard discounts on promotions; a product without the
    // cash permission drops the cash discount altogether.
    p.descontoAVista = QStringLiteral("N");
    const PrecoCarregado g = CarregaPrecoProduto(p, ContextoPreco{QStringLiteral("GALDREN."), false, 3});
    EXPECT_EQ(g.nf, (Descontos7{5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(g.maximos, (Descontos7{10, 8, 6, 4, 2, 9, 0}));
    EXPECT_EQ(g.descontoAVista, 0);
}

// A stored line at 100 with standard discounts 10 and 5, a sixth of 6, quantity 2 and no cash
// permission.
LinhaParaRecalcular linhaBase()
{
    LinhaParaRecalcular l;
    l.precoProduto = 100;
    l.descontosProduto = {10, 5, 0, 0, 0, 6, 0};
    l.linhaProduto = 300;
    l.descontoAVista = QStringLiteral("N");
    l.quantidade = 2;
    return l;
}

TEST(Recalculo, LeavingPromotionTakesTheStandardTable)
{
    // Without a promotion price the line gets table 1, promotion F and the product's whole chain.
    const LinhaRecalculada r = RecalculaLinha(linhaBase(), ContextoPreco{QStringLiteral("CASTOVA"), false, 3},
                                              QStringLiteral("10000"));
    EXPECT_EQ(r.tabela, QStringLiteral("1"));
    EXPECT_EQ(r.promocao, QStringLiteral("F"));
    EXPECT_EQ(r.preco, 100);
    EXPECT_EQ(r.nf, (Descontos7{10, 5, 0, 0, 0, 6, 0}));
    // 100 -> 90 -> 85,50 -> 80,37.
    EXPECT_DOUBLE_EQ(r.partes.vlrLiq, 80.37);
}

TEST(Recalculo, SixthPositionFollowsTheProductLoadingRule)
{
    LinhaParaRecalcular l = linhaBase();
    l.descontoAVista = QStringLiteral("S");
    const ContextoPreco castova{QStringLiteral("CASTOVA"), false, 3};
    // With the cash permission and a cash term of 3, the sixth position becomes 3 on both chains.
    LinhaRecalculada r = RecalculaLinha(l, castova, QStringLiteral("10000"));
    EXPECT_EQ(r.nf[5], 3);
    EXPECT_EQ(r.os[5], 3);
    EXPECT_DOUBLE_EQ(r.partes.vlrLiq, 82.94); // 85,50 x 0,97 = 82,935

    // Without a cash term the product's own sixth discount stays, whatever the line held before.
    r = RecalculaLinha(l, ContextoPreco{QStringLiteral("CASTOVA"), false, 0}, QStringLiteral("10000"));
    EXPECT_EQ(r.nf[5], 6);

    // "GALDREN": lines 220 and 806 never get the cash discount, the others always do.
    l.descontoAVista = QStringLiteral("N");
    const ContextoPreco galdren{QStringLiteral("GALDREN"), false, 3};
    EXPECT_EQ(RecalculaLinha(l, galdren, QStringLiteral("10000")).nf[5], 3);
    l.linhaProduto = 806;
    EXPECT_EQ(RecalculaLinha(l, galdren, QStringLiteral("10000")).nf[5], 0);
}

TEST(Recalculo, PromotionLineAndWholeQuantitySplit)
{
    LinhaParaRecalcular l = linhaBase();
    l.promocaoProduto = 40;
    l.descontoAVista = QStringLiteral("S");
    // A promotion line gets table 3 and promotion T; only the cash 3 is left, so 40 x 0,97 =
    // 38,80.
    LinhaRecalculada r = RecalculaLinha(l, ContextoPreco{QStringLiteral("CASTOVA"), false, 3}, QStringLiteral("10000"));
    EXPECT_EQ(r.tabela, QStringLiteral("3"));
    EXPECT_EQ(r.promocao, QStringLiteral("T"));
    EXPECT_EQ(r.nf, (Descontos7{0, 0, 0, 0, 0, 3, 0}));
    EXPECT_DOUBLE_EQ(r.partes.vlrLiq, 38.80);

    // The split by quantity takes the whole part of the quantity: 10,6 -> 10 x 0,70 = 7 NF.
    l = linhaBase();
    l.quantidade = 10.6;
    r = RecalculaLinha(l, ContextoPreco{QStringLiteral("CASTOVA"), false, 0}, QStringLiteral("07030"));
    EXPECT_DOUBLE_EQ(r.partes.qtdNf, 7);
    // The OS part takes the rest, fraction included: 10,6 - 7 = 3,6.
    EXPECT_NEAR(r.partes.qtdOs, 3.6, 1e-9);
}

TEST(DescontoAdicional, AtMostFourPercentNeverOnPromotionNotedOnce)
{
    const QString cod = QStringLiteral("ABC123");
    // Above 4%, both texts come back as 0,00 with the limit message.
    DescontoAdicional r = ValidaDescontoAdicional(QStringLiteral("4,01"), QStringLiteral("0"), false, cod, {});
    EXPECT_EQ(r.mensagem, QStringLiteral("Desconto máximo permitido 4,00%"));
    EXPECT_EQ(r.nf, QStringLiteral("0,00"));
    EXPECT_EQ(r.os, QStringLiteral("0,00"));

    r = ValidaDescontoAdicional(QStringLiteral("1"), QStringLiteral("0"), true, cod, {});
    EXPECT_EQ(r.mensagem, QStringLiteral("Desconto não permitido, ítem em Promoção"));
    r = ValidaDescontoAdicional(QStringLiteral("x"), QStringLiteral("0"), false, cod, {});
    EXPECT_EQ(r.mensagem, QStringLiteral("Desconto adicional inválido"));

    // A valid discount is formatted to two decimals and noted in the observations. The single
    // blank they start with is not kept. The second call finds the note already there and leaves
    // the observations as they are.
    r = ValidaDescontoAdicional(QStringLiteral("2,5"), QStringLiteral("2,5"), false, cod, QStringLiteral(" "));
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_EQ(r.nf, QStringLiteral("2,50"));
    EXPECT_EQ(r.observacoes, QStringLiteral("Adicionar descontos: 2,50% ABC123 -- "));
    const DescontoAdicional outraVez =
        ValidaDescontoAdicional(QStringLiteral("2,50"), QStringLiteral("2,50"), false, cod, r.observacoes);
    EXPECT_EQ(outraVez.observacoes, r.observacoes);
    // A promotion line may keep a zero additional discount.
    EXPECT_TRUE(ValidaDescontoAdicional(QStringLiteral("0"), QStringLiteral("0,00"), true, cod, {}).mensagem.isEmpty());
}

} // namespace
