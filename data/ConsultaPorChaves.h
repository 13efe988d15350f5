#pragma once

#include "data/Filtro.h"

#include <QVariant>

// The two reads of a long list known by its keys, made from the list's own statement so they
// keep every condition and its order.

// The statement reading only `colunas` (a select list, the key first): the lines before the
// first one starting with FROM give way to "SELECT <colunas>". The ORDER BY line stays, so
// `colunas` names what it orders by when that is an alias of the full select list.
ConsultaMontada ComColunas(const ConsultaMontada& consulta, const QString& colunas);

// The statement ordered by sorting its rows rather than by walking an index: a whole list reads
// several times faster so (the walk reads a page per row). An ORDER BY line naming one qualified
// column ("p.DESCRICAO", "c.NOME DESC") orders by COALESCE(col, col) instead, the same values,
// collation and place of nulls, which no index serves. Any other line stays.
ConsultaMontada OrdenadaSemIndice(const ConsultaMontada& consulta);

// The statement reading only the rows of some keys: "AND (<chave> IN (...))" with every key bound,
// before the ORDER BY line. The statement must have its WHERE already.
ConsultaMontada ComChaves(const ConsultaMontada& consulta, const QString& chave, const QVariantList& chaves);
