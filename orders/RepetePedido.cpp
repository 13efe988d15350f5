#include "orders/RepetePedido.h"

#include "data/ConjuntoDados.h"
#include "data/Mensagens.h"
#include "data/fb/Decimal.h"
#include "data/fb/ErroBanco.h"
#include "orders/PedidoLocal.h"
#include "orders/RegrasPreco.h"

namespace {

const QString NaoLiberado = QStringLiteral("Produto não liberado para a venda.");

double numero(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<fb::Decimal>())
        return v.value<fb::Decimal>().paraDouble();
    return v.toDouble();
}

struct LinhaOrigem
{
    QString codigo;
    QString descricao;
    double quantidade = 0;
};

QList<LinhaOrigem> linhasDoPedido(PedidoLocal& pedido, int codigoID)
{
    ConjuntoDados linhas;
    PedidoLocal::DeclaraLinhas(linhas);
    pedido.CarregaLinhas(linhas, codigoID);
    QList<LinhaOrigem> origem;
    for (int i = 0; i < linhas.quantidade(); ++i)
        origem.append({linhas.texto(i, QStringLiteral("COD_PRODUTO")), linhas.texto(i, QStringLiteral("DESCPRODUTO")),
                       numero(linhas.valor(i, QStringLiteral("QTDE")))});
    return origem;
}

// Why a product cannot go into the new order, empty when it can.
QString motivoRecusa(const std::optional<ProdutoPedido>& produto, const PrecoCarregado& preco,
                     const PartesPreco& partes, double descontoAVista)
{
    if (!produto)
        return NaoLiberado;
    if (produto->status == QLatin1String("F"))
        return QStringLiteral("Produto fora de linha.");
    if (partes.vlrLiq <= 0)
        return NaoLiberado;
    if (!DescontoDentroDoMaximo(preco.nf, preco.os, preco.maximos, descontoAVista))
        return QStringLiteral("Desconto maior que o permitido");
    return {};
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
    if (!antigo || antigo->status.isEmpty()) {
        mensagens.informacao(QStringLiteral("Pedido não encontrado."));
        return r;
    }

    CabecalhoPedido cab = antigo->cabecalho;
    cab.emissao = contexto.agora.date();
    cab.nomeComputador = contexto.nomeComputador;
    const QString codFat = cab.cep;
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
            PrecoCarregado preco;
            PartesPreco partes;
            QString quantidade;
            QString motivo;
            if (produto) {
                if (PedidoLocal::LinhaDoProduto(linhas, produto->produto) >= 0)
                    continue;
                preco = CarregaPrecoProduto(produto->precos, precos);
                // The package may have changed since: the quantity rounds as if typed today.
                const QuantidadeDigitada q = LeQuantidade(QString::number(ArredondaInteiro(l.quantidade), 'f', 0), QString::number(produto->embalagem));
                quantidade = q.texto;
                motivo = q.mensagem;
                partes = CalculaPreco(preco.preco, quantidade.toDouble(), codFat, preco.nf, preco.os);
            }
            if (motivo.isEmpty())
                motivo = motivoRecusa(produto, preco, partes, preco.descontoAVista);
            if (!motivo.isEmpty()) {
                r.deixadas.append({l.codigo, l.descricao, motivo});
                continue;
            }
            LinhaNova n;
            n.codigoID = novo->codigoID;
            n.codigoIDSrv = novo->codigoIDSrv;
            n.produto = produto->produto;
            n.preco = preco.preco;
            n.quantidade = quantidade.toDouble();
            n.embalagem = produto->embalagem;
            n.unidade = produto->unidade;
            n.descontoAVista = produto->precos.descontoAVista;
            n.precos = preco;
            n.partes = partes;
            PedidoLocal::AcrescentaLinha(linhas, n);
        }
    } catch (const fb::ErroBanco& e) {
        mensagens.erro(QStringLiteral("Ocorreu um erro ao gravar o pedido: ") + e.texto());
        if (novo)
            descarta(pedido, novo->codigoID);
        return r;
    }
    // An order with nothing to buy is not worth a code.
    if (linhas.vazio()) {
        descarta(pedido, novo->codigoID);
        return r;
    }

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
    r.linhas = linhas.quantidade();
    return r;
}
