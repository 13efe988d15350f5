/*
 * Packs order lines, each a text and a fixed count of numbers, into length-prefixed byte records,
 * and groups the records into pieces of at most bytesPorPedaco_ bytes and portions of at most
 * pedacosPorPorcao_ pieces. It also writes the PSQL that takes those records apart on the server.
 * adiciona builds each record, using numero to turn every number into decimal text, or into an
 * integer and a power of two when decimal text would not read back exactly. declaracoes,
 * escolheForma and leitura go into one block in that order, and the loop reads exactly the layout
 * adiciona writes. porcoes() is read once every line has been added, one portion per run of that
 * block.
 */
#include "orders/LinhasEmpacotadas.h"

#include "data/fb/Conexao.h"
#include "data/fb/ConjuntoCaracteres.h"
#include "data/fb/Decimal.h"

#include <QLocale>

#include <cmath>

namespace {

// A text length of 0xFFFF marks a null text and has no second length after it. leitura tests for
// it as 65535. Real lengths are refused from 0xFFFE up, so neither marker can be mistaken for a
// length.
constexpr quint16 TextoNulo = 0xFFFF;
// Written in place of the Windows-1252 length: the bytes equal the UTF-8 ones and are not
// repeated. leitura tests for it as 65534 and then uses the UTF-8 bytes for either form.
constexpr quint16 TextoIgual = 0xFFFE;
// A number length of 0xFF marks a null number with no bytes after it. leitura advances by 1 +
// MOD(TAM, 255), which is 1 for a null and 1 + TAM for any real length.
constexpr quint8 NumeroNulo = 0xFF;

// Big-endian, as leitura rebuilds it with high * 256 + low. For example, 300 becomes the bytes
// 0x01, 0x2C.
void poeTamanho(QByteArray& destino, quint16 tamanho)
{
    destino.append(char(tamanho >> 8));
    destino.append(char(tamanho & 0xFF));
}

// Writes escalado / 10^casas as plain text, with no exponent and no trailing fraction zeros.
// Example: escalado -12500 with casas 3 gives digits "12500" and fraction "500", which is trimmed
// to "5". The integer part is "12", so the result is "-12.5".
QByteArray textoDoDecimal(const fb::Decimal& d)
{
    const bool negativo = d.escalado < 0;
    // The magnitude of the lowest qint64 still fits in an unsigned one.
    const quint64 magnitude = negativo ? quint64(0) - quint64(d.escalado) : quint64(d.escalado);
    QByteArray digitos = QByteArray::number(magnitude);
    QByteArray texto;
    if (d.casas <= 0) {
        // A negative scale appends zeros: escalado 7 with casas -2 gives "700". Zero stays "0".
        texto = magnitude == 0 ? digitos : digitos + QByteArray(-d.casas, '0');
    } else {
        // Pads so that at least one integer digit remains. Escalado 5 with casas 3 becomes "0005",
        // giving fraction "005", integer "0", and so "0.005".
        if (digitos.size() <= d.casas)
            digitos.prepend(QByteArray(d.casas - digitos.size() + 1, '0'));
        QByteArray fracao = digitos.right(d.casas);
        // A fraction made only of zeros empties, and the point is dropped too: 1200 with casas 2
        // gives "12".
        while (fracao.endsWith('0'))
            fracao.chop(1);
        texto = digitos.left(digitos.size() - d.casas);
        if (!fracao.isEmpty())
            texto += '.' + fracao;
    }
    return negativo && magnitude != 0 ? '-' + texto : texto;
}

// The engine reads decimal text by gathering its digits into a double and scaling once by a power
// of ten: exact while the digits stay below 2^53 and the power is one a double holds exactly.
bool decimalExato(double valor, const QString& curto)
{
    const double absoluto = std::fabs(valor);
    if (absoluto != 0 && (absoluto < 1e-7 || absoluto >= 1e15))
        return false;
    // Counts the mantissa's digits, skipping sign, point and leading zeros but counting zeros
    // after the first nonzero digit. "0.0012345" counts 5 and "100.5" counts 4.
    int significativos = 0;
    bool inicio = true;
    for (const QChar c : curto) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E'))
            break;
        if (!c.isDigit() || (inicio && c == QLatin1Char('0')))
            continue;
        inicio = false;
        ++significativos;
    }
    return significativos <= 15;
}

} // namespace

