/*
 * Drawing helpers shared by the order and price-list documents, all working on a QPainter whose
 * unit is the point. Texto is where text reaches the page: it pads the cell, cuts overlong text
 * with an ellipsis and keeps it on one line. Celulas, CabecalhoPadrao and RodapeEmpresa all go
 * through it. The two band builders return a Banda whose draw function can run on every page after
 * the builder has returned. Company lines, colour and logo come from Globais::atual() when called,
 * and the footer reads them again each time it is drawn.
 */
#include "reports/PartesRelatorio.h"

#include "data/Globais.h"

#include <QFontMetricsF>
#include <QPainter>

namespace relatorio {

namespace {

// Side padding in points that Texto takes off each side of a cell, so text in neighbouring cells
// never touches: a 40-point cell leaves 36 points for text.
constexpr double Folga = 2.0;

} // namespace

QFont Fonte(int pontos, bool negrito)
{
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setStyleHint(QFont::SansSerif);
    // The painter works in points, so a pixel here is a point on paper.
    fonte.setPixelSize(pontos);
    fonte.setBold(negrito);
    // No shaping, so no ligatures: "fi" stays two letters that a PDF reader can find.
    fonte.setStyleStrategy(QFont::PreferNoShaping);
    return fonte;
}

void Texto(QPainter& painter, const QRectF& area, const QString& texto, Qt::Alignment alinhamento)
{
    const QRectF interna = area.adjusted(Folga, 0, -Folga, 0);
    const QFontMetricsF metricas(painter.font());
    // Elides against the painter's current font, so the caller must set the font before calling.
    const QString cabe = metricas.elidedText(texto, Qt::ElideRight, interna.width());
    painter.drawText(interna, int(alinhamento) | Qt::TextSingleLine, cabe);
}

void RegraInferior(QPainter& painter, const QRectF& area, double espessura, const QColor& cor)
{
    painter.setPen(QPen(cor, espessura));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
}

void RegraSuperior(QPainter& painter, const QRectF& area, double espessura, const QColor& cor)
{
    painter.setPen(QPen(cor, espessura));
    painter.drawLine(area.topLeft(), area.topRight());
}

void RegrasLaterais(QPainter& painter, const QRectF& area, double espessura)
{
    painter.setPen(QPen(Qt::black, espessura));
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.drawLine(area.topRight(), area.bottomRight());
}

// Cells are laid left to right, each starting where the previous one ended, so together they fill
// the area: weights {1, 3} on a 100-point row give cells of 25 and 75 points.
std::vector<QRectF> DivideColunas(const QRectF& area, const std::vector<double>& pesos)
{
    double soma = 0;
    for (double peso : pesos)
        soma += peso;
    std::vector<QRectF> celulas;
    double x = area.left();
    for (double peso : pesos) {
        const double largura = area.width() * peso / soma;
        celulas.emplace_back(x, area.top(), largura, area.height());
        x += largura;
    }
    return celulas;
}

void Celulas(QPainter& painter, const std::vector<QRectF>& celulas, const QStringList& textos,
             const std::vector<Qt::Alignment>& alinhamentos)
{
    // Stops at the shorter of the cell and text lists, so extra cells stay blank and extra texts
    // are dropped; a missing alignment means left and vertically centred.
    for (size_t i = 0; i < celulas.size() && int(i) < textos.size(); ++i)
        Texto(painter, celulas[i], textos.at(int(i)),
              i < alinhamentos.size() ? alinhamentos[i] : Qt::AlignLeft | Qt::AlignVCenter);
}

QImage LogoRelatorio()
{
    // The file name is appended directly, so CaminhoSistema has to end with a path separator.
    return QImage(Globais::atual().CaminhoSistema + QStringLiteral("logorel.jpg"));
}

QColor CorRelatorio()
{
    const QColor cor = Globais::atual().CorRelatorio;
    // An invalid colour, such as one never set in the global state, falls back to a fixed grey.
    return cor.isValid() ? cor : QColor(0xF0, 0xF0, 0xF0);
}

QString TextoPagina(const Contexto& contexto, bool comTotal)
{
    QString texto = QStringLiteral("Página No. ") + QString::number(contexto.pagina);
    if (comTotal)
        texto += QLatin1Char('/') + QString::number(contexto.totalPaginas);
    return texto;
}

Banda CabecalhoPadrao(const QString& titulo, const QImage& logo, bool totalPaginas)
{
    Banda banda;
    banda.altura = mm(20);
    // Title, logo and flag are copied into the lambda so the band stays usable after this function
    // returns; only the page number and printing time come from the context on each page.
    banda.desenha = [titulo, logo, totalPaginas](QPainter& p, const QRectF& area, const Contexto& contexto) {
        const QRectF quadro = area.adjusted(0, 0, 0, -mm(2));
        p.setPen(QPen(Qt::black, 0.8));
        p.drawRect(quadro);
        const double larguraLateral = mm(42);
        if (!logo.isNull()) {
            // The logo fits the 42 mm left strip less 3 points on each side, scaled with its
            // aspect ratio kept and anchored at the top left, so a wide logo leaves space below
            // it.
            const QRectF espaco = QRectF(quadro.left(), quadro.top(), larguraLateral, quadro.height()).adjusted(3, 3, -3, -3);
            QSizeF tamanho = logo.size();
            tamanho.scale(espaco.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(espaco.topLeft(), tamanho), logo);
        }
        p.setPen(Qt::black);
        p.setFont(Fonte(14, true));
        // The title is centred between the two 42 mm side strips so it never runs under the logo
        // or the page number.
        Texto(p, quadro.adjusted(larguraLateral, 0, -larguraLateral, 0), titulo, Qt::AlignCenter);
        const QRectF direita(quadro.right() - larguraLateral, quadro.top() + 4, larguraLateral - 4, quadro.height() - 8);
        p.setFont(Fonte(9, true));
        Texto(p, QRectF(direita.left(), direita.top(), direita.width(), direita.height() / 2),
              TextoPagina(contexto, totalPaginas), Qt::AlignRight | Qt::AlignVCenter);
        p.setFont(Fonte(8));
        Texto(p, QRectF(direita.left(), direita.center().y(), direita.width(), direita.height() / 2),
              contexto.impressao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), Qt::AlignRight | Qt::AlignVCenter);
    };
    return banda;
}

