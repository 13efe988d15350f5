/*
 * Checks the product search index against the plain SQL statement it narrows. A suite-wide fixture
 * fills one test catalogue with seeded pseudo-random products built from awkward words, then reads
 * the index from the committed data once. The tests run hundreds of seeded random searches and
 * compare the index's candidate keys, and the statement built with the index, against the rows the
 * unindexed statement lists. Further tests cover how a search text is cut into words, how the
 * catalogue version grows once per committed transaction, and when the process-wide index cache
 * hands out an index.
 */
#include "catalogue/ConsultaProdutos.h"
#include "catalogue/IndiceCatalogo.h"
#include "catalogue/IndiceProdutos.h"
#include "data/AtualizacaoBanco.h"
#include "data/fb/ErroBanco.h"

#include "catalogue/CatalogoTeste.h"

#include <QDate>
#include <QSet>

#include <random>

namespace {

// Pieces of the generated catalogue: accents, cedillas, codes with "-" and "/", quotes, the
// LIKE wildcards as plain characters, lower case, doubled and edge spaces.
const QStringList Palavras = {
    "FILTRO", "OLEO", "ÓLEO", "AÇO", "PEÇA", "CAMBÃO", "ARRUELA", "JUNTA", "FILTRON", "DE", "A", "E",
    "PASTILHA", "DIANTEIRA", "GOL", "G0L", "1.6", "8V", "16V", "2010/2014", "KIT-3", "O'RING", "100%", "50_50",
    "jogo", "Vela", "ÇA", "AÇÃO", "C/", "S/AR", "-", "/", "''", "X", "AB", "ABC", "BCD", "2.0", "10W40",
};
// Inserted as groups 1 to 4 in this order; filtroSorteado searches three-character pieces of these
// names.
const QStringList Grupos = {"FREIOS", "ÓLEOS", "IGNIÇÃO", "100% PEÇAS"};
// Stored in RAZAO_FOR; filtroSorteado searches their first four characters, e.g. "O'BR" or "AÇOT".
const QStringList Fornecedores = {"NORTEFREIO", "VELAMAX", "O'BRIEN", "AÇOTEC LTDA"};

// Seeded pseudo-random draws, so each run builds the same catalogue and the same searches; every
// value depends on the order of earlier calls, so adding or moving one draw changes all later ones
// and can shift the count thresholds the tests check.
class Sorteio
{
public:
    explicit Sorteio(unsigned semente) : gerador_(semente) {}
    // Uniform over 0 to limite - 1, so limite must be at least 1; every caller here passes a
    // nonzero size.
    int ate(int limite) { return std::uniform_int_distribution<int>(0, limite - 1)(gerador_); }
    // ate(100) gives 0 to 99, so chance(30) is true for the 30 values 0 to 29.
    bool chance(int porCento) { return ate(100) < porCento; }
    const QString& de(const QStringList& lista) { return lista.at(ate(int(lista.size()))); }

