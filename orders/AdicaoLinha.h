#pragma once

#include "orders/PedidoLocal.h"

#include <QString>

#include <functional>

// The add step's checks of a product about to become a new line, in the order the clerk meets
// them. Nothing here reads widgets; typed entry, quick entry and the repeated order share it.
enum class RecusaAdicao {
    Nenhuma,
    JaAdicionado,          // the order already has a line of this product
    NaoLiberado,           // not released, or priced at nothing
    ForaDeLinhaSemEstoque,
    ForaDeLinhaNaoConfirmado,
    DescontoAcimaDoMaximo,
};

// The question put for a product out of line that still has stock.
inline const QString PerguntaForaDeLinha = QStringLiteral("Produto fora de linha. Confirma inclusão");

// The first check the product fails. `confirmaForaDeLinha` is asked only for a product out of
// line with stock, and only once the earlier checks passed.
RecusaAdicao VerificaAdicao(const ProdutoPedido& produto, const PrecoCarregado& preco, double precoLiquido,
                            double descontoAVista, bool jaNoPedido, const std::function<bool()>& confirmaForaDeLinha);

// The message the entry screen shows for a refusal; empty when the clerk's own answer refused.
QString TextoRecusa(RecusaAdicao recusa);

// The line the add step appends for a product that passed: priced at the quantity it goes in.
LinhaNova MontaLinhaNova(int codigoID, int codigoIDSrv, const ProdutoPedido& produto, const PrecoCarregado& preco,
                         double quantidade, const QString& codFat);
