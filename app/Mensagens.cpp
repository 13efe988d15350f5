/*
 * mensagens() returns the service set by defineMensagens, or else a dialog-based default built on
 * first use; setting nullptr restores the default.
 */
#include "app/Mensagens.h"

#include "app/MensagensDialogo.h"

#include <atomic>

namespace {

std::atomic<Mensagens*> servicoInstalado{nullptr};

Mensagens& servicoPadrao()
{
    static MensagensDialogo dialogo;
    return dialogo;
}

} // namespace

Mensagens& mensagens()
{
    Mensagens* instalado = servicoInstalado.load();
    return instalado ? *instalado : servicoPadrao();
}

void defineMensagens(Mensagens* servico)
{
    servicoInstalado.store(servico);
}
