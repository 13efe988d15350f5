/*
 * Runs the server price fetch and the line comparison for one order on a worker, through
 * executaEmSegundoPlano. The worker builds its own Compartilhados from c's destinations, and its
 * messages reach this thread through MensagensNaTela.
 */
#include "orders/ExecutaConferenciaPrecos.h"

#include "data/Compartilhados.h"
#include "data/Mensagens.h"
#include "data/fb/ErroBanco.h"
#include "orders/ConferenciaPrecos.h"
#include "sync/ExecucaoEmSegundoPlano.h"
#include "sync/ServicosNaTela.h"

bool ExecutaConferenciaPrecos(Compartilhados& c, int codigoID)
{
    // The worker's own connections, made like the screen's; the screen's are never touched there.
    const Compartilhados::Destinos destinos = c.destinos();

    QObject contexto;
    MensagensNaTela mensagensNaTela(&contexto, mensagens());

    // Starts false and is read only after executaEmSegundoPlano returns, so a worker that never
    // assigned it counts as a check that did not pass.
    bool confere = false;
    executaEmSegundoPlano(contexto, [&] {
        Compartilhados proprias;
        proprias.apontaPara(destinos);
        try {
            BuscaPrecosServidor(proprias, codigoID);
            confere = ConferePrecos(proprias, mensagensNaTela, codigoID);
        } catch (const fb::ErroBanco& e) {
            mensagensNaTela.erro(e.texto());
            confere = false;
        }
    });
    return confere;
}
