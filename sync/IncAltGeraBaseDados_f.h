#pragma once

#include "sync/TelaAtualizacao.h"

// The full update: bills, order history, groups, changed products and their supplier codes,
// discounts, terms, carriers every fourth run, the customer's and the distributor's data.
class TIncAltGeraBaseDados : public TelaAtualizacao
{
    Q_OBJECT

public:
    explicit TIncAltGeraBaseDados(Compartilhados& compartilhados, QWidget* parent = nullptr);

    // The main screen's update button and F12: an open full update is brought to the front;
    // otherwise a new one is shown and its update runs at once. Returns when it has ended; true
    // when an update was committed.
    static bool Abre(Compartilhados& compartilhados, QWidget* dono);
};

extern TIncAltGeraBaseDados* IncAltGeraBaseDados;
