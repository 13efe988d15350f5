/*
 * Turns title clicks into a sort state and ORDER BY text, widens columns to fit the arrow, and
 * remembers one state per screen class.
 */
#include "data/OrdemTitulo.h"

#include <QHash>

EstadoOrdem ProximaOrdem(const EstadoOrdem& atual, int colunaClicada)
{
    if (colunaClicada != atual.coluna)
        return {colunaClicada, QString()};
    return {colunaClicada, atual.direcao.isEmpty() ? QStringLiteral("DESC") : QString()};
}

QString LinhaOrdem(const QString& campo, const QString& direcao)
{
    return QStringLiteral("ORDER BY ") + campo + QLatin1Char(' ') + direcao;
}

int LarguraComSeta(int larguraColuna, int larguraTitulo, int larguraSeta)
{
    const int necessaria = larguraTitulo + larguraSeta;
    // E.g. a title of 60 and an arrow of 16 in a 50-wide column give 86.
    return larguraColuna < necessaria ? necessaria + 10 : larguraColuna;
}

EstadoOrdem& OrdemDaClasse(const QString& classe)
{
    static QHash<QString, EstadoOrdem> ordens;
    return ordens[classe];
}
