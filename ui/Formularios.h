#pragma once

#include <QString>

class QWidget;

// A screen that may exist once is found by its form name among the application's top-level
// windows (object names compared ignoring case). A screen already closed and waiting to be
// freed carries the property PropriedadeEncerrada and is no longer found. Screens number
// themselves in PropriedadeOrdem as they are created, so "the last one" is the newest.
inline constexpr char PropriedadeEncerrada[] = "telaEncerrada";
inline constexpr char PropriedadeOrdem[] = "telaOrdem";

// Gives a new screen its creation number.
void NumeraTela(QWidget* tela);

bool FormExiste(const QString& nome);

// Brings the screen of that name to the front: shown, restored if minimised, raised and
// activated. Where several match, the newest is used. False when there is none.
bool FormAberto(const QString& nome);
