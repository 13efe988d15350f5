#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

// Raised when text is enciphered or deciphered without a key: every password
// would otherwise encipher to the same value and any password would match.
class ErroCriptografia : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Symmetric text cipher for stored passwords. The server holds values made by
// this same algorithm and key, so it must stay byte for byte as it is.
class TCriptografa : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString CriptoBin READ CriptoBin WRITE SetCriptoBin)
    Q_PROPERTY(QString CriptoHex READ CriptoHex WRITE SetCriptoHex)
    Q_PROPERTY(QString Key READ Key WRITE SetKey)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    explicit TCriptografa(QObject* owner = nullptr);

    QString CriptoBin() const { return FCriptoBin; }
    QString CriptoHex() const { return FCriptoHex; }
    QString Key() const { return FKey; }
    QString Text() const { return FText; }

    void SetCriptoBin(const QString& valor);
    void SetCriptoHex(const QString& valor);
    void SetKey(const QString& valor);
    void SetText(const QString& valor);

    // Use the current key and leave the properties alone. A non-empty input
    // with an empty key raises ErroCriptografia.
    QString TextToCriptoBin(const QString& SText) const;
    QString CriptoBinToText(const QString& SText) const;
    QString TextToCriptoHex(const QString& SText) const;
    QString CriptoHexToText(const QString& SText) const;

private:
    QString Embaralha(const QString& SText) const;

    QString FKey;
    QString FText;
    QString FCriptoBin;
    QString FCriptoHex;
};
