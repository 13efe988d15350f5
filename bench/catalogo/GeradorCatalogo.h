#pragma once

namespace fb { class Conexao; }

// Fills a local database with a deterministic catalogue: groups, products covering every stock
// band, launches, promotions, products out of line, similar products and supplier codes.
// The same count always gives the same rows.
void GeraCatalogo(fb::Conexao& conexao, int produtos);
