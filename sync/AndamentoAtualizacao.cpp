/*
 * Keeps one program-wide pointer to the running update's screen; Marca sets it for its lifetime,
 * clears it on destruction, and each change is announced through mudou.
 */
#include "sync/AndamentoAtualizacao.h"

#include <QWidget>

AndamentoAtualizacao& AndamentoAtualizacao::instancia()
{
    static AndamentoAtualizacao andamento;
    return andamento;
}

bool AndamentoAtualizacao::trazParaFrente() const
{
    if (!tela_)
        return false;
    tela_->show();
    tela_->raise();
    tela_->activateWindow();
    return true;
}

AndamentoAtualizacao::Marca::Marca(QWidget* tela)
{
    AndamentoAtualizacao& a = instancia();
    a.tela_ = tela;
    Q_EMIT a.mudou(true);
}

AndamentoAtualizacao::Marca::~Marca()
{
    AndamentoAtualizacao& a = instancia();
    // If the screen is deleted first, QPointer clears itself and emAndamento turns false without
    // any mudou.
    a.tela_.clear();
    Q_EMIT a.mudou(false);
}
