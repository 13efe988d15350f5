/*
 * Checks `FormataValor` across its formats. Money and quantity use '.' for thousands and ',' for
 * decimals. A null money value prints as "0,00", while a null quantity or date prints empty. An
 * `fb::Decimal{123456, 2}` is read with two decimal places, giving 1.234,56. Dates drop the time
 * unless `DataHora` is asked for, and `Marcador` prints nothing for "T".
 */
#include "data/FormatoValor.h"

#include "data/fb/Decimal.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

TEST(FormatoValor, MoneyQuantityAndDates)
{
    const struct { QVariant valor; Formato formato; const char* esperado; } casos[] = {
        {1250.75, Formato::Dinheiro, "1.250,75"},
        {1234567.5, Formato::Dinheiro, "1.234.567,50"},
        {QVariant(), Formato::Dinheiro, "0,00"},
        {QVariant::fromValue(fb::Decimal{123456, 2}), Formato::Dinheiro, "1.234,56"},
        {QVariant::fromValue(qint64(3)), Formato::Dinheiro, "3,00"},
        {1250.0, Formato::Quantidade, "1.250"},
        {12.0, Formato::Quantidade, "12"},
        {QVariant(), Formato::Quantidade, ""},
        {QDate(2024, 3, 7), Formato::Data, "07/03/2024"},
        {QDateTime(QDate(2024, 3, 7), QTime(13, 5, 9)), Formato::Data, "07/03/2024"},
        {QDateTime(QDate(2024, 3, 7), QTime(13, 5, 9)), Formato::DataHora, "07/03/2024 13:05:09"},
        {QVariant(), Formato::Data, ""},
        {QStringLiteral("T"), Formato::Marcador, ""},
        {QStringLiteral("Digitado"), Formato::Texto, "Digitado"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataValor(c.valor, c.formato), QString::fromUtf8(c.esperado)) << c.valor.toString().toStdString();
}
