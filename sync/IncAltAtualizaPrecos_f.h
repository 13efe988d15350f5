#pragma once

#include "sync/TelaAtualizacao.h"

// The price update: prices, stock and discounts of changed products, discounts, terms, the
// customer's and the distributor's data.
class TIncAltAtualizaPrecos : public TelaAtualizacao
{
    Q_OBJECT

public:
    explicit TIncAltAtualizaPrecos(Compartilhados& compartilhados, QWidget* parent = nullptr);

    // The price-age check: an open price update is brought to the front; otherwise a new one
    // is shown and its update runs at once. Returns when it has ended; true when committed.
    static bool Abre(Compartilhados& compartilhados, QWidget* dono);
};

extern TIncAltAtualizaPrecos* IncAltAtualizaPrecos;
