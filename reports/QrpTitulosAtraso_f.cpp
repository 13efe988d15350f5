/*
 * Lists the bills in the local database grouped by customer, with their dates, days overdue, value
 * and a grand total. abre reads the database's current timestamp and then every row of the bills
 * query into cdGrid1. Its calculated DiasAtrasoGrid column is derived from that timestamp and each
 * row's due date. definicao lays the rows out in bands, and AbreRelatorioTitulosAtraso opens the
 * preview or reports that nothing was found.
 */
#include "reports/QrpTitulosAtraso_f.h"

#include "data/FormatoValor.h"
#include "data/Mensagens.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "reports/PartesRelatorio.h"
#include "reports/SaidaRelatorio.h"

#include <QPainter>


using namespace relatorio;

namespace {

// Firebird returns unquoted aliases in upper case, so the bands read DOCUMENTOGRID and
// CLIENTEGRID. Ordering by name and then by CLIENTE keeps each customer's bills together even when
// two customers share a name, which the grouping on CLIENTE needs. The LEFT JOIN keeps bills whose
// customer is missing, and their ClienteGrid is null.
const QStringList ConsultaTitulos = {
    QStringLiteral("SELECT d.COD_DOCUMENTO || '/' || d.NUMERO as DocumentoGrid,"),
    QStringLiteral("       d.EMISSAO, d.VENCIMENTO, d.V_PRODUTOS, d.CLIENTE,"),
    QStringLiteral("       c.COD_CLIENTE || ' - ' || c.RAZAO as ClienteGrid"),
    QStringLiteral("  FROM DOCUMENTOS d"),
    QStringLiteral("  LEFT JOIN CLIENTES c"),
    QStringLiteral("    ON c.CLIENTE = d.CLIENTE"),
    QStringLiteral("ORDER BY c.RAZAO, d.CLIENTE, d.VENCIMENTO"),
};

const std::vector<double> Larguras = {40, 30, 30, 20, 35};
const std::vector<Qt::Alignment> Alinhamentos = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignCenter,
                                                 Qt::AlignRight | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter};
const QColor CorLinhaImpar(0xDE, 0xDE, 0xDE);

} // namespace

TQrpTitulosAtraso::TQrpTitulosAtraso(fb::Conexao& local)
    : local_(local)
{
    cdGrid1.adicionaCalculado(QStringLiteral("DiasAtrasoGrid"));
    // Days overdue are counted from agora_, the database clock read in abre, not from the
    // workstation's clock. A bill without a due date shows an empty cell.
    cdGrid1.defineCalculo([this](ConjuntoDados::Linha& l) {
        const QVariant vencimento = l.valor(QStringLiteral("VENCIMENTO"));
        l.define(QStringLiteral("DiasAtrasoGrid"),
                 vencimento.isNull() ? QString() : QString::number(DiasAtraso(agora_, vencimento.toDateTime())));
    });
}

void TQrpTitulosAtraso::abre()
{
    fb::Transacao transacao(local_);
    fb::TransacaoGuarda guarda(transacao);
    // The clock is read in the same transaction and before the bills are loaded, so agora_ is
    // already set when each row's days overdue are calculated.
    fb::Comando relogio(local_, QStringLiteral("SELECT current_timestamp Data from RDB$DATABASE"));
    relogio.abre(transacao);
    agora_ = relogio.campo(QStringLiteral("DATA")).dataHora();
    relogio.fecha();

    fb::Comando comando(local_, ConsultaTitulos.join(QLatin1Char('\n')));
    cdGrid1.carrega(comando, transacao);
    guarda.confirma();
    logo_ = LogoRelatorio();
}

