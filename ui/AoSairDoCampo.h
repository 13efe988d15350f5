#pragma once

#include <functional>

class QWidget;

// Runs `acao` each time the focus leaves `campo` for another control (another window or a
// drop-down list taking the focus is not leaving it). The watch ends with the field.
void AoSairDoCampo(QWidget* campo, std::function<void()> acao);
