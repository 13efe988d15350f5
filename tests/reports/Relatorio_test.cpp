/*
 * Tests the band layout engine with no drawing. Modelo builds a Definicao of fixed band heights,
 * TodasPaginas places every band, and the checks read each page's Colocacao items by Parte.
 * ConfereCorpo holds the rules shared by the tests: one page header and one footer per page, the
 * footer at the bottom, and every detail row once, in order, inside the body.
 */
#include "reports/Relatorio.h"

#include <gtest/gtest.h>

using namespace relatorio;

namespace {

// A report with fixed band heights and no drawing, for the layout alone.
Definicao Modelo(int linhas, int colunas = 1)
{
    Definicao d;
    d.colunas = colunas;
    d.espacoColunasMm = 1;
    d.cabecalhoPagina.altura = 50;
    d.cabecalhoColunas.altura = 20;
    d.rodapePagina.altura = 30;
    d.detalhe.altura = 14;
    d.linhas = linhas;
    return d;
}

std::vector<const Colocacao*> Partes(const Pagina& pagina, Parte parte)
{
    // These are pointers into pagina.itens, valid only while that page lives unchanged.
    std::vector<const Colocacao*> achados;
    for (const Colocacao& c : pagina.itens)
        if (c.parte == parte)
            achados.push_back(&c);
    return achados;
}

// Every row once, in order, each band inside the body of its page.
void ConfereCorpo(const Definicao& d, const std::vector<Pagina>& paginas)
{
    const QSizeF area = AreaUtil(d);
    int esperada = 0;
    for (const Pagina& p : paginas) {
        ASSERT_EQ(Partes(p, Parte::CabecalhoPagina).size(), 1u) << "page " << p.numero;
        ASSERT_EQ(Partes(p, Parte::RodapePagina).size(), 1u) << "page " << p.numero;
        const double topo = d.cabecalhoPagina.altura;
        // The body runs from below the page header to the top of the footer.
        const double base = area.height() - d.rodapePagina.altura;
        EXPECT_DOUBLE_EQ(Partes(p, Parte::RodapePagina)[0]->area.top(), base);
        for (const Colocacao* c : Partes(p, Parte::Detalhe)) {
            EXPECT_EQ(c->linha, esperada++);
            EXPECT_GE(c->area.top(), topo);
            // The 1e-9 tolerance absorbs floating sums of band heights.
            EXPECT_LE(c->area.bottom(), base + 1e-9);
        }
    }
    EXPECT_EQ(esperada, d.linhas);
}

} // namespace

TEST(BandReport, OneColumnFillsPagesWithHeaderAndFooterOnEach)
{
    Definicao d = Modelo(200);
    d.resumo.altura = 40;
    const auto paginas = TodasPaginas(d);
    // This is the space left for rows: the usable height less the page header, footer and column
    // header (50, 30 and 20).
    const double corpo = AreaUtil(d).height() - 50 - 30 - 20;
    const int porPagina = int(corpo / 14);
    // This counts the pages for the rows, plus one when the last page's leftover rows and the
    // 40-high summary overrun the body. With, say, 48 rows a page, 200 rows need 5 pages with 8
    // left over; 8 × 14 + 40 = 152 fits, so there is no sixth page.
    ASSERT_EQ(int(paginas.size()), (200 + porPagina - 1) / porPagina + ((200 % porPagina) * 14 + 40 > corpo ? 1 : 0));
    ConfereCorpo(d, paginas);
    EXPECT_EQ(int(Partes(paginas[0], Parte::Detalhe).size()), porPagina);
    int resumos = 0;
    for (const Pagina& p : paginas) {
        resumos += int(Partes(p, Parte::Resumo).size());
        EXPECT_EQ(Partes(p, Parte::CabecalhoColunas).size(), 1u);
    }
    EXPECT_EQ(resumos, 1);
    ASSERT_EQ(Partes(paginas.back(), Parte::Resumo).size(), 1u);
    EXPECT_EQ(ContaPaginas(d), int(paginas.size()));
}

TEST(BandReport, SummaryThatDoesNotFitGoesToANewPageWithItsHeaders)
{
    Definicao d = Modelo(0);
    const double corpo = AreaUtil(d).height() - 50 - 30 - 20;
    const int porPagina = int(corpo / 14);
    d.linhas = porPagina; // the first page is full
    d.resumo.altura = 40;
    const auto paginas = TodasPaginas(d);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_TRUE(Partes(paginas[0], Parte::Resumo).empty());
    const Pagina& ultima = paginas[1];
    ASSERT_EQ(Partes(ultima, Parte::Resumo).size(), 1u);
    ASSERT_EQ(Partes(ultima, Parte::CabecalhoColunas).size(), 1u);
    // On the new page, the summary sits right under the page header and column header, at 50 + 20
    // = 70.
    EXPECT_DOUBLE_EQ(Partes(ultima, Parte::Resumo)[0]->area.top(), 50 + 20);
}

TEST(BandReport, NoRowsGiveOnePageWithHeadersSummaryAndFooter)
{
    Definicao d = Modelo(0);
    d.resumo.altura = 40;
    const auto paginas = TodasPaginas(d);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Partes(paginas[0], Parte::Resumo).size(), 1u);
    EXPECT_EQ(Partes(paginas[0], Parte::CabecalhoColunas).size(), 1u);
    d.resumo = {};
    EXPECT_EQ(TodasPaginas(d).size(), 1u);
}

