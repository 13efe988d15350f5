#include "data/Compartilhados.h"

Compartilhados::Compartilhados() = default;
