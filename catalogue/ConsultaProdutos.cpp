/*
 * Builds the product browser's SQL statements as a list of text lines plus named parameters.
 * MontaConsultaProdutos copies the base lines and appends the ORDER BY line. It then uses a
 * Montagem to append each filled filter's condition to the WHERE line and record the bound values.
 * The index overloads build that same statement and then narrow it by the candidate keys.
 * ListaSemOrdemProdutos reuses a built WHERE line for a lighter key-and-description list.
 * SoCodigoEForaDeLinha compares two built statements to tell whether any other filter is filled.
 */
#include "catalogue/ConsultaProdutos.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <optional>

namespace {

// The positions of these lines matter. LinhaJuncao and LinhaWhere index into this list, and
// ListaSemOrdemProdutos copies the FROM and join lines by those positions. Inserting or splitting
// a line moves the conditions onto the wrong line.
const QStringList LinhasBase = {
    QStringLiteral("SELECT p.PRODUTO, p.COD_PRODUTO, p.DESCRICAO, p.PRECO, p.PROMOCAO, p.EMBALAGEM, p.PR_SIMILAR, p.NOME_IMAGEM,"),
    QStringLiteral("       p.DESCRICAO2, p.APLICACAO, p.COD_ORIGINAL, p.ESTOQUE, p.DESCONTO01, p.DESCONTO02, p.DESCONTO03,"),
    QStringLiteral("       p.DESCONTO04, p.DESCONTO05, p.DESCONTO06, p.DESCONTO07, p.PAGINA_CATALOGO, p.COD_PRODUTO_FOR, p.RAZAO_FOR, p.UNIDADE,"),
    QStringLiteral("       p.DESCONTO_MAX01, p.DESCONTO_MAX02, p.DESCONTO_MAX03, p.DESCONTO_MAX04, p.DESCONTO_MAX05, p.DESCONTO_MAX06, p.DESCONTO_MAX07,"),
    QStringLiteral("       p.DESCONTO_AVISTA, p.STATUS, p.LIBERADO, g.DESCRICAO as DescricaoGrupo, p.CADASTRO, p.MONTADORA, p.ESTCON"),
    QStringLiteral("  FROM PRODUTOS p"),
    QStringLiteral("  LEFT JOIN GRUPOS g"),
    QStringLiteral("    ON g.GRUPO = p.GRUPO"),
    QStringLiteral(" WHERE (p.COD_PRODUTO IS NOT NULL) AND (p.LIBERADO = 'S')"),
};

// A product's similars share its PR_SIMILAR key, and the product whose own code is that key is
// left out. Only the ":PR_Similar" parameter is used; no filter is ever appended here.
const QStringList LinhasSimilares = {
    QStringLiteral("SELECT p.PRODUTO, p.COD_PRODUTO, p.EMBALAGEM, p.DESCRICAO, p.PRECO, p.PROMOCAO, p.PR_SIMILAR, p.NOME_IMAGEM, p.DESCRICAO2, p.APLICACAO, p.COD_ORIGINAL, p.ESTOQUE, p.DESCONTO01,p.DESCONTO02,p.DESCONTO03,p.DESCONTO04,p.DESCONTO05, p.DESCONTO06, p.DESCONTO07, p.PAGINA_CATALOGO, p.COD_PRODUTO_FOR, p.RAZAO_FOR, p.UNIDADE,"),
    QStringLiteral("               p.DESCONTO_MAX01, p.DESCONTO_MAX02, p.DESCONTO_MAX03, p.DESCONTO_MAX04, p.DESCONTO_MAX05, p.DESCONTO_MAX06, p.DESCONTO_MAX07,"),
    QStringLiteral("               p.DESCONTO_AVISTA, p.STATUS, p.LIBERADO, g.descricao as DescricaoGrupo, p.CADASTRO, p.MONTADORA, p.ESTCON"),
    QStringLiteral("   FROM PRODUTOS p"),
    QStringLiteral("     LEFT JOIN GRUPOS g"),
    QStringLiteral("        ON g.GRUPO = p.GRUPO"),
    QStringLiteral("WHERE  (p.LIBERADO = 'S')  AND PR_SIMILAR = :PR_Similar AND PR_SIMILAR <> COD_PRODUTO AND (NOT PR_SIMILAR IS NULL) AND (PR_SIMILAR <> '') "),
    QStringLiteral("ORDER BY DESCRICAO"),
};

// Position 6 is the LEFT JOIN line, 7 its ON line, 5 the FROM line and 8 the WHERE line that every
// condition is appended to.
constexpr int LinhaJuncao = 6;
constexpr int LinhaWhere = 8;
// The engine takes no more values in one IN list.
constexpr size_t MaximoPorLista = 1500;

// "abc" becomes "%abc%", so it matches anywhere in the column. An empty value gives "%%", which
// matches any non-null text.
QString contem(const QString& valor)
{
    return QLatin1Char('%') + valor + QLatin1Char('%');
}

// A launch date as typed: nothing when the edit shows its empty text, a null value (matching
// no product) when it is not a real day.
std::optional<QVariant> dataLancamento(const QString& texto)
{
    // Only the mask's exact empty text counts as unfilled. A half-typed entry such as "12/  /    "
    // fails to parse and gives the null value.
    if (texto == FiltroProdutos::TextoDataVazia)
        return std::nullopt;
    const QDate dia = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    return dia.isValid() ? QVariant(QDateTime(dia, QTime(0, 0))) : QVariant();
}

// Appends to the WHERE line of one statement and records parameters in the order they are bound.
// It holds a reference, so the statement must outlive it. A second Montagem on the same statement
// appends after the first one's text.
class Montagem
{
public:
    explicit Montagem(ConsultaMontada& consulta) : consulta_(consulta) {}

