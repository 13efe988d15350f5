/*
 * Paints one of three pixmaps stretched over the whole button: a grey copy made once at
 * construction while disabled, the hover picture while the mouse is inside and that picture
 * loaded, and otherwise the rest picture. Enter and leave set the hover flag and ask for a
 * repaint, and an enabled change swaps the cursor and repaints, so paintEvent only reads state
 * those handlers keep.
 */
#include "ui/BotaoImagem.h"

#include <QEnterEvent>
#include <QPainter>

namespace {

constexpr qreal OpacidadeDesabilitado = 0.5;

// The picture in greys, keeping its transparent corners.
QPixmap emCinza(const QPixmap& imagem)
{
    // Converting to ARGB32 first makes every scan line an array of QRgb, which the cast below
    // relies on whatever format the source had.
    QImage cinza = imagem.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cinza.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(cinza.scanLine(y));
        for (int x = 0; x < cinza.width(); ++x) {
            const int g = qGray(linha[x]);
            linha[x] = qRgba(g, g, g, qAlpha(linha[x]));
        }
    }
    QPixmap resultado = QPixmap::fromImage(cinza);
    // Carrying the source's device pixel ratio keeps the grey copy at the same logical size on
    // high-density screens.
    resultado.setDevicePixelRatio(imagem.devicePixelRatio());
    return resultado;
}

} // namespace

BotaoImagem::BotaoImagem(const QString& imagem, const QString& imagemSobre, QWidget* parent)
    : QAbstractButton(parent)
    , imagem_(imagem)
    , imagemSobre_(imagemSobre)
    , imagemDesabilitada_(emCinza(imagem_))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

QSize BotaoImagem::sizeHint() const
{
    // With no picture loaded the button still takes 179 x 54; otherwise it takes the picture's
    // logical size, its pixel size divided by its device pixel ratio.
    return imagem_.isNull() ? QSize(179, 54) : imagem_.deviceIndependentSize().toSize();
}

void BotaoImagem::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    if (!isEnabled()) {
        // Faded and without colour: visibly out of use, still recognisable.
        pintor.setOpacity(OpacidadeDesabilitado);
        pintor.drawPixmap(rect(), imagemDesabilitada_);
        return;
    }
    // A hover picture that failed to load falls back to the rest picture, so hovering never blanks
    // the button.
    pintor.drawPixmap(rect(), sobre_ && !imagemSobre_.isNull() ? imagemSobre_ : imagem_);
}

void BotaoImagem::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    // The base handler still runs for every event, so QAbstractButton keeps its own handling of
    // the change.
    QAbstractButton::changeEvent(evento);
}

void BotaoImagem::enterEvent(QEnterEvent* evento)
{
    sobre_ = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void BotaoImagem::leaveEvent(QEvent* evento)
{
    sobre_ = false;
    update();
    QAbstractButton::leaveEvent(evento);
}
