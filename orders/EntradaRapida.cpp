/*
 * Turns a product list into LinhaEntrada records in two steps. LeArquivoEntradaRapida turns a
 * file's bytes into text, trying UTF-8 before falling back. LeEntradaRapida splits that text into
 * lines and fields and keeps only the first two fields of each line.
 */
#include "orders/EntradaRapida.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>

namespace {

QString semAspas(QString campo)
{
    campo = campo.trimmed();
    // Removes one pair of outer quotes and turns each doubled quote inside into one, as CSV writes
    // them, so "A""B" gives A"B. The size check keeps a lone quote from counting as both ends.
    if (campo.size() >= 2 && campo.startsWith(QLatin1Char('"')) && campo.endsWith(QLatin1Char('"')))
        campo = campo.mid(1, campo.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return campo.trimmed();
}

} // namespace

QList<LinhaEntrada> LeEntradaRapida(const QString& texto)
{
    // One tab, ";" or "," (spaces around it) or a run of spaces; an empty field keeps its place.
    static const QRegularExpression Separadores(QStringLiteral("\\s*[\\t;,]\\s*|\\s+"));
    QList<LinhaEntrada> linhas;
    const QStringList brutas = texto.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    for (int i = 0; i < brutas.size(); ++i) {
        const QString bruta = brutas[i].trimmed();
        if (bruta.isEmpty())
            continue;
        const QStringList campos = bruta.split(Separadores);
        LinhaEntrada l;
        // The index counts the blank lines skipped above, so the number matches the line in the
        // text: after one blank line, the third line is still 3.
        l.numero = i + 1;
        l.texto = bruta;
        l.codigo = semAspas(campos.value(0)).toUpper();
        if (campos.size() > 1) {
            const QString quantidade = semAspas(campos[1]);
            if (!quantidade.isEmpty())
                l.quantidade = quantidade;
        }
        if (l.codigo.isEmpty())
            l.erro = QStringLiteral("Código não informado.");
        linhas.append(l);
    }
    return linhas;
}

std::optional<QString> LeArquivoEntradaRapida(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = arquivo.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    // If the bytes are not valid UTF-8, Windows-1252 decodes them when that codec is available,
    // and Latin-1 when it is not, so some text is always returned.
    if (!utf8.hasError())
        return texto;
    QStringDecoder windows("windows-1252");
    if (windows.isValid())
        return QString(windows.decode(bytes));
    return QString::fromLatin1(bytes);
}
