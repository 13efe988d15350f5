/*
 * Checks the SQL that MontaConsultaProdutos and MontaConsultaSimilares build from a product filter
 * by running it against a seeded catalogue database and comparing the product numbers that come
 * back. The result is a ConsultaMontada: its numbered lines make up the statement, typed values
 * travel separately in parametros, aplicaEm loads both into a command, and trocaOrdem and
 * ComPrimeiras derive changed copies. The tests cover how code words match, how quotes and
 * wildcards are kept out of the statement text, date bounds, the flag filters, group and supplier
 * filters, sorting by every grid column, and limiting the result to its first rows.
 */
#include "catalogue/ColunasProdutos.h"
#include "catalogue/ConsultaProdutos.h"

#include "data/OrdemTitulo.h"
#include "catalogue/CatalogoTeste.h"

#include <QDate>

namespace {

// Each test gets a fresh catalogue of eight products, placed so that "AB" turns up in a different
// field of each: the start of the code (1), the description (2), DESCRICAO2 (3), APLICACAO (4),
// INFOCOMPLEMENTAR (5) and the middle of the code (6). Product 7 has no AB at all, and product 8
// holds a quote and a percent sign so that escaping can be checked.
class ConsultaProdutosTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        banco.grupo(1, "FREIOS");
        banco.grupo(2, "ILUMINACAO");
        banco.insere(ProdutoTeste(1, "AB1000", "PASTILHA CERAMICA").com("GRUPO", 1));
        banco.insere(ProdutoTeste(2, "ZZ2000", "DISCO ABRASIVO").com("GRUPO", 1));
        banco.insere(ProdutoTeste(3, "ZZ3000", "VELA").com("DESCRICAO2", "LINHA ABC"));
        banco.insere(ProdutoTeste(4, "ZZ4000", "CORREIA").com("APLICACAO", "GOL AB"));
        banco.insere(ProdutoTeste(5, "ZZ5000", "LAMPADA").com("INFOCOMPLEMENTAR", "TEXTO COM AB NO MEIO").com("GRUPO", 2));
        banco.insere(ProdutoTeste(6, "XAB600", "BOMBA CENTRAL"));
        banco.insere(ProdutoTeste(7, "ZZ7000", "RADIADOR"));
        banco.insere(ProdutoTeste(8, "QT8000", "O'REILLY 100% ORIGINAL"));
    }

    // Builds the statement for a filter and runs it, so a test can compare product numbers
    // directly.
    QList<int> produtos(const FiltroProdutos& filtro) { return produtosDe(MontaConsultaProdutos(filtro)); }

    // Reads the PRODUTO column in the order the statement returns it, so tests that check the
    // ORDER BY can compare these lists without sorting them first.
    QList<int> produtosDe(const ConsultaMontada& consulta)
    {
        fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando q(banco.conexao());
        consulta.aplicaEm(q);
        QList<int> lidos;
        for (q.abre(t); !q.fim(); q.proximo())
            lidos << q.campo("PRODUTO").inteiro();
        q.fecha();
        return lidos;
    }

    static FiltroProdutos codigo(const QString& texto)
    {
        FiltroProdutos f;
        f.codigo = texto;
        return f;
    }

    // Sorts a copy of the list, for checks where only the set of products matters and the order by
    // description would only get in the way.
    static QList<int> ordenados(QList<int> lista)
    {
        std::sort(lista.begin(), lista.end());
        return lista;
    }

    CatalogoTeste banco;
};

// A single word matches the code only as a prefix but matches the text fields anywhere, so "AB"
// misses XAB600. A leading space turns the input into a list of words, and then the code also
// matches anywhere, which brings in product 6.
TEST_F(ConsultaProdutosTeste, OneWordCodeFromTheStartTextsAnywhere)
{
    EXPECT_EQ(ordenados(produtos(codigo("AB"))), (QList<int>{1, 2, 3, 4, 5}))
        << "XAB600 has AB inside its code, which a single word only matches from the start";
    EXPECT_EQ(ordenados(produtos(codigo(" AB"))), (QList<int>{1, 2, 3, 4, 5, 6}))
        << "a space makes it a list of words, where the code matches anywhere";
    EXPECT_EQ(produtos(codigo("ZZ7")), QList<int>{7});
}

