#pragma once

#include <QColor>
#include <QHeaderView>
#include <QPixmap>

// The title row of a result grid: optionally painted in the title colour (CorTitulo) and with
// the sort arrow ("SetaUp") after the caption of the column the grid is sorted by.
class CabecalhoGrade : public QHeaderView
{
    Q_OBJECT

public:
    explicit CabecalhoGrade(QWidget* parent = nullptr);

    // An invalid colour keeps the style's own title look.
    void defineCorTitulo(const QColor& cor);
    void defineColunaOrdenada(int coluna);
    int colunaOrdenada() const { return colunaOrdenada_; }
    const QPixmap& seta() const { return seta_; }
    // Width of a column's caption as this header draws it.
    int larguraTitulo(int coluna) const;

protected:
    void paintSection(QPainter* pintor, const QRect& area, int coluna) const override;

private:
    QColor corTitulo_;
    QPixmap seta_;
    int colunaOrdenada_ = -1;
};
