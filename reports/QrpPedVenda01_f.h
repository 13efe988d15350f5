#pragma once

#include "data/ConjuntoDados.h"
#include "reports/Relatorio.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace fb { class Conexao; }

// The order, quotation or complement document: the order's header with its customer block, its
// lines with running totals, the payment condition, weight and observation, on A4 pages.
class TQrpPedVenda01
{
public:
    explicit TQrpPedVenda01(fb::Conexao& local);

    int CodigoID = 0;       // the order's internal key
    QString qrNomeRel;      // the title

    // Reads the header, the lines and the payment terms of CodigoID. False when the order does not
    // exist. Database errors propagate.
    bool abre();

    // The document over what abre() read; it refers to this object, which must outlive it.
    relatorio::Definicao definicao() const;

    // Header fields the callers name files and titles with.
    QString especie() const;
    QString codPedido() const;

    struct Totais
    {
        double valor = 0;
        double imposto = 0;
        double valorComImposto = 0;
        double quantidade = 0;
        double peso = 0;
    };
    const Totais& totais() const { return totais_; }
    // The two lines under "Condição Pagamento:".
    const QStringList& condicoes() const { return condicoes_; }
    // The customer block: name, city, phone, fax, CNPJ (typed in the order when CN is "T").
    QString campoCliente(const QString& campo) const;

    ConjuntoDados cdGrid1; // header
    ConjuntoDados cdGrid2; // lines

private:
    void leCondicoes();
    double alturaResumo(double largura) const;

    fb::Conexao& local_;
    Totais totais_;
    QStringList condicoes_;
    QImage logo_;
};

// n + " Parcela" (+ "s" from 2 on) + " - " + the first n terms joined by " / ".
QString TextoParcelas(int parcelas, const QList<QVariant>& prazos);