    // Joins the given number of random words. One time in ten it uses double spaces, and one in
    // twenty it adds a space at each end, so stored texts carry the spacing cases a search must
    // handle. With zero words the text is empty, or two spaces if edge spaces are drawn.
    QString frase(int palavras)
    {
        QStringList partes;
        for (int i = 0; i < palavras; ++i)
            partes << de(Palavras);
        QString texto = partes.join(chance(10) ? QStringLiteral("  ") : QStringLiteral(" "));
        if (chance(5))
            texto = QLatin1Char(' ') + texto + QLatin1Char(' ');
        return texto;
    }

private:
    std::mt19937 gerador_;
};

// Products get keys 1 to 2500.
constexpr int ProdutosGerados = 2500;

// One catalogue for the whole suite: generating it is the slow part.
class IndiceProdutosTeste : public ::testing::Test
{
protected:
    // Groups go in first, then every product in one transaction confirmed at the end, then the
    // index is read from the committed rows. The fixed seed keeps the catalogue identical between
    // runs, which the per-test count thresholds rely on.
    static void SetUpTestSuite()
    {
        banco = new CatalogoTeste;
        Sorteio s(20261213u);
        for (int g = 0; g < Grupos.size(); ++g)
            banco->grupo(g + 1, Grupos.at(g));
        // All inserts share this transaction and only become visible to LeIndiceProdutos after
        // confirma below.
        fb::Transacao t(banco->conexao());
        fb::TransacaoGuarda guarda(t);
        fb::Comando q(banco->conexao(), QStringLiteral(
            "INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, DESCRICAO2, APLICACAO, INFOCOMPLEMENTAR, STATUS,"
            " LIBERADO, PROMOCAO, ESTOQUE, PAGINA_CATALOGO, GRUPO, RAZAO_FOR, ORIGINAL, CADASTRO)"
            " VALUES (:Produto, :Cod, :Descricao, :Descricao2, :Aplicacao, :Info, :Status, :Liberado, :Promocao,"
            " :Estoque, :Pagina, :Grupo, :RazaoFor, :Original, :Cadastro)"));
        fb::Comando fornecedor(banco->conexao(), QStringLiteral("INSERT INTO PRODUTOS_FOR (COD_PRODUTO, COD_PRODUTO_FOR) VALUES (:Cod, :CodFor)"));
        const QString separadores[] = {"", "-", "/", " ", "."};
        for (int i = 1; i <= ProdutosGerados; ++i) {
            // About 2% of products get no code and store NULL. The rest join a prefix, one of five
            // separators (including none) and a number 0 to 2999, e.g. "KIT" + "/" + "17" gives
            // "KIT/17". Codes may repeat across products.
            const QString cod = s.chance(2) ? QString()
                                            : QStringLiteral("%1%2%3").arg(s.de({"AB", "XA", "KIT", "C/", "ÇA", "a"}),
                                                                           separadores[s.ate(5)], QString::number(s.ate(3000)));
            // NULL instead of the text 15% of the time.
            const auto talvez = [&](const QString& texto) { return s.chance(15) ? QVariant() : QVariant(texto); };
            q.parametro("Produto", i);
            q.parametro("Cod", cod.isEmpty() ? QVariant() : QVariant(cod));
            // About 3 descriptions in 1000 are NULL; the rest hold 1 to 4 words cut to 50
            // characters.
            q.parametro("Descricao", s.ate(1000) < 3 ? QVariant() : QVariant(s.frase(1 + s.ate(4)).left(50)));
            // A zero-word draw gives an empty non-NULL text, so empty and NULL values both occur
            // in these columns.
            q.parametro("Descricao2", talvez(s.frase(s.ate(5))));
            q.parametro("Aplicacao", talvez(s.frase(s.ate(6))));
            q.parametro("Info", s.chance(20) ? QVariant(s.frase(3 + s.ate(10))) : QVariant());
            q.parametro("Status", s.de({"A", "A", "L", "F"}));
            q.parametro("Liberado", s.chance(5) ? "N" : "S");
            q.parametro("Promocao", s.chance(10) ? 5.0 : 0.0);
            // Stock runs from -1 to 3, so negative, zero and positive stock all occur.
            q.parametro("Estoque", double(s.ate(5) - 1));
            q.parametro("Pagina", s.chance(30) ? QString::number(s.ate(50)) : QStringLiteral("0"));
            // NULL group 10% of the time; otherwise a key 1 to 4 matching the groups inserted
            // above.
            q.parametro("Grupo", s.chance(10) ? QVariant() : QVariant(1 + s.ate(int(Grupos.size()))));
            q.parametro("RazaoFor", s.de(Fornecedores));
            q.parametro("Original", s.chance(50) ? QVariant(s.frase(1)) : QVariant());
            // Registration times spread over five consecutive days at midnight, the span that
            // filtroSorteado's release-date bounds cover.
            q.parametro("Cadastro", QDateTime(QDate(2024, 3, 1 + s.ate(5)), QTime(0, 0)));
            q.executa(t);
            // Only products with a code get a supplier-code row, about 30% of them; a repeated
            // code can gather several rows.
            if (!cod.isEmpty() && s.chance(30)) {
                fornecedor.parametro("Cod", cod);
                fornecedor.parametro("CodFor", s.frase(1));
                fornecedor.executa(t);
            }
        }
        guarda.confirma();
        // The flag stays false so the read runs to the end; release hands the index to the static
        // pointer that TearDownTestSuite deletes.
        std::atomic_bool cancelado = false;
        indice = LeIndiceProdutos(banco->conexao(), cancelado).release();
    }

