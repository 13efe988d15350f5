#pragma once

namespace fb { class Comando; }

// Brings an installed local database of any earlier version up to date. Every statement runs and
// commits by itself; one that fails (the column or table exists already) is skipped silently.
void AplicaAtualizacoes(fb::Comando& qrAux1);
