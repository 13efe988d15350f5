#include "data/ScriptSql.h"

#include <QRegularExpression>

namespace {

// Index just past the closing quote; a doubled quote stands for one quote
// inside. An unclosed quote runs to the end of the script.
qsizetype fimDoLiteral(const QString& script, qsizetype inicio)
{
    const QChar aspa = script[inicio];
    qsizetype i = inicio + 1;
    while (i < script.size()) {
        if (script[i] == aspa) {
            if (i + 1 < script.size() && script[i + 1] == aspa) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return script.size();
}

bool comecaCom(const QString& script, qsizetype i, QStringView texto)
{
    return QStringView(script).mid(i).startsWith(texto);
}

} // namespace

QStringList divideScriptSql(const QString& script)
{
    static const QRegularExpression setTerm(u"^SET\\s+TERM\\s+(\\S+)$"_qs,
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList comandos;
    QString terminador = u";"_qs;
    QString atual;

    const auto fecha = [&]() {
        const QString comando = atual.trimmed();
        atual.clear();
        if (comando.isEmpty())
            return;
        const QRegularExpressionMatch troca = setTerm.match(comando);
        if (troca.hasMatch())
            terminador = troca.captured(1);
        else
            comandos.append(comando);
    };

    qsizetype i = 0;
    while (i < script.size()) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype fim = fimDoLiteral(script, i);
            atual += QStringView(script).mid(i, fim - i);
            i = fim;
        } else if (comecaCom(script, i, u"--")) {
            // the line break stays: it still separates the words around it
            const qsizetype quebra = script.indexOf(u'\n', i);
            i = quebra < 0 ? script.size() : quebra;
        } else if (comecaCom(script, i, u"/*")) {
            const qsizetype fim = script.indexOf(u"*/"_qs, i + 2);
            i = fim < 0 ? script.size() : fim + 2;
            atual += u' ';
        } else if (comecaCom(script, i, terminador)) {
            // skipped before closing: the statement may change the terminator
            i += terminador.size();
            fecha();
        } else {
            atual += c;
            ++i;
        }
    }
    fecha();
    return comandos;
}
