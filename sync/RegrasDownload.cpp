/*
 * Database-free helpers for the data download: company switches, the month columns and the SQL
 * fragments built from them, availability and stock, and the conversions of server texts into
 * numbers and times. Callers splice the returned text into their own statements.
 */
#include "sync/RegrasDownload.h"

#include "data/Texto.h"

#include <QtMath>

#include <cmath>
#include <stdexcept>

RegrasEmpresa RegrasEmpresa::de(const QString& empresaNome)
{
    RegrasEmpresa regras;
    // Exact, case-sensitive matches; any other name leaves every rule off.
    regras.somaEstoques = empresaNome == QLatin1String("ELVORIN");
    regras.excluiLinhasDoDesconto = empresaNome == QLatin1String("GALDREN");
    regras.descontosPorLinha = empresaNome == QLatin1String("TALMOR");
    return regras;
}

QStringList ColunasMeses(const QDateTime& dataServidor)
{
    QStringList colunas;
    int mes = dataServidor.date().month();
    for (int i = 0; i < 3; ++i) {
        // Only the month is stepped back, wrapping January to December; the year is never used.
        // Month 1 gives PR_MES12, PR_MES11, PR_MES10.
        mes = mes == 1 ? 12 : mes - 1;
        colunas << QStringLiteral("PR_MES%1").arg(mes, 2, 10, QLatin1Char('0'));
    }
    return colunas;
}

QStringList LinhasColunasMeses(const QDateTime& dataServidor)
{
    QStringList linhas;
    for (const QString& coluna : ColunasMeses(dataServidor)) {
        // For a server date in February this gives PR_MES01, ",", PR_MES12, ",", PR_MES11.
        if (!linhas.isEmpty())
            linhas << QStringLiteral(",");
        linhas << coluna;
    }
    return linhas;
}

namespace {
QString nivel(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

QStringList AtribuicaoDescontosProdutos()
{
    QStringList linhas{QStringLiteral("UPDATE PRODUTOS SET ")};
    for (int n = 1; n <= 7; ++n) {
        // Both columns of a level are bound to the same parameter, so each maximum discount is set
        // equal to its discount.
        linhas << QStringLiteral("DESCONTO%1 = :DESCONTO%1, DESCONTO_MAX%1 = :DESCONTO%1").arg(nivel(n));
        if (n < 7)
            linhas << QStringLiteral(",");
    }
    return linhas;
}

QString DescontosDiferentes()
{
    QStringList condicoes;
    for (int n = 1; n <= 7; ++n)
        condicoes << QStringLiteral("DESCONTO%1 IS DISTINCT FROM :DESCONTO%1 OR DESCONTO_MAX%1 IS DISTINCT FROM :DESCONTO%1")
                         .arg(nivel(n));
    // IS DISTINCT FROM also treats a NULL against a value as a change; the parentheses let the
    // caller join the whole test with AND.
    return QLatin1Char('(') + condicoes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

double LimiteDisponibilidade(int mes1, int mes2, int mes3)
{
    // Sales of 10, 20 and 30 average 20 a month, giving a limit of 2.0.
    return (double(mes1) + double(mes2) + double(mes3)) / 3.0 * 0.1;
}

QString Disponivel(double estoque1, double limite)
{
    const qint64 inteiro = qRound64(estoque1);
    // The stock is rounded before comparing: 1.6 becomes 2 and reaches a limit of 2.0, while 0.4
    // becomes 0 and gives "F" even when the limit is 0.
    return (inteiro >= limite && inteiro > 0) ? QStringLiteral("T") : QStringLiteral("F");
}

double Estoque(const RegrasEmpresa& regras, double estoque1, double estoque2, double estoque3)
{
    return regras.somaEstoques ? estoque1 + estoque2 + estoque3 : estoque1;
}

double PrecoNaoNegativo(double preco)
{
    return preco < 0 ? 0.0 : preco;
}

int InteiroOuZero(const QString& texto)
{
    bool ok = false;
    // " 42 " gives 42; "4.2", an empty text or a number beyond the int range give 0.
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? valor : 0;
}

QString CodigoTransportadora(const QString& trCodTran, const QString& mascara)
{
    bool ok = false;
    // Trimmed before parsing, so " 7 " becomes 7 before the mask is applied.
    const double numero = trCodTran.trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("Código de transportadora não numérico: " + trCodTran.toStdString());
    return FormataComMascara(numero, mascara);
}

QDateTime HoraEmSegundos(const QDateTime& hora)
{
    // 12:00:00.750 becomes 12:00:00.000.
    return hora.isValid() ? hora.addMSecs(-hora.time().msec()) : hora;
}
