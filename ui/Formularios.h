#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// A screen that may exist once is found by its form name among the application's top-level
// windows (object names compared ignoring case). A screen already closed and waiting to be
// freed carries the property PropriedadeEncerrada and is no longer found. Screens number
// themselves in PropriedadeOrdem as they are created, so "the last one" is the newest.
inline constexpr char PropriedadeEncerrada[] = "telaEncerrada";
inline constexpr char PropriedadeOrdem[] = "telaOrdem";

// Gives a new screen its creation number.
void NumeraTela(QWidget* tela);

bool FormExiste(const QString& nome);

// Brings the screen of that name to the front: shown, back to its normal size if minimised or
// maximised, raised and activated. Where several match, the newest is used. Returns it, or
// nullptr when there is none.
QWidget* TelaAberta(const QString& nome);
bool FormAberto(const QString& nome);

// The single-instance opening: the open screen of T's form name (T::NomeForm) comes forward
// as it is; otherwise `cria` makes a new one, `prepara` (if given) sets it up and it is shown.
//   auto* tela = AbreUnica<TConClientes>([&] { return new TConClientes(c, dono); });
template <class T, class Cria>
T* AbreUnica(Cria&& cria, const std::function<void(T&)>& prepara = {})
{
    if (auto* aberta = dynamic_cast<T*>(TelaAberta(T::NomeForm)))
        return aberta;
    T* tela = cria();
    if (prepara)
        prepara(*tela);
    tela->show();
    return tela;
}
