#pragma once

#include "ui/TelaBase.h"

class Compartilhados;
class ConjuntoDados;
class QLabel;
class QTableView;

// What the distributor did with the shop's orders: its invoiced orders of the last 30 days (number,
// date, status, invoice number and value, with totals) and, beside them, the orders this shop sent
// over the same days. The two are not paired: the history the distributor returns carries no
// reference to the order that was sent (see orders/PedidosDistribuidor.h).
class TConPedidosDistribuidor : public TelaBase
{
    Q_OBJECT

public:
    static inline const QString NomeForm = QStringLiteral("ConPedidosDistribuidor");

    explicit TConPedidosDistribuidor(Compartilhados& compartilhados, QWidget* parent = nullptr);

    QTableView* dbGridFaturados;
    QTableView* dbGridEnviados;
    QLabel* lbTotais;
    QLabel* lbAviso;

    ConjuntoDados* cdFaturados() const { return faturados_; }
    ConjuntoDados* cdEnviados() const { return enviados_; }

    void Carrega();

private:
    Compartilhados& c_;
    ConjuntoDados* faturados_;
    ConjuntoDados* enviados_;
};

// The opener: the open screen comes forward, or a new one opens loaded.
TConPedidosDistribuidor* AbrePedidosDistribuidor(Compartilhados& compartilhados, QWidget* dono = nullptr);
