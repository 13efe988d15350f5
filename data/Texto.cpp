/*
 * Small text helpers: repeating a text, dropping points, splitting on one character with an
 * optional limit, and zero-padding a rounded number.
 */
#include "data/Texto.h"

#include <cmath>

QString RepeteTexto(const QString& texto, int n)
{
    return n > 0 ? texto.repeated(n) : QString();
}

QString RemovePontos(const QString& texto)
{
    return QString(texto).remove(QLatin1Char('.'));
}

TStringArray Divide(const QString& texto, QChar separador, int maximo)
{
    TStringArray partes{QString()};
    int separadores = 0;
    for (QChar c : texto) {
        if (c != separador) {
            partes.last().append(c);
            continue;
        }
        ++separadores;
        // A maximo of zero or below never matches the count, so the split has no limit; "a;b;c"
        // with 2 gives "a","b", and an empty text gives one empty part.
        if (maximo != 0 && separadores == maximo)
            break;
        partes.append(QString());
    }
    return partes;
}

QString FormataComMascara(double valor, const QString& mascara)
{
    const qint64 inteiro = qint64(std::round(valor));
    const QString digitos = QString::number(qAbs(inteiro));
    // Only the mask's length counts: 42.5 with "0000" rounds to 43 and gives "0043", and -42.5
    // gives "-0043", the sign outside the padding.
    const QString preenchido = digitos.size() < mascara.size()
        ? QString(mascara.size() - digitos.size(), QLatin1Char('0')) + digitos
        : digitos;
    return inteiro < 0 ? QLatin1Char('-') + preenchido : preenchido;
}
