/*
 * Lays out and draws band reports. Paginador walks the rows as a small state machine: the group
 * header, detail and group footer of each row, then the summary. Each call to proxima packs the
 * resulting bands into the columns of one page. TodasPaginas, ContaPaginas and Desenha each drive
 * a fresh Paginador. Desenha can count the pages first in a pass over the same printable area,
 * then draws each placed band through its callback, scaled from points to device units.
 */
#include "reports/Relatorio.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace relatorio {

namespace {

QPageLayout LayoutA4(const Definicao& d)
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, d.margensMm, QPageLayout::Millimeter);
}

} // namespace

QSizeF AreaUtil(const Definicao& definicao)
{
    // The size is in points, the unit of every band height. A4 minus 10 mm margins is 190 mm wide,
    // about 538.6 points.
    return LayoutA4(definicao).paintRect(QPageLayout::Point).size();
}

Paginador::Paginador(const Definicao& definicao, QSizeF area)
    : d_(definicao)
    , area_(area)
{
    // Moves to the first stage that prints, so proximoItem never offers a band of zero height.
    procuraBanda();
}

bool Paginador::iniciaGrupo(int linha) const
{
    // A row opens a group when its key differs from the previous row's. Keys are compared as
    // QVariants, so rows must arrive sorted by key for each group to appear only once.
    return d_.grupo && d_.cabecalhoGrupo.existe() && (linha == 0 || d_.grupo(linha) != d_.grupo(linha - 1));
}

bool Paginador::terminaGrupo(int linha) const
{
    // The last row always closes its group. Otherwise a row closes its group when the next row's
    // key differs.
    return d_.grupo && d_.rodapeGrupo.existe() && (linha == d_.linhas - 1 || d_.grupo(linha) != d_.grupo(linha + 1));
}

void Paginador::avanca()
{
    switch (etapa_) {
    case Etapa::CabecalhoGrupo: etapa_ = Etapa::Detalhe; break;
    case Etapa::Detalhe: etapa_ = Etapa::RodapeGrupo; break;
    case Etapa::RodapeGrupo:
        // Only the footer stage moves on to the next row, so each row passes through header,
        // detail and footer in that order.
        ++linha_;
        etapa_ = Etapa::CabecalhoGrupo;
        break;
    case Etapa::Resumo:
    case Etapa::Fim: etapa_ = Etapa::Fim; break;
    }
    procuraBanda();
}

// Stays on the current stage when it prints a band, else moves on to the next that does.
void Paginador::procuraBanda()
{
    for (;;) {
        // Past the last row, including in a report with no rows, every row stage gives way to the
        // summary.
        if (etapa_ < Etapa::Resumo && linha_ >= d_.linhas) {
            etapa_ = Etapa::Resumo;
            continue;
        }
        switch (etapa_) {
        case Etapa::CabecalhoGrupo:
            if (iniciaGrupo(linha_))
                return;
            etapa_ = Etapa::Detalhe;
            continue;
        case Etapa::Detalhe:
            if (d_.detalhe.existe())
                return;
            etapa_ = Etapa::RodapeGrupo;
            continue;
        case Etapa::RodapeGrupo:
            if (terminaGrupo(linha_))
                return;
            ++linha_;
            etapa_ = Etapa::CabecalhoGrupo;
            continue;
        // The summary stage stops here without yielding an item, because proxima places the
        // summary itself once the rows are done.
        case Etapa::Resumo:
            if (!d_.resumo.existe())
                etapa_ = Etapa::Fim;
            return;
        case Etapa::Fim:
            return;
        }
    }
}

bool Paginador::proximoItem(Item& item) const
{
    switch (etapa_) {
    case Etapa::CabecalhoGrupo:
        // A group header asks for its own height plus one detail row's, which keeps it off the
        // bottom of a column. With a 6 mm header and a 4.5 mm row it needs 10.5 mm, about 29.8
        // points, left in the column.
        item = {Parte::CabecalhoGrupo, linha_, d_.cabecalhoGrupo.altura, d_.cabecalhoGrupo.altura + d_.detalhe.altura};
        return true;
    case Etapa::Detalhe:
        item = {Parte::Detalhe, linha_, d_.detalhe.altura, d_.detalhe.altura};
        return true;
    case Etapa::RodapeGrupo:
        item = {Parte::RodapeGrupo, linha_, d_.rodapeGrupo.altura, d_.rodapeGrupo.altura};
        return true;
    case Etapa::Resumo:
    case Etapa::Fim:
        break;
    }
    return false;
}

