#pragma once

#include "ui/NomesFormularios.h"
#include "ui/TelaBase.h"

class Compartilhados;
struct PainelMarcas;

// The main brands: the build's company page of supplier logos; a click on a logo opens the
// product browser on that supplier.
class TConPrincipaisMarcas : public TelaBase
{
    Q_OBJECT

public:
    static inline const QString& NomeForm = NomesFormularios::ConPrincipaisMarcas;
    static inline const QString Instrucao = QStringLiteral("Click no logo para visualizar os produtos!");

    // The main screen's brands button: the open screen, or a new one.
    static TConPrincipaisMarcas* Abre(Compartilhados& compartilhados, QWidget* dono);

    TConPrincipaisMarcas(Compartilhados& compartilhados, QWidget* parent = nullptr);

    // A logo's click: an open product browser only comes forward, otherwise a new one searches
    // the supplier.
    void logoClick(const QString& fornecedor);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QWidget* montaPainel(const PainelMarcas& painel);

    Compartilhados& c_;
};
