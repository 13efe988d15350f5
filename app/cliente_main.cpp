#include "app/Configuracoes.h"
#include "app/Globais.h"
#include "app/TelaInicial_f.h"
#include "data/Compartilhados.h"
#include "data/Recursos.h"
#include "data/fb/Motor.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    iniciaRecursos();
    const QString pasta = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    Globais::atual().BancoLocal = pasta + QStringLiteral("CorvantaCli");

    int resultado = 0;
    {
        Compartilhados compartilhados;
        const Configuracoes configuracoes;
        TTelaInicial tela(compartilhados);
        if (tela.FormCreate(configuracoes, pasta)) {
            tela.show();
            resultado = app.exec();
        }
        tela.close();
    }
    fb::encerraMotor();
    return resultado;
}
