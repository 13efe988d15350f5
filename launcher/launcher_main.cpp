#include "data/Arquivos.h"
#include "data/Mensagens.h"
#include "data/Recursos.h"
#include "launcher/InstalacaoUsuario.h"
#include "launcher/JanelaLancador.h"
#include "launcher/Lancador.h"
#include "ui/AplicacaoProtegida.h"
#include "ui/MensagensDialogo.h"
#include "ui/TraducaoQt.h"

#include <QProcess>

namespace {

// An update of the folder that a crash cut short is finished (or thrown away) before any of its
// files runs or is replaced.
void concluiAtualizacaoPendente(const QString& pasta)
{
    try {
        ConcluiInstalacaoPendente(pasta);
    } catch (const ErroDescompacta& e) {
        qWarning().noquote() << e.mensagem();
    }
}

// The package's folder is read-only: the user's own copy is made or refreshed and its launcher
// runs in place of this one.
int iniciaCopiaDoUsuario(const QString& pastaPrograma)
{
    const QString pasta = InstalacaoUsuario::pastaDoUsuario();
    concluiAtualizacaoPendente(pasta);
    try {
        InstalacaoUsuario::prepara(pastaPrograma, pasta);
    } catch (const InstalacaoUsuario::Erro& e) {
        mensagens().erro(e.mensagem());
        return 1;
    }
    const QString lancador = pasta + QLatin1Char('/') + Lancador::Executavel;
    if (QProcess::startDetached(lancador, {}, pasta))
        return 0;
    mensagens().erro(QStringLiteral("Não foi possível iniciar o sistema: ") + lancador);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoProtegida app(argc, argv);
    instalaTraducaoQt();
    MensagensDialogo dialogos;
    defineMensagens(&dialogos);
    iniciaRecursos();
    if (InstalacaoUsuario::instaladaPorPacote(QCoreApplication::applicationDirPath()))
        return iniciaCopiaDoUsuario(QCoreApplication::applicationDirPath());

    concluiAtualizacaoPendente(QCoreApplication::applicationDirPath());

    // The caption is announced before the client starts, so its launcher check finds it.
    TJanelaLancador janela;
    janela.show();
    if (!janela.iniciaCliente(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                              + Lancador::ExecutavelCliente))
        return 1;
    // The client ends this process once it is up.
    return app.exec();
}
