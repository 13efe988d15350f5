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

} // namespace fb