TEST_F(ConsultaProdutosTeste, TwoWordsRequireBothWithTheCodeAnywhere)
{
    // Every word has to match somewhere. "C" occurs in each of products 1 to 6, so the AND leaves
    // the AB set unchanged, while "AB RADIADOR" has no product that matches both words.
    EXPECT_EQ(ordenados(produtos(codigo("AB C"))), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ordenados(produtos(codigo("AB  C"))), (QList<int>{1, 2, 3, 4, 5, 6})) << "the empty word matches all";
    EXPECT_EQ(produtos(codigo("AB RADIADOR")), QList<int>{});
    // The trailing space makes this a two-word list whose second word is empty, and an empty word
    // matches every product.
    EXPECT_EQ(produtos(codigo("ZZ7000 ")), QList<int>{7});
}

TEST_F(ConsultaProdutosTeste, QuotesAreCharactersAndPercentAndUnderscoreAreWildcards)
{
    // In the value the quote is an ordinary character, but % and _ still work as LIKE wildcards,
    // which is why "O_REILLY" and "%REILLY" find product 8. The injection-shaped inputs match
    // nothing and delete nothing, and the count check after the loop confirms that all eight rows
    // are still there.
    const std::pair<const char*, QList<int>> casos[] = {
        {"O'REILLY", {8}}, {"100%", {8}}, {"O_REILLY", {8}}, {"'", {8}}, {"%REILLY", {8}},
        {"')) OR 1=1 --", {}}, {"'; DELETE FROM PRODUTOS; --", {}},
    };
    for (const auto& [texto, esperado] : casos) {
        EXPECT_EQ(produtos(codigo(texto)), esperado) << texto;
        FiltroProdutos fornecedor;
        fornecedor.razaoFor = texto;
        // The supplier filter gets the same inputs, and it only has to run without throwing.
        EXPECT_NO_THROW(produtos(fornecedor)) << texto;
    }
    EXPECT_EQ(banco.consulta("SELECT COUNT(*) FROM PRODUTOS").toInt(), 8);
}

// Each typed filter value has to reach the database as a bound parameter. None of the typed
// fragments may appear in the statement text.
TEST_F(ConsultaProdutosTeste, TypedValuesNeverEnterTheText)
{
    FiltroProdutos f;
    f.codigo = "O'REILLY";
    f.numOriginal = "QX'1";
    f.grupo = "QY'2";
    f.razaoFor = " FOR'NEC ";
    f.codProdutoFor = "QZ'3";
    f.lancamentoInicial = "10/03/2024";
    const ConsultaMontada consulta = MontaConsultaProdutos(f);
    ASSERT_EQ(consulta.linhas.size(), 10);
    EXPECT_EQ(consulta.linhas.last(), " ORDER BY p.DESCRICAO");
    for (const char* digitado : {"REILLY", "QX", "QY", "NEC", "QZ", "2024"})
        EXPECT_FALSE(consulta.texto().contains(digitado)) << digitado;
    QStringList valores;
    for (const auto& [nome, valor] : consulta.parametros)
        valores << valor.toString();
    // The code value is wrapped in % on both sides for a LIKE that matches anywhere.
    EXPECT_TRUE(valores.contains("%O'REILLY%"));
    EXPECT_TRUE(valores.contains("% FOR'NEC %")) << "the supplier is tested trimmed and used as typed";

    // The filters extend the WHERE line in their order.
    const QString where = consulta.linhas.at(8);
    QList<qsizetype> posicoes;
    for (const char* parte : {"p.COD_PRODUTO LIKE", "p.ORIGINAL", "p.CADASTRO", "g.DESCRICAO", "p.Status <> 'F'",
                              "p.RAZAO_FOR", "PRODUTOS_FOR"})
        posicoes << where.indexOf(QLatin1String(parte));
    // Any fragment that is missing gives -1. Together with the first position being greater than
    // zero, the sortedness check therefore proves that all seven fragments are present and appear
    // in this order.
    EXPECT_TRUE(std::is_sorted(posicoes.begin(), posicoes.end()) && posicoes.first() > 0) << qPrintable(where);
    // These two conditions come first in the WHERE clause, whichever filters follow them.
    EXPECT_TRUE(where.startsWith(" WHERE (p.COD_PRODUTO IS NOT NULL) AND (p.LIBERADO = 'S')"));
}

