/*
 * Tests TCriptografa, a QObject holding a key and three linked values: the plain text, an
 * enciphered text with one character per input character, and that text's hex form. Setting one
 * value recomputes the other two. Known vectors pin the exact output. Other cases cover characters
 * above 255, hex with lower-case or invalid digits, setters given an equal value, key changes that
 * clear every value, and refusal without a key.
 */
#include "data/Criptografa.h"

#include <QMetaProperty>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The key used by most vectors and tests.
const QString ChavePrograma = QStringLiteral("270413");

// One known case: key, plain text and the expected upper-case hex. An empty text must give an
// empty hex.
struct Vetor
{
    QString chave;
    QString texto;
    QString hex;
};

// gtest prints a failing parameter through this, showing key and text instead of raw bytes.
void PrintTo(const Vetor& v, std::ostream* os)
{
    *os << v.chave.toStdString() << " / " << v.texto.toStdString();
}

// Expected values computed apart from this code (a short Python script).
const Vetor Vetores[] = {
    {ChavePrograma, u"cv2613"_qs, u"0B0301074E5B"_qs},
    {ChavePrograma, u"lindworth"_qs, u"5046455A4F5C505151"_qs},
    {ChavePrograma, u"a"_qs, u"59"_qs},
    {ChavePrograma, u"Senha@2024!"_qs, u"190605050A785F50535E6D"_qs},
    {ChavePrograma, u"ção"_qs, u"57D1D0"_qs},
    {ChavePrograma, u"aaaaaaaaaaaaaa"_qs, u"5953565459595F595C5A5F5F255F"_qs},
    {u"abc"_qs, u"xyz"_qs, u"191C1C"_qs},
    {u"k"_qs, u"0123456789"_qs, u"55555959454541414545"_qs},
    {ChavePrograma, QString(), QString()},
};

class CriptografaVetores : public testing::TestWithParam<Vetor>
{
};

TEST_P(CriptografaVetores, ConversionsAndPropertiesGiveTheKnownValue)
{
    // Each vector goes through the plain conversions, the setters, and a second object that
    // deciphers from hex and must reach the same enciphered form.
    const Vetor& v = GetParam();
    TCriptografa cripto;
    cripto.SetKey(v.chave);
    EXPECT_EQ(cripto.TextToCriptoHex(v.texto), v.hex);
    EXPECT_EQ(cripto.CriptoHexToText(v.hex), v.texto);
    EXPECT_EQ(cripto.CriptoBinToText(cripto.TextToCriptoBin(v.texto)), v.texto);

    cripto.SetText(v.texto);
    EXPECT_EQ(cripto.CriptoHex(), v.hex);
    // The enciphered form keeps one character for each character of the text.
    EXPECT_EQ(cripto.CriptoBin().size(), v.texto.size());

    TCriptografa decifra;
    decifra.SetKey(v.chave);
    decifra.SetCriptoHex(v.hex);
    EXPECT_EQ(decifra.Text(), v.texto);
    EXPECT_EQ(decifra.CriptoBin(), cripto.CriptoBin());
}

INSTANTIATE_TEST_SUITE_P(Conhecidos, CriptografaVetores, testing::ValuesIn(Vetores));

// Every code point from 0 to 255, the range the hex form keeps whole.
QString TodosOsBytes()
{
    QString texto;
    for (char16_t c = 0; c < 256; ++c)
        texto.append(QChar(c));
    return texto;
}

TEST(Criptografa, TextBelow256ComesBackTheSameThroughBinAndHex)
{
    TCriptografa cripto;
    cripto.SetKey(ChavePrograma);
    // The hex round trip returns each of these texts unchanged.
    for (const QString& texto : {TodosOsBytes(), u"Pedido 000123 / R$ 1.250,75"_qs, u"ÁÉÍÓÚ çãõ ÿ"_qs}) {
        TCriptografa bin;
        bin.SetKey(ChavePrograma);
        bin.SetCriptoBin(cripto.TextToCriptoBin(texto));
        EXPECT_EQ(bin.Text(), texto);

        TCriptografa hex;
        hex.SetKey(ChavePrograma);
        hex.SetCriptoHex(cripto.TextToCriptoHex(texto));
        EXPECT_EQ(hex.Text(), texto);
    }
}

