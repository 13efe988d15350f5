#include "data/fb/Decimal.h"

namespace fb {

double Decimal::paraDouble() const
{
    // Through the text form, so 85.5 stored exactly reads back as the nearest double to 85.5.
    return texto().toDouble();
}

QString Decimal::texto() const
{
    const bool negativo = escalado < 0;
    const quint64 absoluto = negativo ? quint64(0) - quint64(escalado) : quint64(escalado);
    QString digitos = QString::number(absoluto);
    if (casas > 0) {
        if (digitos.size() <= casas)
            digitos = QString(casas - digitos.size() + 1, QLatin1Char('0')) + digitos;
        digitos.insert(digitos.size() - casas, QLatin1Char('.'));
    }
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

Decimal Decimal::deDouble(double valor, int casas)
{
    // The fixed-point text of the double, so 0.1 becomes exactly 0.1000000000.
    QString texto = QString::number(valor, 'f', casas);
    texto.remove(QLatin1Char('.'));
    return Decimal{texto.toLongLong(), casas};
}

} // namespace fb