    void acrescenta(const QString& texto) { consulta_.linhas[LinhaWhere] += texto; }

    // The parameter written into the text: ":Nome".
    QString liga(const QString& nome, const QVariant& valor)
    {
        // The value is recorded once, but the returned placeholder may be written several times.
        // codigoOuPalavras writes ":Codigo" into four columns this way.
        consulta_.parametros.append({nome, valor});
        return QLatin1Char(':') + nome;
    }

    // A LIKE pattern, bound whole. The engine would take the parameter for the column's own
    // type and refuse a pattern longer than the column (a full-length code plus its "%"), so it
    // is cast to its own length. Bound whole rather than put together with "||", the engine
    // compiles it once per search instead of once per row: half the time on a full catalogue.
    QString padrao(const QString& nome, const QString& valor)
    {
        // For example, "%ab%" has four characters and becomes CAST(:Codigo AS VARCHAR(4)). An
        // empty value still gets VARCHAR(1), because VARCHAR(0) is never produced.
        return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(liga(nome, valor)).arg(qMax(valor.size(), 1));
    }

private:
    ConsultaMontada& consulta_;
};

// When PesquisaDoCodigo does not split into words, the first entry is matched as a code prefix or
// as text inside the four description columns. Each word otherwise adds its own AND term. No
// entries means no condition.
void codigoOuPalavras(Montagem& m, const QString& codigo)
{
    const PesquisaCodigo pesquisa = PesquisaDoCodigo(codigo);
    if (!pesquisa.porPalavras) {
        if (pesquisa.palavras.isEmpty())
            return;
        const QString& v = pesquisa.palavras.first();
        // With v = "ABC", CodigoInicio is "ABC%" (the code starts with ABC) and Codigo is "%ABC%"
        // (the text contains ABC anywhere).
        const QString inicio = m.padrao(QStringLiteral("CodigoInicio"), v + QLatin1Char('%'));
        const QString p = m.padrao(QStringLiteral("Codigo"), contem(v));
        // The parenthesis opened here closes after APLICACAO, so the five alternatives form a
        // single AND term against the other filters.
        m.acrescenta(QStringLiteral(" AND ((p.COD_PRODUTO LIKE %1)").arg(inicio));
        m.acrescenta(QStringLiteral(" OR   (p.DESCRICAO LIKE %1)").arg(p));
        m.acrescenta(QStringLiteral(" OR   (p.DESCRICAO2 LIKE %1)").arg(p));
        m.acrescenta(QStringLiteral(" OR   (p.INFOCOMPLEMENTAR LIKE %1)").arg(p));
        m.acrescenta(QStringLiteral(" OR   (p.APLICACAO LIKE %1))").arg(p));
        return;
    }
    // Every word, even the empty one between two spaces, must match one of the five columns.
    for (int i = 0; i < pesquisa.palavras.size(); ++i) {
        // Parameters are numbered from 1 by word position, so three words bind Palavra1 to
        // Palavra3, and each is reused across all five columns.
        const QString w = m.padrao(QStringLiteral("Palavra%1").arg(i + 1), contem(pesquisa.palavras.at(i)));
        m.acrescenta(QStringLiteral(" AND ((p.COD_PRODUTO LIKE %1)   OR (p.DESCRICAO LIKE %1)   OR (p.DESCRICAO2 LIKE %1)"
                                    "   OR (p.INFOCOMPLEMENTAR LIKE %1)   OR (p.APLICACAO LIKE %1))").arg(w));
    }
}

// With both dates the range is inclusive. With only one date, the product must have been
// registered on exactly that moment. An invalid date binds a null value, and no comparison with
// null is true, so no rows match.
void datasLancamento(Montagem& m, const QString& inicial, const QString& final)
{
    const auto i = dataLancamento(inicial);
    const auto f = dataLancamento(final);
    if (i && f)
        m.acrescenta(QStringLiteral(" and p.CADASTRO BETWEEN %1 and %2")
                         .arg(m.liga(QStringLiteral("LancamentoI"), *i), m.liga(QStringLiteral("LancamentoF"), *f)));
    else if (i)
        m.acrescenta(QStringLiteral(" and p.CADASTRO = %1").arg(m.liga(QStringLiteral("LancamentoI"), *i)));
    else if (f)
        m.acrescenta(QStringLiteral(" and p.CADASTRO = %1").arg(m.liga(QStringLiteral("LancamentoF"), *f)));
}

} // namespace