// The enciphered form keeps full 16-bit characters, but the hex form keeps only the low byte. €
// (0x20AC) therefore comes back from hex as U+00AC.
TEST(Criptografa, CharacterAbove255PassesThroughBinButLosesTheHighByteInHex)
{
    TCriptografa cripto;
    cripto.SetKey(ChavePrograma);
    const QString texto = u"A€b"_qs; // € is U+20AC

    const QString bin = cripto.TextToCriptoBin(QStringLiteral("€"));
    ASSERT_EQ(bin.size(), 1);
    EXPECT_EQ(bin.at(0).unicode(), 0x2094); // 0x20AC XOR ('7' + 1)
    EXPECT_EQ(cripto.CriptoBinToText(cripto.TextToCriptoBin(texto)), texto);

    EXPECT_EQ(cripto.CriptoHexToText(cripto.TextToCriptoHex(texto)), u"A\u00ACb"_qs);
}

TEST(Criptografa, HexHasTwoUpperCaseDigitsPerCharacter)
{
    TCriptografa cripto;
    cripto.SetKey(ChavePrograma);
    const QString texto = TodosOsBytes() + u"xyz€"_qs;
    const QString hex = cripto.TextToCriptoHex(texto);
    // Two digits per character, even for €: 2 × (256 + 4) = 520.
    EXPECT_EQ(hex.size(), 2 * texto.size());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(hex).hasMatch()) << hex.toStdString();
}

// Lower-case hex deciphers like upper case, and CriptoHex returns it unchanged.
TEST(Criptografa, LowerCaseHexIsAcceptedAndStoredAsItCame)
{
    TCriptografa cripto;
    cripto.SetKey(ChavePrograma);
    cripto.SetCriptoHex(QStringLiteral("0b0301074e5b"));
    EXPECT_EQ(cripto.CriptoHex(), QStringLiteral("0b0301074e5b"));
    EXPECT_EQ(cripto.Text(), QStringLiteral("cv2613"));
    EXPECT_EQ(cripto.CriptoBin(), cripto.TextToCriptoBin(QStringLiteral("cv2613")));
}

// A hex string paired with a valid hex that must decipher the same way.
struct HexEquivalente
{
    QString hex;
    QString equivalente;
};

void PrintTo(const HexEquivalente& h, std::ostream* os)
{
    *os << h.hex.toStdString();
}

class CriptografaHexInvalido : public testing::TestWithParam<HexEquivalente>
{
};

// A non-digit counts as -1 and the byte is taken modulo 256.
TEST_P(CriptografaHexInvalido, DeciphersLikeTheEquivalentHex)
{
    TCriptografa cripto;
    cripto.SetKey(ChavePrograma);
    // Taking a non-digit as -1: "G0" gives -16, which modulo 256 is 240 (F0); "0G" gives -1, which
    // is 255 (FF); "GG" gives -17, which is 239 (EF).
    EXPECT_EQ(cripto.CriptoHexToText(GetParam().hex), cripto.CriptoHexToText(GetParam().equivalente));
}

INSTANTIATE_TEST_SUITE_P(Casos, CriptografaHexInvalido,
                         testing::Values(HexEquivalente{u"G0"_qs, u"F0"_qs}, HexEquivalente{u"0G"_qs, u"FF"_qs},
                                         HexEquivalente{u"GG"_qs, u"EF"_qs}, HexEquivalente{u"z5"_qs, u"F5"_qs},
                                         // Unicode digits that are not ASCII are not hex digits.
                                         HexEquivalente{u"\u06600"_qs, u"F0"_qs},
                                         HexEquivalente{u"\uFF10\uFF21"_qs, u"EF"_qs},
                                         // A trailing odd digit is ignored.
                                         HexEquivalente{u"0B0301074E5B7"_qs, u"0B0301074E5B"_qs},
                                         HexEquivalente{u"A"_qs, u""_qs}));

TEST(Criptografa, InvalidHexIsStoredAsItCame)
{
    TCriptografa cripto;
    cripto.SetKey(ChavePrograma);
    cripto.SetCriptoHex(QStringLiteral("GG"));
    EXPECT_EQ(cripto.CriptoHex(), QStringLiteral("GG"));
    EXPECT_EQ(cripto.Text(), cripto.CriptoHexToText(QStringLiteral("EF")));
    EXPECT_EQ(cripto.CriptoBin(), cripto.TextToCriptoBin(cripto.Text()));
}

