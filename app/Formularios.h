#pragma once

#include <QString>

// A screen that may exist once is found by its form name among the application's top-level
// windows (object names compared ignoring case). A screen already closed and waiting to be
// freed carries the property PropriedadeEncerrada and is no longer found.
inline constexpr char PropriedadeEncerrada[] = "telaEncerrada";

bool FormExiste(const QString& nome);

// Brings the screen of that name to the front: shown, restored if minimised, raised and
// activated. Where several match, the last one found is used. False when there is none.
bool FormAberto(const QString& nome);
