/*
 * Builds both shared connections with the server's network settings and lets a second instance
 * point where this one does. destinos gathers both sets of connection parameters and the cipher
 * key. apontaPara applies them field by field to another instance, such as one made for a worker
 * thread.
 */
#include "data/Compartilhados.h"

#include "data/Configuracoes.h"

Compartilhados::Compartilhados() : Compartilhados(Configuracoes()) {}

Compartilhados::Compartilhados(const Configuracoes& configuracoes)
{
    // Only the server connection takes values from the settings here. The local connection keeps
    // its defaults until apontaPara sets it.
    dbServer.defineConjuntoCaracteres(configuracoes.conjuntoCaracteresServidor());
    dbServer.defineSegurancaRede(configuracoes.criptografiaRedeServidor(), configuracoes.autenticacaoServidor());
}

Compartilhados::Destinos Compartilhados::destinos() const
{
    return {dbCorvanta.parametros(), dbServer.parametros(), Cripto.Key()};
}

void Compartilhados::apontaPara(const Destinos& destinos)
{
    dbCorvanta.defineBanco(destinos.local.banco);
    dbCorvanta.defineUsuario(destinos.local.usuario);
    dbCorvanta.defineSenha(destinos.local.senha);
    dbServer.defineBanco(destinos.servidor.banco);
    dbServer.defineSenha(destinos.servidor.senha);
    dbServer.defineConjuntoCaracteres(destinos.servidor.conjuntoCaracteres);
    dbServer.defineSegurancaRede(destinos.servidor.criptografiaRede, destinos.servidor.autenticacao);
    // The key goes to Cripto only. Cripto2 is not touched.
    Cripto.SetKey(destinos.chave);
}
