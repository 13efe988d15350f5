#pragma once

#include "sync/ProgressoAcesso.h"

#include <QList>
#include <QStringList>

#include <functional>

// Records what a sign-in or download shows: every state the status label goes through, the
// progress maxima and positions, and the bar being shown or hidden.
class ProgressoTeste : public ProgressoAcesso
{
public:
    void texto(const QString& texto) override
    {
        rotulo = texto;
        rotulos << rotulo;
    }
    void acrescenta(const QString& sufixo) override
    {
        rotulo += sufixo;
        rotulos << rotulo;
    }
    void maximo(int maximo) override { maximos << maximo; }
    void posicao(int posicao) override
    {
        posicoes << posicao;
        if (aoPosicionar)
            aoPosicionar(rotulo, posicao);
    }
    void exibeBarra(bool visivel) override { barra << visivel; }

    // The label states that end a step (those ending in " OK").
    QStringList concluidos() const
    {
        QStringList r;
        for (const QString& s : rotulos) {
            if (s.endsWith(QLatin1String(" OK")))
                r << s;
        }
        return r;
    }

    QString rotulo;
    QStringList rotulos;
    QList<int> maximos;
    QList<int> posicoes;
    QList<bool> barra;
    // Called at each position with the label of the moment (to act in the middle of a step).
    std::function<void(const QString& rotulo, int posicao)> aoPosicionar;
};
