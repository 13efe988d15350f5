/*
 * Scans the statement once and copies it into the result. Each ":name" outside quotes and comments
 * becomes "?", and its upper-cased name is added to nomes, so the list and the markers keep the
 * same order. For example "WHERE A = :valor AND B = ':x'" becomes "WHERE A = ? AND B = ':x'" with
 * nomes ["VALOR"].
 */
#include "data/fb/ParametrosNomeados.h"

namespace fb {

namespace {

bool iniciaNome(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool continuaNome(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

} // namespace

SqlPosicional converteParametrosNomeados(const QString& sql)
{
    SqlPosicional resultado;
    resultado.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copiaAte = [&](qsizetype fim) {
        resultado.sql += sql.mid(i, fim - i);
        i = fim;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    // Two quote characters in a row stand for one inside the literal, so the scan
                    // goes on past them; an unclosed literal runs to the end of the text.
                    if (j + 1 < n && sql.at(j + 1) == c) { j += 2; continue; } // doubled quote
                    break;
                }
                ++j;
            }
            copiaAte(qMin(j + 1, n));
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            // The copy stops before the newline, which the plain-character branch then copies.
            copiaAte(j < 0 ? n : j);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            copiaAte(j < 0 ? n : j + 2);
        } else if (c == QLatin1Char(':') && i + 1 < n && iniciaNome(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && continuaNome(sql.at(j)))
                ++j;
            resultado.nomes << sql.mid(i + 1, j - i - 1).toUpper();
            resultado.sql += QLatin1Char('?');
            i = j;
        } else {
            resultado.sql += c;
            ++i;
        }
    }
    return resultado;
}

} // namespace fb
