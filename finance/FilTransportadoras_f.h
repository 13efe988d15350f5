#pragma once

#include "ui/NomesFormularios.h"
#include "ui/TelaFiltragem.h"

class Compartilhados;

// The carrier picker of the order entry screen, over the local carriers.
class TFilTransportadoras : public TelaFiltragem
{
    Q_OBJECT

public:
    static inline const QString& NomeForm = NomesFormularios::FilTransportadoras;

    explicit TFilTransportadoras(Compartilhados& compartilhados, QWidget* parent = nullptr);
};

// The "Filtragem de Transportadoras" button beside the carrier field `edTra`: a new picker under
// the field, or the open one closed (nullptr then). `escolhido` receives the chosen
// COD_TRANSPORTADORA, after the picker has closed; the entry screen puts it into the field
// and runs the field's exit step.
TFilTransportadoras* AbreFilTransportadoras(Compartilhados& compartilhados, QWidget* edTra,
                                            TelaFiltragem::Escolha escolhido);
