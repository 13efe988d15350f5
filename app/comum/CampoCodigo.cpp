/*
 * Pads numeric codes in line edits with leading zeros to the width of a mask. FormataCodigo does
 * the padding, and AplicaFormatoCodigo installs a filter that applies it each time the field loses
 * focus.
 */
#include "app/comum/CampoCodigo.h"

#include <QEvent>
#include <QLineEdit>

QString FormataCodigo(const QString& texto, const QString& mascara)
{
    bool numero = false;
    const qlonglong valor = texto.trimmed().toLongLong(&numero);
    // Text that is not a whole number after trimming comes back unchanged, so letters or an empty
    // field stay as typed.
    if (!numero)
        return texto;
    // The width is the count of '0' in the mask. With mask "000000", " 42" gives "000042" and -7
    // gives "-000007", because the sign is taken off before padding and put back after.
    // rightJustified never truncates, so a longer number keeps all its digits.
    const int largura = int(mascara.count(QLatin1Char('0')));
    QString digitos = QString::number(valor);
    const bool negativo = digitos.startsWith(QLatin1Char('-'));
    if (negativo)
        digitos.remove(0, 1);
    digitos = digitos.rightJustified(largura, QLatin1Char('0'));
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

namespace {

class FormatoAoSair : public QObject
{
public:
    FormatoAoSair(QLineEdit* campo, const QString& mascara) : QObject(campo), mascara_(mascara) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusOut) {
            auto* campo = static_cast<QLineEdit*>(objeto);
            const QString formatado = FormataCodigo(campo->text(), mascara_);
            // The text is set only when it differs, so an already padded code is left untouched.
            if (formatado != campo->text())
                campo->setText(formatado);
        }
        // Returning false lets the field still handle its own focus loss.
        return false;
    }

private:
    QString mascara_;
};

} // namespace

void AplicaFormatoCodigo(QLineEdit* campo, const QString& mascara)
{
    // The filter is parented to the field, so it is deleted along with it.
    campo->installEventFilter(new FormatoAoSair(campo, mascara));
}
