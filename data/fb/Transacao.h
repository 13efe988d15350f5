#pragma once

#include <QtGlobal>

namespace Firebird { class ITransaction; }

namespace fb {

class Conexao;

// A read-committed, record-version transaction that waits at most a few seconds for locks.
// In the autocommit form every statement run through it gets an engine transaction of its own,
// committed when the statement is done, so one statement's commit never ends another's cursor.
class Transacao
{
public:
    enum class Modo { Explicita, Autocommit };
    // What a read does with a row another transaction changed and has not ended: reads the last
    // committed version, or waits (up to the lock wait) to learn how that transaction ends.
    // IgnoraLimbo reads the last committed version also past a transaction left in limbo, where
    // the other two fail.
    enum class Leitura { UltimaConfirmada, EsperaPendentes, IgnoraLimbo };

    explicit Transacao(Conexao& conexao, Modo modo = Modo::Explicita, int esperaBloqueioSegundos = 15,
                       Leitura leitura = Leitura::UltimaConfirmada);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void inicia();
    void commit();
    void rollback();
    // First phase of a two-phase commit: after it, a crash leaves the transaction in limbo, to be
    // resolved by whoever knows how its other half ended.
    void prepara();
    // Lets go of a prepared transaction without ending it, so it stays in limbo.
    void abandona();
    bool ativa() const { return transacao_ != nullptr; }
    // The engine's number of the active explicit transaction, as its limbo list names it.
    qint64 numero() const;
    bool autocommit() const { return modo_ == Modo::Autocommit; }
    Conexao& conexao() const { return conexao_; }

    // The engine transaction of the explicit form; the autocommit form starts one when needed.
    Firebird::ITransaction* handleParaComando();
    // A new engine transaction with this one's settings, owned by the caller (autocommit statements).
    Firebird::ITransaction* iniciaNoMotor();

private:
    Conexao& conexao_;
    Modo modo_;
    int esperaBloqueio_;
    Leitura leitura_;
    Firebird::ITransaction* transacao_ = nullptr;
};

// Starts a transaction and rolls it back when the scope ends without confirma().
class TransacaoGuarda
{
public:
    explicit TransacaoGuarda(Transacao& transacao);
    ~TransacaoGuarda();
    TransacaoGuarda(const TransacaoGuarda&) = delete;
    TransacaoGuarda& operator=(const TransacaoGuarda&) = delete;

    void confirma();

private:
    Transacao& transacao_;
};

} // namespace fb
