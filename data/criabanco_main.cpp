// corvanta-db: makes and upgrades the databases the client works with, from the DDL compiled into it.
//   corvanta-db local <file>         the installed local database CorvantaCli
//   corvanta-db antigo <file>        an older installed version (to prove the upgrades)
//   corvanta-db servidor <location>  the distributor's tables ("host/port:path" or a file)
//   corvanta-db loja-servidor <host[/port]:path> [--usuario NOME] [--nova-senha] [--copia-de ARQUIVO]
//                                    a shop database on a Firebird server (new, or a copy of a
//                                    CorvantaCli file), owned by the program's own account; prints the
//                                    counters' settings lines
//   corvanta-db atualiza <location>  brings a shop database of an earlier version up to date
// The administrator's account comes from CORVANTA_FB_USUARIO (SYSDBA by default) and
// CORVANTA_FB_SENHA, never from the command line. `atualiza` uses them when CORVANTA_FB_SENHA is
// set or the database is a plain file, else the program's account of the settings file.
#include "data/BancoLojaServidor.h"
#include "data/Configuracoes.h"
#include "data/CriacaoBanco.h"
#include "data/Criptografa.h"
#include "data/ErroComMensagem.h"
#include "data/Recursos.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Motor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

const QString uso = QStringLiteral(
    "uso: corvanta-db local|antigo|servidor <destino>\n"
    "     corvanta-db loja-servidor <host[/porta]:caminho> [--usuario NOME] [--nova-senha] [--copia-de ARQUIVO]\n"
    "     corvanta-db atualiza <localização>\n");

fb::Conexao::Parametros administrador(const QString& banco)
{
    fb::Conexao::Parametros parametros;
    parametros.banco = banco;
    const QString usuario = qEnvironmentVariable("CORVANTA_FB_USUARIO");
    if (!usuario.isEmpty())
        parametros.usuario = usuario;
    parametros.senha = qEnvironmentVariable("CORVANTA_FB_SENHA");
    return parametros;
}

int lojaServidor(const QString& localizacao, const QString& usuario, ContaExistente existente,
                 const QString& copiaDe, QTextStream& saida, QTextStream& erro)
{
    if (qEnvironmentVariable("CORVANTA_FB_SENHA").isEmpty()) {
        erro << "Defina CORVANTA_FB_SENHA com a senha do administrador do servidor\n";
        return 2;
    }
    const Configuracoes configuracoes;
    // Checked before anything changes on the server: without the key there would be no line to print.
    if (configuracoes.chaveCriptografia().isEmpty()) {
        erro << "O arquivo de configurações " << configuracoes.caminho() << " não tem cifra/chave\n";
        return 2;
    }
    const ContaLoja conta = criaBancoLoja(administrador(localizacao), usuario, existente, copiaDe);
    saida << linhasConfiguracaoLoja(localizacao, conta, configuracoes.chaveCriptografia());
    erro << "Banco da loja criado em " << localizacao << ", dono " << conta.usuario
         << ". Acrescente as linhas impressas ao corvanta.ini de cada caixa (mesma cifra/chave de "
         << configuracoes.caminho() << ").\n";
    return 0;
}

int atualiza(const QString& localizacao, QTextStream& erro)
{
    // A plain file is opened embedded, where no password is checked: as the administrator, its owner.
    const bool comConta = qEnvironmentVariable("CORVANTA_FB_SENHA").isEmpty() && !fb::Conexao::ehArquivoLocal(localizacao);
    const fb::Conexao::Parametros conta =
        comConta ? Configuracoes().contaBancoLoja(localizacao) : administrador(localizacao);
    atualizaBancoLoja(conta);
    erro << "Banco " << localizacao << " atualizado\n";
    return 0;
}

int executa(const QCommandLineParser& linha, QTextStream& saida, QTextStream& erro)
{
    const QStringList argumentos = linha.positionalArguments();
    const QString comando = argumentos.value(0);
    const bool opcoesDeConta = linha.isSet(QStringLiteral("usuario")) || linha.isSet(QStringLiteral("nova-senha"))
                               || linha.isSet(QStringLiteral("copia-de"));
    if (argumentos.size() != 2 || (opcoesDeConta && comando != QLatin1String("loja-servidor"))) {
        erro << uso;
        return 2;
    }
    const QString destino = argumentos.at(1);
    if (comando == QLatin1String("loja-servidor"))
        return lojaServidor(destino, linha.value(QStringLiteral("usuario")),
                            linha.isSet(QStringLiteral("nova-senha")) ? ContaExistente::NovaSenha : ContaExistente::Recusa,
                            linha.value(QStringLiteral("copia-de")), saida, erro);
    if (comando == QLatin1String("atualiza"))
        return atualiza(destino, erro);
    if (!QStringList{"local", "antigo", "servidor"}.contains(comando)) {
        erro << uso;
        return 2;
    }
    criaBancoDeScript(administrador(destino), scriptDdl(comando));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    QTextStream saida(stdout);
    QTextStream erro(stderr);
    QCommandLineParser linha;
    linha.addOption({QStringLiteral("usuario"), QStringLiteral("Conta do programa no servidor."),
                     QStringLiteral("NOME"), QStringLiteral("CORVANTA_LOJA")});
    linha.addOption({QStringLiteral("nova-senha"), QStringLiteral("Dá nova senha a uma conta que já existe.")});
    linha.addOption({QStringLiteral("copia-de"), QStringLiteral("Banco da loja a copiar para o servidor (fechado)."),
                     QStringLiteral("ARQUIVO")});
    if (!linha.parse(app.arguments())) {
        erro << linha.errorText() << "\n" << uso;
        return 2;
    }
    int resultado = 1;
    try {
        resultado = executa(linha, saida, erro);
    } catch (const ErroComMensagem& e) {
        erro << e.mensagem() << "\n";
    } catch (const ErroCriptografia& e) {
        erro << QString::fromUtf8(e.what()) << "\n";
    } catch (const fb::ErroBanco& e) {
        erro << "Falha no banco " << linha.positionalArguments().value(1) << ":\n" << e.texto() << "\n";
    }
    fb::encerraMotor();
    return resultado;
}
