#pragma once

#include <QString>

// What the product browser asks of the order entry screen ("IncAltPedVendas") when it adds the
// current product to the open order. The order entry screen implements it.
class PedidoEmDigitacao
{
public:
    virtual ~PedidoEmDigitacao() = default;

    // Its CEP field edCodFat is empty.
    virtual bool cepVazio() const = 0;
    virtual void focaCep() = 0;
    // The product code into edProInicial and its exit step, the quantity into aeQtde and its
    // exit step, then the "Adicionar" step.
    virtual void adicionaProduto(const QString& codProduto, const QString& quantidade) = 0;
};

// The open order entry screen, or nothing when none is open.
PedidoEmDigitacao* PedidoAberto();
