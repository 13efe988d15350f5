#pragma once

#include "orders/EdicaoLinha.h"
#include "ui/TelaBase.h"

#include <QPointer>

#include <optional>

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
    // The fields as typed, and the working state's fields shown.
    CamposLinha campos() const;
    void mostraCampos();

    QPointer<TIncAltPedVendas> pedido_;
    int linha_ = -1;
    std::optional<EdicaoLinha> edicao_;
    bool foiAtivado_ = false;
    bool fechando_ = false;
};
