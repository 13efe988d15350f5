// corvanta-balcao-filho: one counter of a shop whose database sits on a server, for the tests that
// run several at once and kill one of them (see Balcao.h for its roles and output).
#include "data/Recursos.h"
#include "data/fb/Motor.h"
#include "support/PlataformaTeste.h"
#include "tests/balcoes/Balcao.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    int resultado = 0;
    {
        PlataformaTesteInstalada plataforma;
        plataforma.nome = app.arguments().value(4);
        resultado = rodaBalcao(app.arguments().mid(1));
    }
    fb::encerraMotor();
    return resultado;
}
