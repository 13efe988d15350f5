/*
 * Builds the "Garantia - SAC" report for one customer. abre runs a join of cases, their items and
 * products into cdGrid1, and the lambda set in the constructor fills the calculated columns
 * ProdutoGrid and PedidoGrid for each row. definicao describes the bands over those rows, grouped
 * by case number. AbreRelatorioSac ties both together and shows a message instead of a preview
 * when the customer has no cases. The definition's lambdas capture this, so the TQrpSac01 object
 * must stay alive while the preview draws.
 */
#include "reports/QrpSac01_f.h"

#include "data/FormatoValor.h"
#include "data/Mensagens.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "reports/PartesRelatorio.h"
#include "reports/SaidaRelatorio.h"

#include <QPainter>

using namespace relatorio;

namespace {

// Both joins are inner joins, so a case without items, or an item whose product is missing from
// CADPRO, yields no row. The ORDER BY keeps each case's items together, which the grouping on
// SC_NUMSAC needs: a new group starts whenever a row's case differs from the previous row's.
const QStringList ConsultaSac = {
    QStringLiteral("SELECT SC_NUMSAC, SC_DATA, SC_FINDATA, PR_CODPRO, PR_DESCRI, SC_STATUS,"),
    QStringLiteral("       IS_CODPRO, IS_QTDE, IS_STATUS, IS_OCORRENCIA, IS_NUMPED, IS_DESPED, IS_SOLUCAO, IS_QTDNFRECU, IS_QTDNFLIB"),
    QStringLiteral("  FROM SAC"),
    QStringLiteral(" INNER JOIN SACITENS"),
    QStringLiteral("    ON SC_NUMSAC = IS_NUMSAC"),
    QStringLiteral(" INNER JOIN CADPRO"),
    QStringLiteral("    ON IS_CODPRO = PR_CODPRO"),
    QStringLiteral("WHERE SC_CODCLI = :CODCLI"),
    QStringLiteral("ORDER BY SC_NUMSAC"),
};

// Rows per shading cycle: Faixa numbers rows 1..37 and draws a rule under each 37th.
constexpr int CicloLinhas = 37;
const QColor Prata(0xC0, 0xC0, 0xC0);
// Widths of the six columns (Produto, Pedido, Qtde., Ocorrência, Solução, Status), shared by the
// column header and the detail rows so that both line up.
const std::vector<double> Larguras = {58, 18, 14, 40, 25, 35};
const std::vector<Qt::Alignment> Alinhamentos = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                                                 Qt::AlignRight | Qt::AlignVCenter};

// A number as the text the field shows: whole numbers without decimals.
QString NumeroTexto(const QVariant& valor)
{
    // The 'g' format with 15 significant digits drops a zero fraction, so 1234.0 becomes "1234"
    // while 2.5 stays "2.5". A null value gives an empty string.
    return valor.isNull() ? QString() : QString::number(valor.toDouble(), 'g', 15);
}

} // namespace

TQrpSac01::TQrpSac01(fb::Conexao& servidor)
    : servidor_(servidor)
{
    cdGrid1.adicionaCalculado(QStringLiteral("ProdutoGrid"));
    cdGrid1.adicionaCalculado(QStringLiteral("PedidoGrid"));
    // For each row, ProdutoGrid is the code, " - " and the description, cut to 80 characters.
    // PedidoGrid is the order number and its sequence joined by '/', cut to 10: IS_NUMPED 1234 and
    // IS_DESPED 2 give "1234/2", and two nulls give "/".
    cdGrid1.defineCalculo([](ConjuntoDados::Linha& l) {
        l.define(QStringLiteral("ProdutoGrid"),
                 (l.texto(QStringLiteral("PR_CODPRO")) + QStringLiteral(" - ") + l.texto(QStringLiteral("PR_DESCRI"))).left(80));
        l.define(QStringLiteral("PedidoGrid"), (NumeroTexto(l.valor(QStringLiteral("IS_NUMPED"))) + QLatin1Char('/')
                                                + NumeroTexto(l.valor(QStringLiteral("IS_DESPED")))).left(10));
    });
}

void TQrpSac01::abre(int codCli)
{
    // The read runs in one transaction, and the guard is confirmed only after the load succeeds;
    // if carrega throws, confirma is never reached and the error propagates to the caller.
    fb::Transacao transacao(servidor_);
    fb::TransacaoGuarda guarda(transacao);
    fb::Comando comando(servidor_, ConsultaSac.join(QLatin1Char('\n')));
    comando.parametro(QStringLiteral("CODCLI"), codCli);
    cdGrid1.carrega(comando, transacao);
    guarda.confirma();
    // The logo is loaded here so that definicao, which is const, only reads it.
    logo_ = LogoRelatorio();
}

