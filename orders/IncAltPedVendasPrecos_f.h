#pragma once

#include "orders/RegrasPreco.h"
#include "ui/TelaBase.h"

#include <QPointer>
#include <QStringList>

class QLabel;
class QLineEdit;
class TIncAltPedVendas;

// The line editor: changes the quantity (rounded to the package) of the entry screen's current
// line and re-prices it with the line's stored chains; for "TALMOR" the sixth position is an
// additional discount with its own rules. Closing writes the line.
class TIncAltPedVendasPrecos : public TelaBase
{
    Q_OBJECT

public:
    static inline const QString NomeForm = QStringLiteral("IncAltPedVendasPrecos");

    explicit TIncAltPedVendasPrecos(TIncAltPedVendas& pedido);

    // Opens the editor on the entry screen's current line; nothing when the order has no lines.
    static TIncAltPedVendasPrecos* AbrePrecos(TIncAltPedVendas& pedido);

    // The quantity step: false when the quantity was refused (its message shown).
    bool aeQtdeExit();
    // Writes the line into the order; false when a check refused it (its message shown) or the
    // last quantity step failed. A line left as it was loaded is not written again.
    bool GravaItem();
    // Page Down: writes this line and moves to the next one of the order (the first after the
    // last).
    void ProximaLinha();

    QLabel* lbProduto;
    QLineEdit* aeQtde;
    QLineEdit* aePrecoLiq;
    QLineEdit* aePreco;
    QLineEdit* edEmbalagem;
    QLineEdit* edUnidade;
    QLineEdit* aeDes[7];
    QLineEdit* aeDesOS[7];

protected:
    bool teclaPrevia(QKeyEvent* evento) override;
    bool podeFechar() override;
    void changeEvent(QEvent* evento) override;

private:
    void carregaLinha();
    void LeDescontos();
    // The quantity and discounts differ from what the line was loaded with.
    bool alterada() const;

    QPointer<TIncAltPedVendas> pedido_;
    int linha_ = -1;
    Descontos7 nf_{}, os_{}, maximos_{};
    PartesPreco partes_;
    QStringList carregados_; // the quantity and discount texts as the line was loaded
    bool quantidadeRecusada_ = false; // until the clerk types another quantity
    bool foiAtivado_ = false;
    bool fechando_ = false;
};
