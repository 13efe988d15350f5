#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace fb {

// The connection character sets this layer speaks. Texts travel in the connection's set both
// ways: the engine transliterates declared columns, and a column in NONE is taken as it is, so
// a database that Windows-era tools wrote in NONE reads and writes right through WIN1252.
enum class ConjuntoCaracteres { Utf8, Win1252 };

// "UTF8" or "WIN1252" (either case); empty for a set this layer does not speak.
std::optional<ConjuntoCaracteres> conjuntoPorNome(const QString& nome);
QString nomeNoMotor(ConjuntoCaracteres conjunto);
unsigned idNoMotor(ConjuntoCaracteres conjunto);

// A character that Windows-1252 lacks becomes "?", as Windows' own conversion does.
QByteArray codifica(ConjuntoCaracteres conjunto, const QString& texto);
QString decodifica(ConjuntoCaracteres conjunto, const char* dados, qsizetype tamanho);

} // namespace fb
