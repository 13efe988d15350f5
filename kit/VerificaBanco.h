#pragma once

#include "kit/EsquemaEsperado.h"

#include <QStringList>

namespace fb {
class Conexao;
}

// What the check of a distributor's database found.
struct RelatorioBanco
{
    QStringList bloqueios;    // keeps the shops from signing in, updating or sending orders
    QStringList avisos;       // works, but may fail on some data
    QStringList informacoes;  // the account, the character sets

    bool bloqueia() const { return !bloqueios.isEmpty(); }
    // The whole report, one finding a line, with a closing verdict.
    QString texto() const;
};

// Reads the database's own description through `conexao` (only reads; its transaction is rolled
// back) and compares it with what the client uses: every table and column of `esperadas` with a
// compatible type and enough room; the account's right to read every one of those tables and to
// write the ones in GravacoesDoCliente; no column the client does not fill that an insert must
// fill; the declared character sets.
RelatorioBanco VerificaBanco(fb::Conexao& conexao, const std::vector<ColunaEsperada>& esperadas);
