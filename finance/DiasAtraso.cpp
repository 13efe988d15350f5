/*
 * Rounds the millisecond gap from due date to clock to whole days, so being 37 hours late gives 2.
 */
#include "finance/DiasAtraso.h"

#include <cmath>

int DiasAtraso(const QDateTime& relogio, const QDateTime& vencimento)
{
    return int(std::lround(double(vencimento.msecsTo(relogio)) / (24.0 * 3600 * 1000)));
}
