#pragma once

struct ParametrosDemo;
namespace fb {
class Conexao;
class Transacao;
}

// What keeps the demo shop's updates busy: open bills overdue and not yet due, invoiced orders
// of the last days, and a distributor that reprices a few products whenever a shop signs in or
// updates (a trigger on the access log), so every update finds products changed after its
// watermark.
void AcrescentaMovimentoDemo(fb::Conexao& servidor, fb::Transacao& transacao, const ParametrosDemo& parametros);
