/*
 * Turns column types from two sources, the text of a DDL definition and the numeric fields of the
 * database catalog, into one TipoColuna shape, then grades a real column against an expected one.
 * Both readers build their values through the same small helpers, so names and sizes come out
 * alike whichever source they came from. Compara first folds whole-number decimals into integers
 * on both sides, so NUMERIC(9,0) in the script and INTEGER in the database meet as the same kind.
 */
#include "kit/TipoColuna.h"

#include <QRegularExpression>

namespace {

using Tipo = TipoColuna::Tipo;

TipoColuna de(Tipo t, int tamanho, const QString& nome, int precisao = 0, int escala = 0)
{
    return {t, tamanho, precisao, escala, nome};
}

TipoColuna inteiroDeBits(int bits)
{
    // Any width other than 16 or 32 is named BIGINT.
    return de(Tipo::Inteiro, bits, bits == 16 ? QStringLiteral("SMALLINT") : bits == 32 ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT"));
}

TipoColuna decimal(int precisao, int escala)
{
    return de(Tipo::Decimal, 0, QStringLiteral("NUMERIC(%1,%2)").arg(precisao).arg(escala), precisao, escala);
}

// A whole-number decimal is stored, and read, as the integer that holds its digits.
TipoColuna comoInteiro(const TipoColuna& t)
{
    if (t.tipo != Tipo::Decimal || t.escala != 0)
        return t;
    // Picks the smallest integer that holds the digits: precision up to 4 gives 16 bits, 5 to 9
    // give 32, anything above gives 64, so NUMERIC(9,0) becomes INTEGER; a type with a scale
    // passes through unchanged.
    return inteiroDeBits(t.precisao <= 4 ? 16 : t.precisao <= 9 ? 32 : 64);
}

} // namespace

std::optional<TipoColuna> TipoColuna::daDefinicao(const QString& definicao)
{
    // Collapsing spaces and upper-casing lets "varchar(60)" and "VARCHAR(60)" match the same
    // patterns; a CHAR written without a length matches none of the tests below and yields empty.
    const QString d = definicao.simplified().toUpper();
    static const QRegularExpression texto(QStringLiteral("^(VAR)?CHAR(?:ACTER)?(?: VARYING)?\\s*\\((\\d+)\\)"));
    static const QRegularExpression numero(QStringLiteral("^(?:NUMERIC|DECIMAL)\\s*\\((\\d+)\\s*(?:,\\s*(\\d+))?\\)"));
    if (const auto m = texto.match(d); m.hasMatch()) {
        const int n = m.captured(2).toInt();
        return de(Tipo::Texto, n, (m.captured(1).isEmpty() ? QStringLiteral("CHAR(%1)") : QStringLiteral("VARCHAR(%1)")).arg(n));
    }
    if (const auto m = numero.match(d); m.hasMatch())
        return decimal(m.captured(1).toInt(), m.captured(2).toInt());
    const auto comeca = [&](const char* nome) {
        // Requiring the name whole or followed by a space keeps "TIME" from matching "TIMESTAMP".
        return d == QLatin1String(nome) || d.startsWith(QLatin1String(nome) + QLatin1Char(' '));
    };
    if (comeca("SMALLINT"))
        return inteiroDeBits(16);
    if (comeca("INTEGER") || comeca("INT"))
        return inteiroDeBits(32);
    if (comeca("BIGINT"))
        return inteiroDeBits(64);
    if (comeca("DOUBLE PRECISION"))
        return de(Tipo::Real, 64, QStringLiteral("DOUBLE PRECISION"));
    if (comeca("FLOAT"))
        return de(Tipo::Real, 32, QStringLiteral("FLOAT"));
    if (comeca("DATE"))
        return de(Tipo::Data, 0, QStringLiteral("DATE"));
    if (comeca("TIMESTAMP"))
        return de(Tipo::DataHora, 0, QStringLiteral("TIMESTAMP"));
    if (comeca("TIME"))
        return de(Tipo::Hora, 0, QStringLiteral("TIME"));
    // Must come before the plain BLOB test, since "BLOB SUB_TYPE TEXT" also starts with "BLOB ".
    if (comeca("BLOB SUB_TYPE TEXT") || comeca("BLOB SUB_TYPE 1"))
        return de(Tipo::BlobTexto, 0, QStringLiteral("BLOB SUB_TYPE TEXT"));
    if (comeca("BLOB"))
        return de(Tipo::Blob, 0, QStringLiteral("BLOB"));
    return std::nullopt;
}

TipoColuna TipoColuna::doCatalogo(int tipoMotor, int subtipo, int caracteres, int precisao, int escala)
{
    // Subtype 1 or 2, or a negative scale, marks an exact number stored in an integer; the
    // catalog's scale is negative, hence the negation below. Example: type 8, subtype 1, precision
    // 9, scale -2 gives NUMERIC(9,2); with scale 0 it folds to INTEGER.
    const bool exato = subtipo == 1 || subtipo == 2 || escala < 0;
    switch (tipoMotor) {
    case 7: case 8: case 16:
        if (exato)
            return comoInteiro(decimal(precisao, -escala));
        return inteiroDeBits(tipoMotor == 7 ? 16 : tipoMotor == 8 ? 32 : 64);
    case 10: return de(Tipo::Real, 32, QStringLiteral("FLOAT"));
    case 27: return de(Tipo::Real, 64, QStringLiteral("DOUBLE PRECISION"));
    case 12: return de(Tipo::Data, 0, QStringLiteral("DATE"));
    case 13: return de(Tipo::Hora, 0, QStringLiteral("TIME"));
    case 35: return de(Tipo::DataHora, 0, QStringLiteral("TIMESTAMP"));
    case 14: return de(Tipo::Texto, caracteres, QStringLiteral("CHAR(%1)").arg(caracteres));
    case 37: return de(Tipo::Texto, caracteres, QStringLiteral("VARCHAR(%1)").arg(caracteres));
    case 261:
        return subtipo == 1 ? de(Tipo::BlobTexto, 0, QStringLiteral("BLOB SUB_TYPE TEXT"))
                            : de(Tipo::Blob, 0, QStringLiteral("BLOB"));
    // Any other code becomes Outro, which Compara finds incompatible with every other kind.
    default: return de(Tipo::Outro, 0, QStringLiteral("tipo %1").arg(tipoMotor));
    }
}

Compatibilidade Compara(const TipoColuna& esperadoOriginal, const TipoColuna& realOriginal)
{
    const TipoColuna esperado = comoInteiro(esperadoOriginal);
    const TipoColuna real = comoInteiro(realOriginal);
    if (esperado.tipo != real.tipo)
        return Compatibilidade::Incompativel;
    switch (esperado.tipo) {
    case Tipo::Texto:
        // Text is the only kind that can come out wider, which the report treats as a warning
        // rather than a block.
        return real.tamanho < esperado.tamanho ? Compatibilidade::Estreita
             : real.tamanho > esperado.tamanho ? Compatibilidade::MaisLarga
                                               : Compatibilidade::Compativel;
    case Tipo::Inteiro:
    case Tipo::Real:
        // Integers and reals fail only when smaller: a BIGINT where INTEGER is expected is
        // compatible.
        return real.tamanho < esperado.tamanho ? Compatibilidade::Estreita : Compatibilidade::Compativel;
    case Tipo::Decimal:
        // Digits after the point and digits before it are checked separately: expecting
        // NUMERIC(15,4), a NUMERIC(18,2) is narrow (scale 2 < 4) though it has more digits in
        // total, while NUMERIC(18,4) is compatible.
        return real.escala < esperado.escala || real.precisao - real.escala < esperado.precisao - esperado.escala
                   ? Compatibilidade::Estreita
                   : Compatibilidade::Compativel;
    default:
        // Dates, times and blobs of the same kind always match; no size is compared.
        return Compatibilidade::Compativel;
    }
}
