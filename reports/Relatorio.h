#pragma once

#include <QDateTime>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

// A small band report: page header, column header, groups with header and footer, detail rows,
// summary and page footer, laid out on pages of one or more columns filled column by column.
// Every length is in points (1/72 inch); bands draw with a painter set to that unit, the origin
// at the top left corner of the printable area. Drawing is a pure function of the row and the
// page, so the preview can draw a page again whenever it likes.
namespace relatorio {

constexpr double PontosPorMm = 72.0 / 25.4;
constexpr double mm(double milimetros) { return milimetros * PontosPorMm; }

// What a band knows about the page it is drawn on.
struct Contexto
{
    int pagina = 1;
    int totalPaginas = 0; // 0 unless the report counts its pages first
    QDateTime impressao;
};

using DesenhoBanda = std::function<void(QPainter&, const QRectF&, const Contexto&)>;
// Detail rows and group bands get the row they belong to (a group band: its first or last row).
using DesenhoLinha = std::function<void(QPainter&, const QRectF&, int linha, const Contexto&)>;

struct Banda
{
    double altura = 0;
    DesenhoBanda desenha;
    bool existe() const { return altura > 0; }
};

struct BandaLinha
{
    double altura = 0;
    DesenhoLinha desenha;
    bool existe() const { return altura > 0; }
};

struct Definicao
{
    QString titulo;                          // the print job's and the PDF's title
    QMarginsF margensMm{10, 10, 10, 10};     // A4 portrait with these margins
    int colunas = 1;
    double espacoColunasMm = 0;
    bool contaPaginas = false;               // a first pass gives Contexto::totalPaginas

    Banda cabecalhoPagina;                   // every page, full width
    Banda cabecalhoColunas;                  // top of every column
    Banda rodapePagina;                      // bottom of every page, full width
    Banda resumo;                            // once, after the last row, full width

    int linhas = 0;
    BandaLinha detalhe;
    // The group a row belongs to; a group header goes before the first row of each group and a
    // group footer after its last. Without it there are no groups.
    std::function<QVariant(int linha)> grupo;
    BandaLinha cabecalhoGrupo;
    BandaLinha rodapeGrupo;
};

enum class Parte { CabecalhoPagina, CabecalhoColunas, CabecalhoGrupo, Detalhe, RodapeGrupo, Resumo, RodapePagina };

struct Colocacao
{
    Parte parte;
    int linha = -1;
    int coluna = 0;
    QRectF area;
};

struct Pagina
{
    int numero = 0;
    std::vector<Colocacao> itens;
};

// The printable area of the report's page, in points.
QSizeF AreaUtil(const Definicao& definicao);

// Lays the report out one page at a time, so a long report never holds more than one page.
// A group header is kept with its first row; a band taller than an empty column is placed
// anyway (it would fit nowhere else).
class Paginador
{
public:
    Paginador(const Definicao& definicao, QSizeF area);

    // Fills the next page; false when the report has ended.
    bool proxima(Pagina& pagina);

private:
    enum class Etapa { CabecalhoGrupo, Detalhe, RodapeGrupo, Resumo, Fim };
    struct Item
    {
        Parte parte;
        int linha;
        double altura;
        double alturaJunto; // room needed so the item is not left alone at a column's end
    };

    bool proximoItem(Item& item) const;
    void avanca();
    void procuraBanda();
    bool iniciaGrupo(int linha) const;
    bool terminaGrupo(int linha) const;

    const Definicao& d_;
    QSizeF area_;
    int linha_ = 0;
    Etapa etapa_ = Etapa::CabecalhoGrupo;
    int numero_ = 0;
};

// Every page of the report, for tests and small reports.
std::vector<Pagina> TodasPaginas(const Definicao& definicao);
int ContaPaginas(const Definicao& definicao);

// Draws the whole report on a printer or PDF writer, page by page. The device gets the report's
// A4 page and margins, unless mantemPagina keeps the page a printer dialog chose.
void Desenha(QPagedPaintDevice& dispositivo, const Definicao& definicao, const QDateTime& impressao,
             bool mantemPagina = false);

// The banding of a row: its counter (1 .. ciclo) and whether it closes with a rule. The counter
// starts again after each rule; with `total` given the last row gets a rule too.
struct FaixaLinha
{
    int contador = 0;
    bool regra = false;
};
FaixaLinha Faixa(int linha, int ciclo, int total = -1);

} // namespace relatorio
