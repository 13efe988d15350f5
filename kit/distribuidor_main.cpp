// The distributor's kit: signing keys, signed launcher archives, the check of its database and
// the settings file of a shop.
#include "data/CriacaoBanco.h"
#include "data/Recursos.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Motor.h"
#include "kit/AssinaLancador.h"
#include "kit/ChavesLancador.h"
#include "kit/ConfiguracaoLoja.h"
#include "kit/EsquemaEsperado.h"
#include "kit/VerificaBanco.h"
#include "sync/AssinaturaArquivo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <termios.h>
#include <unistd.h>

#include <QHash>
#include <optional>

namespace {

// Printed as is by --help; the commands described are those executa dispatches.
const char* const Ajuda = R"(Uso: corvanta-distribuidor <comando> [opções]

Ferramentas do distribuidor para o sistema das lojas.

Comandos:
  chaves <pasta>
      Cria o par de chaves que assina o lançador: <pasta>/lancador.chave (privada, só o
      dono pode ler; guarde-a fora do servidor FTP) e <pasta>/lancador.pub (pública, vai
      nas configurações das lojas). Não substitui uma chave privada existente.

  assina --chave <lancador.chave> --versao <versao> --empresa <identificador> <ZuziroRevedav.zip>
      Assina o arquivo do lançador: grava ZuziroRevedav.zip.sig ao lado dele, com o SHA-256
      do arquivo, a versão e a empresa. Publique os dois arquivos na pasta "cliente" da
      empresa no servidor FTP.

  verifica-banco [--usuario <usuario>] <servidor:caminho>
      Confere, só lendo, se o banco do distribuidor tem as tabelas e colunas que o sistema
      lê e grava, com tipo e tamanho compatíveis, se a conta pode ler essas tabelas e
      gravar nas tabelas de envio de pedidos, e mostra os conjuntos de caracteres.
      A senha vem da variável ISC_PASSWORD ou é pedida. Usuário padrão: SYSDBA.
      Termina com código 1 quando algo impede as lojas de usar o sistema.

  configuracao --servidor <servidor:caminho> --ftp-host <host> [--ftp-porta <porta>]
               --ftp-usuario <usuario> --chave-publica <lancador.pub>
      Mostra o arquivo corvanta.ini de uma loja. A senha do FTP vem da variável
      CORVANTA_FTP_SENHA ou é pedida.

  --help
      Mostra esta ajuda.
)";

QTextStream& saida()
{
    // One stream per standard channel for the whole run; main flushes both before returning.
    static QTextStream s(stdout);
    return s;
}

QTextStream& erros()
{
    static QTextStream s(stderr);
    return s;
}

int usoErrado(const QString& texto)
{
    erros() << texto << "\nUse corvanta-distribuidor --help para ver os comandos.\n";
    // Exit code 2 for misuse, kept apart from the 1 that verifica-banco returns when something
    // blocks the shops and that main returns after an exception.
    return 2;
}

// "--nome valor" options and the remaining arguments of one command.
struct Argumentos
{
    QHash<QString, QString> opcoes;
    QStringList posicionais;

    static std::optional<Argumentos> le(const QStringList& lista, const QStringList& conhecidas, QString& erro)
    {
        Argumentos a;
        for (int i = 0; i < lista.size(); ++i) {
            const QString& atual = lista.at(i);
            // Anything not starting with "--" is positional, wherever it appears among the
            // options.
            if (!atual.startsWith(QLatin1String("--"))) {
                a.posicionais << atual;
                continue;
            }
            const QString nome = atual.mid(2);
            // "--" alone gives an empty name, which is never among the known ones, so it is
            // rejected.
            if (!conhecidas.contains(nome)) {
                erro = QStringLiteral("Opção desconhecida: ") + atual;
                return std::nullopt;
            }
            if (i + 1 >= lista.size()) {
                erro = QStringLiteral("Falta o valor de ") + atual;
                return std::nullopt;
            }
            // The next argument is taken as the value even if it starts with "--"; a repeated
            // option keeps its last value, since insert replaces.
            a.opcoes.insert(nome, lista.at(++i));
        }
        return a;
    }
};

