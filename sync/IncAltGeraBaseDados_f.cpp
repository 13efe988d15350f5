/*
 * The full-update screen: a TelaAtualizacao of kind Cadastro whose live instance is published in a
 * global pointer and opened only through abreUmaVez.
 */
#include "sync/IncAltGeraBaseDados_f.h"

#include "sync/TelaAtualizacaoAbre.h"

TIncAltGeraBaseDados* IncAltGeraBaseDados = nullptr;

TIncAltGeraBaseDados::TIncAltGeraBaseDados(Compartilhados& compartilhados, QWidget* parent)
    : TelaAtualizacao(compartilhados, TipoAtualizacao::Cadastro, QStringLiteral("IncAltGeraBaseDados"), parent)
{
    IncAltGeraBaseDados = this;
    // Clearing the pointer on destruction keeps it from pointing at a deleted screen.
    connect(this, &QObject::destroyed, [] { IncAltGeraBaseDados = nullptr; });
}

bool TIncAltGeraBaseDados::Abre(Compartilhados& compartilhados, QWidget* dono)
{
    return abreUmaVez<TIncAltGeraBaseDados>(compartilhados, dono, QStringLiteral("IncAltGeraBaseDados"));
}
