/*
 * Produces the sales order document. abre reads the order header, its lines and its payment row in
 * one transaction for the order in CodigoID, then works out the payment-term texts and the totals.
 * definicao turns that state into a report definition: a client block in the page header, a priced
 * line table and a summary band. CodigoID has to be set before abre, and abre has to return true
 * before definicao, especie or codPedido are used, since they read row zero of cdGrid1 and the
 * totals computed there. The band painters capture this, so the object must live until drawing
 * ends.
 */
#include "reports/QrpPedVenda01_f.h"

#include "data/FormatoValor.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "reports/DocumentoPedido.h"
#include "reports/PartesRelatorio.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

using namespace relatorio;

namespace {

// Every join is LEFT, so an order still returns its row when the client, representative, carrier,
// terms or any user is missing; USUARIOS is joined five times under separate aliases, one per user
// column of the order.
const QStringList ConsultaCabecalho = {
    QStringLiteral("SELECT p.*, ven.Cod_Venda, ven.Faturado, c.Fone1,"),
    QStringLiteral("c.Cidade || ' - ' || c.UF as  CidadeCli, c.Fax,"),
    QStringLiteral("c.Cod_Cliente, c.Razao as RazaoCliente,"),
    QStringLiteral("c.CNPJ,"),
    QStringLiteral("c.Cod_Cliente || ' - ' || c.Razao as ClienteGrid,"),
    QStringLiteral("r.Cod_Representante, r.Razao as RazaoRepresentante,"),
    QStringLiteral("r.Cod_Representante || ' - ' || r.Razao as RepresentanteGrid,"),
    QStringLiteral("t.Cod_Transportadora, t.Razao as RazaoTransportadora,"),
    QStringLiteral("t.Cod_Transportadora || ' - ' || t.Razao as TransportadoraGrid,"),
    QStringLiteral("cp.Cod_Condicao_Pgto, cp.Descricao as DescCondicaoPgto,"),
    QStringLiteral("cp.Cod_Condicao_Pgto || ' - ' || cp.Descricao as CondicaoPgtoGrid,"),
    QStringLiteral("usuE.Usuario_Acesso as UsuarioAcessoEmail,"),
    QStringLiteral("usuL.Usuario_Acesso as UsuarioAcessoLib,"),
    QStringLiteral("usuC.Usuario_Acesso as UsuarioAcessoCan,"),
    QStringLiteral("usuI.Usuario_Acesso as UsuarioAcessoInc,"),
    QStringLiteral("usuA.Usuario_Acesso as UsuarioAcessoAlt"),
    QStringLiteral("FROM PEDIDOS p"),
    QStringLiteral("LEFT JOIN Vendas ven"),
    QStringLiteral("ON p.Pedido = ven.Pedido"),
    QStringLiteral("LEFT JOIN Clientes c"),
    QStringLiteral("ON p.Cliente = c.Cliente"),
    QStringLiteral("LEFT JOIN Representantes r"),
    QStringLiteral("ON p.Representante = r.Representante"),
    QStringLiteral("LEFT JOIN Transportadoras t"),
    QStringLiteral("ON p.Transportadora = t.Transportadora"),
    QStringLiteral("LEFT JOIN Condicoes_Pgto cp"),
    QStringLiteral("ON p.Condicao_Pgto = cp.Condicao_Pgto"),
    QStringLiteral("LEFT JOIN USUARIOS usuE"),
    QStringLiteral("ON p.usuario_email = usuE.Usuario"),
    QStringLiteral("LEFT JOIN USUARIOS usuL"),
    QStringLiteral("ON p.usuario_Lib = usuL.Usuario"),
    QStringLiteral("LEFT JOIN USUARIOS usuC"),
    QStringLiteral("ON p.usuario_can = usuC.Usuario"),
    QStringLiteral("LEFT JOIN USUARIOS usuI"),
    QStringLiteral("ON p.Usuario_Inc = usuI.Usuario"),
    QStringLiteral("LEFT JOIN USUARIOS usuA"),
    QStringLiteral("ON p.Usuario_Alt = usuA.Usuario"),
    QStringLiteral("WHERE p.Pedido = :Pedido"),
};

// PESO comes from the product and feeds TotalPeso; a line whose product is missing still returns,
// with null product columns.
const QStringList ConsultaItens = {
    QStringLiteral("SELECT pedi.*,"),
    QStringLiteral("pro.Cod_Produto, pro.Descricao as DescProduto,"),
    QStringLiteral("pro.Cod_Produto || ' - ' || pro.Descricao as ProdutoGrid, pro.PESO"),
    QStringLiteral("FROM PEDIDOS_ITENS pedi"),
    QStringLiteral("LEFT JOIN Produtos pro"),
    QStringLiteral("ON pedi.Produto = pro.Produto"),
    // Lines in the order they were entered.
    QStringLiteral("WHERE  pedi.Pedido = :Pedido"),
    QStringLiteral("ORDER BY pedi.PEDIDO_ITEM"),
};

const QLocale& Brasil()
{
    static const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    return local;
}

QString Moeda(double valor)
{
    return QStringLiteral("R$ ") + FormataValor(valor, Formato::Dinheiro);
}

const QColor CorLinhaImpar(0xEF, 0xEF, 0xEF);
constexpr int CicloLinhas = 37;

// Column edges of the lines, from the right: total, quantity, price; the product takes the rest.
struct ColunasItens
{
    QRectF produto, preco, qtde, total;
    // Fixed widths of 30, 18 and 28 mm leave the product 114 mm of a 190 mm row. The column
    // header, the rows and the total line all use this split, so their columns line up.
    ColunasItens(const QRectF& a)
    {
        const double wTotal = mm(30), wQtde = mm(18), wPreco = mm(28);
        total = QRectF(a.right() - wTotal, a.top(), wTotal, a.height());
        qtde = QRectF(total.left() - wQtde, a.top(), wQtde, a.height());
        preco = QRectF(qtde.left() - wPreco, a.top(), wPreco, a.height());
        produto = QRectF(a.left(), a.top(), preco.left() - a.left(), a.height());
    }
};

constexpr double AlturaLinhaResumo = mm(5);
// Upper bound on the observation lines reserved in the summary band, so a very long OBS cannot
// make the band taller than that.
constexpr int MaximoLinhasObservacao = 60;

} // namespace

