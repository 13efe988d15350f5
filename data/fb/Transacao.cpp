/*
 * Each object holds at most one engine transaction handle. inicia or handleParaComando opens it
 * with the settings given at construction, and commit, rollback or abandona give it up and clear
 * transacao_, which is what ativa reports. prepara keeps the handle, so a prepared transaction
 * still needs commit, rollback or abandona afterwards. TransacaoGuarda calls inicia when built and
 * rolls back in its destructor unless confirma has committed first.
 */
#include "data/fb/Transacao.h"

#include "data/fb/Conexao.h"
#include "data/fb/Informacao.h"
#include "data/fb/Motor.h"

#include <vector>

using namespace Firebird;

namespace fb {

Transacao::Transacao(Conexao& conexao, Modo modo, int esperaBloqueioSegundos, Leitura leitura)
    : conexao_(conexao), modo_(modo), esperaBloqueio_(esperaBloqueioSegundos), leitura_(leitura)
{
}

Transacao::~Transacao()
{
    if (!ativa())
        return;
    try {
        rollback();
    } catch (const ErroBanco&) {
        // A lost link has nothing to roll back.
    }
}

void Transacao::inicia()
{
    if (transacao_)
        throw ErroBanco(QStringLiteral("A transação já está ativa."));
    transacao_ = iniciaNoMotor();
}

ITransaction* Transacao::iniciaNoMotor()
{
    IAttachment* anexo = conexao_.anexo();
    ITransaction* nova = nullptr;
    chama([&](ThrowStatusWrapper& s) {
        IXpbBuilder* tpb = util()->getXpbBuilder(&s, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&s, isc_tpb_write);
        tpb->insertTag(&s, isc_tpb_read_committed);
        tpb->insertTag(&s, leitura_ == Leitura::EsperaPendentes ? isc_tpb_no_rec_version : isc_tpb_rec_version);
        if (leitura_ == Leitura::IgnoraLimbo)
            tpb->insertTag(&s, isc_tpb_ignore_limbo);
        tpb->insertTag(&s, isc_tpb_wait);
        tpb->insertInt(&s, isc_tpb_lock_timeout, esperaBloqueio_);
        // The bytes are copied out before dispose, since the buffer belongs to the builder.
        std::vector<unsigned char> bytes(tpb->getBuffer(&s), tpb->getBuffer(&s) + tpb->getBufferLength(&s));
        tpb->dispose();
        nova = anexo->startTransaction(&s, bytes.size(), bytes.data());
    });
    return nova;
}

void Transacao::commit()
{
    if (!transacao_)
        throw ErroBanco(QStringLiteral("Nenhuma transação ativa para confirmar."));
    ITransaction* t = transacao_;
    chama([&](ThrowStatusWrapper& s) { t->commit(&s); });
    // Cleared only after the commit succeeds, so a failed commit leaves the transaction active for
    // a later rollback or for the destructor.
    transacao_ = nullptr;
}

void Transacao::prepara()
{
    if (!transacao_)
        throw ErroBanco(QStringLiteral("Nenhuma transação ativa para preparar."));
    ITransaction* t = transacao_;
    chama([&](ThrowStatusWrapper& s) { t->prepare(&s, 0, nullptr); });
}

qint64 Transacao::numero() const
{
    if (!transacao_)
        throw ErroBanco(QStringLiteral("Nenhuma transação ativa."));
    const std::vector<qint64> numero = informacao(transacao_, isc_info_tra_id);
    if (numero.empty())
        throw ErroBanco(QStringLiteral("Número da transação não informado."));
    return numero.front();
}

void Transacao::abandona()
{
    if (!transacao_)
        return;
    transacao_->release();
    transacao_ = nullptr;
}

void Transacao::rollback()
{
    if (!transacao_)
        return;
    ITransaction* t = transacao_;
    // Cleared before the call, so even a failed rollback leaves the object inactive; in that case
    // the handle is released and the error passed on.
    transacao_ = nullptr;
    try {
        chama([&](ThrowStatusWrapper& s) { t->rollback(&s); });
    } catch (const ErroBanco&) {
        t->release();
        throw;
    }
}

ITransaction* Transacao::handleParaComando()
{
    if (!transacao_) {
        // An explicit transaction must already have been started by the caller; the autocommit
        // form opens one here on first use.
        if (modo_ != Modo::Autocommit)
            throw ErroBanco(QStringLiteral("Comando executado sem transação ativa."));
        inicia();
    }
    return transacao_;
}

TransacaoGuarda::TransacaoGuarda(Transacao& transacao) : transacao_(transacao)
{
    // inicia throws when the transaction is already active, so a guard needs an idle Transacao.
    transacao_.inicia();
}

TransacaoGuarda::~TransacaoGuarda()
{
    // Still active means confirma was never reached or its commit failed.
    if (!transacao_.ativa())
        return;
    try {
        transacao_.rollback();
    } catch (const ErroBanco&) {
        // The link is gone; the server drops the transaction by itself.
    }
}

void TransacaoGuarda::confirma()
{
    transacao_.commit();
}

} // namespace fb
