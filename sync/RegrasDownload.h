#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The rules of the data download that need no database: company rules, month columns,
// availability, stock and the conversions of server texts.

// Rules switched by the distributor's short name (CONTROLE.CT_NOMEEMPRESA).
struct RegrasEmpresa
{
    bool somaEstoques = false;           // "ELVORIN": stock is the sum of the three stock places
    bool excluiLinhasDoDesconto = false; // "GALDREN": customer discounts skip lines 220 and 806
    bool descontosPorLinha = false;      // "TALMOR": customer discounts per product line

    static RegrasEmpresa de(const QString& empresaNome);
};

// "PR_MESmm" of the three months before the server's month, newest first
// (a server time in March gives February, January, December).
QStringList ColunasMeses(const QDateTime& dataServidor);

// The month columns as lines of a select list, with a line "," between them.
QStringList LinhasColunasMeses(const QDateTime& dataServidor);

// The seven-level discount assignment of the catalogue: "UPDATE PRODUTOS SET " and, for each
// level, "DESCONTOnn = :DESCONTOnn, DESCONTO_MAXnn = :DESCONTOnn" with a line "," between.
QStringList AtribuicaoDescontosProdutos();
// True only for rows whose discounts differ from :DESCONTO01 .. :DESCONTO07. Rows already
// holding the values are left unwritten, so an update costs what changed, not the catalogue.
QString DescontosDiferentes();

// A tenth of the average monthly sales over the three months.
double LimiteDisponibilidade(int mes1, int mes2, int mes3);

// "T" when the stock of place 1, taken as an integer, is above 0 and reaches the threshold.
QString Disponivel(double estoque1, double limite);

double Estoque(const RegrasEmpresa& regras, double estoque1, double estoque2, double estoque3);

// Prices below zero are stored as 0.
double PrecoNaoNegativo(double preco);

// A server text holding a whole number; 0 when it is not one.
int InteiroOuZero(const QString& texto);

// The carrier code of the server ("text holding a number") with the carrier mask.
// Raises std::invalid_argument when the text is not a number.
QString CodigoTransportadora(const QString& trCodTran, const QString& mascara);

// A server time as the statements write it ("mm/dd/yyyy hh:nn:ss"): the milliseconds of
// current_timestamp dropped, whole seconds kept. An invalid time stays invalid.
QDateTime HoraEmSegundos(const QDateTime& hora);
