/*
 * Reaches the engine's master and util interfaces and runs API calls through chama(), which owns
 * one status object per call and turns engine failures into ErroBanco. The other helpers shut the
 * engine down and restore signal handling.
 */
#include "data/fb/Motor.h"

#include <QString>

#include <csignal>

namespace fb {

Firebird::IMaster* mestre()
{
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util()
{
    return mestre()->getUtilInterface();
}

namespace {

ErroBanco erroDoStatus(const Firebird::IStatus* status)
{
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus*>(status));
    const intptr_t* erros = const_cast<Firebird::IStatus*>(status)->getErrors();
    // The code is taken only when the first status argument is an engine code; otherwise it is 0.
    long codigo = (erros && erros[0] == isc_arg_gds) ? static_cast<long>(erros[1]) : 0;
    return ErroBanco(QString::fromUtf8(buffer).trimmed(), codigo);
}

} // namespace

void chama(const std::function<void(Firebird::ThrowStatusWrapper&)>& chamada)
{
    Firebird::IStatus* bruto = mestre()->getStatus();
    Firebird::ThrowStatusWrapper status(bruto);
    try {
        chamada(status);
    } catch (const Firebird::FbException& e) {
        ErroBanco erro = erroDoStatus(e.getStatus());
        // The status is disposed on every path: after the error is built from it, before a foreign
        // exception is rethrown unchanged, and on success.
        bruto->dispose();
        throw erro;
    } catch (...) {
        bruto->dispose();
        throw;
    }
    bruto->dispose();
}

void encerraMotor()
{
    Firebird::IProvider* provedor = mestre()->getDispatcher();
    try {
        chama([&](Firebird::ThrowStatusWrapper& s) { provedor->shutdown(&s, 5000, fb_shutrsn_app_stopped); });
    } catch (const ErroBanco&) {
        // Nothing left to do at exit.
    }
    provedor->release();
}

void devolveSinaisDeEncerramento()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

} // namespace fb
