/*
 * Link-style labels. RotuloLink underlines itself and turns blue while hovered, black otherwise,
 * and emits clicado when a left click is released over it. RotuloEmail ties that click to a line
 * edit: it turns the address typed there into a mailto URL and hands it to the platform to open.
 */
#include "app/comum/RotuloLink.h"

#include "app/Plataforma.h"

#include <QLineEdit>
#include <QMouseEvent>

RotuloLink::RotuloLink(const QString& texto, QWidget* parent) : QLabel(texto, parent)
{
    setCursor(Qt::PointingHandCursor);
    destaca(false);
}

void RotuloLink::destaca(bool destacado)
{
    destacado_ = destacado;
    QFont fonte = font();
    fonte.setUnderline(destacado);
    setFont(fonte);
    QPalette paleta = palette();
    const QColor cor = destacado ? QColor(Qt::blue) : QColor(Qt::black);
    paleta.setColor(QPalette::Active, QPalette::WindowText, cor);
    paleta.setColor(QPalette::Inactive, QPalette::WindowText, cor);
    setPalette(paleta);
}

void RotuloLink::enterEvent(QEnterEvent* evento)
{
    destaca(true);
    QLabel::enterEvent(evento);
}

void RotuloLink::leaveEvent(QEvent* evento)
{
    destaca(false);
    QLabel::leaveEvent(evento);
}

void RotuloLink::mousePressEvent(QMouseEvent* evento)
{
    // Only the left press is accepted, so only a left release reaches mouseReleaseEvent; other
    // buttons go to the parent.
    evento->setAccepted(evento->button() == Qt::LeftButton);
}

void RotuloLink::mouseReleaseEvent(QMouseEvent* evento)
{
    // Moving off the label before releasing cancels the click.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        Q_EMIT clicado();
}

std::optional<QUrl> EnderecoEmail(const QString& email)
{
    const QString endereco = email.trimmed();
    // Only text containing '@' counts as an address; anything else gives no URL, and the click
    // then does nothing.
    if (!endereco.contains(QLatin1Char('@')))
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // DecodedMode takes the address as literal text, so a '%' in it is encoded rather than read as
    // an escape.
    url.setPath(endereco, QUrl::DecodedMode);
    return url;
}

RotuloEmail::RotuloEmail(const QString& texto, QLineEdit* campoEmail, QWidget* parent)
    : RotuloLink(texto, parent), campoEmail_(campoEmail)
{
    // The field is read at click time, so whatever was last typed is used.
    connect(this, &RotuloLink::clicado, this, [this] {
        if (const auto url = EnderecoEmail(campoEmail_->text()))
            plataforma().abreEndereco(*url);
    });
}
