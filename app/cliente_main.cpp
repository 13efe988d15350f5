#include "data/Configuracoes.h"
#include "data/Globais.h"
#include "app/TelaInicial_f.h"
#include "catalogue/IndiceCatalogo.h"
#include "data/Compartilhados.h"
#include "data/Recursos.h"
#include "data/fb/Motor.h"
#include "ui/AplicacaoProtegida.h"
#include "ui/MensagensDialogo.h"
#include "ui/TraducaoQt.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// The embedded engine keeps its lock files in one shared folder that the first user to run it
// owns; another user then cannot open any database. Give each user a folder of their own.
void definePastaDeBloqueio()
{
    if (geteuid() == 0 || qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/firebird");
    if (QDir().mkpath(pasta))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta));
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoProtegida app(argc, argv);
    instalaTraducaoQt();
    MensagensDialogo dialogos;
    defineMensagens(&dialogos);
    definePastaDeBloqueio();
    iniciaRecursos();
    const QString pasta = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const Configuracoes configuracoes;
    Globais::atual().BancoLocal = configuracoes.localizacaoBanco(pasta);

    int resultado = 0;
    {
        Compartilhados compartilhados;
        TTelaInicial tela(compartilhados);
        if (tela.FormCreate(configuracoes, pasta)) {
            tela.show();
            // Built off the screen's thread from now, the product search's index is ready by the
            // time a clerk first searches instead of only after that search.
            IndiceCatalogo::doProcesso().prepara(compartilhados.dbCorvanta.parametros());
            resultado = app.exec();
        }
        tela.close();
    }
    // A search may have left the catalogue index building: it must not outlive the engine.
    IndiceCatalogo::doProcesso().encerra();
    fb::encerraMotor();
    return resultado;
}
