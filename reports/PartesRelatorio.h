#pragma once

#include "reports/Relatorio.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

// The pieces every document shares: fonts, texts in cells, the framed page header with the logo,
// title, page number and printing time, and the page footer with the distributor's two lines.
namespace relatorio {

// A font of the given size in points; the face is embedded in PDF files.
QFont Fonte(int pontos, bool negrito = false);

// Text in a cell, cut with "…" when it does not fit, a little padding at the sides.
void Texto(QPainter& painter, const QRectF& area, const QString& texto,
           Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
// A horizontal rule along the bottom (or top) edge of an area.
void RegraInferior(QPainter& painter, const QRectF& area, double espessura = 0.5, const QColor& cor = Qt::black);
void RegraSuperior(QPainter& painter, const QRectF& area, double espessura = 0.5, const QColor& cor = Qt::black);
void RegrasLaterais(QPainter& painter, const QRectF& area, double espessura = 0.5);

// The cells of a table row: the area cut into widths proportional to the given weights.
std::vector<QRectF> DivideColunas(const QRectF& area, const std::vector<double>& pesos);
// A row of cells with their texts and alignments (left unless given).
void Celulas(QPainter& painter, const std::vector<QRectF>& celulas, const QStringList& textos,
             const std::vector<Qt::Alignment>& alinhamentos = {});

// "logorel.jpg" from the program folder; null when missing or unreadable.
QImage LogoRelatorio();

// The grey of the footer bars (the system's button face).
QColor CorRelatorio();

// "Página No. 3", or "Página No. 3/12" with the total.
QString TextoPagina(const Contexto& contexto, bool comTotal);

// The framed page header: the logo at the left, the title in the middle, at the right the page
// number and under it the printing date and time.
Banda CabecalhoPadrao(const QString& titulo, const QImage& logo, bool totalPaginas);

// The distributor's two lines, from the global state.
QStringList LinhasEmpresa();
// The page footer: a thin grey bar, the distributor's lines, a thick grey bar.
Banda RodapeEmpresa();

// A file name made from outside values, reduced to one plain name: separators, reserved and
// control characters become "_", leading and trailing dots and blanks are dropped.
QString NomeArquivoSeguro(const QString& nome);

} // namespace relatorio
