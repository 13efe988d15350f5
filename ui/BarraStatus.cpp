/*
 * Draws a status bar of three panels side by side. Panel 0 is 120 pixels wide and holds the user's
 * name, preceded by the "Usuario" image in the ComIcone style. Panel 1 is at least 70 pixels wide,
 * and panel 2 takes what is left. areaPainel gives the geometry used both for painting and by
 * callers, and defineTexto changes panel 1 or 2 and repaints.
 */
#include "ui/BarraStatus.h"

#include "data/Globais.h"
#include "ui/Imagens.h"

#include <QPainter>

BarraStatus::BarraStatus(Estilo estilo, QWidget* parent) : QWidget(parent), estilo_(estilo)
{
    if (estilo_ == Estilo::ComIcone)
        icone_ = ImagemCompartilhada(QStringLiteral("Usuario"));
    // The height stays fixed while the width follows the container.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarraStatus::defineTexto(int painel, const QString& texto)
{
    // Panel 0 always shows the user name, so only indexes 1 and 2 are accepted and any other is
    // ignored.
    if (painel < 1 || painel >= textos_.size())
        return;
    textos_[painel] = texto;
    update();
}

int BarraStatus::larguraPainel1() const
{
    // The margins are those paintEvent leaves around the text.
    return qMax(LarguraPainel1, fontMetrics().horizontalAdvance(textos_.at(1)) + 6);
}

QRect BarraStatus::areaPainel(int painel) const
{
    const int largura1 = larguraPainel1();
    switch (painel) {
    case 0: return QRect(0, 0, LarguraPainel0, height());
    case 1: return QRect(LarguraPainel0, 0, largura1, height());
    // Panel 2 starts after panel 1's current width; qMax keeps its width from going negative when
    // the bar is narrower than panels 0 and 1.
    default: return QRect(LarguraPainel0 + largura1, 0, qMax(0, width() - LarguraPainel0 - largura1), height());
    }
}

QPoint BarraStatus::posicaoIcone() const
{
    return estilo_ == Estilo::ComIcone ? QPoint(3, 1) : QPoint();
}

QPoint BarraStatus::posicaoNome() const
{
    return QPoint(estilo_ == Estilo::ComIcone ? icone_.width() + 8 : 8, 1);
}

QSize BarraStatus::sizeHint() const
{
    // Leaves 100 pixels for panel 2 and takes the taller of a text line plus 4 and the image plus
    // 2.
    return QSize(LarguraPainel0 + LarguraPainel1 + 100, qMax(fontMetrics().height() + 4, icone_.height() + 2));
}

void BarraStatus::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setPen(palette().color(QPalette::Mid));
    for (int painel = 0; painel < 3; ++painel)
        pintor.drawRect(areaPainel(painel).adjusted(0, 0, -1, -1));

    pintor.setPen(palette().color(QPalette::WindowText));
    const QRect painel0 = areaPainel(0);
    if (estilo_ == Estilo::ComIcone && !icone_.isNull())
        pintor.drawPixmap(painel0.topLeft() + posicaoIcone(), icone_);
    const QPoint nome = painel0.topLeft() + posicaoNome();
    // The name is drawn from its start point to the bottom right of panel 0, so a long name stays
    // inside the panel.
    pintor.drawText(QRect(nome, painel0.bottomRight()), Qt::AlignLeft | Qt::AlignTop, Globais::atual().UsuarioAcesso);
    for (int painel = 1; painel < 3; ++painel)
        pintor.drawText(areaPainel(painel).adjusted(4, 1, -2, 0), Qt::AlignLeft | Qt::AlignTop, textos_.at(painel));
}
