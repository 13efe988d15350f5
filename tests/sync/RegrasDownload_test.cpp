/*
 * Checks the pure rules the download applies to server rows: which three monthly sales columns a
 * server time selects, the availability threshold, per-company rules chosen by name,
 * text-to-number conversions, zero-padded codes and times cut to whole seconds. Each test walks a
 * table of cases and streams the case into the failure message, so a failing row can be told apart
 * from the others.
 */
#include "sync/DownloadDados.h"
#include "data/Texto.h"
#include "sync/RegrasDownload.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(RegrasDownload, MonthsAreTheThreeBeforeTheServersWithYearWrap)
{
    // The columns are the three months before the server's month, newest first. January wraps to
    // December, November and October.
    const struct { int mes; QStringList colunas; } casos[] = {
        {1, {"PR_MES12", "PR_MES11", "PR_MES10"}},
        {2, {"PR_MES01", "PR_MES12", "PR_MES11"}},
        {3, {"PR_MES02", "PR_MES01", "PR_MES12"}},
        {4, {"PR_MES03", "PR_MES02", "PR_MES01"}},
        {12, {"PR_MES11", "PR_MES10", "PR_MES09"}},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ColunasMeses(QDateTime(QDate(2025, caso.mes, 28), QTime(23, 0))), caso.colunas) << caso.mes;
}

TEST(RegrasDownload, ProductQueryCarriesTheMonthsBetweenCommasBeforeFrom)
{
    const QStringList linhas = DownloadDados::consultaProdutosAcesso(QDateTime(QDate(2025, 3, 10), QTime(8, 0)));
    const qsizetype from = linhas.indexOf(QStringLiteral("  FROM CADPRO"));
    ASSERT_GE(from, 6);
    // A March server time selects February, January and December. Each is on its own line with a
    // comma line between them, after the fixed column list and just before FROM. The ASSERT keeps
    // from - 6 in range.
    EXPECT_EQ(linhas.mid(from - 6, 6),
              (QStringList{"    LI_DESCAV, PR_QTDPRO2, PR_QTDPRO3, FR_ESTCONSISCLI,", "PR_MES02", ",", "PR_MES01", ",",
                           "PR_MES12"}));
    // The server drops rows with no product number and rows not released.
    EXPECT_EQ(linhas.mid(linhas.size() - 2), (QStringList{" WHERE Produto IS NOT NULL", "   AND PR_LIBERADO = 'S'"}));
}

TEST(RegrasDownload, AvailabilityByTheLimitOfATenthOfTheMonthlyAverage)
{
    // The threshold is a tenth of the three-month average. Sales of 30, 30, 30 average 30 and give
    // 3, while 31, 30, 30 average about 30.33 and give about 3.03, so a stock of 3 passes only the
    // first.
    const struct { double estoque; int m1, m2, m3; const char* disponivel; } casos[] = {
        {0, 0, 0, 0, "F"},       // nothing in stock is never available
        {1, 0, 0, 0, "T"},       // no sales: any stock will do
        {0.4, 0, 0, 0, "F"},     // taken as an integer, 0.4 is no stock
        {3, 30, 30, 30, "T"},    // exactly the threshold (3)
        {3, 31, 30, 30, "F"},    // just above it
        {10, 600, 600, 600, "F"},
        {-2, 0, 0, 0, "F"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Disponivel(c.estoque, LimiteDisponibilidade(c.m1, c.m2, c.m3)), c.disponivel)
            << c.estoque << " " << c.m1 << "/" << c.m2 << "/" << c.m3;
}

TEST(RegrasDownload, RulesByTheCompanysExactName)
{
    // Only an exact, case-sensitive name turns a rule on. A trailing dot, lower case or an empty
    // name gets no rule at all.
    const struct { const char* nome; bool soma, exclui, porLinha; } casos[] = {
        {"ELVORIN", true, false, false}, {"GALDREN", false, true, false}, {"TALMOR", false, false, true},
        {"GALDREN.", false, false, false}, {"elvorin", false, false, false}, {"", false, false, false},
    };
    for (const auto& c : casos) {
        const RegrasEmpresa r = RegrasEmpresa::de(QString::fromLatin1(c.nome));
        EXPECT_EQ(r.somaEstoques, c.soma) << c.nome;
        EXPECT_EQ(r.excluiLinhasDoDesconto, c.exclui) << c.nome;
        EXPECT_EQ(r.descontosPorLinha, c.porLinha) << c.nome;
    }
    // When stocks are summed, all three places count: 1 + 2 + 3.5 = 6.5. Otherwise only the first
    // place counts.
    EXPECT_EQ(Estoque(RegrasEmpresa::de("ELVORIN"), 1, 2, 3.5), 6.5);
    EXPECT_EQ(Estoque(RegrasEmpresa::de("CASTOVA"), 1, 2, 3.5), 1);
}

TEST(RegrasDownload, ServerTextConversions)
{
    // Surrounding spaces are trimmed. Anything that is not a whole number within int range reads
    // as 0, such as 1.5 or 99999999999 (above 2147483647). Negative numbers are kept.
    const struct { const char* texto; int valor; } inteiros[] = {
        {"12", 12}, {" 7 ", 7}, {"X1", 0}, {"", 0}, {"1.5", 0}, {"-3", -3}, {"99999999999", 0},
    };
    for (const auto& c : inteiros)
        EXPECT_EQ(InteiroOuZero(QString::fromLatin1(c.texto)), c.valor) << c.texto;

    EXPECT_EQ(PrecoNaoNegativo(-0.01), 0.0);
    EXPECT_EQ(PrecoNaoNegativo(12.5), 12.5);
}

TEST(RegrasDownload, CodesWithAZeroMask)
{
    // The value is zero-padded to the mask's width and never cut. A fractional value is rounded
    // first, so 12.5 gives 13.
    const struct { double valor; const char* mascara; const char* texto; } casos[] = {
        {5, "000", "005"}, {1234, "000", "1234"}, {7, "", "7"}, {12.5, "0", "13"}, {0, "000000", "000000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataComMascara(c.valor, QString::fromLatin1(c.mascara)), c.texto) << c.valor << " " << c.mascara;

    EXPECT_EQ(CodigoTransportadora(QStringLiteral(" 15 "), QStringLiteral("0000")), "0015");
    // Unlike InteiroOuZero, a carrier code that is not a number or is empty throws instead of
    // becoming 0.
    EXPECT_THROW(CodigoTransportadora(QStringLiteral("X9"), QStringLiteral("0")), std::invalid_argument);
    EXPECT_THROW(CodigoTransportadora(QString(), QStringLiteral("0")), std::invalid_argument);
}

TEST(RegrasDownload, ServerTimesKeepWholeSeconds)
{
    // Milliseconds are dropped rather than rounded, so the last instant of the year stays in that
    // year. An invalid time stays invalid.
    EXPECT_EQ(HoraEmSegundos(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999))),
              QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(HoraEmSegundos(QDateTime(QDate(2025, 3, 1), QTime(8, 0, 5))), QDateTime(QDate(2025, 3, 1), QTime(8, 0, 5)));
    EXPECT_FALSE(HoraEmSegundos(QDateTime()).isValid());
}

} // namespace
