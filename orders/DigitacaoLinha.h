#pragma once

#include "orders/AdicaoLinha.h"
#include "orders/PedidoLocal.h"

#include <functional>
#include <optional>

// The product being entered as a new line, without widgets: the product step's product and
// prices, the quantity step and the add step's checks and line. The entry screen binds its
// fields to it; quick entry and the repeated order take the same steps.
class DigitacaoLinha
{
public:
    // The product step: the product found, its prices loaded for the order's pricing, one
    // package proposed as the quantity and the line priced for it.
    void carrega(const ProdutoPedido& produto, const ContextoPreco& contexto, const QString& codFat);
    void limpa();

    const std::optional<ProdutoPedido>& produto() const { return produto_; }
    const PrecoCarregado& preco() const { return preco_; }
    const PartesPreco& partes() const { return partes_; }
    // The quantity the line goes in with, as shown.
    const QString& quantidade() const { return quantidade_; }

    // The quantity step: read, checked and rounded to the package, then the line priced again.
    // On failure the message to show; the quantity is then "1", as the field shows it.
    QString passoQuantidade(const QString& texto, const QString& codFat);

    // The add step's checks, in the clerk's order (see VerificaAdicao).
    RecusaAdicao verifica(bool jaNoPedido, double descontoAVista, const std::function<bool()>& confirmaForaDeLinha) const;
    LinhaNova linhaNova(int codigoID, int codigoIDSrv, const QString& codFat) const;

private:
    void precifica(const QString& codFat);

    std::optional<ProdutoPedido> produto_;
    PrecoCarregado preco_;
    PartesPreco partes_;
    QString quantidade_ = QStringLiteral("1");
};
