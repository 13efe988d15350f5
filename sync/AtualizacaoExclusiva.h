#pragma once

#include "data/fb/Transacao.h"

#include <QString>

namespace fb { class Conexao; }

// The shop's counters may share one database: a sign-in or update holds its row of
// ATUALIZACAO_EM_CURSO locked while it runs, so a second one, on any counter, is refused at once
// instead of both rewriting the same tables. The lock goes with the object, or with the process
// that held it if that dies.
class AtualizacaoExclusiva
{
public:
    explicit AtualizacaoExclusiva(fb::Conexao& local);

    // False when another download holds the row.
    bool obtem();

    static QString mensagemOcupada();

private:
    fb::Conexao& local_;
    fb::Transacao trava_;
};
