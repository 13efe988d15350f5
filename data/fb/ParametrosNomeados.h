#pragma once

#include <QString>
#include <QStringList>

namespace fb {

// A statement text with ":Nome" parameters turned into positional "?" markers.
struct SqlPosicional
{
    QString sql;
    QStringList nomes; // upper-case name of each "?" in order; a name may repeat
};

// Colons inside string literals, quoted identifiers and comments are left alone.
SqlPosicional converteParametrosNomeados(const QString& sql);

} // namespace fb
