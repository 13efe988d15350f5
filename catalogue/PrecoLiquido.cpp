/*
 * Price arithmetic for the product grid: rounding to cents, chained discounts, the shop's margin
 * and the resale price.
 */
#include "catalogue/PrecoLiquido.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

double ArredondaCentavos(double valor)
{
    // NaN, infinities and zero come back unchanged.
    if (!std::isfinite(valor) || valor == 0)
        return valor;
    // The 15 significant digits as an integer D and its exponent: valor = D * 10^(expoente - 14).
    char texto[32];
    // The %.14e form has one digit before the point and 14 after. 1.005 gives D=100500000000000
    // and exponent 0, so the cut is 12, the remainder doubled equals the divisor, and the result
    // rounds up to 101 cents.
    std::snprintf(texto, sizeof texto, "%.14e", std::fabs(valor));
    qint64 digitos = 0;
    const char* c = texto;
    for (; *c && *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9')
            digitos = digitos * 10 + (*c - '0');
    }
    const int expoente = std::atoi(c + 1);
    // Cents = D * 10^(expoente - 12).
    const int corte = 12 - expoente;
    if (corte <= 0)
        return valor; // no fraction below a cent can be held in 15 digits
    // Past 16 places the value is below half a cent; the cap also keeps the divisor within qint64.
    if (corte > 16)
        return 0.0;
    qint64 divisor = 1;
    for (int i = 0; i < corte; ++i)
        divisor *= 10;
    qint64 centavos = digitos / divisor;
    if ((digitos % divisor) * 2 >= divisor)
        ++centavos;
    const double resultado = double(centavos) / 100.0;
    return valor < 0 ? -resultado : resultado;
}

bool UsaDescontosMaximos(const QString& descMax)
{
    return descMax == QLatin1String("S");
}

double PrecoLiquidoGrid(double preco, const Descontos7& descontos)
{
    double valor = preco;
    for (double d : descontos) {
        if (d > 0)
            valor = ArredondaCentavos((100 - d) * valor / 100);
    }
    return valor;
}

std::optional<int> LeMargem(const QString& texto)
{
    bool ok = false;
    const QString limpo = texto.trimmed();
    const int margem = limpo.toInt(&ok);
    // The first-character check rejects the signs that toInt would accept, so "-5" and "+5" give
    // nothing.
    if (!ok || limpo.isEmpty() || !limpo.front().isDigit())
        return std::nullopt;
    return margem;
}

std::optional<double> PrecoCliente(double liquido, std::optional<int> margem)
{
    if (!margem)
        return std::nullopt;
    // Not rounded: a net of 80 with margin 25 gives 100.
    return liquido + *margem * liquido / 100;
}
