/*
 * Checks that a column type parsed from a script definition and one built from catalogue numbers
 * agree, and how Compara grades the type a database really holds against the one the client
 * expects. De parses a definition and flags a failed parse as a test failure. The first test
 * requires both the same name and a Compativel grade for each pair, since equal names alone would
 * not show that length, precision and scale match. The second test walks expected-versus-real
 * pairs through Compara.
 */
#include "kit/TipoColuna.h"

#include <gtest/gtest.h>

namespace {

TipoColuna De(const char* definicao)
{
    const std::optional<TipoColuna> tipo = TipoColuna::daDefinicao(QString::fromUtf8(definicao));
    EXPECT_TRUE(tipo.has_value()) << definicao;
    // A failed parse has already failed the test above; the default type lets the case still run
    // to its comparisons instead of throwing from value() on an empty optional.
    return tipo.value_or(TipoColuna{});
}

TEST(TipoColuna, DefinitionsOfTheScriptAndTheCatalogueNameTheSameTypes)
{
    struct Caso
    {
        const char* definicao;
        TipoColuna catalogo;
    };
    const Caso casos[] = {
        {"VARCHAR(60)", TipoColuna::doCatalogo(37, 0, 60, 0, 0)},
        {"varchar (5) CHARACTER SET WIN1252", TipoColuna::doCatalogo(37, 0, 5, 0, 0)},
        {"CHAR(2)", TipoColuna::doCatalogo(14, 0, 2, 0, 0)},
        {"INTEGER NOT NULL", TipoColuna::doCatalogo(8, 0, 0, 0, 0)},
        {"INTEGER DEFAULT 0", TipoColuna::doCatalogo(8, 0, 0, 0, 0)},
        {"SMALLINT", TipoColuna::doCatalogo(7, 0, 0, 0, 0)},
        {"BIGINT", TipoColuna::doCatalogo(16, 0, 0, 0, 0)},
        {"NUMERIC(15,4)", TipoColuna::doCatalogo(16, 1, 0, 15, -4)},
        {"DECIMAL(9, 2)", TipoColuna::doCatalogo(8, 2, 0, 9, -2)},
        {"DOUBLE PRECISION", TipoColuna::doCatalogo(27, 0, 0, 0, 0)},
        {"FLOAT", TipoColuna::doCatalogo(10, 0, 0, 0, 0)},
        {"DATE", TipoColuna::doCatalogo(12, 0, 0, 0, 0)},
        {"TIME", TipoColuna::doCatalogo(13, 0, 0, 0, 0)},
        {"TIMESTAMP", TipoColuna::doCatalogo(35, 0, 0, 0, 0)},
        {"BLOB SUB_TYPE TEXT", TipoColuna::doCatalogo(261, 1, 0, 0, 0)},
        {"BLOB SUB_TYPE 0", TipoColuna::doCatalogo(261, 0, 0, 0, 0)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.definicao);
        const TipoColuna tipo = De(caso.definicao);
        EXPECT_EQ(tipo.nome, caso.catalogo.nome);
        EXPECT_EQ(Compara(tipo, caso.catalogo), Compatibilidade::Compativel);
    }
    // A word the parser does not know gives an empty optional, not a default type.
    EXPECT_FALSE(TipoColuna::daDefinicao(QStringLiteral("GEOMETRY")));
}

TEST(TipoColuna, WhatTheDatabaseHoldsAgainstWhatTheClientUses)
{
    struct Caso
    {
        const char* esperado;
        TipoColuna real;
        Compatibilidade resultado;
    };
    // Each row reads as the client expecting esperado while the database holds real. With
    // VARCHAR(60) expected, a real length of 40 is Estreita and 100 is MaisLarga. NUMERIC(15,4)
    // against precision 18 at the same scale is still Compativel, while fewer decimals, scale -2
    // against -4, are Estreita.
    const Caso casos[] = {
        {"VARCHAR(60)", TipoColuna::doCatalogo(37, 0, 40, 0, 0), Compatibilidade::Estreita},
        {"VARCHAR(60)", TipoColuna::doCatalogo(37, 0, 100, 0, 0), Compatibilidade::MaisLarga},
        {"VARCHAR(60)", TipoColuna::doCatalogo(14, 0, 60, 0, 0), Compatibilidade::Compativel},
        {"VARCHAR(60)", TipoColuna::doCatalogo(261, 1, 0, 0, 0), Compatibilidade::Incompativel},
        {"INTEGER", TipoColuna::doCatalogo(7, 0, 0, 0, 0), Compatibilidade::Estreita},
        {"INTEGER", TipoColuna::doCatalogo(16, 0, 0, 0, 0), Compatibilidade::Compativel},
        // A whole-number NUMERIC is the integer that holds its digits.
        {"INTEGER", TipoColuna::doCatalogo(8, 1, 0, 9, 0), Compatibilidade::Compativel},
        {"INTEGER", TipoColuna::doCatalogo(7, 1, 0, 4, 0), Compatibilidade::Estreita},
        {"INTEGER", TipoColuna::doCatalogo(27, 0, 0, 0, 0), Compatibilidade::Incompativel},
        {"NUMERIC(15,4)", TipoColuna::doCatalogo(16, 1, 0, 18, -4), Compatibilidade::Compativel},
        {"NUMERIC(15,4)", TipoColuna::doCatalogo(16, 1, 0, 15, -2), Compatibilidade::Estreita},
        {"NUMERIC(15,4)", TipoColuna::doCatalogo(8, 1, 0, 9, -4), Compatibilidade::Estreita},
        {"DOUBLE PRECISION", TipoColuna::doCatalogo(10, 0, 0, 0, 0), Compatibilidade::Estreita},
        {"DOUBLE PRECISION", TipoColuna::doCatalogo(8, 0, 0, 0, 0), Compatibilidade::Incompativel},
        {"TIMESTAMP", TipoColuna::doCatalogo(12, 0, 0, 0, 0), Compatibilidade::Incompativel},
        {"BLOB SUB_TYPE TEXT", TipoColuna::doCatalogo(261, 0, 0, 0, 0), Compatibilidade::Incompativel},
        {"VARCHAR(5)", TipoColuna::doCatalogo(23, 0, 0, 0, 0), Compatibilidade::Incompativel},
    };
    for (const Caso& caso : casos) {
        // The trace names both sides, so a failing row in the loop can be identified.
        SCOPED_TRACE(std::string(caso.esperado) + " / " + caso.real.nome.toStdString());
        EXPECT_EQ(Compara(De(caso.esperado), caso.real), caso.resultado);
    }
}

} // namespace