TEST(BandReport, ColumnsFillTopToBottomBeforeTheNext)
{
    Definicao d = Modelo(1000, 4);
    const auto paginas = TodasPaginas(d);
    ConfereCorpo(d, paginas);
    const QSizeF area = AreaUtil(d);
    // Four columns share the width less three 1 mm gaps. Column k starts at k times (width plus
    // gap), and row i falls in column i / porColuna; at 48 rows a column, row 100 lands in column
    // 2.
    const double largura = (area.width() - 3 * mm(1)) / 4;
    const Pagina& p = paginas[0];
    const auto linhas = Partes(p, Parte::Detalhe);
    const int porColuna = int((area.height() - 50 - 30 - 20) / 14);
    ASSERT_EQ(int(linhas.size()), 4 * porColuna);
    for (int i = 0; i < int(linhas.size()); ++i) {
        EXPECT_EQ(linhas[size_t(i)]->coluna, i / porColuna);
        EXPECT_NEAR(linhas[size_t(i)]->area.left(), (i / porColuna) * (largura + mm(1)), 1e-9);
        EXPECT_NEAR(linhas[size_t(i)]->area.width(), largura, 1e-9);
    }
    EXPECT_EQ(Partes(p, Parte::CabecalhoColunas).size(), 4u);
    // The last page's columns hold only what is left, headed only where rows are.
    const int resto = 1000 - (int(paginas.size()) - 1) * 4 * porColuna;
    EXPECT_EQ(int(Partes(paginas.back(), Parte::Detalhe).size()), resto);
    EXPECT_EQ(int(Partes(paginas.back(), Parte::CabecalhoColunas).size()), (resto + porColuna - 1) / porColuna);
}

TEST(BandReport, GroupHeaderPrecedesEachGroupAndStaysWithItsFirstRow)
{
    // Groups of 7 rows; the headers land at every possible place of a column sooner or later.
    Definicao d = Modelo(300);
    // Rows share a group while linha / 7 is equal, so groups start at rows 0, 7, 14 and so on.
    d.grupo = [](int linha) { return QVariant(linha / 7); };
    d.cabecalhoGrupo.altura = 22;
    d.rodapeGrupo.altura = 6;
    const auto paginas = TodasPaginas(d);
    ConfereCorpo(d, paginas);
    std::vector<std::pair<Parte, int>> sequencia;
    const double base = AreaUtil(d).height() - 30;
    for (const Pagina& p : paginas) {
        const Colocacao* anterior = nullptr;
        for (const Colocacao& c : p.itens) {
            if (c.parte == Parte::CabecalhoGrupo || c.parte == Parte::Detalhe || c.parte == Parte::RodapeGrupo)
                sequencia.emplace_back(c.parte, c.linha);
            // A group header must never be the last item of a page.
            if (anterior && anterior->parte == Parte::CabecalhoGrupo)
                EXPECT_EQ(c.parte, Parte::Detalhe) << "a group header ends page " << p.numero;
            anterior = &c;
            EXPECT_LE(c.area.bottom(), AreaUtil(d).height() + 1e-9);
            if (c.parte != Parte::RodapePagina)
                EXPECT_LE(c.area.bottom(), base + 1e-9);
        }
    }
    std::vector<std::pair<Parte, int>> esperada;
    for (int i = 0; i < 300; ++i) {
        if (i % 7 == 0)
            esperada.emplace_back(Parte::CabecalhoGrupo, i);
        esperada.emplace_back(Parte::Detalhe, i);
        // 299 % 7 is 5, so the last group has six rows, and its footer comes from the last-row
        // case.
        if (i % 7 == 6 || i == 299)
            esperada.emplace_back(Parte::RodapeGrupo, i);
    }
    EXPECT_EQ(sequencia, esperada);
}

TEST(BandReport, BandTallerThanAColumnIsPlacedAloneInsteadOfLooping)
{
    Definicao d = Modelo(3);
    // A height of 2000 exceeds the body, so each row is placed alone on its own page: three rows
    // make three pages.
    d.detalhe.altura = 2000;
    const auto paginas = TodasPaginas(d);
    ASSERT_EQ(paginas.size(), 3u);
    for (const Pagina& p : paginas)
        EXPECT_EQ(Partes(p, Parte::Detalhe).size(), 1u);
}

TEST(BandReport, RowBandingCountsToTheCycleAndRulesTheLastRow)
{
    struct Caso { int linha, ciclo, total, contador; bool regra; };
    // The counter is linha % ciclo + 1, and a rule falls where the counter reaches ciclo or on row
    // total − 1. Row 70 of 71 restarts at 1 but is ruled as the last row; of 200, it is not. Row
    // 139 gives 69 + 1 = 70. A total of -1 leaves only the cycle, so row 73 with ciclo 37 gives 36
    // + 1 = 37 and a rule.
    const Caso casos[] = {
        {0, 70, 71, 1, false},  {1, 70, 71, 2, false},  {68, 70, 71, 69, false},
        {69, 70, 71, 70, true}, {70, 70, 71, 1, true},  {70, 70, 200, 1, false},
        {139, 70, 200, 70, true}, {36, 37, -1, 37, true}, {37, 37, -1, 1, false}, {73, 37, -1, 37, true},
        {10, 37, -1, 11, false},
    };
    for (const Caso& c : casos) {
        const FaixaLinha f = Faixa(c.linha, c.ciclo, c.total);
        EXPECT_EQ(f.contador, c.contador) << "row " << c.linha;
        EXPECT_EQ(f.regra, c.regra) << "row " << c.linha;
    }
}
