#pragma once

#include <QString>
#include <stdexcept>

namespace fb {

// A failure reported by Firebird, carrying the engine's own text.
class ErroBanco : public std::runtime_error
{
public:
    ErroBanco(const QString& texto, long codigo = 0)
        : std::runtime_error(texto.toStdString()), texto_(texto), codigo_(codigo) {}

    const QString& texto() const { return texto_; }
    // First ISC status code (isc_lock_conflict, isc_network_error, ...); 0 when not from the engine.
    long codigo() const { return codigo_; }

private:
    QString texto_;
    long codigo_;
};

} // namespace fb
