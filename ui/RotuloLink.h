#pragma once

#include <QLabel>
#include <QUrl>

#include <optional>

class QLineEdit;

// A field label that acts as a link: blue and underlined while the mouse is over it, black
// and plain when it leaves; a click emits `clicado`.
class RotuloLink : public QLabel
{
    Q_OBJECT

public:
    explicit RotuloLink(const QString& texto, QWidget* parent = nullptr);

    bool destacado() const { return destacado_; }

Q_SIGNALS:
    void clicado();

private:
    void destaca(bool destacado);
    bool destacado_ = false;
};

// The "mailto:" address for an e-mail typed in a field; none unless it contains "@". The
// address is the whole path of the link, so text after a "?" cannot add headers or
// attachments to the message.
std::optional<QUrl> EnderecoEmail(const QString& email);

// An e-mail label: a click opens the address of its field with the system's default handler
// (plataforma().abreEndereco) when the address contains "@".
class RotuloEmail : public RotuloLink
{
    Q_OBJECT

public:
    RotuloEmail(const QString& texto, QLineEdit* campoEmail, QWidget* parent = nullptr);

private:
    QLineEdit* campoEmail_;
};
