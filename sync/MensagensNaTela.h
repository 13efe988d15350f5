#pragma once

#include "data/Mensagens.h"

#include <QObject>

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
