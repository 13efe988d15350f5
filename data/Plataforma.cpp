/*
 * Holds an optionally installed platform in an atomic pointer; without one, plataforma() returns a
 * Linux implementation built on first use.
 */
#include "data/Plataforma.h"

#include "data/PlataformaLinux.h"

#include <atomic>

namespace {

std::atomic<Plataforma*> servicoInstalado{nullptr};

Plataforma& servicoNativo()
{
    static PlataformaLinux nativa;
    return nativa;
}

} // namespace

Plataforma& plataforma()
{
    Plataforma* instalado = servicoInstalado.load();
    return instalado ? *instalado : servicoNativo();
}

void definePlataforma(Plataforma* servico)
{
    servicoInstalado.store(servico);
}