TEST_F(ConsultaProdutosTeste, LongTextsInEveryFilter)
{
    // 9 characters repeated 34 times gives 306, cut to 300. The text mixes a quote, both wildcards
    // and spaces, so it splits into many words. The second text is 300 characters with no space,
    // so it stays a single word.
    const QString longo = QString("LONGO'%_ ").repeated(34).left(300);
    const QString semEspaco = QString(300, QLatin1Char('X'));
    for (const QString& texto : {longo, semEspaco}) {
        FiltroProdutos f;
        f.codigo = texto;
        f.numOriginal = texto;
        f.grupo = texto;
        f.razaoFor = texto;
        f.codProdutoFor = texto;
        // With every filter set, nothing can match.
        EXPECT_EQ(produtos(f), QList<int>{});
        // Each filter is also given the long text on its own, and the chained conditional picks
        // which field gets it, so a statement that fails on length shows up against one filter
        // index.
        for (int campo = 0; campo < 5; ++campo) {
            FiltroProdutos um;
            (campo == 0 ? um.codigo : campo == 1 ? um.numOriginal : campo == 2 ? um.grupo
                          : campo == 3 ? um.razaoFor : um.codProdutoFor) = texto;
            EXPECT_NO_THROW(produtos(um)) << campo;
        }
    }
}

// Dates are typed as dd/MM/yyyy, and both bounds are inclusive: 10/03 to 20/03 returns products 1
// and 2. A date that does not exist (31/02) or a partly typed date returns no products rather than
// ignoring the bound. TextoDataVazia is the text an untouched date edit holds.
TEST_F(ConsultaProdutosTeste, LaunchDates)
{
    banco.executa("UPDATE PRODUTOS SET CADASTRO = '2024-03-10' WHERE PRODUTO = 1");
    banco.executa("UPDATE PRODUTOS SET CADASTRO = '2024-03-20' WHERE PRODUTO = 2");
    banco.executa("UPDATE PRODUTOS SET CADASTRO = '2024-04-01' WHERE PRODUTO = 3");
    const QString vazia = FiltroProdutos::TextoDataVazia;
    const struct
    {
        QString inicial, final;
        QList<int> esperado;
    } casos[] = {
        {"10/03/2024", vazia, {1}},
        {vazia, "20/03/2024", {2}},
        {"10/03/2024", "20/03/2024", {1, 2}},
        {"11/03/2024", "01/04/2024", {2, 3}},
        {"31/02/2024", vazia, {}},
        {"10/03/2024", "3 /  /2024", {}},
    };
    for (const auto& c : casos) {
        FiltroProdutos f;
        f.lancamentoInicial = c.inicial;
        f.lancamentoFinal = c.final;
        EXPECT_EQ(ordenados(produtos(f)), c.esperado) << qPrintable(c.inicial + " - " + c.final);
    }
    // With both date edits left as they start, the filter adds no date condition and all eight
    // products come back.
    EXPECT_EQ(produtos(FiltroProdutos{}).size(), 8) << "empty date edits add nothing";
}

