// corvanta-demo-arquivos: fills the folder that stands in for the demo distributor's FTP server.
//   corvanta-demo-arquivos <banco-demo> <pasta> <programa-lancador> <corvanta.ini>
// Photos for every tenth released product of the demo database, the launcher program packed
// into ZuziroRevedav.zip with its manifest signed with a key pair made for this run (the private key is
// dropped at the end), and the settings file pointed at the folder and the public key.
#include "data/Configuracoes.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Motor.h"
#include "data/fb/Transacao.h"
#include "data/Globais.h"
#include "sync/demo/ArquivosDemo.h"
#include "sync/ChavesAssinatura.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTextStream>

namespace {

QList<FotoDemo> FotosDoCatalogo(const QString& banco)
{
    fb::Conexao::Parametros parametros;
    parametros.banco = banco;
    fb::Conexao conexao(parametros);
    fb::Transacao t(conexao);
    t.inicia();
    fb::Comando q(conexao, QStringLiteral(
        "SELECT PR_NOME_IMAGEM, PR_CODPRO, PR_DESCRI FROM CADPRO "
        "WHERE PR_LIBERADO = 'S' AND MOD(PRODUTO, 10) = 1 AND PR_NOME_IMAGEM IS NOT NULL ORDER BY PRODUTO"));
    QList<FotoDemo> fotos;
    for (q.abre(t); !q.fim(); q.proximo())
        fotos.append({q.campo(0).texto().trimmed(), q.campo(1).texto().trimmed(), q.campo(2).texto().trimmed()});
    q.fecha();
    t.commit();
    conexao.fecha();
    return fotos;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream erro(stderr);
    const QStringList argumentos = app.arguments().mid(1);
    if (argumentos.size() != 4) {
        erro << "uso: corvanta-demo-arquivos <banco-demo> <pasta> <programa-lancador> <corvanta.ini>\n";
        return 2;
    }
    const QString& banco = argumentos.at(0);
    const QString raiz = QDir(argumentos.at(1)).absolutePath();
    const QString& lancador = argumentos.at(2);
    const QString& ini = argumentos.at(3);
    const QString empresa = Globais::atual().Empresa;

    int resultado = 0;
    try {
        // Read before clearing: a demo left running holds its database, and the folder it
        // already has must then survive the failed build.
        const QList<FotoDemo> fotos = FotosDoCatalogo(banco);
        QDir(raiz).removeRecursively();
        GeraFotosDemo(raiz + QStringLiteral("/Web/") + empresa + QStringLiteral("/imagens"), fotos, 20);
        const ParChaves chaves = GeraParChaves();
        // The launcher of this build's version: a fresh installation takes it once, then no more.
        const QString versao = Globais::atual().Versao;
        GeraLancadorDemo(raiz + QStringLiteral("/Web/") + empresa + QStringLiteral("/cliente"), lancador, versao, empresa,
                         chaves.privada);
        GeraLancadorDemo(raiz + QStringLiteral("/Web/downloads/") + empresa + QStringLiteral("/cliente"), lancador,
                         versao, empresa, chaves.privada);

        QSettings configuracoes(ini, QSettings::IniFormat);
        configuracoes.setValue(Configuracoes::nome(Configuracoes::Chave::FtpPastaLocal), raiz);
        configuracoes.setValue(Configuracoes::nome(Configuracoes::Chave::ChavePublicaLancador),
                               QString::fromLatin1(chaves.publica.toHex().toUpper()));
        configuracoes.sync();
        if (configuracoes.status() != QSettings::NoError)
            throw std::runtime_error("não foi possível gravar " + ini.toStdString());
    } catch (const fb::ErroBanco& e) {
        erro << "Falha ao gerar os arquivos de demonstração: " << e.texto() << "\n";
        resultado = 1;
    } catch (const std::exception& e) {
        erro << "Falha ao gerar os arquivos de demonstração: " << e.what() << "\n";
        resultado = 1;
    }
    fb::encerraMotor();
    return resultado;
}
