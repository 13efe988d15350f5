#pragma once

#include "ui/NomesFormularios.h"
#include "ui/TelaFiltragem.h"

class Compartilhados;

// The customer picker of the order entry screen, over the local customers; it searches as soon
// as it is shown.
class TFilClientes : public TelaFiltragem
{
    Q_OBJECT

public:
    static inline const QString& NomeForm = NomesFormularios::FilClientes;

    explicit TFilClientes(Compartilhados& compartilhados, QWidget* parent = nullptr);
};

// The customer button beside the order's customer code field: a new picker under the field, or
// the open one closed (nullptr then). `escolhido` receives the chosen COD_CLIENTE, after the
// picker has closed; the entry screen puts it into the field and runs the field's exit step.
TFilClientes* AbreFilClientes(Compartilhados& compartilhados, QWidget* campoCliente, TelaFiltragem::Escolha escolhido);
