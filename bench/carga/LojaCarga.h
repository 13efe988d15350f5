#pragma once

#include <QString>

// One shop of the load run, as its own process: through its relay (a port on loopback that holds
// every piece of data some milliseconds each way in front of the distributor's server), the sign-in (the whole download), its
// orders saved locally, and after "vai" on its input every order sent. A restarted shop
// (retomada) signs in no more: it settles what its killed run left and sends what is left.
//
// It reports on its output, one line each: "acesso <ms>", "pronto", "envio <pedido> <ms>",
// "repetido <pedido>", "cpu <s>" (used since "vai"), "fim"; a failure ends it with "falha <texto>" and exit status 3.
struct ArgumentosLoja
{
    int loja = 0;
    QString pasta;    // the shop's own folder: its local database and the sign-in's session
    QString servidor; // the distributor's database file on the rig's server
    int pedidos = 0;
    int portaRepasse = 0; // the shop's relay, kept by the coordinator as the network between them
    bool retomada = false;
};

int rodaLoja(const ArgumentosLoja& argumentos);