LinhasEmpacotadas::LinhasEmpacotadas(int pedacosPorPorcao, int bytesPorPedaco)
    : pedacosPorPorcao_(pedacosPorPorcao), bytesPorPedaco_(bytesPorPedaco)
{
}

// binario is reset first and set only on the binary path. Decimal values skip the double checks
// and always travel as exact decimal text.
QByteArray LinhasEmpacotadas::numero(const QVariant& valor, bool& binario)
{
    binario = false;
    if (valor.userType() == qMetaTypeId<fb::Decimal>())
        return textoDoDecimal(valor.value<fb::Decimal>());
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        // This is the shortest text that reads back as the same double. 0.1 gives "0.1", one
        // digit, and goes out as text. 0.1 * 3 needs 17 significant digits and goes on to the
        // binary form.
        const QString curto = QString::number(d, 'g', QLocale::FloatingPointShortest);
        // Infinities and NaN also go out as this text. Zero passes decimalExato here, so it never
        // reaches the halving loop, which would not end on an integer of 0.
        if (!std::isfinite(d) || decimalExato(d, curto))
            return curto.toLatin1();
        // d = inteiro * 2^potencia, both exact; the engine multiplies them back exactly.
        int expoente = 0;
        // frexp gives a fraction in [0.5, 1) and its exponent. Scaling by 2^53 gives an integer
        // the double holds exactly, with d's sign. Example: 0.75 gives fraction 0.75, exponent 0,
        // integer 3 * 2^51 and power -53. Stripping 51 factors of two leaves "3p-2".
        const double fracao = std::frexp(d, &expoente);
        qint64 inteiro = qint64(std::ldexp(fracao, 53));
        int potencia = expoente - 53;
        // Moves factors of two from the integer into the power. The product inteiro * 2^potencia
        // is unchanged.
        while (inteiro % 2 == 0) {
            inteiro /= 2;
            ++potencia;
        }
        binario = true;
        return QByteArray::number(inteiro) + 'p' + QByteArray::number(potencia);
    }
    // Text is passed on trimmed and in Latin-1, for NUMERO() to cast as it stands.
    case QMetaType::QString:
        return valor.toString().trimmed().toLatin1();
    default:
        return QByteArray::number(valor.toLongLong());
    }
}

