#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace fb { class Comando; }

// Empty texts of the masked document fields: a field showing them counts as not filled.
inline const QString MascaraVaziaCNPJ = QStringLiteral("  .   .   /    -  ");
inline const QString MascaraVaziaCPF = QStringLiteral("   .   .   -  ");

// The column a filter field searches: its component name without the two-letter type prefix
// ("edFantasia" gives "Fantasia", "meCNPJ" gives "CNPJ").
QString ColunaDoComponente(const QString& nomeComponente);

// One filter of a list screen: a field searched with LIKE, or an initial/final pair giving a range.
struct CondicaoFiltro
{
    QString coluna;
    QString texto;        // the field's text, or the initial value of a range
    QString textoFinal;   // the final value of a range
    bool faixa = false;
    QString mascaraVazia; // the text a masked field shows while empty
    bool excluido = false; // the screen leaves this field out of the search (its tag)

    static CondicaoFiltro campo(const QString& coluna, const QString& texto, const QString& mascaraVazia = {});
    static CondicaoFiltro intervalo(const QString& coluna, const QString& inicial, const QString& final);
};

// A statement built line by line plus the values bound to its parameters. The last line is the
// ORDER BY line, so a click on a column title can replace it.
struct ConsultaMontada
{
    QStringList linhas;
    QList<QPair<QString, QVariant>> parametros; // name without the colon, value

    QString texto() const { return linhas.join(QLatin1Char('\n')); }
    void trocaOrdem(const QString& linhaOrdem);
    // Puts the text and the values into a statement (which drops its previous ones).
    void aplicaEm(fb::Comando& comando) const;
};

// The screen's base SELECT lines (ending with its WHERE line), then one line per filled
// condition, then the ORDER BY line. Values typed by the user are never pasted into the text:
// a field gives " and col LIKE '%' || CAST(:f1 AS VARCHAR(n)) || '%'" (n the value's length,
// so a text longer than the column finds nothing instead of failing; a typed "%" or "_" keeps
// its wildcard meaning, quotes are plain characters), a range with both ends gives
// " and (col BETWEEN CAST(:f1 ...) and CAST(:f2 ...))" and a range with one end the LIKE form
// with that end.
// A field counts as filled when its trimmed text is not empty and differs from its mask's
// empty text; the value bound is the text as typed. With an alias, "alias." precedes every
// column that does not name its table already.
ConsultaMontada MontaFiltro(const QStringList& linhasBase, const QList<CondicaoFiltro>& condicoes,
                            const QString& linhaOrdem, const QString& alias = {});

// The same statement reading only its first rows ("SELECT FIRST n ..."), to show a result at
// once while the whole of it loads.
ConsultaMontada ComPrimeiras(const ConsultaMontada& consulta, int linhas);
