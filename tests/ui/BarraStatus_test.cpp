/*
 * Checks the layout of BarraStatus: the panel widths, where the user's name and the optional icon
 * go, and that the name is actually drawn there. The global UsuarioAcesso is replaced for the
 * first test and put back at its end.
 */
#include "ui/BarraStatus.h"

#include "data/Globais.h"
#include "ui/Imagens.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The first column, from the left of panel 0, where anything other than the background is drawn.
int primeiraColunaDesenhada(BarraStatus& barra, int ate)
{
    // The bar is rendered onto a white image and columns are scanned from 1 up to ate, skipping
    // two rows at the top and bottom. The result is -1 when only background is found.
    QImage imagem(barra.size(), QImage::Format_ARGB32);
    imagem.fill(Qt::white);
    barra.render(&imagem, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int x = 1; x < ate; ++x) {
        for (int y = 2; y < barra.height() - 2; ++y) {
            if (imagem.pixelColor(x, y) != QColor(Qt::white))
                return x;
        }
    }
    return -1;
}

} // namespace

TEST(BarraStatus, PanelsAndNamePosition)
{
    const QString antes = Globais::atual().UsuarioAcesso;
    Globais::atual().UsuarioAcesso = QStringLiteral("WWWW");
    BarraStatus barra;
    barra.resize(400, barra.sizeHint().height());
    // Panel 0 is 120 wide and panel 1 is 70 wide, so panel 2 starts at 120 + 70 = 190.
    EXPECT_EQ(barra.areaPainel(0), QRect(0, 0, 120, barra.height()));
    EXPECT_EQ(barra.areaPainel(1), QRect(120, 0, 70, barra.height()));
    EXPECT_EQ(barra.areaPainel(2).left(), 190);
    EXPECT_EQ(barra.posicaoNome(), QPoint(8, 1));
    EXPECT_TRUE(barra.posicaoIcone().isNull());
    const int x = primeiraColunaDesenhada(barra, 60);
    EXPECT_GE(x, 8);
    EXPECT_LE(x, 10) << "the name starts 8 pixels from the panel's edge";

    barra.defineTexto(1, "Pedidos");
    EXPECT_EQ(barra.texto(1), QStringLiteral("Pedidos"));
    // Text given to panel 0 is ignored, and texto(0) returns an empty string.
    barra.defineTexto(0, "outro");
    EXPECT_EQ(barra.texto(0), QString()) << "panel 0 is the user's name";
    Globais::atual().UsuarioAcesso = antes;
}

TEST(BarraStatus, PanelOneWidensToShowALongTextWhole)
{
    BarraStatus barra;
    barra.resize(400, barra.sizeHint().height());
    barra.defineTexto(1, QStringLiteral("Desconto Máximo"));
    // The rectangle is trimmed by 4 on the left, 2 on the right and 1 at the top, and the whole
    // text must still fit in what is left.
    const QRect texto = barra.areaPainel(1).adjusted(4, 1, -2, 0);
    EXPECT_GE(texto.width(), barra.fontMetrics().horizontalAdvance(QStringLiteral("Desconto Máximo")));
    EXPECT_EQ(barra.areaPainel(2).left(), barra.areaPainel(1).right() + 1);

    // An empty text takes panel 1 back to its 70-pixel width.
    barra.defineTexto(1, QString());
    EXPECT_EQ(barra.areaPainel(1).width(), 70);
}

TEST(BarraStatus, CustomerStyleDrawsTheIconBeforeTheName)
{
    BarraStatus barra(BarraStatus::Estilo::ComIcone);
    barra.resize(400, barra.sizeHint().height());
    const int largura = ImagemCompartilhada("Usuario").width();
    ASSERT_GT(largura, 0);
    EXPECT_EQ(barra.posicaoIcone(), QPoint(3, 1));
    // With the icon, the name starts 8 pixels after the icon's width.
    EXPECT_EQ(barra.posicaoNome(), QPoint(largura + 8, 1));
    EXPECT_GE(barra.height(), ImagemCompartilhada("Usuario").height());
}
