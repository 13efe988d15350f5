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
    const fb::Conexao::Parametros local = c.dbCorvanta.parametros();
    const fb::Conexao::Parametros servidor = c.dbServer.parametros();

    QObject contexto;
    MensagensNaTela mensagensNaTela(&contexto, mensagens());

    bool confere = false;
    executaEmSegundoPlano(contexto, [&] {
        Compartilhados proprias;
        proprias.dbCorvanta.defineBanco(local.banco);
        proprias.dbCorvanta.defineSenha(local.senha);
        proprias.dbServer.defineBanco(servidor.banco);
        proprias.dbServer.defineSenha(servidor.senha);
        proprias.dbServer.defineConjuntoCaracteres(servidor.conjuntoCaracteres);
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