    static void TearDownTestSuite()
    {
        delete indice;
        delete banco;
        indice = nullptr;
        banco = nullptr;
    }

    // One row as read back: the key for comparing sets, and the description for comparing order.
    struct Linha
    {
        int produto;
        QString descricao;
    };

    // Runs a built statement in an autocommit transaction and collects PRODUTO and DESCRICAO of
    // every row in the statement's own order.
    static QList<Linha> linhas(const ConsultaMontada& consulta)
    {
        fb::Transacao t(banco->conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando q(banco->conexao());
        consulta.aplicaEm(q);
        QList<Linha> lidas;
        for (q.abre(t); !q.fim(); q.proximo())
            lidas.append({q.campo("PRODUTO").inteiro(), q.campo("DESCRICAO").texto()});
        q.fecha();
        return lidas;
    }

    // Sorted keys, duplicates kept, so two results compare as sets whatever their row order.
    static QList<int> chaves(const QList<Linha>& lidas)
    {
        QList<int> lista;
        for (const Linha& l : lidas)
            lista << l.produto;
        std::sort(lista.begin(), lista.end());
        return lista;
    }

    // Left in row order: comparing descriptions checks that both statements list rows in the same
    // order, while rows with equal descriptions may still differ in key order.
    static QStringList descricoes(const QList<Linha>& lidas)
    {
        QStringList lista;
        for (const Linha& l : lidas)
            lista << l.descricao;
        return lista;
    }

    // A search text as a clerk types it: pieces of real texts and codes, words joined by one
    // or two spaces, and now and then a wildcard, a quote, a repeated word or a long text.
    static QString textoPesquisado(Sorteio& s)
    {
        // Cuts 1 to 6 characters from a random start in either a fixed text of codes in several
        // separator styles or a simplified three-word phrase, then trims the cut; a cut that is
        // only a space comes back empty.
        const auto pedaco = [&] {
            QString fonte = s.chance(25) ? QStringLiteral("AB-12 XA/7 KIT.3 C/ ÇA a1") : s.frase(3);
            fonte = fonte.simplified();
            const int inicio = s.ate(int(fonte.size()));
            return fonte.mid(inicio, 1 + s.ate(6)).trimmed();
        };
        // Ten cases: 0 a single character, 1 three fragments, 2 a fragment repeated with a double
        // space, 3 a fragment with one character turned into a wildcard, 4 a long phrase cut to
        // 100 characters, 5 a leading space, 6 lower case, and 7 to 9 one or two fragments.
        switch (s.ate(10)) {
        case 0:
            return QString(s.de({"A", "Ç", "1", "-", "/", "%", "_", "'", "Ó", "E"}));
        case 1:
            return pedaco() + QLatin1Char(' ') + pedaco() + QLatin1Char(' ') + pedaco();
        case 2: {
            const QString w = pedaco();
            return w + QStringLiteral("  ") + w;
        }
        case 3: {
            QString w = pedaco();
            if (!w.isEmpty())
                w[s.ate(int(w.size()))] = s.chance(50) ? QLatin1Char('%') : QLatin1Char('_');
            return w;
        }
        case 4:
            return QString(s.frase(20)).left(100);
        case 5:
            return QLatin1Char(' ') + pedaco();
        case 6:
            return pedaco().toLower();
        default:
            return s.chance(50) ? pedaco() : pedaco() + QLatin1Char(' ') + pedaco();
        }
    }

    // Always sets a code search, and sometimes adds group, supplier, supplier-code,
    // original-number and release-date filters and the yes/no flags; ignorarForaLinha is on 70% of
    // the time.
    static FiltroProdutos filtroSorteado(Sorteio& s)
    {
        FiltroProdutos f;
        f.codigo = textoPesquisado(s);
        if (s.chance(15))
            f.grupo = s.de(Grupos).mid(1, 3);
        if (s.chance(15))
            f.razaoFor = s.de(Fornecedores).left(4);
        if (s.chance(10))
            f.codProdutoFor = s.de(Palavras);
        if (s.chance(10))
            f.numOriginal = s.de(Palavras);
        if (s.chance(10)) {
            f.lancamento = true;
            // Start day "01" to "03" and, half the time, end day "03" to "05", as day/month/year
            // text, so when both are drawn the start never comes after the end.
            f.lancamentoInicial = QStringLiteral("0%1/03/2024").arg(1 + s.ate(3));
            if (s.chance(50))
                f.lancamentoFinal = QStringLiteral("0%1/03/2024").arg(3 + s.ate(3));
        }
        f.promocao = s.chance(15);
        f.catalogo = s.chance(15);
        f.disponivel = s.chance(20);
        f.ignorarForaLinha = !s.chance(30);
        return f;
    }

    // Shared by every test of the suite and set only in SetUpTestSuite.
    static inline CatalogoTeste* banco = nullptr;
    static inline IndiceProdutos* indice = nullptr;
};

TEST_F(IndiceProdutosTeste, CandidatesAreExactlyTheProductsTheCodeSearchMatches)
{
    // The products any search can list at all; the index holds every product.
    FiltroProdutos todos;
    todos.ignorarForaLinha = false;
    // With only ignorarForaLinha off, the statement lists every product any search can show;
    // candidates outside this set are dropped before comparing, since the index also holds
    // products the statement never lists.
    const QList<int> listaveis = chaves(linhas(MontaConsultaProdutos(todos)));
    const QSet<int> listavel(listaveis.cbegin(), listaveis.cend());

    // The thresholds at the end depend on the draws of this seed.
    Sorteio s(7u);
    int comCuringa = 0, vazios = 0, comparados = 0;
    for (int i = 0; i < 400; ++i) {
        FiltroProdutos f;
        f.codigo = textoPesquisado(s);
        f.ignorarForaLinha = false;
        const QList<int> esperado = chaves(linhas(MontaConsultaProdutos(f)));
        const auto candidatos = indice->candidatos(PesquisaDoCodigo(f.codigo));
        // A missing result means the index cannot restrict the search, which is allowed only if
        // nothing but spaces remains after removing % and _, e.g. "% _".
        if (!candidatos) {
            QString literal = f.codigo;
            literal.remove(QLatin1Char('%')).remove(QLatin1Char('_'));
            EXPECT_TRUE(literal.trimmed().isEmpty()) << "only a search without a literal character restricts nothing: "
                                                     << qPrintable(f.codigo);
            continue;
        }
        QList<int> achados;
        for (int c : candidatos->chaves)
            if (listavel.contains(c))
                achados << c;
        // With a wildcard the candidates may be a superset: each listed product must be among
        // them, but extras are allowed. Without one the lists must be equal, and since esperado is
        // sorted while achados keeps the index's order, this also requires ascending candidate
        // keys.
        if (f.codigo.contains(QLatin1Char('%')) || f.codigo.contains(QLatin1Char('_'))) {
            ++comCuringa;
            for (int p : esperado)
                EXPECT_TRUE(achados.contains(p)) << "a wildcard search lost product " << p << ": " << qPrintable(f.codigo);
        } else {
            EXPECT_EQ(achados, esperado) << '"' << qPrintable(f.codigo) << '"';
            ++comparados;
        }
        vazios += esperado.isEmpty();
    }
    // Makes sure the seeded searches exercise each branch: mostly exact comparisons, some wildcard
    // searches, and empty results neither rare nor dominant.
    EXPECT_GT(comparados, 250);
    EXPECT_GT(comCuringa, 10);
    EXPECT_GT(vazios, 10);
    EXPECT_LT(vazios, 300) << "the generated searches should mostly find something";
}

TEST_F(IndiceProdutosTeste, SearchThroughTheIndexListsWhatTheStatementLists)
{
    Sorteio s(11u);
    int pelaChave = 0, variasListas = 0, entreDescricoes = 0;
    for (int i = 0; i < 300; ++i) {
        const FiltroProdutos f = filtroSorteado(s);
        // A small limit too, so both ways of reading are compared.
        const int limite = i % 3 == 0 ? 40 : LimiteCandidatosProdutos;
        // The statement built with the shared index, whose rows must match the plain statement's
        // below.
        const ConsultaMontada pelaIndice = MontaConsultaProdutos(f, *indice, limite);
        const QList<Linha> esperadas = linhas(MontaConsultaProdutos(f));
        const QList<Linha> lidas = linhas(pelaIndice);
        const QString caso = QStringLiteral("\"%1\" grupo \"%2\" fornecedor \"%3\"").arg(f.codigo, f.grupo, f.razaoFor);
        EXPECT_EQ(chaves(lidas), chaves(esperadas)) << qPrintable(caso);
        EXPECT_EQ(descricoes(lidas), descricoes(esperadas)) << "in the grid's order: " << qPrintable(caso);
        // These counters read the statement text: how many searches used key lists, how many
        // needed more than one IN list, and how many used a description range; the checks after
        // the loop require each form to occur.
        pelaChave += pelaIndice.texto().contains(QLatin1String("p.PRODUTO IN"));
        variasListas += pelaIndice.texto().count(QLatin1String("p.PRODUTO IN")) > 1;
        entreDescricoes += pelaIndice.texto().contains(QLatin1String("p.DESCRICAO BETWEEN"));
    }
    EXPECT_GT(entreDescricoes, 15);
    EXPECT_GT(pelaChave, 100);
    EXPECT_GT(variasListas, 0) << "a result above one IN list's size was compared too";
}

TEST_F(IndiceProdutosTeste, SearchesAnIndexCannotNarrowKeepTheStatement)
{
    // Empty, blank and wildcard-only texts give the index nothing literal to narrow by, so the
    // statement text must be unchanged.
    for (const char* texto : {"", "   ", "%", "_%_", "% _"}) {
        FiltroProdutos f;
        f.codigo = texto;
        EXPECT_EQ(MontaConsultaProdutos(f, *indice).texto(), MontaConsultaProdutos(f).texto()) << texto;
    }
    FiltroProdutos nada;
    nada.codigo = QStringLiteral("QQQQ NAO EXISTE");
    EXPECT_TRUE(linhas(MontaConsultaProdutos(nada, *indice)).isEmpty());
    // A search that matches no product still yields a runnable statement; its "p.PRODUTO IS NULL"
    // condition lists no rows.
    EXPECT_TRUE(MontaConsultaProdutos(nada, *indice).texto().contains(QLatin1String("p.PRODUTO IS NULL")));
}

TEST(PesquisaDoCodigo, OneWordOrWordsCutAtEachSpace)
{
    // Empty text has no words and porPalavras false. Any space turns on word mode and cuts at each
    // single space, keeping empty words: "AB  C" gives "AB", "", "C" and two spaces give three
    // empty words. Tabs are not cuts; "\tAB\t" is one trimmed word.
    const struct
    {
        const char* texto;
        bool porPalavras;
        QStringList palavras;
    } casos[] = {
        {"", false, {}},
        {"  ", true, {"", "", ""}},
        {"AB", false, {"AB"}},
        {"\tAB\t", false, {"AB"}},
        {"AB C", true, {"AB", "C"}},
        {"AB  C", true, {"AB", "", "C"}},
        {" AB", true, {"", "AB"}},
        {"AB ", true, {"AB", ""}},
    };
    for (const auto& c : casos) {
        const PesquisaCodigo p = PesquisaDoCodigo(QString::fromUtf8(c.texto));
        EXPECT_EQ(p.porPalavras, c.porPalavras) << c.texto;
        EXPECT_EQ(p.palavras, c.palavras) << c.texto;
    }
}

// The count of CATALOGO_VERSOES as a new connection sees it.
qint64 versao(CatalogoTeste& banco)
{
    fb::Transacao t(banco.conexao());
    fb::TransacaoGuarda guarda(t);
    return VersaoCatalogo(banco.conexao(), t);
}

// Expected counts: the insert adds 1; price, stock and promotion updates and rewriting the same
// values add nothing; each of the seven searched columns adds 1, reaching inicial + 8; the
// two-column update adds one more for inicial + 9; the three-change transaction adds 1 at commit.
TEST(VersaoCatalogo, GrowsOncePerTransactionThatChangesASearchedColumn)
{
    CatalogoTeste banco;
    const qint64 inicial = versao(banco);
    banco.insere(ProdutoTeste(1, "AB1", "VELA"));
    EXPECT_EQ(versao(banco), inicial + 1);
    banco.executa("UPDATE PRODUTOS SET PRECO = 20, ESTOQUE = 3, PROMOCAO = 1 WHERE PRODUTO = 1");
    EXPECT_EQ(versao(banco), inicial + 1) << "prices and stock are not searched";
    banco.executa("UPDATE PRODUTOS SET STATUS = STATUS, LIBERADO = LIBERADO, DESCRICAO = DESCRICAO WHERE PRODUTO = 1");
    EXPECT_EQ(versao(banco), inicial + 1) << "values written again are no change";
    for (const char* coluna : {"COD_PRODUTO", "DESCRICAO", "DESCRICAO2", "APLICACAO", "INFOCOMPLEMENTAR", "STATUS", "LIBERADO"}) {
        const qint64 antes = versao(banco);
        banco.executa(QStringLiteral("UPDATE PRODUTOS SET %1 = 'N' WHERE PRODUTO = 1").arg(coluna));
        EXPECT_EQ(versao(banco), antes + 1) << coluna;
    }
    banco.executa("UPDATE PRODUTOS SET STATUS = 'F', DESCRICAO = 'VELA F' WHERE PRODUTO = 1");
    EXPECT_EQ(versao(banco), inicial + 9) << "two triggers, one count for the transaction";
    {
        fb::Transacao t(banco.conexao());
        fb::TransacaoGuarda guarda(t);
        fb::Comando q(banco.conexao());
        q.defineSql("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO) VALUES (2, 'X2')");
        q.executa(t);
        q.defineSql("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO) VALUES (3, 'X3')");
        q.executa(t);
        q.defineSql("DELETE FROM PRODUTOS WHERE PRODUTO = 1");
        q.executa(t);
        // versao opens its own transaction, so the uncommitted inserts and delete of t are not yet
        // counted.
        const qint64 antes = versao(banco);
        EXPECT_EQ(antes, inicial + 9) << "nothing shows before the commit";
        guarda.confirma();
        EXPECT_EQ(versao(banco), antes + 1) << "three changes, one transaction";
    }
}

TEST(VersaoCatalogo, AnUndoneStatementDoesNotHideTheRestOfItsTransaction)
{
    CatalogoTeste banco;
    banco.insere(ProdutoTeste(1, "AB1", "VELA"));
    const qint64 antes = versao(banco);
    fb::Transacao t(banco.conexao());
    fb::TransacaoGuarda guarda(t);
    fb::Comando q(banco.conexao());
    // Its first row leaves the transaction's row, its second fails: the statement is undone whole.
    q.defineSql("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO) SELECT 5, 'X' FROM RDB$RELATIONS ROWS 2");
    // The failure is caught and t goes on; the update that follows must still be counted once at
    // commit.
    EXPECT_THROW(q.executa(t), fb::ErroBanco);
    q.defineSql("UPDATE PRODUTOS SET DESCRICAO = 'VELA NOVA' WHERE PRODUTO = 1");
    q.executa(t);
    guarda.confirma();
    EXPECT_EQ(versao(banco), antes + 1);
}

TEST(VersaoCatalogo, AnUpgradedOlderDatabaseCountsItsChangesToo)
{
    BancoTeste antigo(QStringLiteral("antigo"));
    fb::Comando qrAux1(antigo.conexao());
    // Brings the old database up to date before it is used; the counter then starts from zero.
    AplicaAtualizacoes(qrAux1);
    // Autocommit, so each statement is its own transaction: 1 after the insert, 2 after the
    // update.
    fb::Transacao t(antigo.conexao(), fb::Transacao::Modo::Autocommit);
    fb::Comando q(antigo.conexao(), QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO) VALUES (1, 'A')"));
    q.executa(t);
    EXPECT_EQ(VersaoCatalogo(antigo.conexao(), t), 1);
    q.defineSql(QStringLiteral("UPDATE PRODUTOS SET STATUS = 'F'"));
    q.executa(t);
    EXPECT_EQ(VersaoCatalogo(antigo.conexao(), t), 2);
}

TEST(IndiceCatalogo, ServesAnIndexOnlyWhileItIsCurrent)
{
    CatalogoTeste banco;
    banco.insere(ProdutoTeste(1, "AB1", "PASTILHA DIANTEIRA"));
    IndiceCatalogo& indice = IndiceCatalogo::doProcesso();
    const auto atual = [&] {
        fb::Transacao t(banco.conexao());
        fb::TransacaoGuarda guarda(t);
        return indice.atual(banco.conexao(), t);
    };
    // The test relies on atual returning null while no index of the current version exists, and on
    // aguarda letting the build that follows finish.
    indice.aguarda();
    EXPECT_EQ(atual(), nullptr) << "not built for this database yet";
    indice.aguarda();
    auto pronto = atual();
    ASSERT_NE(pronto, nullptr);
    EXPECT_EQ(pronto->candidatos(PesquisaDoCodigo("PASTILHA"))->chaves, std::vector<int>{1});

    // A new product raises the version, so the cached index stops being current until it is
    // rebuilt; the rebuilt one lists keys 1 and 2 in ascending order.
    banco.insere(ProdutoTeste(2, "AB2", "PASTILHA TRASEIRA"));
    EXPECT_EQ(atual(), nullptr) << "the catalogue changed";
    indice.aguarda();
    pronto = atual();
    ASSERT_NE(pronto, nullptr);
    EXPECT_EQ(pronto->candidatos(PesquisaDoCodigo("PASTILHA"))->chaves, (std::vector<int>{1, 2}));
    // PRECO is not searched, so the version stays and the same index object is returned.
    banco.executa("UPDATE PRODUTOS SET PRECO = 99");
    EXPECT_EQ(atual(), pronto) << "a price change keeps the index";
}

TEST(IndiceCatalogo, ADatabaseWithoutItsTableOfChangesGetsNoIndex)
{
    BancoTeste antigo(QStringLiteral("antigo"));
    fb::Transacao t(antigo.conexao(), fb::Transacao::Modo::Autocommit);
    // Without AplicaAtualizacoes the old database lacks the changes table, and atual returns null
    // rather than an index.
    EXPECT_EQ(IndiceCatalogo::doProcesso().atual(antigo.conexao(), t), nullptr);
}

} // namespace
