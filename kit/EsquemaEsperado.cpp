/*
 * Reads the expected columns from a SQL script. Each CREATE TABLE statement's body is split at
 * commas outside parentheses, constraint entries are skipped, and each other entry gives a table,
 * a column name and a parsed type. For example "CREATE TABLE t (ID INTEGER, V NUMERIC(15,2),
 * PRIMARY KEY (ID))" gives T.ID and T.V.
 */
#include "kit/EsquemaEsperado.h"

#include "data/ScriptSql.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// The body's parts at the commas outside parentheses ("NUMERIC(15,4)" stays whole).
QStringList partes(const QString& corpo)
{
    QStringList resultado;
    int profundidade = 0;
    QString atual;
    for (const QChar c : corpo) {
        if (c == QLatin1Char('('))
            ++profundidade;
        else if (c == QLatin1Char(')'))
            --profundidade;
        if (c == QLatin1Char(',') && profundidade == 0) {
            resultado << atual.trimmed();
            atual.clear();
        } else {
            atual += c;
        }
    }
    // A trailing empty part, as after a final comma, is dropped; empty parts between commas are
    // kept.
    if (!atual.trimmed().isEmpty())
        resultado << atual.trimmed();
    return resultado;
}

bool ehRestricao(const QString& parte)
{
    // Matched at the start of the entry; the \b keeps a column such as UNIQUEID from being taken
    // for a constraint.
    static const QRegularExpression restricao(QStringLiteral("^(CONSTRAINT|PRIMARY\\s+KEY|UNIQUE|FOREIGN\\s+KEY|CHECK)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return restricao.match(parte).hasMatch();
}

} // namespace

std::vector<ColunaEsperada> ColunasDoScript(const QString& script)
{
    // The whole statement must be one CREATE TABLE, with its body running to the last closing
    // parenthesis. Other statements are ignored, and so are quoted table names, which \w+ does not
    // match.
    static const QRegularExpression criaTabela(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)\\s*\\((.*)\\)$"),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption);
    std::vector<ColunaEsperada> colunas;
    for (const QString& comando : divideScriptSql(script)) {
        const QRegularExpressionMatch tabela = criaTabela.match(comando);
        if (!tabela.hasMatch())
            continue;
        for (const QString& definicao : partes(tabela.captured(2))) {
            const QString parte = definicao.simplified();
            if (ehRestricao(parte))
                continue;
            const QString nome = parte.section(QLatin1Char(' '), 0, 0).toUpper();
            const std::optional<TipoColuna> tipo = TipoColuna::daDefinicao(parte.section(QLatin1Char(' '), 1));
            // An unknown type stops the whole read, with the table and the entry in the message.
            if (!tipo)
                throw std::runtime_error(QStringLiteral("tipo desconhecido em %1: %2").arg(tabela.captured(1), parte).toStdString());
            colunas.push_back({tabela.captured(1).toUpper(), nome, *tipo});
        }
    }
    return colunas;
}
