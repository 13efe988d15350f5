#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace fb {

// The character sets this layer speaks. Under a connection in UTF8 or WIN1252 the engine hands
// every declared column over in that set. Nenhum is Firebird's NONE: a connection in NONE gets
// every column in its own declared set, untouched, and text declared in NONE is taken as
// Windows-1252 bytes, as the Windows-era tools wrote it.
enum class ConjuntoCaracteres { Utf8, Win1252, Nenhum };

// "UTF8", "WIN1252" or "NONE" (either case); empty for a set this layer does not speak.
std::optional<ConjuntoCaracteres> conjuntoPorNome(const QString& nome);
// The engine's identifiers 4, 53 and 0; empty for any other.
std::optional<ConjuntoCaracteres> conjuntoPorId(unsigned id);
QString nomeNoMotor(ConjuntoCaracteres conjunto);
unsigned idNoMotor(ConjuntoCaracteres conjunto);

// A character that Windows-1252 lacks becomes "?", as Windows' own conversion does; Nenhum codes
// as Windows-1252.
QByteArray codifica(ConjuntoCaracteres conjunto, const QString& texto);
QString decodifica(ConjuntoCaracteres conjunto, const char* dados, qsizetype tamanho);

} // namespace fb