// The record is built in full before it is placed, so any early false leaves porcoes_ untouched.
bool LinhasEmpacotadas::adiciona(const QVariant& texto, const QList<QVariant>& numeros)
{
    // The first byte is the binary flag, filled in at the end once every number is known.
    QByteArray registro(1, '\0');
    // An invalid or null variant is a null text: only the 0xFFFF length, with no Windows-1252
    // length after it.
    if (!texto.isValid() || texto.isNull()) {
        poeTamanho(registro, TextoNulo);
    } else {
        const QString t = texto.toString();
        const QByteArray utf8 = fb::codifica(fb::ConjuntoCaracteres::Utf8, t);
        const QByteArray win1252 = fb::codifica(fb::ConjuntoCaracteres::Win1252, t);
        // Either form at 0xFFFE bytes or more would read as a marker.
        if (utf8.size() >= TextoIgual || win1252.size() >= TextoIgual)
            return false;
        poeTamanho(registro, quint16(utf8.size()));
        registro += utf8;
        if (win1252 == utf8) {
            poeTamanho(registro, TextoIgual);
        } else {
            poeTamanho(registro, quint16(win1252.size()));
            registro += win1252;
        }
    }
    bool algumBinario = false;
    for (const QVariant& valor : numeros) {
        if (!valor.isValid() || valor.isNull()) {
            registro.append(char(NumeroNulo));
            continue;
        }
        bool binario = false;
        const QByteArray texto = numero(valor, binario);
        // A length of 255 or more would collide with NumeroNulo. V1..Vn are declared VARCHAR(254)
        // to match.
        if (texto.size() >= NumeroNulo)
            return false;
        algumBinario = algumBinario || binario;
        registro.append(char(texto.size()));
        registro += texto;
    }
    registro[0] = algumBinario ? 1 : 0;
    // Refusing a record longer than a piece keeps every record whole in one piece, so leitura
    // never joins pieces.
    if (registro.size() > bytesPorPedaco_)
        return false;

    // Appends to the last piece if the record still fits. Otherwise it opens a piece in the last
    // portion while that portion has fewer than pedacosPorPorcao_ pieces, and otherwise it opens a
    // new portion. Example with 100-byte pieces and 2 pieces per portion: records of 60, 30, 50
    // and 70 bytes give [[60+30], [50]] and [[70]].
    const bool cabeNoPedaco = !porcoes_.empty() && porcoes_.back().back().size() + registro.size() <= bytesPorPedaco_;
    if (cabeNoPedaco)
        porcoes_.back().back() += registro;
    else if (!porcoes_.empty() && int(porcoes_.back().size()) < pedacosPorPorcao_)
        porcoes_.back().push_back(registro);
    else
        porcoes_.push_back({registro});
    return true;
}

QString LinhasEmpacotadas::declaracoes(int numeros, int bytesPorPedaco, const QString& tipoTexto)
{
    QString texto = QStringLiteral("DECLARE PEDACO VARCHAR(%1) CHARACTER SET OCTETS;\n"
                                   "DECLARE QUAL INTEGER;\nDECLARE POS INTEGER;\nDECLARE INICIO INTEGER;\n"
                                   "DECLARE TAM INTEGER;\nDECLARE TAM_WIN INTEGER;\nDECLARE BINARIO SMALLINT;\n"
                                   "DECLARE TEXTO %2;\nDECLARE CONJUNTO_TEXTO INTEGER;\nDECLARE EM_WIN1252 SMALLINT;\n")
                        .arg(bytesPorPedaco)
                        .arg(tipoTexto);
    for (int i = 1; i <= numeros; ++i)
        texto += QStringLiteral("DECLARE V%1 VARCHAR(254) CHARACTER SET OCTETS;\n").arg(i);
    // NUMERO() splits a field at 'p': "3p-2" gives 3 * 2^-2 = 0.75 in double precision. Text
    // without 'p' is cast directly.
    texto += QStringLiteral("DECLARE FUNCTION NUMERO(V VARCHAR(254) CHARACTER SET OCTETS) RETURNS DOUBLE PRECISION AS\n"
                            "DECLARE Q INTEGER;\nBEGIN\nQ = POSITION('p' IN V);\n"
                            "IF (Q > 0) THEN RETURN CAST(LEFT(V, Q - 1) AS BIGINT) * POWER(2e0, CAST(SUBSTRING(V FROM Q + 1) AS INTEGER));\n"
                            "RETURN CAST(V AS DOUBLE PRECISION);\nEND\n");
    return texto;
}

// Reads the column's character set id from the system tables, taking a missing id as 0, and sets
// EM_WIN1252 from it and K_TEXTO_WIN1252. tabela and coluna go inside the quotes as given, so they
// must match the stored names.
QString LinhasEmpacotadas::escolheForma(const QString& tabela, const QString& coluna)
{
    return QStringLiteral("SELECT COALESCE(f.RDB$CHARACTER_SET_ID, 0) FROM RDB$RELATION_FIELDS r"
                          " JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE"
                          " WHERE r.RDB$RELATION_NAME = '%1' AND r.RDB$FIELD_NAME = '%2' INTO :\"CONJUNTO_TEXTO\";\n"
                          "EM_WIN1252 = IIF(CONJUNTO_TEXTO = 53 OR (CONJUNTO_TEXTO IN (0, 1) AND K_TEXTO_WIN1252 = 1), 1, 0);\n")
        .arg(tabela, coluna);
}