relatorio::Definicao TQrpSac01::definicao() const
{
    Definicao d;
    d.titulo = QStringLiteral("Garantia - SAC");
    d.cabecalhoPagina = CabecalhoPadrao(d.titulo, logo_, false);
    d.rodapePagina = RodapeEmpresa();

    d.cabecalhoColunas.altura = mm(6);
    d.cabecalhoColunas.desenha = [](QPainter& p, const QRectF& area, const Contexto&) {
        p.setPen(QPen(Qt::black, 0.8));
        // The frame stops 1 mm above the band's bottom, leaving a gap before the first group
        // header.
        p.drawRect(area.adjusted(0, 0, 0, -mm(1)));
        p.setFont(Fonte(8, true));
        Celulas(p, DivideColunas(area.adjusted(0, 0, 0, -mm(1)), Larguras),
                {QStringLiteral("Produto"), QStringLiteral("Pedido"), QStringLiteral("Qtde."), QStringLiteral("Ocorrência"),
                 QStringLiteral("Solução"), QStringLiteral("Status")},
                Alinhamentos);
    };

    d.linhas = cdGrid1.quantidade();
    // Group key: rows that share a case number form one group, with one header and one footer.
    d.grupo = [this](int linha) { return cdGrid1.valor(linha, QStringLiteral("SC_NUMSAC")); };
    d.cabecalhoGrupo.altura = mm(6);
    d.cabecalhoGrupo.desenha = [this](QPainter& p, const QRectF& area, int linha, const Contexto&) {
        RegrasLaterais(p, area);
        RegraInferior(p, area);
        const auto partes = DivideColunas(area, {20, 30, 30, 40});
        // Draws the label in bold, in a cell as wide as its text plus 6 points, then the value in
        // regular type in the rest of the cell.
        const auto campo = [&](const QRectF& r, const QString& rotulo, const QString& valor) {
            p.setPen(Qt::black);
            p.setFont(Fonte(8, true));
            const double w = QFontMetricsF(p.font()).horizontalAdvance(rotulo) + 6;
            Texto(p, QRectF(r.left(), r.top(), w, r.height()), rotulo);
            p.setFont(Fonte(8));
            Texto(p, r.adjusted(w, 0, 0, 0), valor);
        };
        campo(partes[0], QStringLiteral("SAC:"), cdGrid1.texto(linha, QStringLiteral("SC_NUMSAC")));
        campo(partes[1], QStringLiteral("Data:"), FormataValor(cdGrid1.valor(linha, QStringLiteral("SC_DATA")), Formato::DataHora));
        campo(partes[2], QStringLiteral("Status:"), cdGrid1.texto(linha, QStringLiteral("SC_STATUS")));
        campo(partes[3], QStringLiteral("Finalizado em:"),
              FormataValor(cdGrid1.valor(linha, QStringLiteral("SC_FINDATA")), Formato::DataHora));
    };

    d.detalhe.altura = mm(4.5);
    d.detalhe.desenha = [this](QPainter& p, const QRectF& area, int linha, const Contexto&) {
        // Shading and rules follow the row's position in cycles of 37 across the whole report, not
        // within its case. Odd counters get the silver fill, and each 37th row gets a rule under
        // it.
        const FaixaLinha faixa = Faixa(linha, CicloLinhas);
        p.fillRect(area, faixa.contador % 2 == 1 ? Prata : QColor(Qt::white));
        RegrasLaterais(p, area, 0.5);
        if (faixa.regra)
            RegraInferior(p, area);
        p.setPen(Qt::black);
        p.setFont(Fonte(7));
        Celulas(p, DivideColunas(area, Larguras),
                {cdGrid1.texto(linha, QStringLiteral("ProdutoGrid")), cdGrid1.texto(linha, QStringLiteral("PedidoGrid")),
                 FormataValor(cdGrid1.valor(linha, QStringLiteral("IS_QTDE")), Formato::Quantidade),
                 cdGrid1.texto(linha, QStringLiteral("IS_OCORRENCIA")), cdGrid1.texto(linha, QStringLiteral("IS_SOLUCAO")),
                 cdGrid1.texto(linha, QStringLiteral("IS_STATUS"))},
                Alinhamentos);
    };

    // The 2 mm footer closes each case's box with side rules and a bottom rule. The 1 mm summary
    // draws only a top rule after the last case.
    d.rodapeGrupo.altura = mm(2);
    d.rodapeGrupo.desenha = [](QPainter& p, const QRectF& area, int, const Contexto&) {
        RegrasLaterais(p, area);
        RegraInferior(p, area);
    };
    d.resumo.altura = mm(1);
    d.resumo.desenha = [](QPainter& p, const QRectF& area, const Contexto&) { RegraSuperior(p, area); };
    return d;
}

void AbreRelatorioSac(fb::Conexao& servidor, int codCliente, QWidget* pai)
{
    TQrpSac01 relatorio(servidor);
    relatorio.abre(codCliente);
    // A customer with no cases gets an information message and no preview.
    if (relatorio.quantidade() == 0) {
        mensagens().informacao(QStringLiteral("Nenhum SAC localizado"));
        return;
    }
    Visualiza(relatorio.definicao(), pai);
}
