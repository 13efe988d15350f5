/*
 * Enciphers and deciphers text with a position-dependent XOR against the key, in a raw form and in
 * a hexadecimal form. Enciphering reverses the text and then scrambles it. Deciphering scrambles
 * and then reverses, which undoes it because the XOR is its own inverse. The four properties hold
 * one value in every form: each setter derives the other two from the one it is given, and a new
 * key drops them all.
 */
#include "data/Criptografa.h"

#include <algorithm>

namespace {

QString Invertido(QString texto)
{
    std::reverse(texto.begin(), texto.end());
    return texto;
}

// Value of one ASCII hexadecimal digit; anything else counts as -1.
int ValorDigitoHex(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

TCriptografa::TCriptografa(QObject* owner)
    : QObject(owner)
{
}

// XOR of each code unit's low byte with the position value. The key
// character becomes one byte through Latin-1; the shipped key is all digits,
// which every code page maps to the same byte.
QString TCriptografa::Embaralha(const QString& SText) const
{
    if (SText.isEmpty())
        return {};
    if (FKey.isEmpty())
        throw ErroCriptografia("Chave de criptografia não informada.");
    const qsizetype tamanhoChave = FKey.size();
    QString resultado(SText.size(), Qt::Uninitialized);
    // Positions count from 1. With key "12", the first character takes key byte '2' (50) plus 1,
    // giving 51; the second takes '1' (49) plus 2, also giving 51. Only the low byte can change,
    // because the value stays below 256.
    for (qsizetype i = 1; i <= SText.size(); ++i) {
        const auto byteChave = static_cast<unsigned char>(FKey.at(i % tamanhoChave).toLatin1());
        const char16_t valorPosicao = (byteChave + i) % 256;
        resultado[i - 1] = QChar(char16_t(SText.at(i - 1).unicode() ^ valorPosicao));
    }
    return resultado;
}

QString TCriptografa::TextToCriptoBin(const QString& SText) const
{
    return Embaralha(Invertido(SText));
}

QString TCriptografa::CriptoBinToText(const QString& SText) const
{
    return Invertido(Embaralha(SText));
}

QString TCriptografa::TextToCriptoHex(const QString& SText) const
{
    static constexpr char16_t digitos[] = u"0123456789ABCDEF";
    const QString bin = TextToCriptoBin(SText);
    QString hex;
    hex.reserve(bin.size() * 2);
    for (QChar c : bin) {
        // Only the low byte of each code unit is written, as two upper-case digits.
        const unsigned byte = c.unicode() & 0xFF;
        hex.append(QChar(digitos[byte >> 4]));
        hex.append(QChar(digitos[byte & 0x0F]));
    }
    return hex;
}

QString TCriptografa::CriptoHexToText(const QString& SText) const
{
    QString bin;
    bin.reserve(SText.size() / 2);
    // An odd trailing digit is ignored. A pair holding a non-hex digit still yields a byte, folded
    // into the range 0..255.
    for (qsizetype j = 0; j < SText.size() / 2; ++j) {
        const int valor = 16 * ValorDigitoHex(SText.at(2 * j)) + ValorDigitoHex(SText.at(2 * j + 1));
        bin.append(QChar(char16_t((valor % 256 + 256) % 256)));
    }
    return CriptoBinToText(bin);
}

void TCriptografa::SetKey(const QString& valor)
{
    if (valor == FKey)
        return;
    FKey = valor;
    // Values derived under the old key would no longer match it.
    FText.clear();
    FCriptoBin.clear();
    FCriptoHex.clear();
}

// The setters convert before storing, so a failed conversion changes nothing.
void TCriptografa::SetText(const QString& valor)
{
    if (valor == FText)
        return;
    QString bin = TextToCriptoBin(valor);
    QString hex = TextToCriptoHex(valor);
    FText = valor;
    FCriptoBin = std::move(bin);
    FCriptoHex = std::move(hex);
}

void TCriptografa::SetCriptoBin(const QString& valor)
{
    if (valor == FCriptoBin)
        return;
    QString texto = CriptoBinToText(valor);
    // The hex form is rebuilt from the deciphered text, not from the raw value given.
    QString hex = TextToCriptoHex(texto);
    FCriptoBin = valor;
    FText = std::move(texto);
    FCriptoHex = std::move(hex);
}

void TCriptografa::SetCriptoHex(const QString& valor)
{
    if (valor == FCriptoHex)
        return;
    QString texto = CriptoHexToText(valor);
    QString bin = TextToCriptoBin(texto);
    FCriptoHex = valor;
    FText = std::move(texto);
    FCriptoBin = std::move(bin);
}
