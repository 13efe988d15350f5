#pragma once

#include <QString>
#include <stdexcept>

namespace fb {

// A failure reported by Firebird, carrying the engine's own text; a failure the user can act on
// carries a Portuguese text instead (a record held by an interrupted upload).
class ErroBanco : public std::runtime_error
{
public:
    ErroBanco(const QString& texto, long codigo = 0)
        : std::runtime_error(textoParaMostrar(texto, codigo).toStdString()), texto_(textoParaMostrar(texto, codigo)),
          codigo_(codigo) {}

    const QString& texto() const { return texto_; }
    // First ISC status code (isc_lock_conflict, isc_network_error, ...); 0 when not from the engine.
    long codigo() const { return codigo_; }
    // A row another transaction holds: a lock or update conflict or a deadlock.
    bool conflito() const;

private:
    static QString textoParaMostrar(const QString& texto, long codigo);

    QString texto_;
    long codigo_;
};

} // namespace fb