// The ORDER BY line is appended after the nine base lines, so the WHERE line stays at LinhaWhere
// and the ordering stays last. Conditions are appended in a fixed order; SoCodigoEForaDeLinha
// depends on identical filters producing identical text.
ConsultaMontada MontaConsultaProdutos(const FiltroProdutos& filtro)
{
    ConsultaMontada consulta;
    consulta.linhas = LinhasBase;
    consulta.linhas << LinhaOrdemProdutos();
    Montagem m(consulta);

    codigoOuPalavras(m, filtro.codigo);
    if (!filtro.numOriginal.trimmed().isEmpty())
        m.acrescenta(QStringLiteral(" AND ((p.ORIGINAL LIKE %1))")
                         .arg(m.padrao(QStringLiteral("Original"), contem(filtro.numOriginal.trimmed()))));
    datasLancamento(m, filtro.lancamentoInicial, filtro.lancamentoFinal);
    if (!filtro.grupo.trimmed().isEmpty())
        m.acrescenta(QStringLiteral(" and g.DESCRICAO LIKE %1").arg(m.padrao(QStringLiteral("Grupo"), contem(filtro.grupo.trimmed()))));
    if (filtro.lancamento)
        m.acrescenta(QStringLiteral(" and p.Status = 'L'"));
    if (filtro.promocao)
        m.acrescenta(QStringLiteral(" and p.Promocao > 0"));
    if (filtro.catalogo)
        m.acrescenta(QStringLiteral(" and p.Pagina_Catalogo > '0'"));
    if (filtro.disponivel)
        m.acrescenta(QStringLiteral(" and p.Estoque > 0"));
    if (filtro.ignorarForaLinha)
        m.acrescenta(QStringLiteral(" and p.Status <> 'F'"));
    if (!filtro.razaoFor.trimmed().isEmpty())
        m.acrescenta(QStringLiteral(" and p.RAZAO_FOR LIKE %1").arg(m.padrao(QStringLiteral("RazaoFor"), contem(filtro.razaoFor))));
    // A product matches when any of its PRODUTOS_FOR rows has a supplier code containing the typed
    // value.
    if (!filtro.codProdutoFor.trimmed().isEmpty())
        m.acrescenta(QStringLiteral(" AND (p.COD_PRODUTO IN (SELECT pf.COD_PRODUTO FROM PRODUTOS_FOR pf WHERE pf.COD_PRODUTO_FOR LIKE %1))")
                         .arg(m.padrao(QStringLiteral("CodProdutoFor"), contem(filtro.codProdutoFor.trimmed()))));
    return consulta;
}

ConsultaMontada MontaConsultaProdutos(const FiltroProdutos& filtro, const IndiceProdutos& indice, int limite)
{
    // indice.produtos() supplies the index size, which the half-catalogue test uses when there are
    // too many candidates.
    return MontaConsultaProdutos(filtro, indice.candidatos(PesquisaDoCodigo(filtro.codigo)), indice.produtos(), limite);
}

