#pragma once

#include "data/ConjuntoDados.h"
#include "reports/Relatorio.h"

#include <QImage>

class QWidget;
namespace fb { class Conexao; }

// "Garantia - SAC": the customer's warranty and service cases with their items, read from the
// distributor's database, one group per case.
class TQrpSac01
{
public:
    explicit TQrpSac01(fb::Conexao& servidor);

    // Reads the cases of the customer CODCLI; database errors propagate.
    void abre(int codCli);
    int quantidade() const { return cdGrid1.quantidade(); }
    relatorio::Definicao definicao() const;

    ConjuntoDados cdGrid1;

private:
    fb::Conexao& servidor_;
    QImage logo_;
};

// The main screen's warranty button: the preview of the signed-in customer's cases, or
// "Nenhum SAC localizado" when there are none.
void AbreRelatorioSac(fb::Conexao& servidor, int codCliente, QWidget* pai);
