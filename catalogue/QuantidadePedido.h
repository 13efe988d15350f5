#pragma once

#include <QString>

#include <optional>

// The quantity typed for a product added to the order: it must compare greater than "0" as text
// and be a whole number, and comes back as its integer text ("00" gives "0", "007" gives "7").
// A negative number, an empty answer, letters or a number too large give nothing.
std::optional<QString> QuantidadeValida(const QString& resposta);
