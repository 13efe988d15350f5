/*
 * Builds the price list from the product browser's own statement. ConsultaListaPreco rewrites the
 * statement, and abre runs it into cdGrid1, where each row gets a computed PrecoGrid. definicao
 * then turns the loaded rows into a four-column report definition. ImprimeListaPreco and
 * VisualizaListaPreco run that sequence on a local object and stop with a message when nothing was
 * read. The row painter captures this, so the object has to outlive printing or preview, which it
 * does inside ListaPreco.
 */
#include "reports/QrpListaPreco01_f.h"

#include "catalogue/PrecoLiquido.h"
#include "data/FormatoValor.h"
#include "data/Mensagens.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "reports/PartesRelatorio.h"
#include "reports/SaidaRelatorio.h"

#include <QPainter>

using namespace relatorio;

namespace {

// Rows per banding cycle passed to Faixa; its counter picks white or silver, and its flag adds a
// bottom rule.
constexpr int CicloLinhas = 70;
const QColor Prata(0xC0, 0xC0, 0xC0);

// The three cells of a row or of the column header: code, price, catalogue page.
struct CelulasLista
{
    QRectF codigo, preco, pagina;
    // The page number takes 20% of the width, the price 36% and the code the remaining 44%: a
    // 50-point row gives 22, 18 and 10 points.
    explicit CelulasLista(const QRectF& a)
    {
        const double wPagina = a.width() * 0.2, wPreco = a.width() * 0.36;
        codigo = QRectF(a.left(), a.top(), a.width() - wPreco - wPagina, a.height());
        preco = QRectF(codigo.right(), a.top(), wPreco, a.height());
        pagina = QRectF(preco.right(), a.top(), wPagina, a.height());
    }
};

} // namespace

ConsultaMontada ConsultaListaPreco(const ConsultaMontada& consultaNavegador)
{
    ConsultaMontada consulta = consultaNavegador;
    // A condition of our own, joined to the browser's by AND; a product without a status is in line.
    const QString foraDeLinha = QStringLiteral(" AND COALESCE(STATUS, '') <> 'F'");
    // The WHERE line is the second to last, before ORDER BY; a statement with fewer than two lines
    // gets no extra condition.
    if (consulta.linhas.size() >= 2)
        consulta.linhas[consulta.linhas.size() - 2] += foraDeLinha;
    consulta.trocaOrdem(QStringLiteral(" ORDER BY COD_PRODUTO"));
    return consulta;
}

double PrecoListaPreco(double preco, double promocao, const std::array<double, 5>& descontos)
{
    // A positive promotion price wins outright and the discounts are ignored: preco 10 with
    // promocao 8.50 gives 8.50; a zero or negative promotion falls through to the discounts.
    if (promocao > 0)
        return promocao;
    // The grid calculation takes seven discount slots; the last two are passed as zero so only the
    // five list discounts apply.
    return PrecoLiquidoGrid(preco, {descontos[0], descontos[1], descontos[2], descontos[3], descontos[4], 0, 0});
}

TQrpListaPreco01::TQrpListaPreco01(fb::Conexao& local)
    : local_(local)
{
    cdGrid1.adicionaCalculado(QStringLiteral("PrecoGrid"));
    cdGrid1.defineCalculo([](ConjuntoDados::Linha& l) {
        l.define(QStringLiteral("PrecoGrid"),
                 PrecoListaPreco(l.numero(QStringLiteral("PRECO")), l.numero(QStringLiteral("PROMOCAO")),
                                 {l.numero(QStringLiteral("DESCONTO01")), l.numero(QStringLiteral("DESCONTO02")),
                                  l.numero(QStringLiteral("DESCONTO03")), l.numero(QStringLiteral("DESCONTO04")),
                                  l.numero(QStringLiteral("DESCONTO05"))}));
    });
}

void TQrpListaPreco01::abre(const ConsultaMontada& consultaNavegador)
{
    fb::Transacao transacao(local_);
    // The read is confirmed only after cdGrid1 has loaded; the logo is read afterwards, outside
    // the database work.
    fb::TransacaoGuarda guarda(transacao);
    fb::Comando comando(local_);
    ConsultaListaPreco(consultaNavegador).aplicaEm(comando);
    cdGrid1.carrega(comando, transacao);
    guarda.confirma();
    logo_ = LogoRelatorio();
}