// Only the first parcelas terms are listed, and never more than prazos holds. For example, 3 with
// 30, 60, 90 gives "3 Parcelas - 30 / 60 / 90", and 1 gives "1 Parcela - 30". A null term leaves
// an empty slot between slashes, and zero parcelas gives "0 Parcela - ".
QString TextoParcelas(int parcelas, const QList<QVariant>& prazos)
{
    QStringList dias;
    for (int i = 0; i < parcelas && i < prazos.size(); ++i)
        dias << (prazos.at(i).isNull() ? QString() : prazos.at(i).toString());
    return QString::number(parcelas) + QStringLiteral(" Parcela") + (parcelas >= 2 ? QStringLiteral("s") : QString())
        + QStringLiteral(" - ") + dias.join(QStringLiteral(" / "));
}

TQrpPedVenda01::TQrpPedVenda01(fb::Conexao& local)
    : local_(local)
{
    cdGrid1.adicionaCalculado(QStringLiteral("RazaoClienteRel"));
    cdGrid1.adicionaCalculado(QStringLiteral("Fone1ClienteRel"));
    cdGrid1.adicionaCalculado(QStringLiteral("FaxClienteRel"));
    cdGrid1.adicionaCalculado(QStringLiteral("CidadeClienteRel"));
    cdGrid1.adicionaCalculado(QStringLiteral("CNPJClienteRel"));
    cdGrid1.defineCalculo([](ConjuntoDados::Linha& l) {
        // CN set to "T" makes each client field come from the CN_ columns of the order row instead
        // of the joined client, so the header shows the client data entered on the order.
        const bool digitado = l.texto(QStringLiteral("CN")) == QLatin1String("T");
        l.define(QStringLiteral("RazaoClienteRel"), l.valor(digitado ? QStringLiteral("CN_RAZAO") : QStringLiteral("CLIENTEGRID")));
        l.define(QStringLiteral("Fone1ClienteRel"), l.valor(digitado ? QStringLiteral("CN_FONE1") : QStringLiteral("FONE1")));
        l.define(QStringLiteral("FaxClienteRel"), l.valor(digitado ? QStringLiteral("CN_FAX") : QStringLiteral("FAX")));
        l.define(QStringLiteral("CidadeClienteRel"),
                 digitado ? QVariant(l.texto(QStringLiteral("CN_CIDADE")) + QStringLiteral(" - ") + l.texto(QStringLiteral("CN_UF")))
                          : l.valor(QStringLiteral("CIDADECLI")));
        l.define(QStringLiteral("CNPJClienteRel"), l.valor(digitado ? QStringLiteral("CN_CNPJ") : QStringLiteral("CNPJ")));
    });
    cdGrid2.adicionaCalculado(QStringLiteral("Total"));
    cdGrid2.adicionaCalculado(QStringLiteral("TotalPeso"));
    cdGrid2.defineCalculo([](ConjuntoDados::Linha& l) {
        // The line value is net price times quantity, and the line weight is quantity times
        // product weight: 4 at 12.50 gives 50.
        l.define(QStringLiteral("Total"), l.numero(QStringLiteral("PRECO_LIQUIDO")) * l.numero(QStringLiteral("QTDE")));
        l.define(QStringLiteral("TotalPeso"), l.numero(QStringLiteral("QTDE")) * l.numero(QStringLiteral("PESO")));
    });
}

