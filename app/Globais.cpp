/*
 * One process-wide Globais, built on the first call to atual().
 */
#include "app/Globais.h"

Globais& Globais::atual()
{
    static Globais globais;
    return globais;
}
