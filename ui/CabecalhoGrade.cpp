/*
 * Draws each title section either the style's way or, once a valid title colour is set, as a flat
 * fill with darker right and bottom borders and a left-aligned caption. The sort arrow is then
 * drawn after the caption of colunaOrdenada_ in both modes. The setters repaint the viewport, and
 * larguraTitulo measures a caption with the header's font to place that arrow.
 */
#include "ui/CabecalhoGrade.h"

#include "ui/Imagens.h"

#include <QPainter>

CabecalhoGrade::CabecalhoGrade(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), seta_(ImagemCompartilhada(QStringLiteral("SetaUp")))
{
    setSectionsClickable(true);
    // No title is highlighted for the current column, so only the arrow marks one.
    setHighlightSections(false);
}

void CabecalhoGrade::defineCorTitulo(const QColor& cor)
{
    corTitulo_ = cor;
    viewport()->update();
}

void CabecalhoGrade::defineColunaOrdenada(int coluna)
{
    colunaOrdenada_ = coluna;
    viewport()->update();
}

int CabecalhoGrade::larguraTitulo(int coluna) const
{
    const QString titulo = model() ? model()->headerData(coluna, orientation()).toString() : QString();
    return fontMetrics().horizontalAdvance(titulo);
}

void CabecalhoGrade::paintSection(QPainter* pintor, const QRect& area, int coluna) const
{
    if (!corTitulo_.isValid()) {
        QHeaderView::paintSection(pintor, area, coluna);
    } else {
        // save and restore bracket the pen and font changes, so one column's own font does not
        // carry into the next section or the arrow.
        pintor->save();
        pintor->fillRect(area, corTitulo_);
        pintor->setPen(corTitulo_.darker(130));
        pintor->drawLine(area.topRight(), area.bottomRight());
        pintor->drawLine(area.bottomLeft(), area.bottomRight());
        // A column may ask for its own title colour and font (the resale price column does).
        const QVariant cor = model() ? model()->headerData(coluna, orientation(), Qt::ForegroundRole) : QVariant();
        const QVariant fonte = model() ? model()->headerData(coluna, orientation(), Qt::FontRole) : QVariant();
        // Without a colour from the model the caption is white on the title colour.
        pintor->setPen(cor.canConvert<QColor>() ? cor.value<QColor>() : QColor(Qt::white));
        if (fonte.canConvert<QFont>())
            pintor->setFont(fonte.value<QFont>());
        const QString titulo = model() ? model()->headerData(coluna, orientation()).toString() : QString();
        pintor->drawText(area.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, titulo);
        pintor->restore();
    }
    if (coluna == colunaOrdenada_ && !seta_.isNull()) {
        // The arrow follows the caption: 4 px margin, the caption width, a 2 px gap, clamped
        // inside the section; left 100, caption 60, arrow 10 wide, right 150 gives min(166, 140) =
        // 140.
        const int x = qMin(area.left() + 4 + larguraTitulo(coluna) + 2, area.right() - seta_.width());
        const int y = area.top() + (area.height() - seta_.height()) / 2;
        pintor->drawPixmap(x, y, seta_);
    }
}
