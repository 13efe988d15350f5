// corvanta-demo: makes the demo distributor's database.
//   corvanta-demo <destino> [--produtos N] [--semente S] [--data aaaa-mm-dd]
// <destino> is a file (opened embedded) or "host/port:path" on a server, whose password is taken
// from CORVANTA_FB_SENHA, never from the command line. The shops' passwords are enciphered with
// the key of the settings file. A file is written under a temporary name and moved into place
// only when complete.
#include "data/Configuracoes.h"
#include "data/CriacaoBanco.h"
#include "data/Recursos.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Motor.h"
#include "sync/demo/GeradorDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

// Builds the schema from the server DDL script, then fills it through a fresh connection. The
// connection is closed before returning, ahead of main's rename of a file destination.
void gera(const fb::Conexao::Parametros& destino, const ParametrosDemo& parametros)
{
    criaBancoDeScript(destino, scriptDdl(QStringLiteral("servidor")));
    fb::Conexao conexao(destino);
    GeraDistribuidorDemo(conexao, parametros);
    conexao.fecha();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    QTextStream erro(stderr);

    QCommandLineParser linha;
    linha.addPositionalArgument(QStringLiteral("destino"), QStringLiteral("arquivo ou host/porta:caminho"));
    // These defaults match those of ParametrosDemo, so a run with no options repeats the struct's
    // data, apart from the reference day.
    const QCommandLineOption produtos(QStringLiteral("produtos"), QStringLiteral("quantidade de produtos"),
                                      QStringLiteral("N"), QStringLiteral("3000"));
    const QCommandLineOption semente(QStringLiteral("semente"), QStringLiteral("semente dos sorteios"),
                                     QStringLiteral("S"), QStringLiteral("20240611"));
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("dia de referência dos dados"),
                                  QStringLiteral("aaaa-mm-dd"));
    linha.addOptions({produtos, semente, data});
    linha.process(app);

    ParametrosDemo parametros;
    bool produtosOk = false;
    bool sementeOk = false;
    parametros.produtos = linha.value(produtos).toInt(&produtosOk);
    parametros.semente = linha.value(semente).toUInt(&sementeOk);
    // Without --data the reference day is today, so the output changes from day to day. A
    // malformed date gives an invalid QDate and then the usage message.
    parametros.referencia = linha.isSet(data) ? QDate::fromString(linha.value(data), Qt::ISODate) : QDate::currentDate();
    parametros.chaveCriptografia = Configuracoes().chaveCriptografia();
    // Exit code 2 marks bad arguments: a missing or extra destination, a non-numeric or zero
    // product count, or a seed or date that cannot be read.
    if (linha.positionalArguments().size() != 1 || !produtosOk || parametros.produtos < 1 || !sementeOk ||
        !parametros.referencia.isValid()) {
        erro << "uso: corvanta-demo <destino> [--produtos N] [--semente S] [--data aaaa-mm-dd]\n";
        return 2;
    }

    fb::Conexao::Parametros destino;
    destino.banco = linha.positionalArguments().constFirst();
    destino.senha = qEnvironmentVariable("CORVANTA_FB_SENHA");
    const bool arquivo = fb::Conexao::ehArquivoLocal(destino.banco);
    // A file destination is built beside itself, so demo.fdb is first written as
    // demo.fdb.demo.tmp. A server destination is built in place.
    fb::Conexao::Parametros temporario = destino;
    if (arquivo)
        temporario.banco += QStringLiteral(".demo.tmp");

    int resultado = 0;
    try {
        gera(temporario, parametros);
        if (arquivo) {
            // QFile::rename does not replace an existing file, so the old database is removed
            // first. If the rename then fails, the old one is already gone.
            QFile::remove(destino.banco);
            if (!QFile::rename(temporario.banco, destino.banco))
                throw fb::ErroBanco(QStringLiteral("Não foi possível gravar %1").arg(destino.banco));
        }
    } catch (const std::exception& e) {
        // The partial temporary file is deleted on any failure, so an incomplete database never
        // remains under either name.
        if (arquivo)
            QFile::remove(temporario.banco);
        // Database errors report their own text; other exceptions report what().
        const auto* banco = dynamic_cast<const fb::ErroBanco*>(&e);
        erro << "Falha ao gerar o distribuidor de demonstração em " << destino.banco << ":\n"
             << (banco ? banco->texto() : QString::fromUtf8(e.what())) << "\n";
        resultado = 1;
    }
    // The engine is shut down on both paths, after gera's connection has gone out of scope.
    fb::encerraMotor();
    return resultado;
}
