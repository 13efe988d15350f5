#include "data/ConsultaPorChaves.h"

ConsultaMontada ComColunas(const ConsultaMontada& consulta, const QString& colunas)
{
    ConsultaMontada lista = consulta;
    qsizetype from = 0;
    while (from < lista.linhas.size() && !lista.linhas.at(from).trimmed().startsWith(QLatin1String("FROM "), Qt::CaseInsensitive))
        ++from;
    Q_ASSERT_X(from < lista.linhas.size(), "ComColunas", "sem FROM");
    lista.linhas.remove(0, from);
    lista.linhas.prepend(QStringLiteral("SELECT ") + colunas);
    return lista;
}

ConsultaMontada ComChaves(const ConsultaMontada& consulta, const QString& chave, const QVariantList& chaves)
{
    ConsultaMontada bloco = consulta;
    QStringList marcas;
    for (qsizetype i = 0; i < chaves.size(); ++i) {
        const QString nome = QStringLiteral("ChaveDoBloco%1").arg(i + 1);
        bloco.parametros.append({nome, chaves.at(i)});
        marcas << QLatin1Char(':') + nome;
    }
    // No key reads nothing; the engine refuses an empty IN list.
    const QString condicao = marcas.isEmpty() ? QStringLiteral(" AND (1 = 0)")
                                              : QStringLiteral(" AND (%1 IN (%2))").arg(chave, marcas.join(QStringLiteral(", ")));
    bloco.linhas.insert(bloco.linhas.size() - 1, condicao);
    return bloco;
}
