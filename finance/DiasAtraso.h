#pragma once

#include <QDateTime>

// Whole days a bill is overdue at `relogio` (negative before its due date), rounded to the
// nearest day: the clock carries the time of day, the due date does not.
int DiasAtraso(const QDateTime& relogio, const QDateTime& vencimento);
