#include "sync/ExecutaAcessoServidor.h"

#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Compartilhados.h"
#include "sync/AcessoServidor.h"
#include "sync/ServicosNaTela.h"
#include "sync/ExecucaoEmSegundoPlano.h"


ResultadoAcessoServidor ExecutaAcessoServidor(QLabel* lbAcesso, QProgressBar* pbProgresso, const QString& usuario,
                                              const QString& senha, Compartilhados& c)
{
    const Globais& g = Globais::atual();
    EntradaAcessoServidor entrada;
    entrada.usuario = usuario;
    entrada.senha = senha;
    entrada.versao = g.Versao;
    entrada.nomeComputador = g.NomeComputador;
    entrada.mascaraTransportadora = g.MascaraTransportadora;

    // The worker's own connections, made like the screen's; the screen's are never touched there.
    const Compartilhados::Destinos destinos = c.destinos();

    // Owned by this thread: the target of every queued call from the worker.
    QObject contexto;
    ProgressoNaTela progresso(&contexto, lbAcesso, pbProgresso);
    MensagensNaTela mensagensNaTela(&contexto, mensagens());

    ResultadoAcessoServidor resultado;
    executaEmSegundoPlano(contexto, [&] {
        Compartilhados proprias;
        proprias.apontaPara(destinos);
        AcessoServidor acesso(proprias, progresso, mensagensNaTela);
        resultado = acesso.ConectaServidor(entrada);
    });
    return resultado;
}
