#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

using TStringArray = QStringList;

// The text concatenated n times; n of 0 or less gives the empty text.
QString RepeteTexto(const QString& texto, int n);

// Drops every thousands point so that "1.250,75" reads back as 1250,75.
QString RemovePontos(const QString& texto);

// Splits on the separator; consecutive or trailing separators give empty
// parts. With maximo > 0 the walk stops at the maximo-th separator, so at most
// maximo parts come back and the rest of the text is dropped.
// A number formatted with a code mask of "0"s (FormatFloat style: rounded half away from zero,
// zero-padded to the mask's length); an empty mask gives the plain integer.
QString FormataComMascara(double valor, const QString& mascara);

TStringArray Divide(const QString& texto, QChar separador, int maximo);
