// corvanta-db: makes the databases the client works with from the DDL compiled into it.
//   corvanta-db local <file>         the installed local database CorvantaCli
//   corvanta-db antigo <file>        an older installed version (to prove the upgrades)
//   corvanta-db servidor <location>  the distributor's tables ("host/port:path" or a file)
// A server password is taken from CORVANTA_FB_SENHA, never from the command line.
#include "data/CriacaoBanco.h"
#include "data/Recursos.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Motor.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    const QStringList args = app.arguments();
    QTextStream erro(stderr);
    if (args.size() != 3 || !QStringList{"local", "antigo", "servidor"}.contains(args.at(1))) {
        erro << "uso: corvanta-db local|antigo|servidor <destino>\n";
        return 2;
    }
    int resultado = 0;
    try {
        fb::Conexao::Parametros parametros;
        parametros.banco = args.at(2);
        parametros.senha = qEnvironmentVariable("CORVANTA_FB_SENHA");
        criaBancoDeScript(parametros, scriptDdl(args.at(1)));
    } catch (const fb::ErroBanco& e) {
        erro << "Falha ao criar o banco " << args.at(2) << ":\n" << e.texto() << "\n";
        resultado = 1;
    }
    fb::encerraMotor();
    return resultado;
}
