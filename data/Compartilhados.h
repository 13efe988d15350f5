#pragma once

#include "data/Criptografa.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Transacao.h"

class Configuracoes;

// The objects the main screen owns for the whole run and every screen uses: both connections,
// the shared queries, the two transaction descriptors and the two cipher instances.
// Members are destroyed in the reverse order of their declaration: the queries go first, while
// every transaction and connection they may still touch is alive.
class Compartilhados
{
public:
    // The server connection's character set comes from the settings (see Configuracoes); the
    // local database is UTF8 and so is its connection.
    Compartilhados();
    explicit Compartilhados(const Configuracoes& configuracoes);

    fb::Conexao dbCorvanta;
    fb::Conexao dbServer;

    fb::Transacao TransacaoLocal{dbCorvanta};
    fb::Transacao TransacaoServidor{dbServer};

private:
    fb::Transacao autoLocal_{dbCorvanta, fb::Transacao::Modo::Autocommit};
    fb::Transacao autoServidor_{dbServer, fb::Transacao::Modo::Autocommit};

public:
    fb::Comando ConsultaLocal{dbCorvanta};
    fb::Comando ConsultaLocal2{dbCorvanta};
    fb::Comando ConsultaServidor{dbServer};

    TCriptografa Cripto;
    TCriptografa Cripto2;

    // Where a statement on a shared query runs: inside the explicit transaction while one is
    // active, otherwise in a transaction of the statement's own that commits when it is done.
    fb::Transacao& transacaoLocal() { return TransacaoLocal.ativa() ? TransacaoLocal : autoLocal_; }
    fb::Transacao& transacaoServidor() { return TransacaoServidor.ativa() ? TransacaoServidor : autoServidor_; }

    // Where both connections point, and the cipher key: what a worker needs to open connections
    // of its own to the same databases. Read on the owner's thread, applied on the worker's.
    struct Destinos
    {
        fb::Conexao::Parametros local;
        fb::Conexao::Parametros servidor;
        QString chave;
    };
    Destinos destinos() const;
    void apontaPara(const Destinos& destinos);
};
