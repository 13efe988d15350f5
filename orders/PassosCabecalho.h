#pragma once

#include "orders/CadastrosPedido.h"

#include <QString>

// The exit steps of the header's customer and carrier codes, without widgets: the code typed,
// re-formatted with its mask and looked up; the screen shows what they come to.

struct PassoCliente
{
    enum class Resultado { Vazio, NaoEncontrado, Encontrado };
    Resultado resultado = Resultado::Vazio;
    QString codigo;             // what the field shows afterwards (emptied when not found)
    ClientePedido cliente;
    QString codTransportadora;  // the customer's own carrier, formatted, for the carrier step
    bool temDocumentos = false; // the customer has bills: the receivables open
    bool clienteNovo = false;   // "000000": the unregistered customer's box opens
};

PassoCliente PassoDoCliente(CadastrosPedido& cadastros, const QString& digitado, const QString& mascaraCliente,
                            const QString& mascaraTransportadora);

struct PassoTransportadora
{
    enum class Resultado { Vazio, NaoEncontrada, Encontrada };
    Resultado resultado = Resultado::Vazio;
    QString codigo; // what the field shows afterwards (emptied when not found)
    TransportadoraPedido transportadora;
};

PassoTransportadora PassoDaTransportadora(CadastrosPedido& cadastros, const QString& digitado, const QString& mascara);
