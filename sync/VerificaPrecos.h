#pragma once

#include <QDateTime>

class Compartilhados;
class Mensagens;
class Plataforma;
class QWidget;

// Age of the local prices in days with fraction. A price table never
// updated (no date) counts as older than any limit.
double IdadePrecosDias(const QDateTime& atualizacao, const QDateTime& agoraServidor);

// True when the prices are older than the distributor allows; an age equal to
// the limit still passes.
bool PrecosVencidos(const QDateTime& atualizacao, const QDateTime& agoraServidor, int diasPermitidos);

enum class SituacaoPrecos {
    Atualizados,   // open the screen asked for
    Vencidos,      // the user was told; run the price update first, then open it
    Interrompida,  // the user was told why; open nothing
};

// The price freshness check run before a new order and the catalogue: needs
// the internet, reads the last update date locally and the allowed age and the
// clock from the server.
SituacaoPrecos VerificaPrecos(Compartilhados& compartilhados, Plataforma& plataforma,
                              Mensagens& mensagens);

// The check as the main screen runs it before the catalogue and a new order: when the prices
// are old the price update screen runs first (an open one is only brought to the front, and
// then nothing else opens). True when the screen the user asked for may open.
bool VerificaPrecosAntesDeAbrir(Compartilhados& compartilhados, Plataforma& plataforma, Mensagens& mensagens,
                                QWidget* dono);
