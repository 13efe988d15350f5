#include "data/Compartilhados.h"

#include "data/Configuracoes.h"

Compartilhados::Compartilhados() : Compartilhados(Configuracoes()) {}

Compartilhados::Compartilhados(const Configuracoes& configuracoes)
{
    dbServer.defineConjuntoCaracteres(configuracoes.conjuntoCaracteresServidor());
}
