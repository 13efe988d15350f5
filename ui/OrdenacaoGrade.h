#pragma once

#include "data/OrdemTitulo.h"

#include <QObject>

#include <functional>

class BuscaDigitada;
class QTableView;

// Sorting a result grid by a click on its column titles. The click toggles the direction on
// the same column ("" <-> "DESC") or starts ascending on another, widens a column too narrow
// for its caption plus the sort arrow, hands "ORDER BY <field> <direction>" to the screen to
// replace its statement's last line and reopen, clears the type-ahead buffer and remembers
// the column and direction for the screen class (for the whole run). A reopening that fails
// changes nothing: the screen keeps its previous line and the arrow stays where it was.
class OrdenacaoGrade : public QObject
{
    Q_OBJECT

public:
    // Reopens in the new order; false when that failed and the previous line is back.
    using Reabre = std::function<bool(const QString& linhaOrdem)>;
    // The field a column sorts by; "" leaves the click without effect.
    using CampoDaColuna = std::function<QString(int coluna)>;

    // The grid's model must be a ModeloConjunto unless a CampoDaColuna is given.
    OrdenacaoGrade(QTableView* grade, const QString& classeTela, Reabre reabre, BuscaDigitada* busca = nullptr);

    void defineCampoDaColuna(CampoDaColuna campoDaColuna) { campoDaColuna_ = std::move(campoDaColuna); }
    // Sets the remembered column and direction (a screen whose own ordering choice resets them).
    void redefine(const EstadoOrdem& estado);
    const EstadoOrdem& estado() const { return OrdemDaClasse(classe_); }

    // What a click on a column title does.
    void clica(int coluna);

private:
    QString campoPadrao(int coluna) const;

    QTableView* grade_;
    QString classe_;
    Reabre reabre_;
    BuscaDigitada* busca_;
    CampoDaColuna campoDaColuna_;
};
