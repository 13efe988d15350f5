/*
 * Checks ColunasDoScript, which reads CREATE TABLE column definitions with their types out of a
 * DDL script, on the shipped server script and on a small script with constraints and other
 * statements.
 */
#include "data/CriacaoBanco.h"
#include "kit/EsquemaEsperado.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(EsquemaEsperado, EveryColumnOfTheShippedServerScriptWithItsType)
{
    const std::vector<ColunaEsperada> colunas = ColunasDoScript(scriptDdl(QStringLiteral("servidor")));
    QHash<QString, QString> tipos;
    QSet<QString> tabelas;
    for (const ColunaEsperada& c : colunas) {
        tipos.insert(c.tabela + QLatin1Char('.') + c.coluna, c.tipo.nome);
        tabelas.insert(c.tabela);
    }
    // Keys are table.column, so a column listed twice would leave the hash smaller than the list.
    EXPECT_EQ(tipos.size(), int(colunas.size())) << "a column listed twice";
    EXPECT_EQ(tipos.value(QStringLiteral("CADCLI.CL_SEQCLI")), QStringLiteral("INTEGER"));
    EXPECT_EQ(tipos.value(QStringLiteral("CADCLI.CL_CODFAT")), QStringLiteral("VARCHAR(5)"));
    EXPECT_EQ(tipos.value(QStringLiteral("CADCLI.CL_MSG_VENDAS")), QStringLiteral("BLOB SUB_TYPE TEXT"));
    EXPECT_EQ(tipos.value(QStringLiteral("CADPED_REP.PD_VLRTOT")), QStringLiteral("NUMERIC(15,4)"));
    EXPECT_EQ(tipos.value(QStringLiteral("CADPED_REP.CN")), QStringLiteral("VARCHAR(1)"));
    EXPECT_FALSE(tipos.contains(QStringLiteral("CADCLI.CONSTRAINT")));
    // The shipped script has 20 tables, and each table the client writes to must be one of them.
    EXPECT_EQ(tabelas.size(), 20);
    for (const GravacaoEsperada& g : GravacoesDoCliente)
        EXPECT_TRUE(tabelas.contains(g.tabela)) << g.tabela.toStdString();
}

TEST(EsquemaEsperado, ConstraintsAndOtherStatementsAreNotColumns)
{
    const std::vector<ColunaEsperada> colunas = ColunasDoScript(QStringLiteral(
        "CREATE TABLE T (A INTEGER NOT NULL, B NUMERIC(15, 2), CONSTRAINT PK_T PRIMARY KEY (A),\n"
        " UNIQUE (B), CHECK (A > 0));\n"
        "CREATE INDEX IX_T ON T (B);\n"
        "INSERT INTO T (A, B) VALUES (1, 2);\n"));
    ASSERT_EQ(colunas.size(), 2u);
    EXPECT_EQ(colunas[0].coluna, QStringLiteral("A"));
    // The type is normalised: "NUMERIC(15, 2)" comes back as "NUMERIC(15,2)"; constraints, UNIQUE,
    // CHECK, the index and the insert give no columns.
    EXPECT_EQ(colunas[1].tipo.nome, QStringLiteral("NUMERIC(15,2)"));
}

} // namespace
