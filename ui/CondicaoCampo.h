#pragma once

#include "data/Filtro.h"

class QLineEdit;

// The filter condition of an edit field as the screen shows it. The column defaults to the
// field's object name without its two-letter prefix; a masked field gives its shown text and
// the text its mask shows while empty (so an untouched CNPJ field adds no condition).
CondicaoFiltro CondicaoDoCampo(const QLineEdit* campo, const QString& coluna = {}, bool excluido = false);

// An initial/final pair of edit fields searching one column.
CondicaoFiltro CondicaoDoIntervalo(const QLineEdit* inicial, const QLineEdit* final, const QString& coluna);
