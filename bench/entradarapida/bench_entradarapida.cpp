// Quick entry against its goal: 300 pasted lines ("código quantidade") added to a new order, each
// through the entry screen's product, quantity and add steps, in under 3 s on 50,000 products.
#include "bench/ApoioBancada.h"
#include "GeradorCatalogo.h"

#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "orders/EntradaRapida.h"
#include "orders/EntradaRapida_f.h"
#include "orders/IncAltPedVendas_f.h"

#include <cstdio>

namespace {

int roda()
{
    // Returns 1 when the local bench database could not be prepared.
    bancada::BancadaLocal base(CORVANTA_BANCO_MODELO);
    if (!base.pronta())
        return 1;
    Compartilhados& c = base.c;
    std::printf("gerando 50.000 produtos...\n");
    GeraCatalogo(c.dbCorvanta, 50000);
    bancada::liberaCatalogoParaPedidos(c.dbCorvanta);

    // Codes spread over the whole catalogue, as a real list would be.
    QStringList codigos;
    {
        // Picks rows with PRODUTO ≡ 7 mod 160 to spread the codes over the catalogue, stopping at
        // 300.
        fb::Comando q(c.dbCorvanta, QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE MOD(PRODUTO, 160) = 7 ORDER BY PRODUTO"));
        for (q.abre(c.transacaoLocal()); !q.fim() && codigos.size() < 300; q.proximo())
            codigos << q.campo(0).texto();
        q.fecha();
    }
    QString lista;
    // Cycles three line forms: i%3==0 gets a tab and a quantity of i%7+1 (i=0 gives 1, i=3 gives
    // 4), i%3==1 gets ";12", and the rest give the code alone.
    for (int i = 0; i < codigos.size(); ++i)
        lista += codigos[i] + (i % 3 == 0 ? QStringLiteral("\t%1\n").arg(i % 7 + 1) : i % 3 == 1 ? QStringLiteral(";12\n") : QStringLiteral("\n"));

    TIncAltPedVendas* tela = nullptr;
    // Sets both closing flags before deleting the screen.
    auto fecha = [&] {
        if (!tela)
            return;
        tela->xOnClose = true;
        tela->setProperty("fechando", true);
        delete tela;
        tela = nullptr;
    };
    int adicionadas = 0;
    const double mediana = bancada::mede(3, [&] {
        // Each round closes the previous screen and opens a new order in Inc mode, so added lines
        // never accumulate across rounds.
        fecha();
        tela = new TIncAltPedVendas(c, ModoPedido::Inc);
        tela->show();
        QCoreApplication::processEvents();
    }, [&] {
        const ResumoEntradaRapida resumo = AdicionaEntradaRapida(*tela, LeEntradaRapida(lista), mensagens());
        QCoreApplication::processEvents();
        adicionadas = resumo.adicionadas();
    });
    fecha();
    std::printf("linhas na lista: %d, adicionadas: %d\n", int(codigos.size()), adicionadas);
    std::printf("\nmediana (s)               medido   meta\n");
    // The median comes in milliseconds and is printed in seconds.
    std::printf("300 linhas coladas        %6.2f   3.00\n", mediana / 1000);
    // Clears the message handler before the bench returns.
    defineMensagens(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return bancada::rodaComTelas(argc, argv, roda);
}
