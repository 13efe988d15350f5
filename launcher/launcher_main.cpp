#include "data/Arquivos.h"
#include "data/Recursos.h"
#include "launcher/JanelaLancador.h"
#include "launcher/Lancador.h"
#include "ui/AplicacaoProtegida.h"
#include "ui/MensagensDialogo.h"
#include "ui/TraducaoQt.h"


int main(int argc, char** argv)
{
    AplicacaoProtegida app(argc, argv);
    instalaTraducaoQt();
    MensagensDialogo dialogos;
    defineMensagens(&dialogos);
    iniciaRecursos();

    // An update of this folder that a crash cut short is finished (or thrown away) before any
    // of its files runs.
    try {
        ConcluiInstalacaoPendente(QCoreApplication::applicationDirPath());
    } catch (const ErroDescompacta& e) {
        qWarning().noquote() << e.mensagem();
    }

    // The caption is announced before the client starts, so its launcher check finds it.
    TJanelaLancador janela;
    janela.show();
    if (!janela.iniciaCliente(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                              + Lancador::ExecutavelCliente))
        return 1;
    // The client ends this process once it is up.
    return app.exec();
}
