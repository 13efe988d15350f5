/*
 * Tests how search-screen fields become a parameterised SQL filter. `CondicaoFiltro` values, built
 * directly or from a `QLineEdit` by `CondicaoDoCampo`, go into `MontaFiltro`. `MontaFiltro`
 * returns a `ConsultaMontada` with the statement split into lines and the bound parameters kept
 * apart. The pure tests compare those lines and parameters exactly. `FiltroNoBanco` runs the built
 * statements against a test database to show that quotes, injection text and very long input
 * travel as values, while `%` and `_` still act as LIKE wildcards.
 */
#include "ui/CondicaoCampo.h"
#include "data/ConjuntoDados.h"
#include "data/Filtro.h"

#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "support/BancoTeste.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Two base lines, so the first filter line always sits at index 2 and the order line comes last.
const QStringList base = {QStringLiteral("SELECT cli.* FROM CLIENTES cli"), QStringLiteral(" WHERE cli.Cliente IS NOT NULL")};
const QString ordem = QStringLiteral(" ORDER BY cli.RAZAO");

using Parametros = QList<QPair<QString, QVariant>>;

// Expected text of one filter line. `como("cli.Fantasia", 1, 4)` gives ` and cli.Fantasia LIKE '%'
// || CAST(:f1 AS VARCHAR(4)) || '%'`. The cast length equals the typed text's length, so each case
// passes its own length.
QString como(const QString& coluna, int parametro, int comprimento)
{
    return QStringLiteral(" and %1 LIKE '%' || CAST(:f%2 AS VARCHAR(%3)) || '%'").arg(coluna).arg(parametro).arg(comprimento);
}

} // namespace

TEST(ColunaDoComponente, StripsTheTwoLetterPrefix)
{
    // Exactly the first two characters are dropped, whatever their case, and the rest keeps its
    // case.
    EXPECT_EQ(ColunaDoComponente("edFantasia"), QStringLiteral("Fantasia"));
    EXPECT_EQ(ColunaDoComponente("meCNPJ"), QStringLiteral("CNPJ"));
    EXPECT_EQ(ColunaDoComponente("edInsc_Estadual"), QStringLiteral("Insc_Estadual"));
}

TEST(MontaFiltro, OneLinePerFilledFieldWithBoundValues)
{
    const QString longo(300, QLatin1Char('x'));
    const struct Caso {
        const char* nome;
        QList<CondicaoFiltro> condicoes;
        // Parameters are named f1, f2 and so on in the order they are emitted. A skipped condition
        // uses no number, as the last case shows.
        QStringList linhas; // between the base and the order line
        Parametros parametros;
    } casos[] = {
        {"nada preenchido", {CondicaoFiltro::campo("Fantasia", ""), CondicaoFiltro::campo("RG", "   ")}, {}, {}},
        {"campo simples", {CondicaoFiltro::campo("Fantasia", "AUTO")},
         {como("cli.Fantasia", 1, 4)}, {{"f1", "AUTO"}}},
        {"aspas e curingas vão como valor", {CondicaoFiltro::campo("Razao", "D'AVILA 100%_")},
         {como("cli.Razao", 1, 13)}, {{"f1", "D'AVILA 100%_"}}},
        {"texto como digitado", {CondicaoFiltro::campo("Razao", " SAN ")},
         {como("cli.Razao", 1, 5)}, {{"f1", " SAN "}}},
        {"texto de 300 caracteres", {CondicaoFiltro::campo("Razao", longo)},
         {como("cli.Razao", 1, 300)}, {{"f1", longo}}},
        {"CNPJ na máscara vazia", {CondicaoFiltro::campo("CNPJ", MascaraVaziaCNPJ, MascaraVaziaCNPJ)}, {}, {}},
        {"CPF na máscara vazia", {CondicaoFiltro::campo("CPF", MascaraVaziaCPF, MascaraVaziaCPF)}, {}, {}},
        {"CNPJ digitado", {CondicaoFiltro::campo("CNPJ", "12.345.678/0001-90", MascaraVaziaCNPJ)},
         {como("cli.CNPJ", 1, 18)}, {{"f1", "12.345.678/0001-90"}}},
        {"CNPJ em parte", {CondicaoFiltro::campo("CNPJ", "12.3  .   /    -  ", MascaraVaziaCNPJ)},
         {como("cli.CNPJ", 1, 18)}, {{"f1", "12.3  .   /    -  "}}},
        {"campo excluído pela tela", {[] { auto c = CondicaoFiltro::campo("Fantasia", "AUTO"); c.excluido = true; return c; }()},
         {}, {}},
        {"intervalo completo", {CondicaoFiltro::intervalo("COD_Cliente", "000010", "000020")},
         {" and (cli.COD_Cliente BETWEEN CAST(:f1 AS VARCHAR(6)) and CAST(:f2 AS VARCHAR(6)))"},
         {{"f1", "000010"}, {"f2", "000020"}}},
        {"só o inicial", {CondicaoFiltro::intervalo("COD_Cliente", "000010", "")},
         {como("cli.COD_Cliente", 1, 6)}, {{"f1", "000010"}}},
        {"só o final", {CondicaoFiltro::intervalo("COD_Cliente", "  ", "000020")},
         {como("cli.COD_Cliente", 1, 6)}, {{"f1", "000020"}}},
        {"texto maior que qualquer coluna é cortado", {CondicaoFiltro::campo("Razao", QString(5000, QLatin1Char('y')))},
         {como("cli.Razao", 1, 4000)}, {{"f1", QString(4000, QLatin1Char('y'))}}},
        {"coluna já qualificada", {CondicaoFiltro::campo("tra.Razao", "LOG")},
         {como("tra.Razao", 1, 3)}, {{"f1", "LOG"}}},
        {"vários na ordem dada",
         {CondicaoFiltro::intervalo("COD_Cliente", "1", "2"), CondicaoFiltro::campo("Fantasia", ""),
          CondicaoFiltro::campo("RG", "55")},
         {" and (cli.COD_Cliente BETWEEN CAST(:f1 AS VARCHAR(1)) and CAST(:f2 AS VARCHAR(1)))", como("cli.RG", 3, 2)},
         {{"f1", "1"}, {"f2", "2"}, {"f3", "55"}}},
    };
    for (const Caso& caso : casos) {
        const ConsultaMontada consulta = MontaFiltro(base, caso.condicoes, ordem, "cli");
        EXPECT_EQ(consulta.linhas, base + caso.linhas + QStringList{ordem}) << caso.nome;
        EXPECT_EQ(consulta.parametros, caso.parametros) << caso.nome;
        for (const auto& [nome, valor] : consulta.parametros) {
            // Short values are skipped because one or two characters can occur in the SQL text by
            // chance, as with "1" inside ":f1".
            if (valor.toString().trimmed().size() >= 3) {
                EXPECT_FALSE(consulta.texto().contains(valor.toString())) << caso.nome << ": value pasted into the text";
            }
        }
    }
}

