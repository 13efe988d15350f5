/*
 * Turns the payment-term texts of the entry screen into numbers and display text, and builds the
 * payment row from them. Each function works only on its arguments.
 */
#include "orders/PrazosPedido.h"

#include "data/Texto.h"

#include <QLocale>

#include <algorithm>

int PrazosMostrados(const QString& parcelas)
{
    bool ok = false;
    const int n = parcelas.toInt(&ok);
    // "25" shows 20 fields, "-3" shows none and "abc" shows none.
    return ok ? std::clamp(n, 0, PrazosPagamento) : 0;
}

bool PedePrazos(const QString& empresaNome, bool aVista, double total)
{
    // Only that one company name asks, and a zero or negative total never asks.
    return empresaNome == QLatin1String("GALDREN") && !aVista && total > 0;
}

QList<int> LePrazosEscolhidos(const QString& prazos)
{
    QList<int> dias;
    for (const QString& prazo : Divide(prazos, QLatin1Char('/'), 0))
        dias << prazo.trimmed().toInt();
    return dias;
}

int DiasPrazoAVista(const QString& prazo)
{
    return prazo.trimmed().toInt();
}

QString TextoDescontoAVista(double desconto)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(desconto, 'f', 2) + QStringLiteral("% Desconto");
}

QString PrazoAVistaGravado(const QString& conpag, int primeiroPrazo)
{
    if (conpag == QLatin1String("AV"))
        return conpag;
    // 7 becomes "007"; the width is only a minimum, so 1234 stays "1234".
    return QStringLiteral("%1").arg(primeiroPrazo, 3, 10, QLatin1Char('0'));
}

PagamentoPedido PagamentoDigitado(int tipoPgto, const QString& parcelas, const QString& parcelasOs,
                                  const QStringList& prazos, const QStringList& prazosOs)
{
    PagamentoPedido p;
    p.tipoPgto = tipoPgto;
    p.nParcelas = parcelas.toInt();
    p.nParcelasOs = parcelasOs.toInt();
    // A missing entry reads as an empty text and gives 0, and entries beyond the 20th are ignored.
    for (int n = 0; n < PrazosPagamento; ++n) {
        p.prazos[size_t(n)] = prazos.value(n).toInt();
        p.prazosOs[size_t(n)] = prazosOs.value(n).toInt();
    }
    return p;
}
