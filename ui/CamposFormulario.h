#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The edit fields the screens share, named for the filter building (ColunaDoComponente).
namespace Campos {

// The text a date field shows while empty.
inline const QString DataVazia = QStringLiteral("  /  /    ");

enum class Mascara { CNPJ, CPF, CEP, Fone };

// A plain edit of up to `maximo` characters (0: no limit).
QLineEdit* Texto(const QString& nome, int maximo, QWidget* pai);
// Typed in upper case, whatever the keyboard gives.
QLineEdit* Maiusculo(const QString& nome, int maximo, QWidget* pai);
// "dd/mm/yyyy", showing DataVazia while empty.
QLineEdit* Data(const QString& nome, QWidget* pai);
// The document, postal code and phone masks; their empty texts are MascaraVaziaCNPJ,
// MascaraVaziaCPF, "     -   " and "(    )    -    ".
QLineEdit* Mascarado(const QString& nome, Mascara mascara, QWidget* pai);

} // namespace Campos
