/*
 * Runs an update on a worker thread and passes its progress to the screen. ProgressoEnfileirado
 * turns each Progresso call into a queued call on contexto, which lives on the calling thread, so
 * the target is only touched there. ProgressoAtualizacaoEnfileirado adds the customer report and a
 * second queued relay for the informacao channel. The worker builds its own connections from
 * targets copied beforehand.
 */
#include "sync/ExecutaAtualizacao.h"

#include "data/Compartilhados.h"
#include "data/Mensagens.h"
#include "sync/ServicosNaTela.h"
#include "sync/ExecucaoEmSegundoPlano.h"

#include <QElapsedTimer>

namespace {

constexpr qint64 IntervaloPosicaoMs = 50;

// Runs on the worker: each report becomes a queued call on the screen's thread; bar positions
// are thinned out so a loop over many rows does not flood the screen's queue.
class ProgressoEnfileirado : public Progresso
{
public:
    ProgressoEnfileirado(QObject* contexto, Progresso& alvo) : contexto_(contexto), alvo_(alvo) { relogio_.start(); }

    void texto(const QString& t) override { naTela([this, t] { alvo_.texto(t); }); }
    void acrescenta(const QString& s) override { naTela([this, s] { alvo_.acrescenta(s); }); }
    void maximo(int m) override { naTela([this, m] { alvo_.maximo(m); }); }
    void posicao(int p) override
    {
        // Position 0 always passes, so a bar that starts over is never dropped. Any other position
        // within 50 ms of the last one sent is discarded: reports at 0, 20 and 60 ms send 0 and
        // 60.
        if (p != 0 && relogio_.elapsed() < IntervaloPosicaoMs)
            return;
        relogio_.restart();
        naTela([this, p] { alvo_.posicao(p); });
    }

protected:
    template <typename F>
    void naTela(F&& f)
    {
        // The lambdas capture this, so the relay must outlive every queued call;
        // executaEmSegundoPlano delivers those still pending before ExecutaAtualizacao returns and
        // destroys it.
        QMetaObject::invokeMethod(contexto_, std::forward<F>(f), Qt::QueuedConnection);
    }

    QObject* contexto_;

private:
    Progresso& alvo_;
    QElapsedTimer relogio_;
};

class ProgressoAtualizacaoEnfileirado : public ProgressoEnfileirado, public ProgressoAtualizacao
{
public:
    ProgressoAtualizacaoEnfileirado(QObject* contexto, ProgressoAtualizacao& alvo)
        : ProgressoEnfileirado(contexto, alvo), alvo_(alvo), informacao_(contexto, alvo.informacao())
    {
    }

    // Both bases declare these methods, and each override sends the call to the queued version.
    void texto(const QString& t) override { ProgressoEnfileirado::texto(t); }
    void acrescenta(const QString& s) override { ProgressoEnfileirado::acrescenta(s); }
    void maximo(int m) override { ProgressoEnfileirado::maximo(m); }
    void posicao(int p) override { ProgressoEnfileirado::posicao(p); }
    void cliente(const QString& razao) override { naTela([this, razao] { alvo_.cliente(razao); }); }
    Progresso& informacao() override { return informacao_; }

private:
    ProgressoAtualizacao& alvo_;
    ProgressoEnfileirado informacao_;
};

} // namespace

ResultadoAtualizacao ExecutaAtualizacao(ProgressoAtualizacao& tela, const EntradaAtualizacao& entrada, Compartilhados& c,
                                        AtualizaLancador lancador)
{
    // Read here on the calling thread, so the worker never touches c.
    const Compartilhados::Destinos destinos = c.destinos();

    QObject contexto;
    ProgressoAtualizacaoEnfileirado progresso(&contexto, tela);
    MensagensNaTela mensagensNaTela(&contexto, mensagens());

    ResultadoAtualizacao resultado;
    executaEmSegundoPlano(contexto, [&] {
        Compartilhados proprias;
        proprias.apontaPara(destinos);
        Atualizacao atualizacao(proprias, progresso, mensagensNaTela, lancador);
        resultado = atualizacao.Atualiza(entrada);
    });
    return resultado;
}
