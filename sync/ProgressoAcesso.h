#pragma once

#include "data/Progresso.h"

// The sign-in screen's progress: its label and bar, and the bar being shown or hidden.
class ProgressoAcesso : public Progresso
{
public:
    virtual void exibeBarra(bool visivel) = 0;
};
