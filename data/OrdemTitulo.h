#pragma once

#include <QString>

// Sorting a result grid by a click on a column title.
struct EstadoOrdem
{
    int coluna = -1;  // index of the column last clicked
    QString direcao;  // "" ascending, "DESC" descending

    bool operator==(const EstadoOrdem&) const = default;
};

// The same column toggles "" <-> "DESC"; another column starts at "".
EstadoOrdem ProximaOrdem(const EstadoOrdem& atual, int colunaClicada);

// "ORDER BY " + field + " " + direction: the line that replaces a statement's last line.
QString LinhaOrdem(const QString& campo, const QString& direcao);

// A column narrower than its caption plus the sort arrow is widened to that sum plus 10.
int LarguraComSeta(int larguraColuna, int larguraTitulo, int larguraSeta);

// The last column and direction of each screen class, kept for the whole run, so a screen
// opened again sorts as it was left.
EstadoOrdem& OrdemDaClasse(const QString& classe);
