#pragma once

#include <QString>

class QLineEdit;

// A typed code padded with leading zeros to the width of a code mask made of "0"s:
// "12" under "000000" gives "000012", "-5" gives "-000005", a number longer than the mask
// stays whole. Text that is not a whole number (letters, empty, blanks) comes back as typed.
QString FormataCodigo(const QString& texto, const QString& mascara);

// Rewrites the field with FormataCodigo each time it loses the focus.
void AplicaFormatoCodigo(QLineEdit* campo, const QString& mascara);
