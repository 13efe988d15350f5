/*
 * Converts between QString and the bytes of the three supported sets, and maps each set to and
 * from the engine's names and identifiers. UTF8 goes through Qt's own codec. WIN1252 and NONE
 * share one byte-per-character path, where only 0x80..0x9F needs the table and every other byte
 * equals its code point.
 */
#include "data/fb/ConjuntoCaracteres.h"

#include <QHash>

#include <array>

namespace fb {

namespace {

constexpr unsigned IdNone = 0;
constexpr unsigned IdUtf8 = 4;
constexpr unsigned IdWin1252 = 53;

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes. The rest is Latin-1.
constexpr std::array<char16_t, 32> faixa80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

const QHash<char16_t, char>& inversa80()
{
    // Built once on first use. The zero entries are skipped, so the unassigned bytes have no
    // inverse and code points outside the table fall back to "?".
    static const QHash<char16_t, char> tabela = [] {
        QHash<char16_t, char> t;
        for (std::size_t i = 0; i < faixa80.size(); ++i) {
            if (faixa80[i])
                t.insert(faixa80[i], char(0x80 + i));
        }
        return t;
    }();
    return tabela;
}

} // namespace

std::optional<ConjuntoCaracteres> conjuntoPorNome(const QString& nome)
{
    // Surrounding spaces and case are ignored: " win1252 " gives Win1252.
    const QString n = nome.trimmed().toUpper();
    if (n == QLatin1String("UTF8"))
        return ConjuntoCaracteres::Utf8;
    if (n == QLatin1String("WIN1252"))
        return ConjuntoCaracteres::Win1252;
    if (n == QLatin1String("NONE"))
        return ConjuntoCaracteres::Nenhum;
    return std::nullopt;
}

std::optional<ConjuntoCaracteres> conjuntoPorId(unsigned id)
{
    switch (id) {
    case IdUtf8: return ConjuntoCaracteres::Utf8;
    case IdWin1252: return ConjuntoCaracteres::Win1252;
    case IdNone: return ConjuntoCaracteres::Nenhum;
    default: return std::nullopt;
    }
}

QString nomeNoMotor(ConjuntoCaracteres conjunto)
{
    switch (conjunto) {
    case ConjuntoCaracteres::Utf8: return QStringLiteral("UTF8");
    case ConjuntoCaracteres::Win1252: return QStringLiteral("WIN1252");
    case ConjuntoCaracteres::Nenhum: break;
    }
    // Reached for Nenhum and for any value outside the enum, which also maps to NONE.
    return QStringLiteral("NONE");
}

unsigned idNoMotor(ConjuntoCaracteres conjunto)
{
    switch (conjunto) {
    case ConjuntoCaracteres::Utf8: return IdUtf8;
    case ConjuntoCaracteres::Win1252: return IdWin1252;
    case ConjuntoCaracteres::Nenhum: break;
    }
    return IdNone;
}

QByteArray codifica(ConjuntoCaracteres conjunto, const QString& texto)
{
    if (conjunto == ConjuntoCaracteres::Utf8)
        return texto.toUtf8();
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // 0..0x7F and 0xA0..0xFF keep their value as the byte, so U+00E9 becomes 0xE9. Anything
        // else goes through the table, one UTF-16 code unit at a time.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            bytes.append(char(u));
        else
            bytes.append(inversa80().value(u, '?'));
    }
    return bytes;
}

QString decodifica(ConjuntoCaracteres conjunto, const char* dados, qsizetype tamanho)
{
    if (conjunto == ConjuntoCaracteres::Utf8)
        return QString::fromUtf8(dados, tamanho);
    QString texto(tamanho, Qt::Uninitialized);
    for (qsizetype i = 0; i < tamanho; ++i) {
        const auto b = static_cast<unsigned char>(dados[i]);
        // One character per byte, so the text is as long as the input: 0x41 gives "A", and an
        // unassigned byte (a table zero) gives U+FFFD.
        const char16_t u = (b >= 0x80 && b < 0xA0) ? faixa80[b - 0x80] : char16_t(b);
        texto[i] = QChar(u ? u : char16_t(0xFFFD));
    }
    return texto;
}

} // namespace fb