relatorio::Definicao TQrpListaPreco01::definicao() const
{
    Definicao d;
    d.titulo = QStringLiteral("Lista de preços de clientes");
    d.margensMm = {10, 10, 10, 10};
    d.colunas = 4;
    d.espacoColunasMm = 1;
    d.contaPaginas = true;
    // The header shows page N/total, which relies on contaPaginas being set so the total is known.
    d.cabecalhoPagina = CabecalhoPadrao(qrNomeRel, logo_, true);
    d.rodapePagina = RodapeEmpresa();

    d.cabecalhoColunas.altura = mm(4.5);
    d.cabecalhoColunas.desenha = [](QPainter& p, const QRectF& area, const Contexto&) {
        p.fillRect(area, Qt::black);
        const CelulasLista c(area);
        p.setPen(Qt::white);
        p.setFont(Fonte(7, true));
        Texto(p, c.codigo, QStringLiteral("Código"));
        Texto(p, c.preco, QStringLiteral("Preço"), Qt::AlignRight | Qt::AlignVCenter);
        Texto(p, c.pagina, QStringLiteral("Pág."), Qt::AlignCenter);
    };

    // Column indices are resolved once here and captured, so the per-row painter does no name
    // lookups.
    const int total = cdGrid1.quantidade();
    const int colCodigo = cdGrid1.indiceColuna(QStringLiteral("COD_PRODUTO"));
    const int colPreco = cdGrid1.indiceColuna(QStringLiteral("PrecoGrid"));
    const int colPagina = cdGrid1.indiceColuna(QStringLiteral("PAGINA_CATALOGO"));
    d.linhas = total;
    d.detalhe.altura = mm(3.6);
    d.detalhe.desenha = [this, total, colCodigo, colPreco, colPagina](QPainter& p, const QRectF& area, int linha, const Contexto&) {
        const FaixaLinha faixa = Faixa(linha, CicloLinhas, total);
        p.fillRect(area, faixa.contador % 2 == 1 ? QColor(Qt::white) : Prata);
        const CelulasLista c(area);
        p.setPen(QPen(Qt::black, 0.3));
        // Thin dividers go before the price and page cells, while the side rules frame each
        // newspaper column.
        p.drawLine(c.preco.topLeft(), c.preco.bottomLeft());
        p.drawLine(c.pagina.topLeft(), c.pagina.bottomLeft());
        RegrasLaterais(p, area, 0.5);
        if (faixa.regra)
            RegraInferior(p, area, 0.5);
        p.setPen(Qt::black);
        p.setFont(Fonte(7));
        Texto(p, c.codigo, cdGrid1.valor(linha, colCodigo).toString());
        Texto(p, c.preco, FormataValor(cdGrid1.valor(linha, colPreco), Formato::Dinheiro), Qt::AlignRight | Qt::AlignVCenter);
        Texto(p, c.pagina, cdGrid1.valor(linha, colPagina).toString(), Qt::AlignCenter);
    };
    return d;
}

namespace {

enum class Saida { Impressora, Tela };

void ListaPreco(fb::Conexao& local, const ConsultaMontada& consultaNavegador, QWidget* pai, Saida saida)
{
    TQrpListaPreco01 lista(local);
    lista.abre(consultaNavegador);
    // An empty result shows the message and builds no definition, so neither the printer dialog
    // nor the preview appears.
    if (lista.quantidade() == 0) {
        mensagens().informacao(QStringLiteral("Nenhum registro localizado"));
        return;
    }
    if (saida == Saida::Impressora)
        Imprime(lista.definicao(), pai);
    else
        Visualiza(lista.definicao(), pai, {.maximizada = true, .sempreVisivel = true});
}

} // namespace

void ImprimeListaPreco(fb::Conexao& local, const ConsultaMontada& consultaNavegador, QWidget* pai)
{
    ListaPreco(local, consultaNavegador, pai, Saida::Impressora);
}

void VisualizaListaPreco(fb::Conexao& local, const ConsultaMontada& consultaNavegador, QWidget* pai)
{
    ListaPreco(local, consultaNavegador, pai, Saida::Tela);
}
