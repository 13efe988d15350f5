#include "orders/AdicaoEmLote.h"

#include "data/Mensagens.h"
#include "orders/AdicaoLinha.h"
#include "orders/PedidoLocal.h"

#include <algorithm>
#include <optional>

int ResumoEntradaRapida::adicionadas() const
{
    return int(std::count_if(linhas.cbegin(), linhas.cend(), [](const LinhaProcessada& l) { return l.adicionada; }));
}

ResumoEntradaRapida AcrescentaLote(PedidoLocal& pedido, ConjuntoDados& linhas, const QList<LinhaEntrada>& lista,
                                   PedidoDoLote& destino, Mensagens& usuario)
{
    ResumoEntradaRapida resumo;
    std::optional<bool> foraDeLinha;
    const auto confirmaForaDeLinha = [&] {
        if (!foraDeLinha)
            foraDeLinha = usuario.pergunta(
                QStringLiteral("Há produtos fora de linha na lista. Confirma a inclusão de todos eles?"));
        return *foraDeLinha;
    };
    for (const LinhaEntrada& l : lista) {
        resumo.linhas.append(LinhaProcessada{l, false, {}, {}});
        LinhaProcessada& r = resumo.linhas.last();
        if (!l.erro.isEmpty()) {
            r.motivo = l.erro;
            continue;
        }
        const std::optional<ProdutoPedido> produto = pedido.LeProduto(l.codigo.trimmed().toUpper());
        if (!produto) {
            r.motivo = QStringLiteral("Produto não encontrado.");
            continue;
        }
        const PrecoCarregado preco = CarregaPrecoProduto(produto->precos, destino.precos);
        destino.precos.descontoAVista = preco.descontoAVista;
        const QuantidadeDigitada q =
            LeQuantidade(l.quantidade.value_or(TextoEmbalagem(produto->embalagem)), produto->embalagem);
        if (!q.valida()) {
            r.motivo = q.mensagem;
            continue;
        }
        const double quantidade = LeNumeroTela(q.texto).value_or(0);
        const PartesPreco partes = CalculaPreco(preco.preco, quantidade, destino.codFat, preco.nf, preco.os);
        const RecusaAdicao recusa =
            VerificaAdicao(*produto, preco, partes.vlrLiq, destino.precos.descontoAVista,
                           PedidoLocal::LinhaDoProduto(linhas, produto->produto) >= 0, confirmaForaDeLinha);
        if (recusa != RecusaAdicao::Nenhuma) {
            r.motivo = recusa == RecusaAdicao::ForaDeLinhaNaoConfirmado
                ? QStringLiteral("Produto fora de linha: inclusão não confirmada.")
                : TextoRecusa(recusa);
            continue;
        }
        PedidoLocal::AcrescentaLinha(
            linhas, MontaLinhaNova(destino.codigoID, destino.codigoIDSrv, *produto, preco, quantidade, destino.codFat));
        r.adicionada = true;
        r.quantidade = q.texto;
    }
    return resumo;
}
