/*
 * Checks a typed order quantity by comparing it as text, by its characters and by its integer
 * conversion.
 */
#include "catalogue/QuantidadePedido.h"

std::optional<QString> QuantidadeValida(const QString& resposta)
{
    // Lexicographic: empty, "0" and anything starting with "-" fail here, while "00" passes.
    if (resposta <= QLatin1String("0"))
        return std::nullopt;
    for (const QChar c : resposta) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int quantidade = resposta.toInt(&ok);
    // Digits that overflow int fail the conversion.
    if (!ok)
        return std::nullopt;
    return QString::number(quantidade);
}
