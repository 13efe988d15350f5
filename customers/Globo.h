#pragma once

class QLabel;
class QWidget;

// The turning globe of the customer screens, from ArquivoAnimacao (the built-in copy when that
// file cannot be read).
QLabel* CriaGlobo(QWidget* pai);
