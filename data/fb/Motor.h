#pragma once

#include "data/fb/ErroBanco.h"

#include <firebird/Interface.h>
#include <functional>

namespace fb {

Firebird::IMaster* mestre();
Firebird::IUtil* util();

// Runs a call against the OO API with a fresh status, turning its failures into ErroBanco.
void chama(const std::function<void(Firebird::ThrowStatusWrapper&)>& chamada);

template <typename T>
T chamaCom(const std::function<T(Firebird::ThrowStatusWrapper&)>& chamada)
{
    T resultado{};
    chama([&](Firebird::ThrowStatusWrapper& status) { resultado = chamada(status); });
    return resultado;
}

// Stops the embedded engine's threads; call once before the process ends.
void encerraMotor();

// The engine takes SIGINT and SIGTERM on its first attachment to shut itself down and
// then leaves the process running with dead connections, so the program would ignore
// the system asking it to end. Connections call this after attaching: the default
// action comes back, which is safe because every write commits whole or is redone.
void devolveSinaisDeEncerramento();

} // namespace fb