// Products 4 and 5 get zero stock and product 6 negative stock, so they drop out of the available
// filter. Product 7 is marked out of line, and the ignorarForaLinha default hides it until that
// flag is cleared.
TEST_F(ConsultaProdutosTeste, PromotionLaunchCatalogueAvailableAndOutOfLineMarks)
{
    banco.executa("UPDATE PRODUTOS SET STATUS = 'L' WHERE PRODUTO = 1");
    banco.executa("UPDATE PRODUTOS SET PROMOCAO = 9.9 WHERE PRODUTO = 2");
    banco.executa("UPDATE PRODUTOS SET PAGINA_CATALOGO = '12' WHERE PRODUTO = 3");
    banco.executa("UPDATE PRODUTOS SET ESTOQUE = 0 WHERE PRODUTO IN (4, 5)");
    banco.executa("UPDATE PRODUTOS SET ESTOQUE = -2 WHERE PRODUTO = 6");
    banco.executa("UPDATE PRODUTOS SET STATUS = 'F' WHERE PRODUTO = 7");

    FiltroProdutos f;
    EXPECT_TRUE(f.ignorarForaLinha) << "ticked by default";
    EXPECT_FALSE(produtos(f).contains(7));
    f.ignorarForaLinha = false;
    EXPECT_TRUE(produtos(f).contains(7));

    FiltroProdutos lancamento;
    lancamento.lancamento = true;
    EXPECT_EQ(produtos(lancamento), QList<int>{1});
    FiltroProdutos promocao;
    promocao.promocao = true;
    EXPECT_EQ(produtos(promocao), QList<int>{2});
    FiltroProdutos catalogo;
    catalogo.catalogo = true;
    EXPECT_EQ(produtos(catalogo), QList<int>{3});
    FiltroProdutos disponivel;
    disponivel.disponivel = true;
    EXPECT_EQ(ordenados(produtos(disponivel)), (QList<int>{1, 2, 3, 8}));
    FiltroProdutos juntas;
    juntas.lancamento = juntas.promocao = true;
    // The flag filters are ANDed, so launch and promotion together match no product here.
    EXPECT_EQ(produtos(juntas), QList<int>{});
}

// The group filter matches the group description anywhere, so "FREIO" finds FREIOS. Product 3 has
// two supplier codes, yet the supplier-code filter returns it only once. The original number is
// trimmed before it is matched.
TEST_F(ConsultaProdutosTeste, GroupSupplierSuppliersCodeAndOriginal)
{
    banco.executa("UPDATE PRODUTOS SET RAZAO_FOR = 'NORTEFREIO' WHERE PRODUTO IN (1, 2)");
    banco.executa("UPDATE PRODUTOS SET RAZAO_FOR = 'LUMIPEC' WHERE PRODUTO = 5");
    banco.executa("UPDATE PRODUTOS SET ORIGINAL = '7700-123' WHERE PRODUTO = 4");
    banco.codigoFornecedor("ZZ3000", "NF-778");
    banco.codigoFornecedor("ZZ3000", "OUTRO");

    FiltroProdutos grupo;
    grupo.grupo = "FREIO";
    EXPECT_EQ(ordenados(produtos(grupo)), (QList<int>{1, 2}));
    FiltroProdutos fornecedor;
    fornecedor.razaoFor = "FREIO";
    EXPECT_EQ(ordenados(produtos(fornecedor)), (QList<int>{1, 2}));
    fornecedor.razaoFor = "   ";
    EXPECT_EQ(produtos(fornecedor).size(), 8) << "a blank supplier adds nothing";
    FiltroProdutos codigoFor;
    codigoFor.codProdutoFor = "778";
    EXPECT_EQ(produtos(codigoFor), QList<int>{3});
    FiltroProdutos original;
    original.numOriginal = " 7700 ";
    EXPECT_EQ(produtos(original), QList<int>{4});
}

// Products that are not released or have no code are always excluded, even with an empty filter.
TEST_F(ConsultaProdutosTeste, OnlyReleasedProductsWithACode)
{
    banco.executa("UPDATE PRODUTOS SET LIBERADO = 'N' WHERE PRODUTO = 1");
    banco.executa("UPDATE PRODUTOS SET COD_PRODUTO = NULL WHERE PRODUTO = 2");
    const QList<int> lidos = produtos(FiltroProdutos{});
    EXPECT_FALSE(lidos.contains(1));
    EXPECT_FALSE(lidos.contains(2));
    EXPECT_EQ(lidos.size(), 6);
}

