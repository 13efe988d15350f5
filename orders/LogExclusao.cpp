/*
 * Builds the deletion log of an order. It writes one fixed-width line for the order and one for
 * each order line, with fields padded but never cut, joined with CR LF and converted to
 * Windows-1252 bytes at the end. Numbers and moments become text through TextoNumeroSimples and
 * TextoDataHoraSimples before padding.
 */
#include "orders/LogExclusao.h"

#include <cmath>

namespace {

// Windows-1252 where it differs from Latin-1: the characters of bytes 0x80 to 0x9F (0 where the
// code page has none).
constexpr char16_t Cp1252Alto[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Characters that Latin-1 and Windows-1252 share keep their code as the byte. Others are searched
// among the 32 characters of bytes 0x80 to 0x9F (U+20AC gives 0x80), and any character not found
// becomes '?'. The loop works per UTF-16 unit, so a character outside the BMP yields two '?'.
QByteArray paraCp1252(const QString& texto)
{
    QByteArray saida;
    saida.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            saida += char(u);
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            if (Cp1252Alto[i] == u && u != 0)
                byte = char(0x80 + i);
        }
        saida += byte;
    }
    return saida;
}

// A field padded to its width; a line break inside a value would split the record, so control
// characters become blanks.
QString campo(QString valor, int largura)
{
    // Other_Control covers CR, LF and tab.
    for (QChar& c : valor) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return valor.leftJustified(largura, u' ', false);
}

} // namespace

QString NomeArquivoLogExclusao(int pedido)
{
    // The id is zero-padded to eight digits: 42 gives "logsis00000042".
    return QStringLiteral("logsis%1").arg(pedido, 8, 10, QLatin1Char('0'));
}

QString TextoNumeroSimples(std::optional<double> valor)
{
    // Absent, infinite or NaN values write an empty field.
    if (!valor || !std::isfinite(*valor))
        return {};
    // Zero, -0 included, writes "0".
    if (*valor == 0)
        return QStringLiteral("0");
    // At most 15 significant digits, with trailing zeros dropped. 1234.5 gives "1234,5", and
    // 2.5e-6 gives "2.5e-06" and then "2,5E-6".
    QString texto = QString::number(*valor, 'g', 15);
    // "1e+20" is written "1E20", "1e-05" "1E-5".
    const qsizetype e = texto.indexOf(u'e');
    if (e >= 0) {
        const int expoente = texto.mid(e + 1).toInt();
        texto = texto.left(e) + u'E' + QString::number(expoente);
    }
    return texto.replace(u'.', u',');
}

QString TextoDataHoraSimples(const QDateTime& valor)
{
    if (!valor.isValid())
        return {};
    // Midnight writes the date alone. An invalid moment writes an empty field.
    if (valor.time() == QTime(0, 0))
        return valor.toString(QStringLiteral("dd/MM/yyyy"));
    return valor.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString LinhaPedidoLog(const PedidoLogExclusao& pedido, const QDateTime& exclusao)
{
    // The deletion moment is written month-first and is 19 characters long, so it always overruns
    // its width of 15.
    return campo(pedido.codPedido, 10) + campo(pedido.razaoCliente, 40) + campo(pedido.cep, 10) +
           campo(TextoNumeroSimples(pedido.total), 15) + campo(TextoDataHoraSimples(pedido.emissao), 15) +
           campo(exclusao.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")), 15);
}

QString LinhaItemLog(const ItemLogExclusao& item)
{
    return campo(item.codigo, 15) + campo(TextoNumeroSimples(item.quantidade), 15) +
           campo(TextoNumeroSimples(item.precoLiquido), 15);
}

QByteArray TextoLogExclusao(const PedidoLogExclusao& pedido, const QList<ItemLogExclusao>& itens,
                            const QDateTime& exclusao)
{
    QString texto = LinhaPedidoLog(pedido, exclusao) + QStringLiteral("\r\n");
    for (const ItemLogExclusao& item : itens)
        texto += LinhaItemLog(item) + QStringLiteral("\r\n");
    // Every line ends with CR LF, the last one included.
    return paraCp1252(texto);
}
