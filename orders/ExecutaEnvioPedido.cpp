/*
 * Two ways to send an order. ExecutaEnvioPedido runs EnvioPedido::envia on a worker with its own
 * connections and, once the worker has ended, copies the customer name it got back into Globais.
 * EnviaPedidoAtual asks first, builds the input from the globals and the entry screen, and runs
 * the upload with the screen held.
 */
#include "orders/ExecutaEnvioPedido.h"

#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "ui/AndamentoTela.h"
#include "data/fb/ErroBanco.h"
#include "orders/IncAltPedVendas_f.h"
#include "sync/ExecucaoEmSegundoPlano.h"
#include "sync/ServicosNaTela.h"

#include <QLineEdit>

ResultadoEnvioPedido ExecutaEnvioPedido(Compartilhados& c, const EntradaEnvioPedido& entrada)
{
    // The destinations are copied here, on this thread, before the worker starts. The worker uses
    // only this copy and never c.
    const Compartilhados::Destinos destinos = c.destinos();

    QObject contexto;
    MensagensNaTela mensagensNaTela(&contexto, mensagens());
    ResultadoEnvioPedido resultado;
    executaEmSegundoPlano(contexto, [&] {
        Compartilhados proprias;
        proprias.apontaPara(destinos);
        try {
            resultado = EnvioPedido(proprias, mensagensNaTela).envia(entrada);
        } catch (const fb::ErroBanco& erro) {
            // A connection that cannot be opened at all: nothing was written.
            mensagensNaTela.erro(erro.texto());
            resultado.situacao = ResultadoEnvioPedido::Situacao::Falhou;
        }
    });
    // Globais is written here, after the worker has ended, rather than from the worker thread. An
    // empty name leaves the global value as it was.
    if (!resultado.razaoCliente.isEmpty())
        Globais::atual().RazaoCliente = resultado.razaoCliente;
    return resultado;
}

void EnviaPedidoAtual(Compartilhados& c, QWidget* tela, int codigoID)
{
    // Asked before the screen is held: only a yes starts anything.
    if (!mensagens().pergunta(QStringLiteral("Enviar Pedido para ") + Globais::atual().EmpresaNome))
        return;
    EntradaEnvioPedido entrada = EntradaEnvioPedido::deGlobais(codigoID, EntradaEnvioPedido::Variante::Digitacao);
    // tela may be another kind of widget or null. Then the customer fields keep what deGlobais
    // set, and AndamentoTela gets null.
    auto* pedido = qobject_cast<TIncAltPedVendas*>(tela);
    if (pedido) {
        entrada.clienteTela = pedido->Cliente;
        entrada.clienteNovoTela = pedido->xClienteNovo;
        entrada.razaoNovoTela = pedido->edRazao->text();
    }
    // AndamentoTela lives until this function returns, so the screen stays held for the whole
    // upload.
    AndamentoTela andamento(pedido);
    ExecutaEnvioPedido(c, entrada);
}