// A secret from the environment, or typed without echo; never from the command line, where
// every user of the machine could see it.
QString segredo(const char* variavel, const QString& pergunta)
{
    // A variable that is set but empty still wins and yields an empty secret.
    if (qEnvironmentVariableIsSet(variavel))
        return qEnvironmentVariable(variavel);
    erros() << pergunta << Qt::flush;
    termios antes {};
    // Echo is turned off only when stdin is a terminal whose settings could be read; piped input
    // is read with no change.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios semEco = antes;
        semEco.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards anything typed before the prompt appeared.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    }
    QTextStream entrada(stdin);
    const QString lida = entrada.readLine();
    if (terminal) {
        // The old settings come back before anything else prints; the newline stands in for the
        // one the hidden Enter did not show.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        erros() << '\n' << Qt::flush;
    }
    return lida;
}

int chaves(const QStringList& argumentos)
{
    // Exactly one argument, the folder; geraPar's own failures reach main as ChavesLancador::Erro.
    if (argumentos.size() != 1)
        return usoErrado(QStringLiteral("chaves: informe a pasta das chaves."));
    const QByteArray publica = ChavesLancador::geraPar(argumentos.first());
    const QDir pasta(argumentos.first());
    saida() << "Chave privada: " << pasta.filePath(ChavesLancador::ArquivoPrivada) << " (somente o dono pode ler)\n"
            << "Chave pública: " << pasta.filePath(ChavesLancador::ArquivoPublica) << '\n'
            << "Chave pública para as lojas: " << publica.toHex() << '\n';
    return 0;
}

int assina(const QStringList& lista)
{
    QString erro;
    const auto a = Argumentos::le(lista, {QStringLiteral("chave"), QStringLiteral("versao"), QStringLiteral("empresa")}, erro);
    if (!a)
        return usoErrado(erro);
    // le accepts only the three known names and a repeated one collapses, so three options means
    // each was given.
    if (a->posicionais.size() != 1 || a->opcoes.size() != 3)
        return usoErrado(QStringLiteral("assina: informe --chave, --versao, --empresa e o arquivo do lançador."));
    const QString arquivo = AssinaArquivoLancador(a->posicionais.first(), ChavesLancador::lePrivada(a->opcoes.value(QStringLiteral("chave"))),
                                                  a->opcoes.value(QStringLiteral("versao")), a->opcoes.value(QStringLiteral("empresa")));
    saida() << "Assinatura gravada: " << arquivo << '\n';
    return 0;
}

int verificaBanco(const QStringList& lista)
{
    QString erro;
    const auto a = Argumentos::le(lista, {QStringLiteral("usuario")}, erro);
    if (!a)
        return usoErrado(erro);
    if (a->posicionais.size() != 1)
        return usoErrado(QStringLiteral("verifica-banco: informe o banco do distribuidor (servidor:caminho)."));
    fb::Conexao::Parametros parametros;
    parametros.banco = a->posicionais.first();
    // SYSDBA when --usuario is missing; the password is asked only after the arguments have
    // passed.
    parametros.usuario = a->opcoes.value(QStringLiteral("usuario"), QStringLiteral("SYSDBA"));
    parametros.senha = segredo("ISC_PASSWORD", QStringLiteral("Senha de %1: ").arg(parametros.usuario));
    fb::Conexao conexao(parametros);
    // The expected columns come from the distributor's script shipped with the program; a column
    // type the parser does not know raises std::runtime_error, caught in main.
    const RelatorioBanco relatorio = VerificaBanco(conexao, ColunasDoScript(scriptDdl(QStringLiteral("servidor"))));
    // The connection is closed before the report prints; the exit code is 1 when the report holds
    // any block.
    conexao.fecha();
    saida() << "Banco: " << parametros.banco << '\n' << relatorio.texto();
    return relatorio.bloqueia() ? 1 : 0;
}

