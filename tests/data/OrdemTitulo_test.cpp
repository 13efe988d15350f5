/*
 * Tests column-title ordering: ProximaOrdem toggles direction on a repeated click and resets it on
 * a new column, and LinhaOrdem builds the ORDER BY text. LarguraComSeta widens a column too narrow
 * for its title and arrow, and OrdemDaClasse keeps one state per screen class.
 */
#include "data/OrdemTitulo.h"

#include <gtest/gtest.h>

TEST(OrdemTitulo, SameColumnTogglesAndAnotherStartsAscending)
{
    EstadoOrdem estado; // nothing clicked yet
    // Trace: column 2 gives ascending (empty), then DESC, then ascending again. Clicking column 5
    // after DESC on 2 gives ascending, and returning to 2 from DESC on 5 gives ascending too.
    const struct { int clique; const char* direcao; } cliques[] = {
        {2, ""}, {2, "DESC"}, {2, ""}, // three clicks on one title
        {2, "DESC"}, {5, ""},          // another column starts ascending
        {5, "DESC"}, {2, ""},
    };
    for (const auto& c : cliques) {
        estado = ProximaOrdem(estado, c.clique);
        EXPECT_EQ(estado.coluna, c.clique);
        EXPECT_EQ(estado.direcao, QString::fromUtf8(c.direcao)) << "click on " << c.clique;
    }
}

TEST(OrdemTitulo, OrderLine)
{
    // An ascending line keeps a trailing space, since the empty direction is still appended after
    // one.
    EXPECT_EQ(LinhaOrdem("RAZAO", ""), QStringLiteral("ORDER BY RAZAO "));
    EXPECT_EQ(LinhaOrdem("Estoque", "DESC"), QStringLiteral("ORDER BY Estoque DESC"));
}

TEST(OrdemTitulo, NarrowColumnWidensToTitlePlusArrowPlusTen)
{
    // Title 50 plus arrow 16 needs 66 pixels; any column below that becomes 66 + 10 = 76, while 66
    // or more is kept.
    const struct { int coluna, titulo, seta, esperado; } casos[] = {
        {40, 50, 16, 76},  // narrower than 66: widened to 66 + 10
        {65, 50, 16, 76},
        {66, 50, 16, 66},  // exactly wide enough stays
        {120, 50, 16, 120},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LarguraComSeta(c.coluna, c.titulo, c.seta), c.esperado) << c.coluna;
}

TEST(OrdemTitulo, StateIsKeptPerScreenClass)
{
    // The returned state is assignable, and a class never set gives a default state; distinct test
    // class names keep this from meeting other entries in the store.
    OrdemDaClasse("TTesteOrdemA") = {3, QStringLiteral("DESC")};
    EXPECT_EQ(OrdemDaClasse("TTesteOrdemA"), (EstadoOrdem{3, QStringLiteral("DESC")}));
    EXPECT_EQ(OrdemDaClasse("TTesteOrdemB"), EstadoOrdem{});
}
