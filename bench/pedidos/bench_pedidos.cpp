// The order entry against its goals: the 500th line added (product step, quantity step, add,
// grid showing it, its save committed) under 50 ms median; re-pricing 500 lines under 150 ms;
// opening the 500-line order in "Alt" under 200 ms; the product step for a typed code under 20 ms.
#include "bench/ApoioBancada.h"
#include "GeradorCatalogo.h"

#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "orders/IncAltPedVendas_f.h"
#include "orders/PedidoLocal.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>

namespace {

int roda()
{
    bancada::BancadaLocal base(CORVANTA_BANCO_MODELO);
    if (!base.pronta())
        return 1;
    Compartilhados& c = base.c;
    std::printf("gerando 50.000 produtos...\n");
    // The catalogue is generated first, because the codes read below and the stored order lines
    // come from it.
    GeraCatalogo(c.dbCorvanta, 50000);
    bancada::liberaCatalogoParaPedidos(c.dbCorvanta);
    const Globais& g = Globais::atual();

    QStringList codigos;
    {
        // Takes the first 600 codes in PRODUTO order. Indexes 0–498 fill the stored order, 499 is
        // the timed addition, and 550 is the product step, so no two uses share a product.
        fb::Comando q(c.dbCorvanta, QStringLiteral("SELECT FIRST 600 COD_PRODUTO FROM PRODUTOS ORDER BY PRODUTO"));
        for (q.abre(c.transacaoLocal()); !q.fim(); q.proximo())
            codigos << q.campo(0).texto();
        q.fecha();
    }

    // 499 lines stored through the engine, as the screen adds them.
    PedidoLocal pedido(c);
    // novo supplies the new order's code and the IDs used by both the lines and the save below.
    const auto novo = *pedido.NovoCodigoPedido(g.MascaraPedido);
    ConjuntoDados linhas;
    PedidoLocal::DeclaraLinhas(linhas);
    pedido.CarregaLinhas(linhas, novo.codigoID);
    for (int i = 0; i < 499; ++i) {
        const ProdutoPedido p = *pedido.LeProduto(codigos[i]);
        LinhaNova n;
        n.codigoID = novo.codigoID;
        n.codigoIDSrv = novo.codigoIDSrv;
        n.produto = p.produto;
        // The quantity is twice the package size, with a floor of 1 package: embalagem 6 gives 12,
        // and embalagem 0.5 gives 2.
        n.quantidade = 2 * std::max(1.0, p.embalagem);
        n.embalagem = p.embalagem;
        n.unidade = p.unidade;
        n.precos = CarregaPrecoProduto(p.precos, {});
        n.preco = n.precos.preco;
        n.partes = CalculaPreco(n.preco, n.quantidade, g.CodFat, n.precos.nf, n.precos.os);
        PedidoLocal::AcrescentaLinha(linhas, n);
    }
    CabecalhoPedido cab;
    cab.codPedido = novo.codigo;
    cab.cep = g.CodFat;
    cab.emissao = QDate::currentDate();
    // Saves the 499 lines as a new ("Inc") order, so the screen can open it in "Alt" from the
    // database.
    pedido.GravaPedido(linhas, cab, {}, {ModoPedido::Inc, novo.codigoID, g.EmpresaNome, 1, QDateTime::currentDateTime()},
                       mensagens());

    TIncAltPedVendas* tela = nullptr;
    // The first lambda deletes the previous screen and nulls the pointer; delete on null does
    // nothing. The second lambda builds and shows a new "Alt" screen and processes its events.
    const double abertura = bancada::mede(10, [&] { delete tela; tela = nullptr; }, [&] {
        tela = new TIncAltPedVendas(c, ModoPedido::Alt, novo.codigoID);
        tela->show();
        QCoreApplication::processEvents();
    });
    std::printf("linhas na tela: %s\n", qPrintable(tela->lbQtde->text()));

    // codigos[550] is not in the order, so each run looks up a product the grid does not hold.
    const double passoProduto = bancada::mede(50, {}, [&] {
        tela->edProInicial->setText(codigos[550]);
        tela->edProInicialExit();
    });

    const QString quingentesimo = codigos[499];
    // Finds the line for the product currently entered; -1 is passed when none is set, and nothing
    // is removed if no line matches. It deletes that line and saves, so each timed addition starts
    // again from 499 lines.
    auto tiraQuingentesimo = [&] {
        const int linha = PedidoLocal::LinhaDoProduto(*tela->cdGrid1(), tela->digitacao().produto() ? tela->digitacao().produto()->produto : -1);
        if (linha >= 0) {
            tela->cdGrid1()->exclui(linha);
            tela->GravaPedido();
        }
    };
    // Each run adds codigos[499] with quantity 3 and processes events so the grid shows the 500th
    // line.
    const double adicao = bancada::mede(15, tiraQuingentesimo, [&] {
        tela->adicionaProduto(quingentesimo, QStringLiteral("3"));
        QCoreApplication::processEvents();
    });
    std::printf("linhas após a adição: %s\n", qPrintable(tela->lbQtde->text()));

    // Runs with the 500th line from the last addition still in the order.
    const double recalculo = bancada::mede(10, {}, [&] { tela->RecalculaItens(); });

    std::printf("\nmedianas (ms)            medido   meta\n");
    std::printf("500a linha adicionada   %7.1f   50\n", adicao);
    std::printf("RecalculaItens 500      %7.1f   150\n", recalculo);
    std::printf("abrir em \"Alt\" 500      %7.1f   200\n", abertura);
    std::printf("passo do produto        %7.1f   20\n", passoProduto);
    tela->xOnClose = true;
    tela->setProperty("fechando", true);
    delete tela;
    defineMensagens(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return bancada::rodaComTelas(argc, argv, roda);
}