TEST(MontaFiltro, WithoutAnAliasTheColumnStandsAloneAndTheOrderCanBeSwapped)
{
    ConsultaMontada consulta = MontaFiltro({"SELECT * FROM PEDIDOS", "WHERE 1 = 1"},
                                           {CondicaoFiltro::campo("STATUS", "Dig")}, " ORDER BY COD_PEDIDO DESC");
    // With no alias argument the column is used bare.
    EXPECT_EQ(consulta.linhas.at(2), como("STATUS", 1, 3));
    // `trocaOrdem` replaces the last line rather than appending, so the count stays at 4.
    consulta.trocaOrdem("ORDER BY STATUS DESC");
    EXPECT_EQ(consulta.linhas.size(), 4);
    EXPECT_EQ(consulta.linhas.last(), QStringLiteral("ORDER BY STATUS DESC"));
}

TEST(CondicaoDoCampo, UsesTheComponentNameAndTheFieldMask)
{
    QLineEdit fantasia;
    fantasia.setObjectName("edFantasia");
    fantasia.setText("AUTO");
    const CondicaoFiltro c1 = CondicaoDoCampo(&fantasia);
    EXPECT_EQ(c1.coluna, QStringLiteral("Fantasia"));
    EXPECT_EQ(c1.texto, QStringLiteral("AUTO"));

    QLineEdit cnpj;
    cnpj.setObjectName("meCNPJ");
    cnpj.setInputMask("99.999.999/9999-99");
    const CondicaoFiltro vazio = CondicaoDoCampo(&cnpj);
    EXPECT_EQ(vazio.coluna, QStringLiteral("CNPJ"));
    // The empty mask is taken from the widget's input mask. An untouched field's text equals that
    // mask, which is how `MontaFiltro` recognises it as blank.
    EXPECT_EQ(vazio.mascaraVazia, MascaraVaziaCNPJ);
    EXPECT_EQ(vazio.texto, MascaraVaziaCNPJ);
    // base.size() + 1 means only the order line was added.
    EXPECT_EQ(MontaFiltro(base, {vazio}, ordem).linhas.size(), base.size() + 1) << "untouched CNPJ adds nothing";

    cnpj.setText("12345678000190");
    // The text comes back with the mask's literal characters in place, as shown on screen.
    EXPECT_EQ(CondicaoDoCampo(&cnpj).texto, QStringLiteral("12.345.678/0001-90"));

    QLineEdit cpf;
    cpf.setInputMask("999.999.999-99");
    // This widget has no object name, so the column is passed explicitly.
    EXPECT_EQ(CondicaoDoCampo(&cpf, "CPF").mascaraVazia, MascaraVaziaCPF);

    QLineEdit codigo;
    codigo.setObjectName("edCliInicial");
    codigo.setText("12");
    // An explicit column wins over the one derived from the object name.
    EXPECT_EQ(CondicaoDoCampo(&codigo, "COD_Cliente").coluna, QStringLiteral("COD_Cliente"));
}

