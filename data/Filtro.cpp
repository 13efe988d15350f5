/*
 * Builds the filtered statements of list screens and hands them to a database command. MontaFiltro
 * copies the base lines, lets a Montagem append one condition line per filled filter, each bound
 * to a new named parameter, and ends with the order line. trocaOrdem later swaps that last line,
 * and aplicaEm sends the text and the values to an fb::Comando. ComPrimeiras derives a copy
 * limited to the first rows.
 */
#include "data/Filtro.h"

#include "data/fb/Comando.h"

QString ColunaDoComponente(const QString& nomeComponente)
{
    return nomeComponente.mid(2);
}

CondicaoFiltro CondicaoFiltro::campo(const QString& coluna, const QString& texto, const QString& mascaraVazia)
{
    CondicaoFiltro c;
    c.coluna = coluna;
    c.texto = texto;
    c.mascaraVazia = mascaraVazia;
    return c;
}

// A range carries no mask, so each of its ends counts as filled by its trimmed text alone.
CondicaoFiltro CondicaoFiltro::intervalo(const QString& coluna, const QString& inicial, const QString& final)
{
    CondicaoFiltro c;
    c.coluna = coluna;
    c.texto = inicial;
    c.textoFinal = final;
    c.faixa = true;
    return c;
}

void ConsultaMontada::trocaOrdem(const QString& linhaOrdem)
{
    // An empty statement gets the order line as its only line, since there is nothing to replace.
    if (linhas.isEmpty())
        linhas << linhaOrdem;
    else
        linhas.last() = linhaOrdem;
}

void ConsultaMontada::aplicaEm(fb::Comando& comando) const
{
    comando.defineSql(texto());
    for (const auto& [nome, valor] : parametros)
        comando.parametro(nome, valor);
}

namespace {

// Longer texts are cut here: no column is that wide, and the statement must stay within the
// engine's limit for a text.
constexpr qsizetype MaiorTextoFiltro = 4000;

bool preenchido(const QString& texto, const QString& mascaraVazia)
{
    return !texto.trimmed().isEmpty() && (mascaraVazia.isEmpty() || texto != mascaraVazia);
}

// Appends condition lines and their parameters to one statement, prefixing columns with the alias.
class Montagem
{
public:
    Montagem(ConsultaMontada& consulta, const QString& alias) : consulta_(consulta), alias_(alias) {}

    void como(const QString& coluna, const QString& valor)
    {
        consulta_.linhas << QStringLiteral(" and %1 LIKE '%' || %2 || '%'").arg(qualifica(coluna), liga(valor));
    }

    void entre(const QString& coluna, const QString& inicial, const QString& final)
    {
        // The two ends are bound in separate statements so that the initial value always takes the
        // lower parameter number. The order in which the arguments of a single call are evaluated
        // is unspecified.
        const QString a = liga(inicial);
        const QString b = liga(final);
        consulta_.linhas << QStringLiteral(" and (%1 BETWEEN %2 and %3)").arg(qualifica(coluna), a, b);
    }

private:
    QString qualifica(const QString& coluna) const
    {
        return alias_.isEmpty() || coluna.contains(QLatin1Char('.')) ? coluna : alias_ + QLatin1Char('.') + coluna;
    }

    // The parameter, cast to the value's own length: the engine would otherwise give it the
    // column's length and refuse a longer text instead of finding nothing.
    QString liga(const QString& valor)
    {
        // Numbering from the current count gives f1, f2 and so on, unique within the statement.
        // "abc" as the first value gives CAST(:f1 AS VARCHAR(3)).
        const QString nome = QStringLiteral("f%1").arg(consulta_.parametros.size() + 1);
        const QString ligado = valor.left(MaiorTextoFiltro);
        consulta_.parametros.append({nome, ligado});
        return QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(nome).arg(qMax(qsizetype(1), ligado.size()));
    }

    ConsultaMontada& consulta_;
    QString alias_;
};

} // namespace

ConsultaMontada MontaFiltro(const QStringList& linhasBase, const QList<CondicaoFiltro>& condicoes,
                            const QString& linhaOrdem, const QString& alias)
{
    ConsultaMontada consulta;
    consulta.linhas = linhasBase;
    Montagem montagem(consulta, alias);
    for (const CondicaoFiltro& c : condicoes) {
        if (c.excluido)
            continue;
        const bool temInicial = preenchido(c.texto, c.mascaraVazia);
        if (!c.faixa) {
            if (temInicial)
                montagem.como(c.coluna, c.texto);
            continue;
        }
        const bool temFinal = preenchido(c.textoFinal, c.mascaraVazia);
        if (temInicial && temFinal)
            montagem.entre(c.coluna, c.texto, c.textoFinal);
        else if (temInicial)
            montagem.como(c.coluna, c.texto);
        else if (temFinal)
            montagem.como(c.coluna, c.textoFinal);
    }
    consulta.linhas << linhaOrdem;
    return consulta;
}

ConsultaMontada ComPrimeiras(const ConsultaMontada& consulta, int linhas)
{
    ConsultaMontada primeiras = consulta;
    if (!primeiras.linhas.isEmpty() && primeiras.linhas.first().startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive))
        primeiras.linhas.first().insert(7, QStringLiteral("FIRST %1 ").arg(linhas));
    return primeiras;
}