QStringList LinhasEmpresa()
{
    const Globais& g = Globais::atual();
    return {
        g.EmpresaRazao + QStringLiteral(" - ") + g.EmpresaEndereco + QStringLiteral(" - ") + g.EmpresaBairro
            + QStringLiteral(" - CEP ") + g.EmpresaCep,
        QStringLiteral("Tels +55 ") + g.EmpresaFone1 + QStringLiteral(" - Fax +55") + g.EmpresaFax
            + QStringLiteral(" - e-mail ") + g.EmpresaEmail + QStringLiteral(" - ") + g.EmpresaSite,
    };
}

Banda RodapeEmpresa()
{
    Banda banda;
    banda.altura = mm(13);
    // With the 13 mm band, the thin bar covers 1 to 2 mm and the thick one 10.5 to 13 mm, leaving
    // 8.5 mm shared by the two company lines at 4.25 mm each.
    banda.desenha = [](QPainter& p, const QRectF& area, const Contexto&) {
        const QColor cinza = CorRelatorio();
        const QRectF fina(area.left(), area.top() + mm(1), area.width(), mm(1));
        const QRectF grossa(area.left(), area.bottom() - mm(2.5), area.width(), mm(2.5));
        p.fillRect(fina, cinza);
        p.fillRect(grossa, cinza);
        p.setPen(Qt::black);
        p.setFont(Fonte(7));
        const QStringList linhas = LinhasEmpresa();
        const double alturaLinha = (grossa.top() - fina.bottom()) / 2;
        for (int i = 0; i < linhas.size(); ++i)
            Texto(p, QRectF(area.left(), fina.bottom() + i * alturaLinha, area.width(), alturaLinha), linhas.at(i),
                  Qt::AlignCenter);
    };
    return banda;
}

QString NomeArquivoSeguro(const QString& nome)
{
    static const QString reservados = QStringLiteral("/\\:*?\"<>|");
    QString seguro;
    seguro.reserve(nome.size());
    // Each control character and each of the nine reserved characters becomes one underscore, so
    // the length is kept at this step.
    for (const QChar ch : nome)
        seguro += (ch.category() == QChar::Other_Control || reservados.contains(ch)) ? QChar(u'_') : ch;
    // Trimming runs after the replacement, so "  a/b. " becomes "a_b"; a name that trims to
    // nothing, such as "...", becomes "_".
    while (!seguro.isEmpty() && (seguro.front() == u'.' || seguro.front().isSpace()))
        seguro.remove(0, 1);
    while (!seguro.isEmpty() && (seguro.back() == u'.' || seguro.back().isSpace()))
        seguro.chop(1);
    return seguro.isEmpty() ? QStringLiteral("_") : seguro;
}

} // namespace relatorio
