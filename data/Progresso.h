#pragma once

#include <QString>

// Where long work reports what it is doing: a status text, " OK" appended when a step ends, and a
// bar with a maximum and a position. Screens show it; tests record it.
class Progresso
{
public:
    virtual ~Progresso() = default;

    virtual void texto(const QString& texto) = 0;
    virtual void acrescenta(const QString& sufixo) = 0;
    virtual void maximo(int maximo) = 0;
    virtual void posicao(int posicao) = 0;
};