bool Paginador::proxima(Pagina& pagina)
{
    // The first call always yields a page, so a report with no rows still prints its headers,
    // footers and summary once.
    if (numero_ > 0 && etapa_ == Etapa::Fim)
        return false;
    pagina.numero = ++numero_;
    pagina.itens.clear();

    const double largura = area_.width();
    double topo = 0;
    if (d_.cabecalhoPagina.existe()) {
        pagina.itens.push_back({Parte::CabecalhoPagina, -1, 0, QRectF(0, 0, largura, d_.cabecalhoPagina.altura)});
        topo = d_.cabecalhoPagina.altura;
    }
    // base is where the page footer starts; bands must end above it.
    const double base = area_.height() - (d_.rodapePagina.existe() ? d_.rodapePagina.altura : 0);

    const int colunas = std::max(1, d_.colunas);
    const double espaco = mm(d_.espacoColunasMm);
    // For example, 538.6 points of width, two columns and a 5 mm (14.2 point) gap give columns of
    // (538.6 − 14.2) / 2 ≈ 262.2 points.
    const double larguraColuna = (largura - (colunas - 1) * espaco) / colunas;
    double fundo = topo;
    bool temCorpo = false;

    for (int c = 0; c < colunas; ++c) {
        const double x = c * (larguraColuna + espaco);
        double y = topo;
        bool vazia = true;
        Item item;
        while (proximoItem(item)) {
            const double inicio = y + (vazia && d_.cabecalhoColunas.existe() ? d_.cabecalhoColunas.altura : 0);
            // An empty column takes the band even when it does not fit: no other would.
            if (!vazia && inicio + item.alturaJunto > base)
                break;
            // The column header is placed only together with the column's first band, so a column
            // that gets no bands has no header.
            if (vazia && d_.cabecalhoColunas.existe()) {
                pagina.itens.push_back({Parte::CabecalhoColunas, -1, c, QRectF(x, y, larguraColuna, d_.cabecalhoColunas.altura)});
                y = inicio;
            }
            pagina.itens.push_back({item.parte, item.linha, c, QRectF(x, y, larguraColuna, item.altura)});
            y += item.altura;
            vazia = false;
            temCorpo = true;
            avanca();
        }
        fundo = std::max(fundo, y);
        // Once the rows are done, the remaining columns stay empty.
        if (etapa_ >= Etapa::Resumo)
            break;
    }

    // The summary goes below the tallest column if it fits. Otherwise etapa_ stays Resumo, and the
    // next page, which gets no rows, places the summary at its top, under a column header when
    // there is one.
    if (etapa_ == Etapa::Resumo) {
        if (!temCorpo && d_.cabecalhoColunas.existe()) {
            pagina.itens.push_back({Parte::CabecalhoColunas, -1, 0, QRectF(0, topo, larguraColuna, d_.cabecalhoColunas.altura)});
            fundo = topo + d_.cabecalhoColunas.altura;
        }
        // A page without body bands takes the summary even when it does not fit, the same way an
        // empty column takes a band.
        if (fundo + d_.resumo.altura <= base || !temCorpo) {
            pagina.itens.push_back({Parte::Resumo, -1, 0, QRectF(0, fundo, largura, d_.resumo.altura)});
            etapa_ = Etapa::Fim;
        }
    }

    if (d_.rodapePagina.existe())
        pagina.itens.push_back({Parte::RodapePagina, -1, 0, QRectF(0, base, largura, d_.rodapePagina.altura)});
    return true;
}

std::vector<Pagina> TodasPaginas(const Definicao& definicao)
{
    std::vector<Pagina> paginas;
    Paginador paginador(definicao, AreaUtil(definicao));
    Pagina pagina;
    while (paginador.proxima(pagina))
        paginas.push_back(pagina);
    return paginas;
}

namespace {

int Conta(const Definicao& definicao, QSizeF area)
{
    // This count uses a separate pass over the area it is given; Desenha passes the area it draws
    // on, so the count matches the pages drawn.
    Paginador paginador(definicao, area);
    Pagina pagina;
    int total = 0;
    while (paginador.proxima(pagina))
        ++total;
    return total;
}

void DesenhaItem(QPainter& painter, const Definicao& d, const Colocacao& item, const Contexto& contexto)
{
    auto banda = [&](const Banda& b) {
        if (b.desenha)
            b.desenha(painter, item.area, contexto);
    };
    auto bandaLinha = [&](const BandaLinha& b) {
        if (b.desenha)
            b.desenha(painter, item.area, item.linha, contexto);
    };
    switch (item.parte) {
    case Parte::CabecalhoPagina: banda(d.cabecalhoPagina); break;
    case Parte::CabecalhoColunas: banda(d.cabecalhoColunas); break;
    case Parte::RodapePagina: banda(d.rodapePagina); break;
    case Parte::Resumo: banda(d.resumo); break;
    case Parte::CabecalhoGrupo: bandaLinha(d.cabecalhoGrupo); break;
    case Parte::Detalhe: bandaLinha(d.detalhe); break;
    case Parte::RodapeGrupo: bandaLinha(d.rodapeGrupo); break;
    }
}

} // namespace

int ContaPaginas(const Definicao& definicao)
{
    return Conta(definicao, AreaUtil(definicao));
}

void Desenha(QPagedPaintDevice& dispositivo, const Definicao& definicao, const QDateTime& impressao, bool mantemPagina)
{
    if (!mantemPagina)
        dispositivo.setPageLayout(LayoutA4(definicao));
    const QSizeF area = dispositivo.pageLayout().paintRect(QPageLayout::Point).size();

    Contexto contexto;
    contexto.impressao = impressao;
    // Counting costs a full layout pass, so it is done only when the definition asks for the
    // total.
    contexto.totalPaginas = definicao.contaPaginas ? Conta(definicao, area) : 0;

    QPainter painter(&dispositivo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Bands work in points; at 600 dpi this factor is 600 / 72 ≈ 8.33 device pixels per point.
    const double escala = dispositivo.logicalDpiX() / 72.0;

    Paginador paginador(definicao, area);
    Pagina pagina;
    while (paginador.proxima(pagina)) {
        if (pagina.numero > 1)
            dispositivo.newPage();
        contexto.pagina = pagina.numero;
        for (const Colocacao& item : pagina.itens) {
            // save and restore keep one band's pen, font and transform from reaching the next
            // band.
            painter.save();
            painter.scale(escala, escala);
            DesenhaItem(painter, definicao, item, contexto);
            painter.restore();
        }
    }
}

FaixaLinha Faixa(int linha, int ciclo, int total)
{
    FaixaLinha faixa;
    // For example, with ciclo 37, row 0 gets counter 1 and row 36 gets counter 37 and a rule,
    // while row 37 starts again at 1. With total 10, row 9 also gets a rule.
    faixa.contador = linha % ciclo + 1;
    faixa.regra = faixa.contador == ciclo || (total >= 0 && linha == total - 1);
    return faixa;
}

} // namespace relatorio
