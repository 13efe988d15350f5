/*
 * Builds named QLineEdits for the screens: a plain one with an optional length limit, and variants
 * built on it that add an upper-casing validator or a Qt input mask. Each field gets its object
 * name here, whichever variant is asked for.
 */
#include "ui/CamposFormulario.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class Maiusculas : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override
    {
        // The validator rewrites the text in place and always accepts, so typed or pasted letters
        // become upper case instead of being refused.
        texto = texto.toUpper();
        return Acceptable;
    }
};

QString textoDaMascara(Campos::Mascara mascara)
{
    switch (mascara) {
    // In Qt's input mask syntax the character after ";" is the blank shown in empty positions,
    // here a space, which is why the empty texts are spaces and separators.
    case Campos::Mascara::CNPJ: return QStringLiteral("00.000.000/0000-00; ");
    case Campos::Mascara::CPF: return QStringLiteral("000.000.000-00; ");
    case Campos::Mascara::CEP: return QStringLiteral("00000-000; ");
    case Campos::Mascara::Fone: return QStringLiteral("(0000)0000-0000; ");
    }
    // Reached only with a value outside the enum; an empty mask leaves the field unmasked.
    return {};
}

} // namespace

namespace Campos {

QLineEdit* Texto(const QString& nome, int maximo, QWidget* pai)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    if (maximo > 0)
        campo->setMaxLength(maximo);
    return campo;
}

QLineEdit* Maiusculo(const QString& nome, int maximo, QWidget* pai)
{
    QLineEdit* campo = Texto(nome, maximo, pai);
    campo->setValidator(new Maiusculas(campo));
    return campo;
}

QLineEdit* Data(const QString& nome, QWidget* pai)
{
    QLineEdit* campo = Texto(nome, 0, pai);
    campo->setInputMask(QStringLiteral("00/00/0000; "));
    // The width is measured on one digit more than the date shows, plus 12 px, so the whole date
    // fits with room for the frame.
    campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    return campo;
}

QLineEdit* Mascarado(const QString& nome, Mascara mascara, QWidget* pai)
{
    QLineEdit* campo = Texto(nome, 0, pai);
    campo->setInputMask(textoDaMascara(mascara));
    return campo;
}

} // namespace Campos
