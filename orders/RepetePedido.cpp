/*
 * Repeats a stored order as a new one, with no one at the screen. The old header and lines are
 * read and a new code is reserved. Each old line then goes through DigitacaoLinha as the entry
 * screen would: product load, quantity step, verifica. Refused lines are collected with a reason
 * in deixadas. Surviving lines are written with the header and the old payment terms by
 * GravaPedido. On a database error, an empty result or a failed write, the reserved code is given
 * back through descarta.
 */
#include "orders/RepetePedido.h"

#include "data/ConjuntoDados.h"
#include "data/Mensagens.h"
#include "data/fb/ErroBanco.h"
#include "orders/DigitacaoLinha.h"
#include "orders/PedidoLocal.h"
#include "orders/RegrasPreco.h"

namespace {

const QString NaoLiberado = QStringLiteral("Produto não liberado para a venda.");

struct LinhaOrigem
{
    QString codigo;
    QString descricao;
    double quantidade = 0;
};

// Only code, description and quantity of the stored lines are kept; database errors reach
// RepetePedido's handler.
QList<LinhaOrigem> linhasDoPedido(PedidoLocal& pedido, int codigoID)
{
    ConjuntoDados linhas;
    PedidoLocal::DeclaraLinhas(linhas);
    pedido.CarregaLinhas(linhas, codigoID);
    QList<LinhaOrigem> origem;
    for (int i = 0; i < linhas.quantidade(); ++i)
        origem.append({linhas.texto(i, QStringLiteral("COD_PRODUTO")), linhas.texto(i, QStringLiteral("DESCPRODUTO")),
                       PedidoLocal::Numero(linhas, i, QStringLiteral("QTDE"))});
    return origem;
}

// The order is made unattended: what the entry screen would ask or say becomes the line's reason.
QString motivoRecusa(RecusaAdicao recusa)
{
    // Both out-of-line refusals give one reason: the confirmation callback always answers no, so
    // neither case can go in.
    switch (recusa) {
    case RecusaAdicao::ForaDeLinhaSemEstoque:
    case RecusaAdicao::ForaDeLinhaNaoConfirmado:
        return QStringLiteral("Produto fora de linha.");
    default:
        return TextoRecusa(recusa);
    }
}

// The reserved code goes back; should that fail too, the next new order cleans the placeholder.
void descarta(PedidoLocal& pedido, int codigoID)
{
    try {
        pedido.ExcluiReservado(codigoID);
    } catch (const fb::ErroBanco&) {
        PedidoLocal::LiberaReserva(codigoID);
    }
}

} // namespace

ResultadoRepeticao RepetePedido(Compartilhados& compartilhados, int codigoID, const ContextoRepeticao& contexto,
                                Mensagens& mensagens)
{
    ResultadoRepeticao r;
    PedidoLocal pedido(compartilhados);
    std::optional<PedidoGravado> antigo;
    QList<LinhaOrigem> origem;
    try {
        antigo = pedido.CarregaPedido(codigoID);
        if (antigo)
            origem = linhasDoPedido(pedido, codigoID);
    } catch (const fb::ErroBanco& e) {
        mensagens.erro(QStringLiteral("Ocorreu um erro ao ler o pedido: ") + e.texto());
        return r;
    }
    // An order with an empty status counts as not found.
    if (!antigo || antigo->status.isEmpty()) {
        mensagens.informacao(QStringLiteral("Pedido não encontrado."));
        return r;
    }

    CabecalhoPedido cab = antigo->cabecalho;
    cab.emissao = contexto.agora.date();
    cab.nomeComputador = contexto.nomeComputador;
    // The billing code is the header's cep value, and every line is priced with it.
    const QString codFat = cab.cep;
    // The cash discount counts only when the old header chose a cash term.
    const ContextoPreco precos{contexto.empresaNome, contexto.descMax == QLatin1String("S"),
                               cab.aVista ? cab.descontoAVista : 0.0};

    ConjuntoDados linhas;
    PedidoLocal::DeclaraLinhas(linhas);
    std::optional<PedidoLocal::CodigoNovo> novo;
    try {
        novo = pedido.NovoCodigoPedido(contexto.mascaraPedido);
        if (!novo)
            return r;
        // An empty list of the right shape, so the new lines are inserts of the new order.
        pedido.CarregaLinhas(linhas, novo->codigoID);
        for (const LinhaOrigem& l : origem) {
            const std::optional<ProdutoPedido> produto =
                l.codigo.isEmpty() ? std::nullopt : pedido.LeProduto(l.codigo);
            if (!produto) {
                r.deixadas.append({l.codigo, l.descricao, NaoLiberado});
                continue;
            }
            DigitacaoLinha linha;
            linha.carrega(*produto, precos, codFat);
            // The package may have changed since: the quantity rounds as if typed today.
            const QString recusaQuantidade =
                linha.passoQuantidade(QString::number(ArredondaInteiro(l.quantidade), 'f', 0), codFat);
            if (!recusaQuantidade.isEmpty()) {
                r.deixadas.append({l.codigo, l.descricao, recusaQuantidade});
                continue;
            }
            // The duplicate test looks at the new lines only, so only a product's second copy
            // gives JaAdicionado.
            const RecusaAdicao recusa = linha.verifica(PedidoLocal::LinhaDoProduto(linhas, produto->produto) >= 0,
                                                       linha.preco().descontoAVista, [] { return false; });
            // A product the old order held twice goes in once, without a word.
            if (recusa == RecusaAdicao::JaAdicionado)
                continue;
            if (recusa != RecusaAdicao::Nenhuma) {
                r.deixadas.append({l.codigo, l.descricao, motivoRecusa(recusa)});
                continue;
            }
            PedidoLocal::AcrescentaLinha(linhas, linha.linhaNova(novo->codigoID, novo->codigoIDSrv, codFat));
        }
    } catch (const fb::ErroBanco& e) {
        mensagens.erro(QStringLiteral("Ocorreu um erro ao gravar o pedido: ") + e.texto());
        // novo is empty when NovoCodigoPedido itself threw, and then no code was reserved.
        if (novo)
            descarta(pedido, novo->codigoID);
        return r;
    }
    // An order with nothing to buy is not worth a code.
    if (linhas.vazio()) {
        descarta(pedido, novo->codigoID);
        return r;
    }

    // The new header takes the new code; the payment terms stay the old order's.
    cab.codPedido = novo->codigo;
    const ContextoGravacao gravacao{ModoPedido::Inc, novo->codigoID, contexto.empresaNome, contexto.usuario,
                                    contexto.agora};
    if (!pedido.GravaPedido(linhas, cab, antigo->pagamento, gravacao, mensagens)) {
        descarta(pedido, novo->codigoID);
        return r;
    }
    r.gravado = true;
    r.codigoID = novo->codigoID;
    r.codPedido = novo->codigo;
    // The count is of lines written, not of the old order's lines.
    r.linhas = linhas.quantidade();
    return r;
}
