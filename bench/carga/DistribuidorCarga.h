#pragma once

#include "data/fb/Conexao.h"

#include <QString>

// The distributor of the load run on the rig's Firebird server: the demo distributor with its
// catalogue, generated embedded (fast) and handed to the server, and the shops of each round
// added as copies of the demo shop, each with its own sign-in and counters.
class DistribuidorCarga
{
public:
    // Generates the database in `pasta` and moves it into the server's data folder.
    DistribuidorCarga(const QString& pasta, int produtos);

    // The database file as the server names it, and the parameters of a direct attachment.
    const QString& arquivo() const { return arquivo_; }
    const fb::Conexao::Parametros& parametros() const { return parametros_; }

    // The server's cache for this database, in pages of 8 KB: 256 MB.
    static constexpr int PaginasEmCache = 32768;

    // Shops primeira .. primeira + quantas - 1 (numbers of PlanoCarga).
    void acrescentaLojas(int primeira, int quantas);

private:
    QString arquivo_;
    fb::Conexao::Parametros parametros_;
};
