#include "ui/FiltroTeclas.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

void AceitaDigitos(QLineEdit* campo, const QString& outros)
{
    QString classe = QStringLiteral("0-9");
    // Escaped one by one, so a "-", "]" or backslash cannot change the class.
    for (const QChar c : outros) {
        if (!c.isLetterOrNumber())
            classe += QLatin1Char('\\');
        classe += c;
    }
    campo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[%1]*").arg(classe)), campo));
}