int configuracao(const QStringList& lista)
{
    QString erro;
    const auto a = Argumentos::le(lista, {QStringLiteral("servidor"), QStringLiteral("ftp-host"), QStringLiteral("ftp-porta"),
                                          QStringLiteral("ftp-usuario"), QStringLiteral("chave-publica")}, erro);
    if (!a)
        return usoErrado(erro);
    DadosLoja dados;
    dados.servidor = a->opcoes.value(QStringLiteral("servidor"));
    dados.ftpHost = a->opcoes.value(QStringLiteral("ftp-host"));
    dados.ftpUsuario = a->opcoes.value(QStringLiteral("ftp-usuario"));
    bool portaValida = true;
    // Port 21 when the option is missing; a value that is not a number leaves portaValida false.
    dados.ftpPorta = a->opcoes.value(QStringLiteral("ftp-porta"), QStringLiteral("21")).toInt(&portaValida);
    if (!a->posicionais.isEmpty() || dados.servidor.isEmpty() || dados.ftpHost.isEmpty() || dados.ftpUsuario.isEmpty()
        || !a->opcoes.contains(QStringLiteral("chave-publica")))
        return usoErrado(QStringLiteral("configuracao: informe --servidor, --ftp-host, --ftp-usuario e --chave-publica."));
    // The port is checked only after the required options, so a missing option is reported first.
    if (!portaValida || dados.ftpPorta < 1 || dados.ftpPorta > 65535)
        return usoErrado(QStringLiteral("configuracao: porta do FTP inválida."));
    QFile publica(a->opcoes.value(QStringLiteral("chave-publica")));
    // At most 256 bytes are read and must decode as a public key; a bad key file exits with 1, not
    // the 2 of misuse.
    if (!publica.open(QIODevice::ReadOnly) || ChavePublicaDeHex(QString::fromLatin1(publica.read(256))).isEmpty()) {
        erros() << "Chave pública ilegível: " << publica.fileName() << '\n';
        return 1;
    }
    // Rewinds to read the same bytes again, this time kept trimmed for the settings file.
    publica.seek(0);
    dados.chavePublicaHex = QString::fromLatin1(publica.read(256)).trimmed();
    // The FTP password is asked last, so a bad argument or key file never prompts for it.
    dados.ftpSenha = segredo("CORVANTA_FTP_SENHA", QStringLiteral("Senha do FTP de %1: ").arg(dados.ftpUsuario));
    saida() << TextoConfiguracaoLoja(dados);
    return 0;
}

int executa(const QStringList& argumentos)
{
    // Index 0 is the program itself; value gives an empty string when no command was typed.
    const QString comando = argumentos.value(1);
    const QStringList resto = argumentos.mid(2);
    if (comando.isEmpty())
        return usoErrado(QStringLiteral("Informe um comando."));
    if (comando == QLatin1String("--help") || comando == QLatin1String("-h") || comando == QLatin1String("ajuda")) {
        saida() << Ajuda;
        return 0;
    }
    if (comando == QLatin1String("chaves"))
        return chaves(resto);
    if (comando == QLatin1String("assina"))
        return assina(resto);
    if (comando == QLatin1String("verifica-banco"))
        return verificaBanco(resto);
    if (comando == QLatin1String("configuracao"))
        return configuracao(resto);
    return usoErrado(QStringLiteral("Comando desconhecido: ") + comando);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    // Stays 1 when an exception escapes executa.
    int resultado = 1;
    try {
        resultado = executa(app.arguments());
    } catch (const ChavesLancador::Erro& e) {
        erros() << e.mensagem() << '\n';
    } catch (const fb::ErroBanco& e) {
        erros() << "Erro no banco: " << e.texto() << '\n';
    } catch (const std::exception& e) {
        erros() << "Erro: " << QString::fromUtf8(e.what()) << '\n';
    }
    saida().flush();
    erros().flush();
    // The database engine is shut down last, after the connection is closed and both streams are
    // flushed.
    fb::encerraMotor();
    return resultado;
}
