#pragma once

#include <QString>

// One shop of the load run, as its own process: a relay holding every piece of data `atrasoMs`
// each way in front of the distributor's server, then the sign-in (the whole download), its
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
    int atrasoMs = 0;
    bool retomada = false;
};

int rodaLoja(const ArgumentosLoja& argumentos);
