#pragma once

#include <QColor>

// The named colours the screens share. Those that depend on the start-up (CorFundo, CorFoco,
// CorTitulo, CorNormal) live in Globais.
namespace Cores {

inline const QColor Marinho = QColor(0x00, 0x00, 0x80);
inline const QColor Vermelho = QColor(0xFF, 0x00, 0x00);
inline const QColor Azul = QColor(0x00, 0x00, 0xFF);
inline const QColor Preto = QColor(0x00, 0x00, 0x00);
// Odd records of a result grid.
inline const QColor Banda = QColor(0xDE, 0xDE, 0xDE);
// Focus colour of the customer list and record and of the term and carrier pickers.
inline const QColor FocoAzul = QColor(0xD5, 0xE9, 0xF3);
// Leaving colour of the customer record.
inline const QColor SaidaCadastro = QColor(0xF2, 0xF2, 0xF2);

} // namespace Cores
