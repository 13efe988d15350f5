#pragma once

#include "sync/AndamentoAtualizacao.h"
#include "ui/Formularios.h"

#include <QPointer>

class Compartilhados;
class QWidget;

// Opens an update screen once: an existing one is only brought to the front; a new one is
// shown and runs its update at once. Returns when that update has ended; true when committed.
// While another update runs, that one comes to the front and nothing starts.
template <typename Tela>
bool abreUmaVez(Compartilhados& compartilhados, QWidget* dono, const QString& nomeFormulario)
{
    if (FormAberto(nomeFormulario) || AndamentoAtualizacao::instancia().trazParaFrente())
        return false;
    QPointer<Tela> tela = new Tela(compartilhados, dono);
    tela->show();
    return tela->sbAtualizaClick();
}
