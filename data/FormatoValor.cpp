/*
 * Turns cell values into the text a grid shows, using Brazilian Portuguese number grouping and
 * fixed date patterns. Numbers from decimals, texts and plain numeric values all pass through one
 * conversion to double first.
 */
#include "data/FormatoValor.h"

#include "data/fb/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {

const QLocale& brasil()
{
    static const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    return local;
}

double numero(const QVariant& valor)
{
    if (valor.userType() == qMetaTypeId<fb::Decimal>())
        return valor.value<fb::Decimal>().paraDouble();
    if (valor.typeId() == QMetaType::QString)
        return valor.toString().trimmed().toDouble();
    return valor.toDouble();
}

} // namespace

QString FormataValor(const QVariant& valor, Formato formato)
{
    const bool vazio = !valor.isValid() || valor.isNull();
    switch (formato) {
    case Formato::Dinheiro:
        return brasil().toString(vazio ? 0.0 : numero(valor), 'f', 2);
    case Formato::Quantidade:
        // The value is rounded to whole units: 1250.6 shows as "1.251".
        return vazio ? QString() : brasil().toString(numero(valor), 'f', 0);
    case Formato::Data:
        return vazio ? QString()
                     : (valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate())
                           .toString(QStringLiteral("dd/MM/yyyy"));
    case Formato::DataHora:
        return vazio ? QString() : valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case Formato::Marcador:
        return {};
    case Formato::Texto:
        break;
    }
    if (vazio)
        return {};
    if (valor.userType() == qMetaTypeId<fb::Decimal>())
        return brasil().toString(valor.value<fb::Decimal>().paraDouble());
    return valor.toString();
}
