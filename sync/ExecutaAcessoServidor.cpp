#include "sync/ExecutaAcessoServidor.h"

#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Compartilhados.h"
#include "sync/AcessoServidor.h"
#include "sync/MensagensNaTela.h"
#include "sync/ProgressoAcesso.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>

namespace {

// How often, at most, the bar position is sent to the screen.
constexpr qint64 IntervaloPosicaoMs = 50;

// Runs on the worker: every call becomes a queued call on the screen's thread. Positions are
// thinned out so a loop over many thousand rows does not flood the screen's event queue.
class ProgressoNaTela : public ProgressoAcesso
{
public:
    ProgressoNaTela(QObject* contexto, QLabel* lbAcesso, QProgressBar* pbProgresso)
        : contexto_(contexto), lbAcesso_(lbAcesso), pbProgresso_(pbProgresso)
    {
        desdeUltimaPosicao_.start();
    }

    void texto(const QString& texto) override
    {
        naTela([l = lbAcesso_, texto] { if (l) l->setText(texto); });
    }
    void acrescenta(const QString& sufixo) override
    {
        naTela([l = lbAcesso_, sufixo] { if (l) l->setText(l->text() + sufixo); });
    }
    void maximo(int maximo) override
    {
        naTela([b = pbProgresso_, maximo] { if (b) b->setMaximum(maximo); });
    }
    void posicao(int posicao) override
    {
        if (posicao != 0 && desdeUltimaPosicao_.elapsed() < IntervaloPosicaoMs)
            return;
        desdeUltimaPosicao_.restart();
        naTela([b = pbProgresso_, posicao] { if (b) b->setValue(posicao); });
    }
    void exibeBarra(bool visivel) override
    {
        naTela([b = pbProgresso_, visivel] { if (b) b->setVisible(visivel); });
    }

private:
    template <typename F>
    void naTela(F&& f)
    {
        QMetaObject::invokeMethod(contexto_, std::forward<F>(f), Qt::QueuedConnection);
    }

    QObject* contexto_;
    QPointer<QLabel> lbAcesso_;
    QPointer<QProgressBar> pbProgresso_;
    QElapsedTimer desdeUltimaPosicao_;
};

} // namespace

ResultadoAcessoServidor ExecutaAcessoServidor(QLabel* lbAcesso, QProgressBar* pbProgresso, const QString& usuario,
                                              const QString& senha, Compartilhados& c)
{
    const Globais& g = Globais::atual();
    EntradaAcessoServidor entrada;
    entrada.usuario = usuario;
    entrada.senha = senha;
    entrada.versao = g.Versao;
    entrada.nomeComputador = g.NomeComputador;
    entrada.mascaraTransportadora = g.MascaraTransportadora;

    // The worker's own connections, made like the screen's; the screen's are never touched there.
    const fb::Conexao::Parametros local = c.dbCorvanta.parametros();
    const fb::Conexao::Parametros servidor = c.dbServer.parametros();
    const QString chave = c.Cripto.Key();

    // Owned by this thread: the target of every queued call from the worker.
    QObject contexto;
    ProgressoNaTela progresso(&contexto, lbAcesso, pbProgresso);
    MensagensNaTela mensagensNaTela(&contexto, mensagens());

    ResultadoAcessoServidor resultado;
    QThread* trabalhador = QThread::create([&] {
        Compartilhados proprias;
        proprias.dbCorvanta.defineBanco(local.banco);
        proprias.dbCorvanta.defineSenha(local.senha);
        proprias.dbServer.defineBanco(servidor.banco);
        proprias.dbServer.defineSenha(servidor.senha);
        proprias.Cripto.SetKey(chave);
        AcessoServidor acesso(proprias, progresso, mensagensNaTela);
        resultado = acesso.ConectaServidor(entrada);
    });
    QEventLoop espera;
    QObject::connect(trabalhador, &QThread::finished, &espera, &QEventLoop::quit);
    trabalhador->start();
    espera.exec();
    trabalhador->wait();
    delete trabalhador;
    // Progress calls still queued belong to the run that just ended: show them.
    QCoreApplication::sendPostedEvents(&contexto);
    return resultado;
}
