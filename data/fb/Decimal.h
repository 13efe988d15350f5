#pragma once

#include <QMetaType>
#include <QString>

namespace fb {

// An exact NUMERIC/DECIMAL value: escalado / 10^casas.
struct Decimal
{
    qint64 escalado = 0;
    int casas = 0;

    double paraDouble() const;
    QString texto() const; // "-12.5000000000" style, with a point
    // Rounds half away from zero to the given places.
    static Decimal deDouble(double valor, int casas);

    bool operator==(const Decimal& outro) const = default;
};

} // namespace fb

Q_DECLARE_METATYPE(fb::Decimal)