ConsultaMontada MontaConsultaProdutos(const FiltroProdutos& filtro, const std::optional<CandidatosPesquisa>& candidatos,
                                      int produtosNoIndice, int limite)
{
    ConsultaMontada consulta = MontaConsultaProdutos(filtro);
    // No candidates means the index does not restrict the code field, so the plain statement is
    // returned.
    if (!candidatos)
        return consulta;
    Montagem m(consulta);
    const std::vector<int>& chaves = candidatos->chaves;
    if (chaves.empty()) {
        // The key is never null: nothing is read.
        m.acrescenta(QStringLiteral(" AND (p.PRODUTO IS NULL)"));
    } else if (int(chaves.size()) <= limite) {
        QStringList listas;
        // The keys are split into IN lists joined by OR. For example, 3000 keys give two lists:
        // Produto1 to Produto1500 and Produto1501 to Produto3000. Each parameter is named after
        // its key's position.
        for (size_t inicio = 0; inicio < chaves.size(); inicio += MaximoPorLista) {
            QStringList lista;
            for (size_t i = inicio; i < std::min(chaves.size(), inicio + MaximoPorLista); ++i)
                lista << m.liga(QStringLiteral("Produto%1").arg(i + 1), chaves[i]);
            listas << QStringLiteral("p.PRODUTO IN (%1)").arg(lista.join(QStringLiteral(", ")));
        }
        m.acrescenta(QStringLiteral(" AND (%1)").arg(listas.join(QStringLiteral(" OR "))));
    } else if (candidatos->faixaDescricao && chaves.size() * 2 < size_t(produtosNoIndice)) {
        // Too many to name: the grid's order starts at the first of them and ends at the last.
        // (Half the catalogue or more is read faster without the bounds.)
        m.acrescenta(QStringLiteral(" AND (p.DESCRICAO BETWEEN (SELECT d.DESCRICAO FROM PRODUTOS d WHERE d.PRODUTO = %1)"
                                    " AND (SELECT d.DESCRICAO FROM PRODUTOS d WHERE d.PRODUTO = %2))")
                         .arg(m.liga(QStringLiteral("PrimeiroCandidato"), candidatos->faixaDescricao->first),
                              m.liga(QStringLiteral("UltimoCandidato"), candidatos->faixaDescricao->second)));
    }
    return consulta;
}

// The parameters are copied whole because the WHERE line holds every placeholder. No ORDER BY is
// added. The join is kept only when the conditions contain "g.DESCRICAO"; otherwise they would
// name an unknown alias.
ConsultaMontada ListaSemOrdemProdutos(const ConsultaMontada& consulta)
{
    ConsultaMontada lista;
    lista.parametros = consulta.parametros;
    const QString& condicoes = consulta.linhas.at(LinhaWhere);
    lista.linhas << QStringLiteral("SELECT p.PRODUTO, p.DESCRICAO") << LinhasBase.at(LinhaJuncao - 1);
    // Each product has one group at most: without the join the rows are the same.
    if (condicoes.contains(QLatin1String("g.DESCRICAO")))
        lista.linhas << LinhasBase.at(LinhaJuncao) << LinhasBase.at(LinhaJuncao + 1);
    lista.linhas << condicoes;
    return lista;
}

bool SoCodigoEForaDeLinha(const FiltroProdutos& filtro)
{
    // The code is cleared and the out-of-line mark is turned off on both sides. Any other filled
    // field then adds text, so the lines differ. For example, ticking only "Promoção" adds " and
    // p.Promocao > 0" and the result is false. Only the lines are compared, not the parameters.
    FiltroProdutos resto = filtro;
    resto.codigo.clear();
    resto.ignorarForaLinha = false;
    FiltroProdutos nenhum;
    nenhum.ignorarForaLinha = false;
    return MontaConsultaProdutos(resto).linhas == MontaConsultaProdutos(nenhum).linhas;
}

QString LinhaOrdemProdutos()
{
    return QStringLiteral(" ORDER BY p.DESCRICAO");
}

ConsultaMontada MontaConsultaSimilares(const QString& prSimilar)
{
    ConsultaMontada consulta;
    consulta.linhas = LinhasSimilares;
    // The single bound value matches the ":PR_Similar" placeholder in LinhasSimilares.
    consulta.parametros.append({QStringLiteral("PR_Similar"), prSimilar});
    return consulta;
}

QString CampoOrdemProdutos(const QString& campoGrade)
{
    // Matching ignores case, so "precoliquidogrid" also maps to "Preco". Any other name is
    // returned unchanged.
    if (campoGrade.compare(QLatin1String("DisponivelGrid"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Estoque");
    if (campoGrade.compare(QLatin1String("PrecoLiquidoGrid"), Qt::CaseInsensitive) == 0
        || campoGrade.compare(QLatin1String("PrecoCliente"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Preco");
    return campoGrade;
}
