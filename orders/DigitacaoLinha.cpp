/*
 * Holds the line being entered and runs its steps in order: carrega loads a product and prices it
 * for one package, and passoQuantidade replaces the quantity and prices again. verifica and
 * linhaNova then dereference the loaded product, so they need carrega first.
 */
#include "orders/DigitacaoLinha.h"

void DigitacaoLinha::carrega(const ProdutoPedido& produto, const ContextoPreco& contexto, const QString& codFat)
{
    produto_ = produto;
    preco_ = CarregaPrecoProduto(produto.precos, contexto);
    quantidade_ = TextoEmbalagem(produto.embalagem);
    precifica(codFat);
}

void DigitacaoLinha::limpa()
{
    produto_.reset();
    preco_ = {};
    partes_ = {};
}

QString DigitacaoLinha::passoQuantidade(const QString& texto, const QString& codFat)
{
    // Without a product the quantity is still read and kept, rounded against a package of 0 and
    // not priced.
    const QuantidadeDigitada q = LeQuantidade(texto, produto_ ? produto_->embalagem : 0.0);
    quantidade_ = q.texto;
    if (!q.valida())
        return q.mensagem;
    if (produto_)
        precifica(codFat);
    return {};
}

void DigitacaoLinha::precifica(const QString& codFat)
{
    // A quantity that does not read as a number prices the line as 1, while linhaNova counts the
    // same text as 0.
    partes_ = CalculaPreco(preco_.preco, LeNumeroTela(quantidade_).value_or(1), codFat, preco_.nf, preco_.os);
}

RecusaAdicao DigitacaoLinha::verifica(bool jaNoPedido, double descontoAVista,
                                      const std::function<bool()>& confirmaForaDeLinha) const
{
    return VerificaAdicao(*produto_, preco_, partes_.vlrLiq, descontoAVista, jaNoPedido, confirmaForaDeLinha);
}

LinhaNova DigitacaoLinha::linhaNova(int codigoID, int codigoIDSrv, const QString& codFat) const
{
    return MontaLinhaNova(codigoID, codigoIDSrv, *produto_, preco_, LeNumeroTela(quantidade_).value_or(0), codFat);
}
