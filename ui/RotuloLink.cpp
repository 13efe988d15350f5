/*
 * Gives a QLabel link behaviour through RealceMouse. It also builds a mailto URL from a field's
 * trimmed text for RotuloEmail, which opens that URL through plataforma() on each click.
 */
#include "ui/RotuloLink.h"

#include "data/Plataforma.h"
#include "ui/Cores.h"
#include "ui/RealceMouse.h"

#include <QLineEdit>

RotuloLink::RotuloLink(const QString& texto, QWidget* parent) : QLabel(texto, parent)
{
    setCursor(Qt::PointingHandCursor);
    new RealceMouse(this, [this](bool sobre) { destaca(sobre); }, [this] { Q_EMIT clicado(); });
    destaca(false);
}

void RotuloLink::destaca(bool destacado)
{
    destacado_ = destacado;
    QFont fonte = font();
    fonte.setUnderline(destacado);
    setFont(fonte);
    PintaTexto(this, destacado ? Cores::Azul : Cores::Preto);
}

std::optional<QUrl> EnderecoEmail(const QString& email)
{
    // Surrounding spaces are dropped before the "@" check, so a blank or space-only field yields
    // no URL and the click does nothing.
    const QString endereco = email.trimmed();
    if (!endereco.contains(QLatin1Char('@')))
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(endereco, QUrl::DecodedMode);
    return url;
}

RotuloEmail::RotuloEmail(const QString& texto, QLineEdit* campoEmail, QWidget* parent)
    : RotuloLink(texto, parent), campoEmail_(campoEmail)
{
    connect(this, &RotuloLink::clicado, this, [this] {
        // The field is read at click time, so the text typed last is used.
        if (const auto url = EnderecoEmail(campoEmail_->text()))
            plataforma().abreEndereco(*url);
    });
}
