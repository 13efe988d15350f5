#pragma once

#include <QList>
#include <QString>

#include <optional>

// One line of a pasted, scanned or opened list: "código quantidade".
struct LinhaEntrada
{
    int numero = 0;                     // the line's number in the text, from 1
    QString texto;                      // as written, for the summary
    QString codigo;                     // upper case
    std::optional<QString> quantidade;  // nothing: one package
    QString erro;                       // why the line cannot even be tried
};

// Reads a list with one product a line: the code, then optionally the quantity, separated by a
// tab, ";", "," or spaces (what a spreadsheet copy, a CSV file and typing give). Quotes around a
// field are dropped and blank lines skipped; a scanner's "code + Enter" is a line without a
// quantity. Fields after the quantity are ignored, so a wider sheet can be pasted as it is.
QList<LinhaEntrada> LeEntradaRapida(const QString& texto);

// A list file as text: UTF-8 when it is valid UTF-8 (with or without a byte-order mark),
// otherwise Windows-1252, as older spreadsheets save. Nothing when it cannot be read.
std::optional<QString> LeArquivoEntradaRapida(const QString& caminho);
