/*
 * Feeds SQL with named parameters to the converter and checks both the SQL, with each name turned
 * into a "?", and the list of names it reports.
 */
#include "data/fb/ParametrosNomeados.h"

#include <gtest/gtest.h>

namespace {

struct Caso
{
    const char* sql;
    const char* esperado;
    QStringList nomes;
};

TEST(ParametrosNomeados, ReplacesNamesWithPlaceholdersOnlyOutsideStringsAndComments)
{
    // Names come back upper-cased, in order of appearance and with repeats kept, so ":x" and ":X"
    // give two "X" entries; a colon inside quotes, either comment form or a time literal such as
    // '12:30' is left alone.
    const Caso casos[] = {
        {"SELECT * FROM T WHERE A = :Cod", "SELECT * FROM T WHERE A = ?", {"COD"}},
        {"UPDATE T SET A = :x, B = :X WHERE C = :y", "UPDATE T SET A = ?, B = ? WHERE C = ?", {"X", "X", "Y"}},
        {"SELECT ':nao' FROM T WHERE A = :Sim", "SELECT ':nao' FROM T WHERE A = ?", {"SIM"}},
        {"SELECT 'it''s :nao' FROM T", "SELECT 'it''s :nao' FROM T", {}},
        {"SELECT \"A:b\" FROM T -- :nao\nWHERE A = :a1", "SELECT \"A:b\" FROM T -- :nao\nWHERE A = ?", {"A1"}},
        {"SELECT /* :nao */ 1 FROM T WHERE B = :Pedido_Item", "SELECT /* :nao */ 1 FROM T WHERE B = ?", {"PEDIDO_ITEM"}},
        {"SELECT CAST('12:30' AS TIME) FROM RDB$DATABASE", "SELECT CAST('12:30' AS TIME) FROM RDB$DATABASE", {}},
        {"WHERE A LIKE '%' || :Texto || '%'", "WHERE A LIKE '%' || ? || '%'", {"TEXTO"}},
    };
    for (const Caso& c : casos) {
        const fb::SqlPosicional r = fb::converteParametrosNomeados(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.sql.toStdString(), c.esperado) << c.sql;
        EXPECT_EQ(r.nomes, c.nomes) << c.sql;
    }
}

} // namespace
