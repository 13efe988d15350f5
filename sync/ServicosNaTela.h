#pragma once

#include "data/Mensagens.h"
#include "sync/ProgressoAcesso.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

// The services a worker thread reports through while a screen's thread keeps painting.

// Runs on the worker: every call becomes a queued call on the screen's thread. Positions are
// thinned out so a loop over many thousand rows (or bytes) does not flood the event queue.
class ProgressoNaTela : public ProgressoAcesso
{
public:
    // How often, at most, the bar position is sent to the screen.
    static constexpr qint64 IntervaloPosicaoMs = 50;

    ProgressoNaTela(QObject* contexto, QLabel* rotulo, QProgressBar* barra)
        : contexto_(contexto), rotulo_(rotulo), barra_(barra)
    {
        desdeUltimaPosicao_.start();
    }

    void texto(const QString& texto) override
    {
        naTela([l = rotulo_, texto] { if (l) l->setText(texto); });
    }
    void acrescenta(const QString& sufixo) override
    {
        naTela([l = rotulo_, sufixo] { if (l) l->setText(l->text() + sufixo); });
    }
    void maximo(int maximo) override
    {
        maximo_ = maximo;
        naTela([b = barra_, maximo] { if (b) b->setMaximum(maximo); });
    }
    void posicao(int posicao) override
    {
        // The start and the end of a bar always show.
        if (posicao != 0 && posicao != maximo_ && desdeUltimaPosicao_.elapsed() < IntervaloPosicaoMs)
            return;
        desdeUltimaPosicao_.restart();
        naTela([b = barra_, posicao] { if (b) b->setValue(posicao); });
    }
    void exibeBarra(bool visivel) override
    {
        naTela([b = barra_, visivel] { if (b) b->setVisible(visivel); });
    }

private:
    template <typename F>
    void naTela(F&& f)
    {
        QMetaObject::invokeMethod(contexto_, std::forward<F>(f), Qt::QueuedConnection);
    }

    QObject* contexto_;
    QPointer<QLabel> rotulo_;
    QPointer<QProgressBar> barra_;
    QElapsedTimer desdeUltimaPosicao_;
    int maximo_ = -1;
};

// Runs on the worker: shows each message on the screen's thread and waits for the answer.
class MensagensNaTela : public Mensagens
{
public:
    MensagensNaTela(QObject* contexto, Mensagens& alvo) : contexto_(contexto), alvo_(alvo) {}

    void informacao(const QString& texto) override { espera([&] { alvo_.informacao(texto); }); }
    void aviso(const QString& texto) override { espera([&] { alvo_.aviso(texto); }); }
    void erro(const QString& texto) override { espera([&] { alvo_.erro(texto); }); }
    bool pergunta(const QString& texto) override
    {
        bool resposta = false;
        espera([&] { resposta = alvo_.pergunta(texto); });
        return resposta;
    }
    std::optional<QString> entrada(const QString& titulo, const QString& rotulo, const QString& inicial) override
    {
        std::optional<QString> resposta;
        espera([&] { resposta = alvo_.entrada(titulo, rotulo, inicial); });
        return resposta;
    }

private:
    template <typename F>
    void espera(F&& f)
    {
        // Queued before the worker's end is reported, so the screen's loop always answers it.
        QMetaObject::invokeMethod(contexto_, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }

    QObject* contexto_;
    Mensagens& alvo_;
};
