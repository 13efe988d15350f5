/*
 * Runs one list load at a time on a worker QThread and hands the finished dataset back on the
 * owner's thread through signals. A request is parked in espera_. iniciaEspera is reached from a
 * zero-delay timer, from concluiu or from aguarda, and moves that request into inicia, which
 * builds the thread around the kept connection and a shared Resultado. When the thread finishes, a
 * queued slot calls concluiu. It joins and frees the thread, starts any request that waited
 * meanwhile, then emits carregada or falhou with the request's number.
 */
#include "data/CargaConjunto.h"

#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

CargaConjunto::CargaConjunto(const fb::Conexao::Parametros& banco, QObject* parent)
    : QObject(parent), banco_(banco)
{
}

// The waiting request is dropped first so nothing new starts. The running thread is then joined
// before deletion, because it still uses conexao_, a member destroyed only after this body.
CargaConjunto::~CargaConjunto()
{
    espera_.reset();
    if (linha_) {
        linha_->wait();
        delete linha_;
    }
}

bool CargaConjunto::ocupada() const
{
    // Counts as busy even when a request is only waiting for its timer.
    return linha_ != nullptr || espera_.has_value();
}

void CargaConjunto::carrega(const ConsultaMontada& consulta, Preparo preparo, int pedido)
{
    // The query form becomes a Leitura. The lambda holds its own copy of the query and the
    // preparo, so both outlive the caller's objects. The statement is built on the loading
    // thread's connection, and preparo runs before the rows are read.
    carrega(
        [consulta, preparo = std::move(preparo)](fb::Conexao& conexao, fb::Transacao& transacao, ConjuntoDados& destino) {
            fb::Comando comando(conexao);
            consulta.aplicaEm(comando);
            if (preparo)
                preparo(destino);
            destino.carrega(comando, transacao);
        },
        pedido);
}

void CargaConjunto::carrega(Leitura leitura, int pedido)
{
    // Overwrites a request already waiting, so only the newest one survives. While a load runs no
    // timer is set, because concluiu picks this request up when that load ends.
    espera_ = Pedido{std::move(leitura), pedido};
    // Started from the event loop, so the rows already loaded are painted before the load
    // takes a core.
    if (!linha_)
        QTimer::singleShot(0, this, &CargaConjunto::iniciaEspera);
}

void CargaConjunto::iniciaEspera()
{
    // The timer may fire after aguarda or concluiu already started the request, or after descarta
    // emptied it.
    if (linha_ || !espera_)
        return;
    Pedido pedido = std::move(*espera_);
    espera_.reset();
    inicia(std::move(pedido));
}

void CargaConjunto::descarta()
{
    espera_.reset();
}

void CargaConjunto::inicia(Pedido pedido)
{
    // The worker fills resultado and concluiu reads it through resultado_. destino is the owner's
    // thread, where the dataset is moved before it is handed over.
    auto resultado = std::make_shared<Resultado>();
    QThread* destino = thread();
    resultado_ = resultado;
    numeroAtivo_ = pedido.numero;
    // The connection stays open from one load to the next; only the running load touches it.
    if (!conexao_)
        conexao_ = std::make_unique<fb::Conexao>(banco_);
    linha_ = QThread::create([&conexao = *conexao_, pedido = std::move(pedido), resultado, destino] {
        try {
            fb::Transacao transacao(conexao);
            // confirma is reached only when the read returned without throwing.
            fb::TransacaoGuarda guarda(transacao);
            auto conjunto = std::make_unique<ConjuntoDados>();
            pedido.leitura(conexao, transacao, *conjunto);
            guarda.confirma();
            conjunto->moveToThread(destino);
            resultado->conjunto = std::move(conjunto);
        } catch (const fb::ErroBanco& erro) {
            resultado->erro = erro.texto();
        } catch (const std::exception& erro) {
            resultado->erro = QString::fromUtf8(erro.what());
        }
    });
    // Each run gets a number. If aguarda has already finished run 3 and started run 4, the queued
    // finished signal of run 3 sees 3 != 4 and leaves run 4 alone.
    const int execucao = ++execucao_;
    connect(linha_, &QThread::finished, this, [this, execucao] {
        // aguarda() may have dealt with this run already.
        if (linha_ && execucao == execucao_)
            concluiu();
    }, Qt::QueuedConnection);
    linha_->start();
}

void CargaConjunto::concluiu()
{
    // The result and number are taken out before iniciaEspera, because starting the next load
    // overwrites resultado_ and numeroAtivo_.
    linha_->wait();
    delete linha_;
    linha_ = nullptr;
    const std::shared_ptr<Resultado> resultado = std::move(resultado_);
    const int numero = numeroAtivo_;
    iniciaEspera();
    if (resultado->conjunto)
        Q_EMIT carregada(numero, resultado->conjunto.release());
    else
        Q_EMIT falhou(numero, resultado->erro);
}

void CargaConjunto::aguarda()
{
    // The waiting request starts at once instead of on its timer. The loop repeats because each
    // concluiu may start the next waiting request.
    iniciaEspera();
    while (linha_) {
        linha_->wait();
        concluiu();
    }
}
