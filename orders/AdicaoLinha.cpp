/*
 * Holds the add step's checks, the text shown for each refusal, and the building of the new line.
 * VerificaAdicao returns the first check that fails, and MontaLinhaNova then prices a product that
 * passed at its quantity.
 */
#include "orders/AdicaoLinha.h"

RecusaAdicao VerificaAdicao(const ProdutoPedido& produto, const PrecoCarregado& preco, double precoLiquido,
                            double descontoAVista, bool jaNoPedido, const std::function<bool()>& confirmaForaDeLinha)
{
    // The order of the checks matters: a product already in the order is refused before its price
    // or its release is looked at.
    if (jaNoPedido)
        return RecusaAdicao::JaAdicionado;
    // A net price of zero or less counts the same as a product marked "N".
    if (precoLiquido <= 0 || produto.liberado == QLatin1String("N"))
        return RecusaAdicao::NaoLiberado;
    if (produto.status == QLatin1String("F")) {
        // With no stock, the clerk is never asked.
        if (produto.estoque <= 0)
            return RecusaAdicao::ForaDeLinhaSemEstoque;
        // Reached only for status "F" with stock, so the callback runs only after the earlier
        // checks passed.
        if (!confirmaForaDeLinha())
            return RecusaAdicao::ForaDeLinhaNaoConfirmado;
    }
    // The discount check comes last, so an out-of-line product may be confirmed and still be
    // refused here.
    if (!DescontoDentroDoMaximo(preco.nf, preco.os, preco.maximos, descontoAVista))
        return RecusaAdicao::DescontoAcimaDoMaximo;
    return RecusaAdicao::Nenhuma;
}

QString TextoRecusa(RecusaAdicao recusa)
{
    switch (recusa) {
    case RecusaAdicao::JaAdicionado:
        return QStringLiteral("Produto já Adicionado");
    case RecusaAdicao::NaoLiberado:
        return QStringLiteral("Produto não liberado para a venda.");
    case RecusaAdicao::ForaDeLinhaSemEstoque:
        return QStringLiteral("Produto fora de linha e sem estoque. Produto não liberado para a venda");
    case RecusaAdicao::DescontoAcimaDoMaximo:
        return QStringLiteral("Desconto maior que o permitido");
    // Both return the empty string. Nenhuma is no refusal, and the clerk's own "no" needs no
    // message.
    case RecusaAdicao::Nenhuma:
    case RecusaAdicao::ForaDeLinhaNaoConfirmado:
        break;
    }
    return {};
}

// The price parts are computed by CalculaPreco for this quantity and billing code. The cash
// discount comes from the product's prices and not from the loaded price.
LinhaNova MontaLinhaNova(int codigoID, int codigoIDSrv, const ProdutoPedido& produto, const PrecoCarregado& preco,
                         double quantidade, const QString& codFat)
{
    LinhaNova n;
    n.codigoID = codigoID;
    n.codigoIDSrv = codigoIDSrv;
    n.produto = produto.produto;
    n.preco = preco.preco;
    n.quantidade = quantidade;
    n.embalagem = produto.embalagem;
    n.unidade = produto.unidade;
    n.descontoAVista = produto.precos.descontoAVista;
    n.precos = preco;
    n.partes = CalculaPreco(n.preco, quantidade, codFat, preco.nf, preco.os);
    return n;
}
