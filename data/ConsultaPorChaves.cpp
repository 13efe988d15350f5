/*
 * Rewrites a list's assembled statement, line by line, for the keyed reads: a narrower select
 * list, an order that no index serves, and a bound IN list of keys. Each function changes a copy
 * and returns it, so the list's own statement stays as it was.
 */
#include "data/ConsultaPorChaves.h"

#include <QRegularExpression>

ConsultaMontada ComColunas(const ConsultaMontada& consulta, const QString& colunas)
{
    ConsultaMontada lista = consulta;
    // Walks to the first line whose trimmed text begins with FROM. The assertion stops a debug
    // build when there is no such line.
    qsizetype from = 0;
    while (from < lista.linhas.size() && !lista.linhas.at(from).trimmed().startsWith(QLatin1String("FROM "), Qt::CaseInsensitive))
        ++from;
    Q_ASSERT_X(from < lista.linhas.size(), "ComColunas", "sem FROM");
    lista.linhas.remove(0, from);
    lista.linhas.prepend(QStringLiteral("SELECT ") + colunas);
    return lista;
}

ConsultaMontada OrdenadaSemIndice(const ConsultaMontada& consulta)
{
    static const QRegularExpression colunaUnica(
        QStringLiteral(R"(^\s*ORDER\s+BY\s+([A-Za-z_][A-Za-z0-9_$]*\.[A-Za-z_][A-Za-z0-9_$]*)(\s+(?:ASC|DESC))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    ConsultaMontada ordenada = consulta;
    if (ordenada.linhas.isEmpty())
        return ordenada;
    const QRegularExpressionMatch achado = colunaUnica.match(ordenada.linhas.last());
    if (achado.hasMatch())
        ordenada.linhas.last() = QStringLiteral(" ORDER BY COALESCE(%1, %1)%2").arg(achado.captured(1), achado.captured(2));
    return ordenada;
}

ConsultaMontada ComChaves(const ConsultaMontada& consulta, const QString& chave, const QVariantList& chaves)
{
    ConsultaMontada bloco = consulta;
    QStringList marcas;
    for (qsizetype i = 0; i < chaves.size(); ++i) {
        // Keys 7 and 9 with chave "p.ID" bind ChaveDoBloco1 and ChaveDoBloco2, giving " AND (p.ID
        // IN (:ChaveDoBloco1, :ChaveDoBloco2))".
        const QString nome = QStringLiteral("ChaveDoBloco%1").arg(i + 1);
        bloco.parametros.append({nome, chaves.at(i)});
        marcas << QLatin1Char(':') + nome;
    }
    // No key reads nothing; the engine refuses an empty IN list.
    const QString condicao = marcas.isEmpty() ? QStringLiteral(" AND (1 = 0)")
                                              : QStringLiteral(" AND (%1 IN (%2))").arg(chave, marcas.join(QStringLiteral(", ")));
    // The condition goes before the last line, the ORDER BY one, so it extends the WHERE.
    bloco.linhas.insert(bloco.linhas.size() - 1, condicao);
    return bloco;
}
