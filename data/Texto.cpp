#include "data/Texto.h"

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
        if (maximo != 0 && separadores == maximo)
            break;
        partes.append(QString());
    }
    return partes;
}