int LinhasEmpacotadas::textoWin1252(const fb::Conexao& conexao)
{
    return conexao.conjuntoCaracteres() != fb::ConjuntoCaracteres::Utf8 ? 1 : 0;
}

// Emits two nested loops. The outer loop walks the pieces by index in QUAL, and the inner one
// walks a piece's records by byte position POS. comando runs inside the inner loop, and the
// closing ENDs close both loop bodies.
QString LinhasEmpacotadas::leitura(int numeros, const QStringList& pedacos, const QString& comando)
{
    // A single piece needs no choice. With several, DECODE(QUAL, 1, first, 2, second, ...) picks
    // the QUAL-th parameter on each outer pass.
    QString escolha = pedacos.value(0);
    if (pedacos.size() > 1) {
        QStringList casos;
        for (int i = 0; i < pedacos.size(); ++i)
            casos << QStringLiteral("%1, %2").arg(i + 1).arg(pedacos.at(i));
        escolha = QStringLiteral("DECODE(QUAL, ") + casos.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    const QString doisBytes = QStringLiteral("ASCII_VAL(SUBSTRING(PEDACO FROM POS FOR 1)) * 256 + ASCII_VAL(SUBSTRING(PEDACO FROM POS + 1 FOR 1))");
    // COALESCE makes a null piece count as empty, so the inner loop is skipped. A null text reads
    // nothing more. Otherwise the Windows-1252 bytes are used when the column wants them and they
    // were stored, and the UTF-8 bytes are used in every other case. POS passes the Windows-1252
    // bytes only when they are present.
    QString texto = QStringLiteral("QUAL = 0;\nWHILE (QUAL < %1) DO\nBEGIN\nQUAL = QUAL + 1;\nPEDACO = %2;\nPOS = 1;\n"
                                   "WHILE (POS <= COALESCE(OCTET_LENGTH(PEDACO), 0)) DO\nBEGIN\n"
                                   "BINARIO = ASCII_VAL(SUBSTRING(PEDACO FROM POS FOR 1));\nPOS = POS + 1;\n"
                                   "TAM = %3;\nPOS = POS + 2;\n"
                                   "IF (TAM = 65535) THEN TEXTO = NULL;\nELSE\nBEGIN\n"
                                   "INICIO = POS;\nPOS = POS + TAM;\nTAM_WIN = %3;\nPOS = POS + 2;\n"
                                   "IF (EM_WIN1252 = 1) THEN\nBEGIN\n"
                                   "IF (TAM_WIN <> 65534) THEN BEGIN INICIO = POS; TAM = TAM_WIN; END\n"
                                   "TEXTO = CAST(SUBSTRING(PEDACO FROM INICIO FOR TAM) AS VARCHAR(32765) CHARACTER SET WIN1252);\nEND\n"
                                   "ELSE TEXTO = CAST(SUBSTRING(PEDACO FROM INICIO FOR TAM) AS VARCHAR(8191) CHARACTER SET UTF8);\n"
                                   "IF (TAM_WIN <> 65534) THEN POS = POS + TAM_WIN;\nEND\n")
                        .arg(pedacos.size())
                        .arg(escolha, doisBytes);
    // For each number, V%1 becomes null for length 255, or the TAM bytes that follow the length
    // byte.
    for (int i = 1; i <= numeros; ++i)
        texto += QStringLiteral("TAM = ASCII_VAL(SUBSTRING(PEDACO FROM POS FOR 1));"
                                " V%1 = IIF(TAM = 255, NULL, SUBSTRING(PEDACO FROM POS + 1 FOR TAM)); POS = POS + 1 + MOD(TAM, 255);\n")
                     .arg(i);
    return texto + comando + QStringLiteral("\nEND\nEND\n");
}
