/*
 * Hands out one process-wide Globais, created on first use.
 */
#include "data/Globais.h"

Globais& Globais::atual()
{
    static Globais globais;
    return globais;
}
