#pragma once

#include "data/Criptografa.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Transacao.h"

// The objects the main screen owns for the whole run and every screen uses: both connections,
// the shared queries, the two transaction descriptors and the two cipher instances.
class Compartilhados
{
public:
    Compartilhados();

    fb::Conexao dbCorvanta;
    fb::Conexao dbServer;

    fb::Transacao TransacaoLocal{dbCorvanta};
    fb::Transacao TransacaoServidor{dbServer};

    fb::Comando ConsultaLocal{dbCorvanta};
    fb::Comando ConsultaLocal2{dbCorvanta};
    fb::Comando ConsultaServidor{dbServer};

    TCriptografa Cripto;
    TCriptografa Cripto2;

    // Where a statement on a shared query runs: inside the explicit transaction while one is
    // active, otherwise committing on its own.
    fb::Transacao& transacaoLocal() { return TransacaoLocal.ativa() ? TransacaoLocal : autoLocal_; }
    fb::Transacao& transacaoServidor() { return TransacaoServidor.ativa() ? TransacaoServidor : autoServidor_; }

private:
    fb::Transacao autoLocal_{dbCorvanta, fb::Transacao::Modo::Autocommit};
    fb::Transacao autoServidor_{dbServer, fb::Transacao::Modo::Autocommit};
};
