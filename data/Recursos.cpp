/*
 * Registers both compiled-in resource collections so their files become readable.
 */
#include "data/Recursos.h"

#include <QtGlobal>

void iniciaRecursos()
{
    Q_INIT_RESOURCE(corvanta);
    Q_INIT_RESOURCE(ddl);
}
