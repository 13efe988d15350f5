/*
 * Resolves the customer and carrier codes typed in the order header. It trims the text, formats it
 * with its mask, looks it up in CadastrosPedido and returns the outcome for the screen to apply. A
 * customer that is found also brings its own carrier's code and whether it has bills.
 */
#include "orders/PassosCabecalho.h"

#include "ui/CampoCodigo.h"

PassoCliente PassoDoCliente(CadastrosPedido& cadastros, const QString& digitado, const QString& mascaraCliente,
                            const QString& mascaraTransportadora)
{
    PassoCliente r;
    const QString codigo = digitado.trimmed();
    // Blank input returns Vazio without a lookup, with every field empty.
    if (codigo.isEmpty())
        return r;
    const QString formatado = FormataCodigo(codigo, mascaraCliente);
    const std::optional<ClientePedido> cliente = cadastros.Cliente(formatado);
    if (!cliente) {
        // codigo stays empty, so the field is cleared.
        r.resultado = PassoCliente::Resultado::NaoEncontrado;
        return r;
    }
    r.resultado = PassoCliente::Resultado::Encontrado;
    r.codigo = formatado;
    r.cliente = *cliente;
    // A carrier id of 0 or less leaves codTransportadora empty.
    if (cliente->transportadora > 0)
        r.codTransportadora = FormataCodigo(QString::number(cliente->transportadora), mascaraTransportadora);
    r.temDocumentos = cadastros.TemDocumentos(cliente->cliente);
    // The comparison happens after masking, so the typed code counts only if it formats to exactly
    // "000000".
    r.clienteNovo = formatado == QLatin1String("000000");
    return r;
}

PassoTransportadora PassoDaTransportadora(CadastrosPedido& cadastros, const QString& digitado, const QString& mascara)
{
    PassoTransportadora r;
    const QString codigo = digitado.trimmed();
    if (codigo.isEmpty())
        return r;
    const QString formatado = FormataCodigo(codigo, mascara);
    const std::optional<TransportadoraPedido> transportadora = cadastros.Transportadora(formatado);
    // As for customers, codigo stays empty when nothing is found.
    if (!transportadora) {
        r.resultado = PassoTransportadora::Resultado::NaoEncontrada;
        return r;
    }
    r.resultado = PassoTransportadora::Resultado::Encontrada;
    r.codigo = formatado;
    r.transportadora = *transportadora;
    return r;
}
