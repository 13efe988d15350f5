#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QLabel;

// Puts shared pictures into a screen's frame labels, in order. At the first picture that
// cannot be loaded it shows "erro ao carregar a imagem " (error) and "Entre em contato com o
// nosso suporte." (information) and stops; the screen still opens. False after a failure.
bool ColocaImagens(const QList<QPair<QLabel*, QString>>& destinos);
