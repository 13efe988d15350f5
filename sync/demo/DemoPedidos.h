#pragma once

namespace fb {
class Conexao;
class Transacao;
}

// What the demo catalogue needs so the order entry can be tried out: package sizes 6, 12 and
// 24, out-of-line products with and without stock, and a billing code of the demo shop that
// splits every line into its NF and OS parts by value.
void PreparaDemoPedidos(fb::Conexao& servidor, fb::Transacao& transacao, int clienteDemo);
