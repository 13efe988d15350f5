#pragma once

#include "ui/NomesFormularios.h"
#include "ui/TelaBase.h"

class Compartilhados;
class ConjuntoDados;
class QTableView;

// The payment-term picker: the non-cash terms suited to an order total, the highest limits
// first. Closing it by any means (Enter, Esc) hands back the current row's term text.
class TConPrazos : public TelaBase
{
    Q_OBJECT

public:
    static inline const QString& NomeForm = NomesFormularios::ConPrazos;

    explicit TConPrazos(Compartilhados& compartilhados, QWidget* parent = nullptr);

    // Loads the terms for an order total.
    void abre(double total);
    // The current row's PRAZOS; empty while the list is empty.
    QString prazoAtual() const;

    QTableView* DBGrid1;
    ConjuntoDados* cdPrazos() const { return conjunto_; }

protected:
    bool teclaPrevia(QKeyEvent* evento) override;

private:
    Compartilhados& c_;
    ConjuntoDados* conjunto_;
};

// Shows the picker modally for the total and returns the chosen term text (xPrazos of the order
// entry screen); empty when no term suits the total.
QString EscolhePrazo(Compartilhados& compartilhados, double total, QWidget* dono);
