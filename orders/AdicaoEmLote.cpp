/*
 * Runs a quick-entry list through the same steps the entry screen uses. Each input line yields one
 * LinhaProcessada, in the input's order, whether it was added or refused. The out-of-line question
 * is asked through a single cached answer.
 */
#include "orders/AdicaoEmLote.h"

#include "data/Mensagens.h"
#include "orders/DigitacaoLinha.h"
#include "orders/PedidoLocal.h"

#include <algorithm>
#include <optional>

int ResumoEntradaRapida::adicionadas() const
{
    // Counts the lines marked added; recusadas is the rest of the same list.
    return int(std::count_if(linhas.cbegin(), linhas.cend(), [](const LinhaProcessada& l) { return l.adicionada; }));
}

ResumoEntradaRapida AcrescentaLote(PedidoLocal& pedido, ConjuntoDados& linhas, const QList<LinhaEntrada>& lista,
                                   PedidoDoLote& destino, Mensagens& usuario)
{
    ResumoEntradaRapida resumo;
    // Empty until the first out-of-line product with stock needs the answer. That answer then
    // serves every later line, and a list with no such product never asks.
    std::optional<bool> foraDeLinha;
    const auto confirmaForaDeLinha = [&] {
        if (!foraDeLinha)
            foraDeLinha = usuario.pergunta(
                QStringLiteral("Há produtos fora de linha na lista. Confirma a inclusão de todos eles?"));
        return *foraDeLinha;
    };
    for (const LinhaEntrada& l : lista) {
        // The result entry is appended before any check, so a refused line keeps its place and its
        // reason.
        resumo.linhas.append(LinhaProcessada{l, false, {}, {}});
        LinhaProcessada& r = resumo.linhas.last();
        // A line that already failed parsing is refused with that parse error and is never looked
        // up.
        if (!l.erro.isEmpty()) {
            r.motivo = l.erro;
            continue;
        }
        // The code is trimmed and uppercased before the lookup: " ab12 " is looked up as "AB12".
        const std::optional<ProdutoPedido> produto = pedido.LeProduto(l.codigo.trimmed().toUpper());
        if (!produto) {
            r.motivo = QStringLiteral("Produto não encontrado.");
            continue;
        }
        DigitacaoLinha linha;
        linha.carrega(*produto, destino.precos, destino.codFat);
        // The order's cash discount follows the last product loaded, and the checks below use that
        // value.
        destino.precos.descontoAVista = linha.preco().descontoAVista;
        // Without a quantity the line goes in with the one package proposed.
        r.motivo = linha.passoQuantidade(l.quantidade.value_or(linha.quantidade()), destino.codFat);
        if (!r.motivo.isEmpty())
            continue;
        // `linhas` already holds the lines appended earlier in this batch, so a code repeated in
        // the list is refused the second time as already added.
        const RecusaAdicao recusa = linha.verifica(PedidoLocal::LinhaDoProduto(linhas, produto->produto) >= 0,
                                                   destino.precos.descontoAVista, confirmaForaDeLinha);
        if (recusa != RecusaAdicao::Nenhuma) {
            r.motivo = recusa == RecusaAdicao::ForaDeLinhaNaoConfirmado
                ? QStringLiteral("Produto fora de linha: inclusão não confirmada.")
                : TextoRecusa(recusa);
            continue;
        }
        // Only appended to the dataset; writing it is left to the caller.
        PedidoLocal::AcrescentaLinha(linhas, linha.linhaNova(destino.codigoID, destino.codigoIDSrv, destino.codFat));
        r.adicionada = true;
        r.quantidade = linha.quantidade();
    }
    return resumo;
}
