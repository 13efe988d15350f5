#pragma once

#include <QString>
#include <QStringList>

// Splits an isql-style script into the statements to execute one by one.
// "SET TERM x" lines change the terminator (as isql does) and are not
// returned; -- and /* */ comments are dropped; string literals and quoted
// names are kept whole, whatever they hold; each statement comes back
// trimmed and without its terminator, and empty ones are left out. A last
// statement without a terminator is returned too.
QStringList divideScriptSql(const QString& script);
