#pragma once

#include "catalogue/ConsultaProdutos.h"
#include "data/CargaConjunto.h"

#include <memory>
#include <optional>

// A search's whole result as the browser holds it behind its first rows, in the grid's first
// order (DESCRICAO): the key and description of each product, read unordered and put in order
// by the index's positions, which spares the engine its sort (more than half the time of a
// long list). Where the index answers the code field exactly (no wildcard), the statement
// leaves the field's LIKE conditions out and keeps the index's candidates in memory instead.
// A product the index does not know (added since it was read) comes after the others.
LeituraLista LeituraListaProdutos(const FiltroProdutos& filtro, std::shared_ptr<const IndiceProdutos> indice,
                                  std::optional<CandidatosPesquisa> candidatos);
