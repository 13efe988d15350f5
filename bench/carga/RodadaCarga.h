#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One round of the load run: N shop processes started at once, each signing in and saving its
// orders; once all are ready they are told to send together. A shop killed as planned is
// started again to finish. Bounded in time: a round that outlives its limit is a failure.
struct ParametrosRodada
{
    int primeiraLoja = 1;
    int lojas = 1;
    int pedidos = 4; // per shop
    int atrasoMs = 20;
    QString pasta;    // holds one folder per shop
    QString servidor; // the distributor's database file on the server
    int limiteSegundos = 900;
};

// Where a restarted shop's time went, in milliseconds: from its process's start to its first
// step, the opening of its local database (and the CPU its process had used by then), the
// recovery of the upload its kill cut (and the CPU used up to that recovery's end).
struct FigurasRetomada
{
    double inicioMs = 0;
    double bancoLocalMs = 0;
    double cpuBancoLocalMs = 0;
    double recuperacaoMs = 0;
    double cpuMs = 0;
};

struct FigurasRodada
{
    std::vector<double> acessosMs;
    std::vector<double> enviosMs;
    std::vector<double> conclusoes; // each upload's end, in seconds since "vai"
    std::vector<FigurasRetomada> retomadas;
    double segundosAcesso = 0; // from the start until every shop has signed in and saved its orders
    double segundosEnvio = 0;  // from "vai" until every shop has ended
    double cpuServidorAcesso = 0; // seconds of CPU of the server process in each phase
    double cpuServidorEnvio = 0;
    double cpuLojasEnvio = 0; // of every shop process, restarts included
    double ocupacaoMaquinaEnvio = 0; // the share of all the machine's cores busy in the sending phase
    int repetidos = 0;
    int quedas = 0;
    QStringList falhas;
};

FigurasRodada rodaRodada(const ParametrosRodada& parametros);

// The folder of a shop inside the round's.
QString pastaDaLoja(const QString& pastaRodada, int loja);