bool TQrpPedVenda01::abre()
{
    fb::Transacao transacao(local_);
    fb::TransacaoGuarda guarda(transacao);

    fb::Comando cabecalho(local_, ConsultaCabecalho.join(QLatin1Char('\n')));
    cabecalho.parametro(QStringLiteral("Pedido"), CodigoID);
    cdGrid1.carrega(cabecalho, transacao, {QStringLiteral("OBS")});

    fb::Comando itens(local_, ConsultaItens.join(QLatin1Char('\n')));
    itens.parametro(QStringLiteral("Pedido"), CodigoID);
    cdGrid2.carrega(itens, transacao);

    fb::Comando pagamentos(local_, QStringLiteral("SELECT * FROM PAGAMENTOS\n  WHERE PEDIDO = :PEDIDO"));
    pagamentos.parametro(QStringLiteral("PEDIDO"), CodigoID);
    // Only the first PAGAMENTOS row is read; with none, both counts stay zero and both term lists
    // stay empty.
    pagamentos.abre(transacao);
    QList<QVariant> prazos, prazosOs;
    int parcelas = 0, parcelasOs = 0;
    if (!pagamentos.fim()) {
        parcelas = pagamentos.campo(QStringLiteral("N_PARCELAS")).inteiro();
        parcelasOs = pagamentos.campo(QStringLiteral("N_PARCELASOS")).inteiro();
        // PRAZO1..PRAZO20 and PRAZOOS1..PRAZOOS20 are read in step; the second set becomes the
        // second terms line of the summary.
        for (int i = 1; i <= 20; ++i) {
            prazos << pagamentos.campo(QStringLiteral("PRAZO%1").arg(i)).valor();
            prazosOs << pagamentos.campo(QStringLiteral("PRAZOOS%1").arg(i)).valor();
        }
    }
    pagamentos.fecha();
    // The transaction is confirmed once all three reads are done; the sums below use only the
    // loaded rows.
    guarda.confirma();

    condicoes_ = {TextoParcelas(parcelas, prazos), TextoParcelas(parcelasOs, prazosOs)};

    // The sums the rows add up as they print: value, tax, value with tax, quantity, weight.
    totais_ = {};
    totais_.valor = cdGrid2.soma(QStringLiteral("Total"));
    for (int i = 0; i < cdGrid2.quantidade(); ++i)
        totais_.imposto += cdGrid2.valor(i, QStringLiteral("Total")).toDouble() * cdGrid2.valor(i, QStringLiteral("IPI")).toDouble() / 100;
    totais_.valorComImposto = totais_.valor + totais_.imposto;
    totais_.quantidade = cdGrid2.soma(QStringLiteral("QTDE"));
    totais_.peso = cdGrid2.soma(QStringLiteral("TotalPeso"));
    logo_ = LogoRelatorio();
    // False when no header row came back, that is, when no order has that id.
    return !cdGrid1.vazio();
}

QString TQrpPedVenda01::especie() const
{
    // Reads row zero only, so it relies on abre having returned true.
    return EspeciePedido(cdGrid1.texto(0, QStringLiteral("COMPLEMENTO")), cdGrid1.texto(0, QStringLiteral("COTACAO")));
}

QString TQrpPedVenda01::codPedido() const
{
    return cdGrid1.texto(0, QStringLiteral("COD_PEDIDO"));
}

QString TQrpPedVenda01::campoCliente(const QString& campo) const
{
    // Unlike especie and codPedido, this checks for an empty header and returns empty text, so the
    // painters print blanks then.
    return cdGrid1.vazio() ? QString() : cdGrid1.texto(0, campo);
}

