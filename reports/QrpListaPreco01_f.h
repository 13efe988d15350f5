#pragma once

#include "data/ConjuntoDados.h"
#include "data/Filtro.h"
#include "reports/Relatorio.h"

#include <QImage>
#include <array>
#include <QString>

class QWidget;
namespace fb { class Conexao; }

// The price list: code, net price and catalogue page of the products the browser lists, in four
// newspaper columns per page, with "Página No." N/total.
class TQrpListaPreco01
{
public:
    explicit TQrpListaPreco01(fb::Conexao& local);

    QString qrNomeRel = QStringLiteral("LISTA DE PREÇO");

    // Reads the products of the browser's statement (its text and bound values), out-of-line
    // products left out, ordered by product code.
    void abre(const ConsultaMontada& consultaNavegador);

    int quantidade() const { return cdGrid1.quantidade(); }
    relatorio::Definicao definicao() const;

    ConjuntoDados cdGrid1;

private:
    fb::Conexao& local_;
    QImage logo_;
};

// The browser's statement for the price list: its conditions and bound values kept, the condition
// that leaves out-of-line products added to its WHERE line, ordered by product code. The
// browser's statement ends with its WHERE line and its ORDER BY line.
ConsultaMontada ConsultaListaPreco(const ConsultaMontada& consultaNavegador);

// The net price of the list: the promotion price when there is one, else the list price less
// DESCONTO01..05 in turn (zero and negative ones skipped), rounded to cents at each step.
double PrecoListaPreco(double preco, double promocao, const std::array<double, 5>& descontos);

// The browser's Ctrl+P and Ctrl+V. "Nenhum registro localizado" when the list would be empty.
void ImprimeListaPreco(fb::Conexao& local, const ConsultaMontada& consultaNavegador, QWidget* pai);
void VisualizaListaPreco(fb::Conexao& local, const ConsultaMontada& consultaNavegador, QWidget* pai);
