#pragma once

#include "kit/TipoColuna.h"

#include <QString>

#include <vector>

// A column the client reads or writes in the distributor's database.
struct ColunaEsperada
{
    QString tabela;
    QString coluna;
    TipoColuna tipo;
};

// Every column of every CREATE TABLE of a DDL script, in the script's order. The distributor's
// script shipped with the program (scriptDdl("servidor")) is the list of what the client uses.
// Raises std::runtime_error on a column whose type it does not know.
std::vector<ColunaEsperada> ColunasDoScript(const QString& script);

// The tables the client writes into besides reading them, and what it does there.
struct GravacaoEsperada
{
    QString tabela;
    char direito; // Firebird's letter in RDB$USER_PRIVILEGES: 'I' insert, 'U' update
};
// The order upload writes the order's header and lines and the access log, and stores the
// order counters in the shop's own row; each update and sign-in adds to the access log.
inline const std::vector<GravacaoEsperada> GravacoesDoCliente = {
    {QStringLiteral("CADPED_REP"), 'I'},
    {QStringLiteral("CADITE_REP"), 'I'},
    {QStringLiteral("CADVEN_ACESSO"), 'I'},
    {QStringLiteral("CADCLI"), 'U'},
};
