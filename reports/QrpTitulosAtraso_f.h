#pragma once

#include "finance/DiasAtraso.h"
#include "data/ConjuntoDados.h"
#include "reports/Relatorio.h"

#include <QDateTime>
#include <QImage>

class QWidget;
namespace fb { class Conexao; }

// "Títulos em atraso": the overdue bills of the local database with their customers, ordered by
// customer name, one group per customer, with the days overdue and the total.
class TQrpTitulosAtraso
{
public:
    explicit TQrpTitulosAtraso(fb::Conexao& local);

    // Reads the bills and the database clock the days overdue are counted from.
    void abre();
    int quantidade() const { return cdGrid1.quantidade(); }
    relatorio::Definicao definicao() const;

    ConjuntoDados cdGrid1;

private:
    fb::Conexao& local_;
    QDateTime agora_;
    QImage logo_;
};


// The main screen's "Títulos em atraso" action: the preview, or "Nenhum registro localizado".
void AbreRelatorioTitulosAtraso(fb::Conexao& local, QWidget* pai);