// Similars share a PR_SIMILAR value. They come back sorted by description, which puts DISCO (2)
// before PASTILHA (1). Unreleased product 3 is left out. Product 4's PR_SIMILAR equals its own
// code, so it is not listed as its own similar.
TEST_F(ConsultaProdutosTeste, SimilarsWithoutItselfOrTheUnreleasedOnes)
{
    banco.executa("UPDATE PRODUTOS SET PR_SIMILAR = 'S1' WHERE PRODUTO IN (1, 2, 3)");
    banco.executa("UPDATE PRODUTOS SET PR_SIMILAR = 'ZZ4000' WHERE PRODUTO = 4");
    banco.executa("UPDATE PRODUTOS SET LIBERADO = 'N' WHERE PRODUTO = 3");
    EXPECT_EQ(produtosDe(MontaConsultaSimilares("S1")), (QList<int>{2, 1})) << "ordered by description";
    EXPECT_EQ(produtosDe(MontaConsultaSimilares("ZZ4000")), QList<int>{}) << "a product is not its own similar";
    // The key is bound as a value, so quote tricks in it match nothing.
    EXPECT_EQ(produtosDe(MontaConsultaSimilares("S1' OR '='")), QList<int>{});
}

// Stock is set from an expression of the product number, so sorting by stock gives an order
// different from the insertion order. The descending check below then has something real to
// detect.
TEST_F(ConsultaProdutosTeste, EveryTitleSortsByAColumnThatExists)
{
    banco.executa("UPDATE PRODUTOS SET ESTOQUE = PRODUTO * 7 - 20 * (PRODUTO / 2)");
    for (const ColunaGrade& coluna : ColunasGradeProdutos()) {
        const QString campo = CampoOrdemProdutos(coluna.campo);
        for (const char* direcao : {"", "DESC"}) {
            ConsultaMontada consulta = MontaConsultaProdutos(FiltroProdutos{});
            // trocaOrdem replaces the last line, the ORDER BY, with the sort field that the grid
            // column maps to.
            consulta.trocaOrdem(LinhaOrdem(campo, direcao));
            // The failing ORDER BY line is printed, so a column that maps to a nonexistent field
            // can be identified.
            EXPECT_NO_THROW(EXPECT_EQ(produtosDe(consulta).size(), 8)) << qPrintable(consulta.linhas.last());
        }
    }
    ConsultaMontada porEstoque = MontaConsultaProdutos(FiltroProdutos{});
    porEstoque.trocaOrdem(LinhaOrdem(CampoOrdemProdutos("DisponivelGrid"), "DESC"));
    // The replacement ORDER BY line has no leading space, unlike the " ORDER BY p.DESCRICAO" the
    // builder itself writes.
    EXPECT_EQ(porEstoque.linhas.last(), "ORDER BY Estoque DESC");
    const QList<int> lidos = produtosDe(porEstoque);
    QList<double> estoques;
    for (int p : lidos)
        estoques << banco.consulta(QString("SELECT ESTOQUE FROM PRODUTOS WHERE PRODUTO = %1").arg(p)).toDouble();
    // Reverse iterators turn "sorted" into "non-increasing", which checks the DESC order against
    // the stock values read back from the table.
    EXPECT_TRUE(std::is_sorted(estoques.rbegin(), estoques.rend()));
    // Grid field names that differ from the columns are mapped: both price columns sort by Preco.
    // A name with no mapping is passed through unchanged.
    EXPECT_EQ(CampoOrdemProdutos("PrecoLiquidoGrid"), "Preco");
    EXPECT_EQ(CampoOrdemProdutos("PrecoCliente"), "Preco");
    EXPECT_EQ(CampoOrdemProdutos("CADASTRO"), "CADASTRO");
}

// ComPrimeiras returns a copy with FIRST n in the SELECT line. That copy has to return a prefix of
// the full result, and the original statement must stay as it was.
TEST_F(ConsultaProdutosTeste, FirstRowsAreTheSameAsTheResult)
{
    const ConsultaMontada consulta = MontaConsultaProdutos(codigo("AB"));
    const QList<int> todas = produtosDe(consulta);
    EXPECT_EQ(produtosDe(ComPrimeiras(consulta, 3)), todas.mid(0, 3));
    EXPECT_TRUE(ComPrimeiras(consulta, 3).linhas.first().startsWith("SELECT FIRST 3 p.PRODUTO"));
    EXPECT_EQ(consulta.linhas.first().left(17), "SELECT p.PRODUTO,") << "the statement itself is left as it was";
}

} // namespace
