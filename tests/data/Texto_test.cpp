/*
 * Parameterized gtest suites check three text helpers: RepeteTexto, RemovePontos and Divide. Each
 * suite pairs a case struct, a PrintTo overload that gtest uses to label a failing case, and a
 * value list fed in through INSTANTIATE_TEST_SUITE_P. Each TEST_P compares the helper's result for
 * the case's inputs with the case's esperado field.
 */
#include "data/Texto.h"

#include <gtest/gtest.h>

namespace {

// One repetition case. The expected text is texto written n times in a row. A count of zero or
// less, or an empty texto, expects an empty string.
struct CasoRepete
{
    QString texto;
    int n;
    QString esperado;
};

// gtest finds this overload by argument-dependent lookup in the same namespace. It prints only the
// inputs, so a failure shows which text and count were tried.
void PrintTo(const CasoRepete& c, std::ostream* os)
{
    *os << c.texto.toStdString() << " x " << c.n;
}

class TextoRepete : public testing::TestWithParam<CasoRepete>
{
};

TEST_P(TextoRepete, ConcatenatesNTimes)
{
    EXPECT_EQ(RepeteTexto(GetParam().texto, GetParam().n), GetParam().esperado);
}

// The cases cover one-character, two-character and non-ASCII texts. They also cover the edge
// counts 1, 0 and -3, and an empty text repeated 5 times.
INSTANTIATE_TEST_SUITE_P(Casos, TextoRepete,
                         testing::Values(CasoRepete{u"0"_qs, 6, u"000000"_qs}, CasoRepete{u"ab"_qs, 3, u"ababab"_qs},
                                         CasoRepete{u"ç"_qs, 2, u"çç"_qs}, CasoRepete{u"0"_qs, 1, u"0"_qs},
                                         CasoRepete{u"0"_qs, 0, u""_qs}, CasoRepete{u"0"_qs, -3, u""_qs},
                                         CasoRepete{u""_qs, 5, u""_qs}));

struct CasoPontos
{
    QString texto;
    QString esperado;
};

void PrintTo(const CasoPontos& c, std::ostream* os)
{
    *os << c.texto.toStdString();
}

class TextoRemovePontos : public testing::TestWithParam<CasoPontos>
{
};

TEST_P(TextoRemovePontos, StripsEveryDot)
{
    EXPECT_EQ(RemovePontos(GetParam().texto), GetParam().esperado);
}

// Every dot goes wherever it sits, and commas and digits are kept. For example, "..1..,.5."
// becomes "1,5", and a text that is only a dot becomes empty.
INSTANTIATE_TEST_SUITE_P(Casos, TextoRemovePontos,
                         testing::Values(CasoPontos{u"1.234,5"_qs, u"1234,5"_qs},
                                         CasoPontos{u"1.000.000"_qs, u"1000000"_qs},
                                         CasoPontos{u"..1..,.5."_qs, u"1,5"_qs}, CasoPontos{u"0,00"_qs, u"0,00"_qs},
                                         CasoPontos{u"."_qs, u""_qs}, CasoPontos{u""_qs, u""_qs}));

// maximo 0 puts no limit on the parts. A positive maximo caps how many parts come back, and a cap
// at or above the real count changes nothing.
struct CasoDivide
{
    QString texto;
    QChar separador;
    int maximo;
    TStringArray esperado;
};

void PrintTo(const CasoDivide& c, std::ostream* os)
{
    *os << c.texto.toStdString() << " max " << c.maximo;
}

class TextoDivide : public testing::TestWithParam<CasoDivide>
{
};

TEST_P(TextoDivide, SplitsUpToTheMaximum)
{
    const CasoDivide& c = GetParam();
    EXPECT_EQ(Divide(c.texto, c.separador, c.maximo), c.esperado);
}

// Empty text gives one empty part, not an empty array. Adjacent, leading or trailing separators
// each give an empty part. Only the given separator splits, so "28/35;42" split on ';' keeps
// "28/35" whole.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoDivide,
    testing::Values(CasoDivide{u"30/60/90"_qs, u'/', 0, {u"30"_qs, u"60"_qs, u"90"_qs}},
                    CasoDivide{u"30/60/90"_qs, u'/', 2, {u"30"_qs, u"60"_qs}},
                    CasoDivide{u"30/60/90"_qs, u'/', 1, {u"30"_qs}},
                    CasoDivide{u"30/60/90"_qs, u'/', 3, {u"30"_qs, u"60"_qs, u"90"_qs}},
                    CasoDivide{u"30/60/90"_qs, u'/', 9, {u"30"_qs, u"60"_qs, u"90"_qs}},
                    CasoDivide{u""_qs, u'/', 0, {u""_qs}}, CasoDivide{u""_qs, u'/', 2, {u""_qs}},
                    CasoDivide{u"30"_qs, u'/', 0, {u"30"_qs}},
                    CasoDivide{u"30//60"_qs, u'/', 0, {u"30"_qs, u""_qs, u"60"_qs}},
                    CasoDivide{u"30/60/"_qs, u'/', 0, {u"30"_qs, u"60"_qs, u""_qs}},
                    // The walk stops at the max-th separator, so the trailing empty part is not there.
                    CasoDivide{u"30/60/"_qs, u'/', 2, {u"30"_qs, u"60"_qs}},
                    CasoDivide{u"/"_qs, u'/', 0, {u""_qs, u""_qs}},
                    CasoDivide{u"/30"_qs, u'/', 0, {u""_qs, u"30"_qs}},
                    CasoDivide{u"28;35;42"_qs, u';', 0, {u"28"_qs, u"35"_qs, u"42"_qs}},
                    CasoDivide{u"28/35;42"_qs, u';', 0, {u"28/35"_qs, u"42"_qs}}));

} // namespace
