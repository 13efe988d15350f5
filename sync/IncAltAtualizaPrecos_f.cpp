/*
 * The price-update screen: a TelaAtualizacao of kind Precos whose live instance is published in a
 * global pointer and opened only through abreUmaVez.
 */
#include "sync/IncAltAtualizaPrecos_f.h"

#include "sync/TelaAtualizacaoAbre.h"

TIncAltAtualizaPrecos* IncAltAtualizaPrecos = nullptr;

TIncAltAtualizaPrecos::TIncAltAtualizaPrecos(Compartilhados& compartilhados, QWidget* parent)
    : TelaAtualizacao(compartilhados, TipoAtualizacao::Precos, QStringLiteral("IncAltAtualizaPrecos"), parent)
{
    IncAltAtualizaPrecos = this;
    // Clearing the pointer on destruction keeps it from pointing at a deleted screen.
    connect(this, &QObject::destroyed, [] { IncAltAtualizaPrecos = nullptr; });
}

bool TIncAltAtualizaPrecos::Abre(Compartilhados& compartilhados, QWidget* dono)
{
    return abreUmaVez<TIncAltAtualizaPrecos>(compartilhados, dono, QStringLiteral("IncAltAtualizaPrecos"));
}
