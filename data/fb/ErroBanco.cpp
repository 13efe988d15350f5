#include "data/fb/ErroBanco.h"

#include <ibase.h>

namespace fb {

QString ErroBanco::textoParaMostrar(const QString& texto, long codigo)
{
    switch (codigo) {
    case isc_rec_in_limbo:
    case isc_trainlim:
    case isc_fatal_conflict:
        // Only an upload cut between its two commits leaves a transaction in limbo here; the
        // recovery after the next sign-in settles it once the distributor can be asked.
        return QStringLiteral("Um envio de pedido foi interrompido e ainda não foi concluído. Conecte-se à internet e "
                              "abra o sistema novamente para concluí-lo.");
    default:
        return texto;
    }
}

bool ErroBanco::conflito() const
{
    return codigo_ == isc_lock_conflict || codigo_ == isc_update_conflict || codigo_ == isc_deadlock;
}

} // namespace fb