// The lower-case hex is kept only while no setter recomputes it.
TEST(Criptografa, AssigningTheSameValueDoesNotRecalculateTheOthers)
{
    // Setting the text the object already holds, the enciphered form it already holds, or the same
    // key recomputes nothing, so the lower-case hex survives. A different value rebuilds the hex
    // in upper case.
    TCriptografa cripto;
    cripto.SetKey(ChavePrograma);
    cripto.SetCriptoHex(QStringLiteral("0b0301074e5b"));

    cripto.SetText(QStringLiteral("cv2613"));
    EXPECT_EQ(cripto.CriptoHex(), QStringLiteral("0b0301074e5b"));
    cripto.SetCriptoBin(cripto.CriptoBin());
    EXPECT_EQ(cripto.CriptoHex(), QStringLiteral("0b0301074e5b"));
    cripto.SetKey(ChavePrograma);
    EXPECT_EQ(cripto.Text(), QStringLiteral("cv2613"));

    cripto.SetCriptoBin(cripto.TextToCriptoBin(QStringLiteral("outra")));
    EXPECT_EQ(cripto.Text(), QStringLiteral("outra"));
    EXPECT_EQ(cripto.CriptoHex(), cripto.TextToCriptoHex(QStringLiteral("outra")));
}

TEST(Criptografa, ChangingTheKeyClearsTheThreeValues)
{
    // A new key empties all three values rather than enciphering them again.
    TCriptografa cripto;
    cripto.SetKey(ChavePrograma);
    cripto.SetText(QStringLiteral("segredo"));
    cripto.SetKey(QStringLiteral("999"));
    EXPECT_TRUE(cripto.Text().isEmpty());
    EXPECT_TRUE(cripto.CriptoBin().isEmpty());
    EXPECT_TRUE(cripto.CriptoHex().isEmpty());
    EXPECT_EQ(cripto.Key(), QStringLiteral("999"));
}

TEST(Criptografa, WithoutAKeyEncipheringIsRefusedAndNothingChanges)
{
    TCriptografa cripto;
    // An empty text converts without a key, but any other conversion or setter throws
    // ErroCriptografia and leaves the values empty.
    EXPECT_EQ(cripto.TextToCriptoHex(QString()), QString());
    EXPECT_THROW(cripto.TextToCriptoHex(QStringLiteral("abc")), ErroCriptografia);
    EXPECT_THROW(cripto.CriptoHexToText(QStringLiteral("0B03")), ErroCriptografia);
    EXPECT_THROW(cripto.SetText(QStringLiteral("abc")), ErroCriptografia);
    EXPECT_TRUE(cripto.Text().isEmpty());
    EXPECT_TRUE(cripto.CriptoHex().isEmpty());

    cripto.SetKey(ChavePrograma);
    cripto.SetText(QStringLiteral("abc"));
    // This key change has already emptied the hex, and the throw keeps it empty.
    cripto.SetKey(QString());
    EXPECT_THROW(cripto.SetCriptoHex(QStringLiteral("0B03")), ErroCriptografia);
    EXPECT_TRUE(cripto.CriptoHex().isEmpty());
}

TEST(Criptografa, PropertiesInOrderAndWrittenThroughTheSetters)
{
    TCriptografa cripto;
    const QMetaObject* meta = cripto.metaObject();
    QStringList nomes;
    // Starting at propertyOffset leaves out QObject's own properties, so only the class's four are
    // listed, in declaration order.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        nomes.append(QString::fromLatin1(meta->property(i).name()));
    EXPECT_EQ(nomes, QStringList({u"CriptoBin"_qs, u"CriptoHex"_qs, u"Key"_qs, u"Text"_qs}));

    ASSERT_TRUE(cripto.setProperty("Key", ChavePrograma));
    // setProperty goes through SetCriptoHex, so Text is computed from the key set just before.
    ASSERT_TRUE(cripto.setProperty("CriptoHex", QStringLiteral("5046455A4F5C505151")));
    EXPECT_EQ(cripto.property("Text").toString(), QStringLiteral("lindworth"));
}

} // namespace
