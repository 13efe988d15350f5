/*
 * Tests divideScriptSql. It splits SQL text into commands at the current terminator, skipping
 * terminators found inside quotes and comments. It drops comments and empty commands and trims
 * each command. SET TERM lines change the terminator. The shipped database scripts are also passed
 * through it and checked for whole commands.
 */
#include "data/ScriptSql.h"
#include "CaminhosBuild.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Joins the commands as "[a] [b]", so a failure shows exactly where each command starts and ends.
std::string mostra(const QStringList& comandos)
{
    return (u"["_qs + comandos.join(u"] ["_qs) + u"]"_qs).toStdString();
}

struct CasoScript
{
    const char* nome;
    QString script;
    QStringList esperado;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoScript& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class DivideScriptSql : public testing::TestWithParam<CasoScript>
{
};

TEST_P(DivideScriptSql, ReturnsTheScriptsCommands)
{
    const QStringList comandos = divideScriptSql(GetParam().script);
    EXPECT_EQ(comandos, GetParam().esperado) << mostra(comandos);
}

// The trigger body holds a semicolon and a caret inside a literal. With SET TERM ^ active, only
// the caret after END ends the command, and the body must come out unchanged.
const QString gatilho = u"CREATE TRIGGER T_BI FOR T ACTIVE BEFORE INSERT POSITION 0 AS\n"
                        "BEGIN\n"
                        "  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR G;\n"
                        "  NEW.NOME = 'a;b^c';\n"
                        "END"_qs;

// Worked cases: a line comment is removed up to its newline, which stays, so "SELECT 2 -- ;\nFROM
// B" gives "SELECT 2 \nFROM B". A block comment in the middle becomes one space. An unclosed
// trailing comment is dropped, but an unclosed literal runs to the end as a last command. SET TERM
// is accepted in lowercase, with a multi-character terminator and with no space before it.
INSTANTIATE_TEST_SUITE_P(
    Casos, DivideScriptSql,
    testing::Values(
        CasoScript{"doisComandos", u"CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n"_qs,
                   {u"CREATE TABLE A (X INTEGER)"_qs, u"INSERT INTO A VALUES (1)"_qs}},
        CasoScript{"ultimoSemTerminador", u"COMMIT;\n  SELECT 1 FROM RDB$DATABASE  \n"_qs,
                   {u"COMMIT"_qs, u"SELECT 1 FROM RDB$DATABASE"_qs}},
        CasoScript{"pontoEVirgulaNoLiteral", u"INSERT INTO A VALUES ('it''s; fine');INSERT INTO A VALUES ('');"_qs,
                   {u"INSERT INTO A VALUES ('it''s; fine')"_qs, u"INSERT INTO A VALUES ('')"_qs}},
        CasoScript{"marcasDeComentarioNoLiteral", u"SELECT '--x', '/*y*/' FROM RDB$DATABASE;"_qs,
                   {u"SELECT '--x', '/*y*/' FROM RDB$DATABASE"_qs}},
        CasoScript{"nomeEntreAspasDuplas", u"CREATE TABLE \"A;B\" (\"X--\" INTEGER);"_qs,
                   {u"CREATE TABLE \"A;B\" (\"X--\" INTEGER)"_qs}},
        CasoScript{"comentarioDeLinha", u"SELECT 1 FROM A; -- drop; this\nSELECT 2 -- ;\nFROM B;"_qs,
                   {u"SELECT 1 FROM A"_qs, u"SELECT 2 \nFROM B"_qs}},
        CasoScript{"comentarioDeBloco", u"/* cabeçalho;\n  'nada' */\nSELECT/*x;*/1 FROM A;/* fim"_qs,
                   {u"SELECT 1 FROM A"_qs}},
        CasoScript{"somenteVaziosEComentarios", u" ;;\n ; -- nada\n/* ; */ ;"_qs, {}},
        CasoScript{"quebrasDeLinhaWindows", u"-- linha\r\nSELECT 1\r\n  FROM A;\r\nSELECT 2 FROM B;\r\n"_qs,
                   {u"SELECT 1\r\n  FROM A"_qs, u"SELECT 2 FROM B"_qs}},
        CasoScript{"setTermComGatilho",
                   u"CREATE GENERATOR G;\nSET TERM ^ ;\n"_qs + gatilho + u"^\nSET TERM ; ^\nINSERT INTO T (NOME) VALUES ('x');"_qs,
                   {u"CREATE GENERATOR G"_qs, gatilho, u"INSERT INTO T (NOME) VALUES ('x')"_qs}},
        CasoScript{"setTermMinusculoComVariosCaracteres",
                   u"set term !! ;\nEXECUTE BLOCK AS BEGIN END!!\nSELECT 1 FROM A; SELECT 2 FROM B!!\nset term ;!!\nSELECT 3 FROM C;"_qs,
                   {u"EXECUTE BLOCK AS BEGIN END"_qs, u"SELECT 1 FROM A; SELECT 2 FROM B"_qs, u"SELECT 3 FROM C"_qs}},
        CasoScript{"literalSemFechamento", u"SELECT 1 FROM A;\nINSERT INTO A VALUES ('aberto; -- sem fim"_qs,
                   {u"SELECT 1 FROM A"_qs, u"INSERT INTO A VALUES ('aberto; -- sem fim"_qs}}),
    [](const testing::TestParamInfo<CasoScript>& info) { return std::string(info.param.nome); });

// The shipped scripts go through the same splitter in the database tool.
class ScriptsDoBanco : public testing::TestWithParam<const char*>
{
};

TEST_P(ScriptsDoBanco, SplitIntoWholeCommands)
{
    // The scripts are read from the db folder of the source tree as UTF-8.
    QFile arquivo(QStringLiteral(CORVANTA_SOURCE_DIR "/db/") + QString::fromLatin1(GetParam()));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << GetParam();
    const QStringList comandos = divideScriptSql(QString::fromUtf8(arquivo.readAll()));
    ASSERT_FALSE(comandos.isEmpty());

    // Every command must start with CREATE, INSERT or COMMIT. No caret may remain, which shows SET
    // TERM lines and terminators were removed, and each trigger must end with END. There must be
    // more than ten tables, and COMMIT must come last.
    static const QRegularExpression inicio(u"^(CREATE|INSERT|COMMIT)\\b"_qs);
    int tabelas = 0;
    for (const QString& comando : comandos) {
        EXPECT_TRUE(inicio.match(comando).hasMatch()) << comando.toStdString();
        EXPECT_FALSE(comando.contains(u'^')) << comando.toStdString();
        if (comando.startsWith(u"CREATE TRIGGER"_qs)) {
            EXPECT_TRUE(comando.endsWith(u"END"_qs)) << comando.toStdString();
        }
        if (comando.startsWith(u"CREATE TABLE"_qs))
            ++tabelas;
    }
    EXPECT_GT(tabelas, 10);
    EXPECT_EQ(comandos.last(), u"COMMIT"_qs);
}

// Test names are the file name up to the first dot: local, local_old and server.
INSTANTIATE_TEST_SUITE_P(Arquivos, ScriptsDoBanco, testing::Values("local.sql", "local_old.sql", "server.sql"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return QString::fromLatin1(info.param).section(u'.', 0, 0).toStdString();
                         });

} // namespace