double TQrpPedVenda01::alturaResumo(double largura) const
{
    const QString obs = campoCliente(QStringLiteral("OBS"));
    const QFontMetricsF metricas(Fonte(8));
    // OBS is measured with the 8-point font, word-wrapped at the band width less the 38 mm caption
    // column, with an effectively unbounded height so the measure is never cut short.
    const QRectF medida = metricas.boundingRect(QRectF(0, 0, largura - mm(38), 1e6), Qt::TextWordWrap, obs);
    // The line count is at least 1 and at most MaximoLinhasObservacao: an empty OBS still reserves
    // one line, and 80 measured lines are reserved as 60.
    const double linhasObs = std::clamp(std::ceil(medida.height() / metricas.lineSpacing()), 1.0, double(MaximoLinhasObservacao));
    // Besides the observation lines, the band reserves 3 mm, six 5 mm rows and 2 mm; for three
    // observation lines that is 35 mm plus three line spacings.
    return mm(3) + 6 * AlturaLinhaResumo + linhasObs * metricas.lineSpacing() + mm(2);
}

namespace {

// A bold caption followed by its value.
void Campo(QPainter& p, const QRectF& area, const QString& rotulo, const QString& valor)
{
    p.setFont(Fonte(8, true));
    // The caption width is its advance plus 6 points; Texto's padding takes 2 points on each side,
    // so the value starts just past the caption whatever its length.
    const double largura = QFontMetricsF(p.font()).horizontalAdvance(rotulo) + 6;
    Texto(p, QRectF(area.left(), area.top(), largura, area.height()), rotulo);
    p.setFont(Fonte(8));
    Texto(p, area.adjusted(largura, 0, 0, 0), valor);
}

} // namespace