// The built statements run against a real database: typed text is data, never SQL.
class FiltroNoBanco : public ::testing::Test
{
protected:
    // Deletes first so that the expected lists depend only on the four rows inserted here. One
    // prepared insert is reused with new parameter values for each row.
    void SetUp() override
    {
        // The shipped database may carry rows of its own.
        fb::Comando(banco.conexao(), "DELETE FROM CLIENTES").executa(transacao);
        fb::Comando insere(banco.conexao(), "INSERT INTO CLIENTES (COD_CLIENTE, RAZAO, CNPJ) VALUES (:Cod, :Razao, :Cnpj)");
        const struct { const char* cod; const char* razao; const char* cnpj; } clientes[] = {
            {"000010", "D'AVILA PEÇAS", "12.345.678/0001-90"},
            {"000011", "SANTOS AUTO", "98.765.432/0001-10"},
            {"000012", "AXB DISTRIBUIDORA", ""},
            {"000020", "100% FREIOS", ""},
        };
        for (const auto& c : clientes) {
            insere.parametro("Cod", QString::fromUtf8(c.cod));
            insere.parametro("Razao", QString::fromUtf8(c.razao));
            insere.parametro("Cnpj", QString::fromUtf8(c.cnpj));
            insere.executa(transacao);
        }
    }

    // Runs the built filter through `aplicaEm` and `ConjuntoDados`, the same path a screen would
    // use. Rows are ordered by COD_CLIENTE, so the expected lists follow code order.
    QStringList razoes(const QList<CondicaoFiltro>& condicoes)
    {
        fb::Comando comando(banco.conexao());
        MontaFiltro({"SELECT cli.RAZAO FROM CLIENTES cli", " WHERE cli.Cliente IS NOT NULL"}, condicoes,
                    " ORDER BY cli.COD_CLIENTE", "cli")
            .aplicaEm(comando);
        ConjuntoDados dados;
        dados.carrega(comando, transacao);
        QStringList lista;
        for (int i = 0; i < dados.quantidade(); ++i)
            lista << dados.texto(i, "RAZAO");
        return lista;
    }

    BancoTeste banco;
    // Declared after `banco`, so the connection exists when the transaction is built. Reordering
    // these members would break that.
    fb::Transacao transacao{banco.conexao(), fb::Transacao::Modo::Autocommit};
};

TEST_F(FiltroNoBanco, TypedValuesAreDataNotSql)
{
    const QString todos[] = {"D'AVILA PEÇAS", "SANTOS AUTO", "AXB DISTRIBUIDORA", "100% FREIOS"};
    // Each expected list shows how far the text acts as a pattern. The quote and injection text
    // match literally, `%` and `_` still match any text, 300 'A's match nothing, and 5000 '%' are
    // cut to 4000 and match every row.
    const struct { const char* nome; QList<CondicaoFiltro> condicoes; QStringList esperado; } casos[] = {
        {"aspa", {CondicaoFiltro::campo("Razao", "D'AV")}, {todos[0]}},
        {"tentativa de injeção", {CondicaoFiltro::campo("Razao", "' OR 1=1 --")}, {}},
        {"% continua curinga", {CondicaoFiltro::campo("Razao", "A%B")}, {todos[2]}},
        {"_ continua curinga", {CondicaoFiltro::campo("Razao", "S_NTOS")}, {todos[1]}},
        {"texto de 300 caracteres", {CondicaoFiltro::campo("Razao", QString(300, QLatin1Char('A')))}, {}},
        {"texto de 5000 caracteres", {CondicaoFiltro::campo("Razao", QString(5000, QLatin1Char('%')))},
         {todos[0], todos[1], todos[2], todos[3]}},
        {"intervalo com textos longos", {CondicaoFiltro::intervalo("COD_Cliente", "0", QString(300, QLatin1Char('9')))},
         {todos[0], todos[1], todos[2], todos[3]}},
        {"CNPJ na máscara vazia", {CondicaoFiltro::campo("CNPJ", MascaraVaziaCNPJ, MascaraVaziaCNPJ)},
         {todos[0], todos[1], todos[2], todos[3]}},
        {"CNPJ digitado", {CondicaoFiltro::campo("CNPJ", "98.765", MascaraVaziaCNPJ)}, {todos[1]}},
        {"intervalo", {CondicaoFiltro::intervalo("COD_Cliente", "000011", "000012")}, {todos[1], todos[2]}},
        {"só um lado do intervalo", {CondicaoFiltro::intervalo("COD_Cliente", "", "02")}, {todos[3]}},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(razoes(caso.condicoes), caso.esperado) << caso.nome;
}
