#pragma once

#include "finance/DiasAtraso.h"
#include "ui/NomesFormularios.h"
#include "ui/TelaBase.h"

#include <QDateTime>

class Compartilhados;
class ConjuntoDados;
class QTableView;


// The shop's overdue bills ("Títulos em atraso") with the days each is overdue, as of the moment
// the screen opened.
class TConTitulos : public TelaBase
{
    Q_OBJECT

public:
    static inline const QString& NomeForm = NomesFormularios::ConTitulos;
    static inline const QString SemDuplicatas = QStringLiteral("Nehuma Duplicata em aberto");

    explicit TConTitulos(Compartilhados& compartilhados, QWidget* parent = nullptr);

    // Reads the clock, then the bills.
    void abre();

    QTableView* DBGrid1;
    ConjuntoDados* cdGrid1() const { return conjunto_; }
    const QDateTime& relogio() const { return relogio_; }

private:
    void carrega();

    Compartilhados& c_;
    ConjuntoDados* conjunto_;
    QStringList consulta_;
    QDateTime relogio_;
};

// The main screen's pending-bills button: "Nehuma Duplicata em aberto" when the shop has no
// bill; otherwise a new receivables screen each time, opened and shown. Returns it, or nullptr.
TConTitulos* AbreDuplicatasPendentes(Compartilhados& compartilhados, QWidget* dono);