relatorio::Definicao TQrpTitulosAtraso::definicao() const
{
    Definicao d;
    d.titulo = QStringLiteral("Títulos em atraso");
    d.cabecalhoPagina = CabecalhoPadrao(d.titulo, logo_, false);
    d.rodapePagina = RodapeEmpresa();

    d.cabecalhoColunas.altura = mm(6);
    d.cabecalhoColunas.desenha = [](QPainter& p, const QRectF& area, const Contexto&) {
        const QRectF quadro = area.adjusted(0, 0, 0, -mm(1));
        p.setPen(QPen(Qt::black, 0.8));
        p.drawRect(quadro);
        p.setFont(Fonte(8, true));
        Celulas(p, DivideColunas(quadro, Larguras),
                {QStringLiteral("Documento"), QStringLiteral("Emissão"), QStringLiteral("Vencimento"),
                 QStringLiteral("Atraso"), QStringLiteral("Valor")},
                Alinhamentos);
    };

    d.linhas = cdGrid1.quantidade();
    // Group key: a new "Cliente:" header starts whenever CLIENTE differs from the previous row's.
    d.grupo = [this](int linha) { return cdGrid1.valor(linha, QStringLiteral("CLIENTE")); };
    d.cabecalhoGrupo.altura = mm(6);
    d.cabecalhoGrupo.desenha = [this](QPainter& p, const QRectF& area, int linha, const Contexto&) {
        RegraInferior(p, area);
        p.setPen(Qt::black);
        p.setFont(Fonte(8, true));
        Texto(p, area, QStringLiteral("Cliente: ") + cdGrid1.texto(linha, QStringLiteral("CLIENTEGRID")));
    };

    d.detalhe.altura = mm(4.5);
    d.detalhe.desenha = [this](QPainter& p, const QRectF& area, int linha, const Contexto&) {
        // Rows with an even zero-based index (the first, third, fifth row of the report) get the
        // grey fill. The count runs across customers and does not restart for each group.
        if (linha % 2 == 0)
            p.fillRect(area, CorLinhaImpar);
        p.setPen(Qt::black);
        p.setFont(Fonte(8));
        Celulas(p, DivideColunas(area, Larguras),
                {cdGrid1.texto(linha, QStringLiteral("DOCUMENTOGRID")),
                 FormataValor(cdGrid1.valor(linha, QStringLiteral("EMISSAO")), Formato::Data),
                 FormataValor(cdGrid1.valor(linha, QStringLiteral("VENCIMENTO")), Formato::Data),
                 cdGrid1.texto(linha, QStringLiteral("DiasAtrasoGrid")),
                 FormataValor(cdGrid1.valor(linha, QStringLiteral("V_PRODUTOS")), Formato::Dinheiro)},
                Alinhamentos);
    };

    // The total is summed once here and captured by value, so the summary band does not read
    // cdGrid1 again.
    const double total = cdGrid1.soma(QStringLiteral("V_PRODUTOS"));
    d.resumo.altura = mm(7);
    d.resumo.desenha = [total](QPainter& p, const QRectF& area, const Contexto&) {
        RegraSuperior(p, area, 0.8);
        p.setPen(Qt::black);
        p.setFont(Fonte(9, true));
        const auto celulas = DivideColunas(area, Larguras);
        // The "Total" label spans from the left edge to the right end of the Atraso column and is
        // right-aligned, so it sits just before the value under the Valor column.
        Texto(p, QRectF(area.left(), area.top(), celulas[3].right() - area.left(), area.height()), QStringLiteral("Total"),
              Qt::AlignRight | Qt::AlignVCenter);
        Texto(p, celulas[4], FormataValor(total, Formato::Dinheiro), Qt::AlignRight | Qt::AlignVCenter);
    };
    return d;
}

void AbreRelatorioTitulosAtraso(fb::Conexao& local, QWidget* pai)
{
    TQrpTitulosAtraso relatorio(local);
    relatorio.abre();
    // With no rows, the user gets an information message and no preview opens.
    if (relatorio.quantidade() == 0) {
        mensagens().informacao(QStringLiteral("Nenhum registro localizado"));
        return;
    }
    Visualiza(relatorio.definicao(), pai);
}
