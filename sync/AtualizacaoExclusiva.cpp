/*
 * Takes the update lock by reading row 1 of ATUALIZACAO_EM_CURSO WITH LOCK in a transaction of its
 * own, which stays open while the object lives.
 */
#include "sync/AtualizacaoExclusiva.h"

#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"

namespace {

// Long enough for a download that is just ending, short enough not to hold up the screen.
constexpr int EsperaSegundos = 2;

} // namespace

AtualizacaoExclusiva::AtualizacaoExclusiva(fb::Conexao& local)
    : local_(local), trava_(local, fb::Transacao::Modo::Explicita, EsperaSegundos)
{
}

// A repeat call while the lock is held returns true; a lock conflict within the two-second wait
// rolls back and answers false, and any other database error is rethrown.
bool AtualizacaoExclusiva::obtem()
{
    if (trava_.ativa())
        return true;
    trava_.inicia();
    try {
        fb::Comando q(local_, QStringLiteral("SELECT ID FROM ATUALIZACAO_EM_CURSO WHERE ID = 1 WITH LOCK"));
        q.abre(trava_);
        q.fecha();
        return true;
    } catch (const fb::ErroBanco& erro) {
        trava_.rollback();
        if (erro.conflito())
            return false;
        throw;
    }
}

QString AtualizacaoExclusiva::mensagemOcupada()
{
    return QStringLiteral("Outro computador da loja está atualizando os dados agora. Aguarde o fim dessa "
                          "atualização e tente novamente.");
}