relatorio::Definicao TQrpPedVenda01::definicao() const
{
    Definicao d;
    d.titulo = qrNomeRel;
    d.margensMm = {10, 10, 10, 10};
    // Margins are set first because AreaUtil derives the usable width from them; that width sizes
    // the summary band below.
    const double largura = AreaUtil(d).width();

    const Banda topo = CabecalhoPadrao(qrNomeRel, logo_, false);
    // The framed header is 20 mm; the extra 19 mm holds the 1 mm gap and three 5.5 mm client rows.
    d.cabecalhoPagina.altura = topo.altura + mm(19);
    // The standard header is drawn into its own height at the top, with the client block below it.
    // topo is captured by value, so the band outlives this call.
    d.cabecalhoPagina.desenha = [this, topo](QPainter& p, const QRectF& area, const Contexto& contexto) {
        topo.desenha(p, QRectF(area.topLeft(), QSizeF(area.width(), topo.altura)), contexto);
        const double y0 = area.top() + topo.altura;
        RegraSuperior(p, QRectF(area.left(), y0, area.width(), 0), 0.8);
        const double h = mm(5.5);
        const double w = area.width();
        p.setPen(Qt::black);
        auto caixa = [&](double x, int linha, double largura) {
            return QRectF(area.left() + x, y0 + mm(1) + linha * h, largura, h);
        };
        Campo(p, caixa(0, 0, w * 0.68), QStringLiteral("Cliente:"), campoCliente(QStringLiteral("RazaoClienteRel")));
        Campo(p, caixa(w * 0.68, 0, w * 0.32), QStringLiteral("CNPJ:"), campoCliente(QStringLiteral("CNPJClienteRel")));
        Campo(p, caixa(0, 1, w * 0.5), QStringLiteral("Cidade:"), campoCliente(QStringLiteral("CidadeClienteRel")));
        Campo(p, caixa(w * 0.5, 1, w * 0.25), QStringLiteral("Fone:"), campoCliente(QStringLiteral("Fone1ClienteRel")));
        Campo(p, caixa(w * 0.75, 1, w * 0.25), QStringLiteral("Fax:"), campoCliente(QStringLiteral("FaxClienteRel")));
        Campo(p, caixa(0, 2, w * 0.5), QStringLiteral("Cep:"), campoCliente(QStringLiteral("CEP")));
        Campo(p, caixa(w * 0.5, 2, w * 0.5), QStringLiteral("Frete:"), campoCliente(QStringLiteral("TIPO_FRETE")));
    };

    d.cabecalhoColunas.altura = mm(11);
    d.cabecalhoColunas.desenha = [](QPainter& p, const QRectF& area, const Contexto&) {
        const QRectF titulo(area.left(), area.top() + mm(0.5), area.width(), mm(5));
        const QRectF nomes(area.left(), titulo.bottom(), area.width(), area.bottom() - titulo.bottom() - mm(0.5));
        p.setPen(Qt::black);
        p.setFont(Fonte(9, true));
        Texto(p, titulo, QStringLiteral("Preços e Condições"), Qt::AlignCenter);
        RegraSuperior(p, nomes, 0.8);
        RegraInferior(p, nomes, 0.8);
        const ColunasItens c(nomes);
        p.setPen(Qt::black);
        p.setFont(Fonte(8, true));
        Texto(p, c.produto, QStringLiteral("Produto"));
        Texto(p, c.preco, QStringLiteral("Preço"), Qt::AlignRight | Qt::AlignVCenter);
        Texto(p, c.qtde, QStringLiteral("Qtde."), Qt::AlignRight | Qt::AlignVCenter);
        Texto(p, c.total, QStringLiteral("Total"), Qt::AlignRight | Qt::AlignVCenter);
    };

    d.linhas = cdGrid2.quantidade();
    d.detalhe.altura = mm(5);
    d.detalhe.desenha = [this](QPainter& p, const QRectF& area, int linha, const Contexto&) {
        // Faixa is called here without a total; odd counters get the light fill.
        const FaixaLinha faixa = Faixa(linha, CicloLinhas);
        p.fillRect(area, faixa.contador % 2 == 1 ? CorLinhaImpar : QColor(Qt::white));
        // Every row gets a bottom rule: thick black where the cycle's flag is set, thin grey
        // otherwise.
        RegraInferior(p, area, faixa.regra ? 0.8 : 0.3, faixa.regra ? QColor(Qt::black) : QColor(0xB0, 0xB0, 0xB0));
        const ColunasItens c(area);
        p.setPen(Qt::black);
        p.setFont(Fonte(8));
        Texto(p, c.produto, cdGrid2.texto(linha, QStringLiteral("PRODUTOGRID")));
        Texto(p, c.preco, Moeda(cdGrid2.valor(linha, QStringLiteral("PRECO_LIQUIDO")).toDouble()), Qt::AlignRight | Qt::AlignVCenter);
        Texto(p, c.qtde, FormataValor(cdGrid2.valor(linha, QStringLiteral("QTDE")), Formato::Quantidade), Qt::AlignRight | Qt::AlignVCenter);
        Texto(p, c.total, Moeda(cdGrid2.valor(linha, QStringLiteral("Total")).toDouble()), Qt::AlignRight | Qt::AlignVCenter);
    };

    d.resumo.altura = alturaResumo(largura);
    d.resumo.desenha = [this](QPainter& p, const QRectF& area, const Contexto&) {
        RegraSuperior(p, area, 0.8);
        const double h = AlturaLinhaResumo;
        double y = area.top() + mm(1);
        const ColunasItens c(QRectF(area.left(), y, area.width(), h));
        p.setPen(Qt::black);
        p.setFont(Fonte(9, true));
        // The caption spans the product and price columns, right-aligned, so it ends next to the
        // quantity total.
        Texto(p, QRectF(c.produto.left(), y, c.qtde.left() - c.produto.left(), h), QStringLiteral("Total Pedido  ===>"),
              Qt::AlignRight | Qt::AlignVCenter);
        Texto(p, c.qtde, FormataValor(totais_.quantidade, Formato::Quantidade), Qt::AlignRight | Qt::AlignVCenter);
        Texto(p, c.total, Moeda(totais_.valor), Qt::AlignRight | Qt::AlignVCenter);
        y += h + mm(1);
        const double rotulo = mm(38);
        const auto linha = [&](const QString& titulo, const QString& valor, bool negrito) {
            p.setFont(Fonte(8, true));
            Texto(p, QRectF(area.left(), y, rotulo, h), titulo);
            p.setFont(Fonte(8, negrito));
            Texto(p, QRectF(area.left() + rotulo, y, area.width() - rotulo, h), valor);
            y += h;
        };
        linha(QStringLiteral("Condição Pagamento:"), condicoes_.value(0), true);
        // The second terms line, with no caption, shows condicoes_[1]; value gives an empty string
        // when the list is shorter.
        linha(QString(), condicoes_.value(1), true);
        linha(QStringLiteral("Peso:"), Brasil().toString(totais_.peso, 'f', 3) + QStringLiteral(" kg"), false);
        p.setFont(Fonte(8, true));
        Texto(p, QRectF(area.left(), y, rotulo, h), QStringLiteral("Observação:"));
        p.setFont(Fonte(8));
        // The observation box starts on the caption row, shifted down so its first line lines up
        // with the vertically centred caption, and runs to the band bottom, whose height
        // alturaResumo sized from the same text.
        const QRectF obs(area.left() + rotulo + 2, y + (h - QFontMetricsF(p.font()).height()) / 2, area.width() - rotulo - 4,
                         area.bottom() - y);
        p.drawText(obs, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, campoCliente(QStringLiteral("OBS")));
    };

    d.rodapePagina = RodapeEmpresa();
    return d;
}
