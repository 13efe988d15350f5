/*
 * Checks the helpers that rewrite a ConsultaMontada, a query held as SQL lines plus named
 * parameters. ComColunas swaps the select list, ComChaves adds a key filter with numbered
 * parameters, and OrdenadaSemIndice wraps a single qualified ORDER BY column in COALESCE.
 */
#include "data/ConsultaPorChaves.h"

#include <gtest/gtest.h>

namespace {

// The select list spans two lines, so ComColunas leaves five lines where Base has six.
const ConsultaMontada Base{{"SELECT p.PRODUTO, p.DESCRICAO,", "       g.DESCRICAO as DescricaoGrupo", "  FROM PRODUTOS p",
                            "  LEFT JOIN GRUPOS g ON g.GRUPO = p.GRUPO", " WHERE p.LIBERADO = :Liberado", " ORDER BY p.DESCRICAO"},
                           {{"Liberado", "S"}}};

} // namespace

TEST(ConsultaPorChaves, KeyListKeepsTheConditionsOrderAndValues)
{
    const ConsultaMontada lista = ComColunas(Base, "p.PRODUTO, p.DESCRICAO");
    EXPECT_EQ(lista.linhas, (QStringList{"SELECT p.PRODUTO, p.DESCRICAO", "  FROM PRODUTOS p",
                                         "  LEFT JOIN GRUPOS g ON g.GRUPO = p.GRUPO", " WHERE p.LIBERADO = :Liberado",
                                         " ORDER BY p.DESCRICAO"}));
    EXPECT_EQ(lista.parametros, Base.parametros);

    // The key filter goes in as its own AND line just before ORDER BY. Key parameters are numbered
    // from 1 and added after Liberado, for 3 in all.
    const ConsultaMontada bloco = ComChaves(Base, "p.PRODUTO", {7, 9});
    EXPECT_EQ(bloco.linhas.mid(0, 5), Base.linhas.mid(0, 5));
    EXPECT_EQ(bloco.linhas.at(5), " AND (p.PRODUTO IN (:ChaveDoBloco1, :ChaveDoBloco2))");
    EXPECT_EQ(bloco.linhas.last(), " ORDER BY p.DESCRICAO");
    EXPECT_EQ(bloco.parametros.size(), 3);
    EXPECT_EQ(bloco.parametros.at(2), (QPair<QString, QVariant>{"ChaveDoBloco2", 9}));
    // An empty key list turns into an always-false condition, so the block reads no rows.
    EXPECT_EQ(ComChaves(Base, "p.PRODUTO", {}).linhas.at(5), " AND (1 = 0)") << "no key reads nothing";
}

TEST(ConsultaPorChaves, OnlyAnOrderByOneQualifiedColumnIsSortedInstead)
{
    // Only alias.column is wrapped, with its direction and a leading space kept and trailing
    // spaces trimmed. Bare names, several columns and positions are left as they are.
    const struct { const char* linha; const char* esperada; } casos[] = {
        {" ORDER BY p.DESCRICAO", " ORDER BY COALESCE(p.DESCRICAO, p.DESCRICAO)"},
        {" ORDER BY p.COD_PEDIDO DESC", " ORDER BY COALESCE(p.COD_PEDIDO, p.COD_PEDIDO) DESC"},
        {"order by c.Cod_Cliente asc ", " ORDER BY COALESCE(c.Cod_Cliente, c.Cod_Cliente) asc"},
        {"ORDER BY Estoque ", "ORDER BY Estoque "},                // may be an alias of the select list
        {"ORDER BY DESCRICAOGRUPO DESC", "ORDER BY DESCRICAOGRUPO DESC"},
        {" ORDER BY p.A, p.B", " ORDER BY p.A, p.B"},
        {" ORDER BY 2", " ORDER BY 2"},
    };
    for (const auto& caso : casos) {
        ConsultaMontada consulta = Base;
        consulta.linhas.last() = caso.linha;
        const ConsultaMontada ordenada = OrdenadaSemIndice(consulta);
        EXPECT_EQ(ordenada.linhas.last(), caso.esperada) << caso.linha;
        EXPECT_EQ(ordenada.linhas.mid(0, 5), Base.linhas.mid(0, 5));
    }
}
