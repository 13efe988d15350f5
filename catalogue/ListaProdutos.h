#pragma once

#include "catalogue/ConsultaProdutos.h"
#include "data/CargaConjunto.h"

#include <memory>
#include <optional>

// A search's whole result as the browser holds it behind its first rows, in the grid's first
// order (DESCRICAO): the key and description of each product, put together without the
// engine's sort.
// - When the filter holds only the code field (answered exactly by the index, or blank) and
//   the out-of-line mark, the index knows every condition of the statement and the list comes
//   from it alone.
// - Otherwise the keys and descriptions are read unordered and put in order by the index's
//   places; where the index answers the code field exactly, the statement leaves its LIKE
//   conditions out and only the index's candidates are kept. A product the index does not
//   know (added since it was read) comes after the others.
CargaConjunto::Leitura LeituraListaProdutos(const FiltroProdutos& filtro, std::shared_ptr<const IndiceProdutos> indice,
                                            std::optional<CandidatosPesquisa> candidatos);
