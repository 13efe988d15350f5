/*
 * Formats numeric codes through a mask, and installs a focus-out filter that rewrites a line
 * edit's text with that formatting.
 */
#include "ui/CampoCodigo.h"

#include "data/Texto.h"

#include <QEvent>
#include <QLineEdit>

QString FormataCodigo(const QString& texto, const QString& mascara)
{
    bool numero = false;
    // Blanks around the digits are trimmed before toLongLong; any other character makes it fail,
    // and the text returns untouched.
    const qlonglong valor = texto.trimmed().toLongLong(&numero);
    return numero ? FormataComMascara(double(valor), mascara) : texto;
}

namespace {

class FormatoAoSair : public QObject
{
public:
    // Parented to the field, so the filter is freed together with it.
    FormatoAoSair(QLineEdit* campo, const QString& mascara) : QObject(campo), mascara_(mascara) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusOut) {
            auto* campo = static_cast<QLineEdit*>(objeto);
            const QString formatado = FormataCodigo(campo->text(), mascara_);
            // Writing only when the text differs leaves an unchanged field's modified flag and
            // undo history alone.
            if (formatado != campo->text())
                campo->setText(formatado);
        }
        // Returning false lets the focus-out still reach the field.
        return false;
    }

private:
    QString mascara_;
};

} // namespace

void AplicaFormatoCodigo(QLineEdit* campo, const QString& mascara)
{
    campo->installEventFilter(new FormatoAoSair(campo, mascara));
}
