/*
 * Tests the creation of a shop's own Firebird account and database on the rig's server, both by
 * calling criaBancoLoja, nomeContaLoja, linhasConfiguracaoLoja and senhaAleatoria directly and by
 * running the database tool as a child process. Connections are made either as the rig's
 * administrator (administrador) or as the shop account (comConta). LojaNoServidor gives each test
 * a unique account name and database paths, and its destructor removes them, along with any
 * leftover grant, once the test ends. The tests check that the account reaches only its own
 * database and that existing databases and accounts are not overwritten. They also check name
 * validation, that the settings lines round-trip through Configuracoes, and that "atualiza"
 * upgrades an old database only for its owner or the administrator.
 */
#include "CaminhosBuild.h"
#include "data/BancoLojaServidor.h"
#include "data/Configuracoes.h"
#include "data/CriacaoBanco.h"
#include "data/ErroComMensagem.h"
#include "data/fb/ErroBanco.h"
#include "support/BancoTeste.h"
#include "support/Rig.h"
#include "sync/ApoioBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Leaves usuario at the Parametros default and takes the rig's Firebird password; the tests use
// this as the administrator's connection for creating, inspecting and dropping.
fb::Conexao::Parametros administrador(const QString& banco)
{
    fb::Conexao::Parametros p;
    p.banco = banco;
    p.senha = Rig::instancia().fbSenha();
    return p;
}

// Connects as the shop account that criaBancoLoja returned, so each test sees exactly what that
// account is allowed to do.
fb::Conexao::Parametros comConta(const QString& banco, const ContaLoja& conta)
{
    fb::Conexao::Parametros p;
    p.banco = banco;
    p.usuario = conta.usuario;
    p.senha = conta.senha;
    return p;
}

// Every user table.column, to compare two databases' schemas.
QStringList colunas(fb::Conexao& c)
{
    // A system flag of 0, or a null one via COALESCE, selects user tables only. ORDER BY 1 gives a
    // stable order, so two databases with the same schema produce equal lists when compared with
    // ==.
    return apoio::linhas(c, QStringLiteral("SELECT TRIM(rf.RDB$RELATION_NAME) || '.' || TRIM(rf.RDB$FIELD_NAME)"
                                           "  FROM RDB$RELATION_FIELDS rf"
                                           "  JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME"
                                           " WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
}

// Turns any fb::ErroBanco on attach (missing file, wrong password, no rights) into false, so a
// test can assert that a database or a password no longer works without a try block. Other
// exception types still propagate.
bool abre(const fb::Conexao::Parametros& p)
{
    try {
        fb::Conexao(p).abre();
        return true;
    } catch (const fb::ErroBanco&) {
        return false;
    }
}

// A name of its own for the account and the shop database of one test; whatever the test left on
// the rig's server (databases, the account, a grant) is removed afterwards by the administrator.
class LojaNoServidor
{
public:
    // The Id128 form of a UUID has no braces or dashes, so the suffix is 16 hex digits. The
    // account name "LOJA_" plus 16 is 21 characters, inside the 31-character limit tested below,
    // and different on every run.
    LojaNoServidor()
        : sufixo_(QUuid::createUuid().toString(QUuid::Id128).left(16).toUpper())
        , usuario_(QStringLiteral("LOJA_") + sufixo_)
    {
    }
    // Every path handed out by banco() is dropped, including ones the test expected never to be
    // created, which is why each failure is swallowed.
    ~LojaNoServidor()
    {
        for (const QString& banco : std::as_const(bancos_)) {
            try {
                fb::Conexao(administrador(banco)).apagaBanco();
            } catch (const fb::ErroBanco&) {
                // Not made by this test's path through.
            }
        }
        // The grant is revoked before the user is dropped. Each statement has its own try, so a
        // grant that never existed does not stop the DROP USER.
        BancoServidorTeste vazio(QStringLiteral("vazio"));
        for (const QString& limpeza : {QStringLiteral("REVOKE CREATE DATABASE FROM USER %1"), QStringLiteral("DROP USER %1")}) {
            try {
                apoio::executa(vazio.conexao(), {limpeza.arg(usuario_)});
            } catch (const fb::ErroBanco&) {
                // Nothing of it was left.
            }
        }
    }

    const QString& usuario() const { return usuario_; }
    // The path is recorded before anything creates it, so the destructor still removes the
    // database if the test fails halfway.
    QString banco(const QString& nome = QStringLiteral("loja"))
    {
        const QString local = Rig::instancia().fbLocal(nome + QLatin1Char('_') + sufixo_ + QStringLiteral(".fdb"));
        bancos_ << local;
        return local;
    }

private:
    QString sufixo_;
    QString usuario_;
    QStringList bancos_;
};

// codigo stays -1 when the process did not exit normally, for example when it crashed or was
// killed at the timeout.
struct Execucao
{
    int codigo = -1;
    QString saida;
    QString erros;
};

// The database tool as a shop's technician runs it, built beside the model database.
Execucao corvantaDb(const QStringList& argumentos, const QString& arquivoConfiguracoes, bool comSenhaAdministrador)
{
    QProcess processo;
    // CORVANTA_CONFIG points the tool at this test's ini file. Any account name inherited from the
    // runner's environment is removed. The administrator's password is passed only when asked for,
    // so otherwise the tool can use only the account named in the settings.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CORVANTA_CONFIG"), arquivoConfiguracoes);
    ambiente.remove(QStringLiteral("CORVANTA_FB_USUARIO"));
    if (comSenhaAdministrador)
        ambiente.insert(QStringLiteral("CORVANTA_FB_SENHA"), Rig::instancia().fbSenha());
    else
        ambiente.remove(QStringLiteral("CORVANTA_FB_SENHA"));
    processo.setProcessEnvironment(ambiente);
    // The tool's executable is looked up one folder above the model database's folder.
    processo.start(QFileInfo(QStringLiteral(CORVANTA_BANCO_MODELO)).dir().filePath(QStringLiteral("../corvanta-db")),
                   argumentos);
    // Closing stdin makes any prompt from the tool read end-of-file instead of hanging until the
    // 120-second wait below runs out.
    processo.closeWriteChannel();
    EXPECT_TRUE(processo.waitForFinished(120000));
    // The exit code is used only for a normal exit; a crash or a kill maps to -1.
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardOutput()), QString::fromUtf8(processo.readAllStandardError())};
}

// Opens in append mode, so a test can write the [cifra] section first and the tool's or library's
// lines after it. The ASSERT returns only from this helper, not from the calling test.
void escreve(const QString& caminho, const QString& texto)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Append));
    arquivo.write(texto.toUtf8());
}

// The same key is written into the file's [cifra] section and used to encipher the account's
// password, so Configuracoes can decipher what the lines hold.
const QString chaveDaLoja = QStringLiteral("chave-da-loja-9137");

} // namespace

TEST(BancoLojaServidor, CommandMakesTheAccountAndDatabaseAndItsLinesLetACounterWrite)
{
    LojaNoServidor loja;
    const QString local = loja.banco();
    QTemporaryDir pasta;
    const QString ini = pasta.filePath(QStringLiteral("corvanta.ini"));
    escreve(ini, QStringLiteral("[cifra]\nchave=%1\n").arg(chaveDaLoja));

    // The user name is passed in lower case; the checks below expect the stored account name in
    // upper case.
    const Execucao feita =
        corvantaDb({QStringLiteral("loja-servidor"), local, QStringLiteral("--usuario"), loja.usuario().toLower()}, ini, true);
    ASSERT_EQ(feita.codigo, 0) << feita.erros.toStdString();

    // The counter's file: its own key and the printed lines.
    escreve(ini, feita.saida);
    const Configuracoes caixa(ini);
    EXPECT_EQ(caixa.localizacaoBanco(pasta.path()), local);
    EXPECT_EQ(caixa.usuarioBanco(), loja.usuario());
    const fb::Conexao::Parametros conta = caixa.contaBancoLoja(caixa.localizacaoBanco(pasta.path()));
    // The generated password has at least 20 characters and appears in plain text on neither
    // output stream; the settings lines carry it only enciphered.
    EXPECT_GE(conta.senha.size(), 20);
    EXPECT_FALSE(feita.saida.contains(conta.senha));
    EXPECT_FALSE(feita.erros.contains(conta.senha));

    fb::Conexao c(conta);
    // Inserting and counting as the account shows that it can write to its own database.
    apoio::executa(c, {QStringLiteral("INSERT INTO SERVIDORES_TLS (HOST, PORTA) VALUES ('ftp.loja', 21)")});
    EXPECT_EQ(apoio::valor(c, QStringLiteral("SELECT COUNT(*) FROM SERVIDORES_TLS")).toInt(), 1);
    // Both the database itself and a table inside it (PEDIDOS) are owned by the new account, not
    // by the administrator.
    EXPECT_EQ(apoio::valor(c, QStringLiteral("SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS"
                                      " WHERE RDB$RELATION_NAME = 'RDB$DATABASE'")).toString(),
              loja.usuario());
    EXPECT_EQ(apoio::valor(c, QStringLiteral("SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS"
                                      " WHERE RDB$RELATION_NAME = 'PEDIDOS'")).toString(),
              loja.usuario());
    // Upgrades change tables: the owner may.
    apoio::executa(c, {QStringLiteral("ALTER TABLE SERVIDORES_TLS ADD EXTRA INTEGER")});
    c.fecha();

    // A second run with the same account must fail with exit code 1 and print nothing on standard
    // output. The message on standard error reports that the account already exists, and the
    // existing data stays.
    const Execucao repetida =
        corvantaDb({QStringLiteral("loja-servidor"), local, QStringLiteral("--usuario"), loja.usuario()}, ini, true);
    EXPECT_EQ(repetida.codigo, 1);
    EXPECT_TRUE(repetida.saida.isEmpty()) << repetida.saida.toStdString();
    EXPECT_TRUE(repetida.erros.contains(QStringLiteral("já existe"))) << repetida.erros.toStdString();
    EXPECT_EQ(apoio::valor(c, QStringLiteral("SELECT COUNT(*) FROM SERVIDORES_TLS")).toInt(), 1) << "the database is kept";
    c.fecha();

    fb::Conexao adm(administrador(local));
    // No row in SEC$DB_CREATORS means the create-database right used to make the database was
    // withdrawn afterwards.
    EXPECT_EQ(apoio::valor(adm, QStringLiteral("SELECT COUNT(*) FROM SEC$DB_CREATORS WHERE TRIM(SEC$USER) = '%1'")
                             .arg(loja.usuario())).toInt(),
              0)
        << "the right to create databases is taken back";
}

TEST(BancoLojaServidor, TheAccountReachesNothingButItsOwnDatabase)
{
    LojaNoServidor loja;
    const QString local = loja.banco();
    // Recusa makes the call fail if the account already exists; here the name is fresh, so it
    // succeeds.
    const ContaLoja conta = criaBancoLoja(administrador(local), loja.usuario(), ContaExistente::Recusa);

    // Firebird lets any account attach anywhere; what counts is what it may do there.
    BancoServidorTeste alheio(QStringLiteral("servidor"));
    alheio.conexao().fecha();
    // The account attaches to a database it does not own. Reading, creating a table, creating a
    // user, dropping the database and creating a new database must all raise fb::ErroBanco.
    fb::Conexao outro(comConta(alheio.localizacao(), conta));
    EXPECT_THROW(apoio::valor(outro, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), fb::ErroBanco);
    EXPECT_THROW(apoio::executa(outro, {QStringLiteral("CREATE TABLE INTRUSA (A INTEGER)")}), fb::ErroBanco);
    EXPECT_THROW(apoio::executa(outro, {QStringLiteral("CREATE USER INTRUSO PASSWORD 'x1y2z3'")}), fb::ErroBanco);
    EXPECT_THROW(outro.apagaBanco(), fb::ErroBanco);
    // Going through loja.banco also registers the path, so the destructor removes the file if
    // creation wrongly succeeds.
    EXPECT_THROW(fb::Conexao::criaBanco(comConta(loja.banco(QStringLiteral("outra")), conta)), fb::ErroBanco);
    EXPECT_TRUE(abre(alheio.parametros())) << "the other database is still there";
}

TEST(BancoLojaServidor, AnExistingDatabaseIsNeverReplacedAndAnExistingAccountKeepsItsPasswordUnlessAsked)
{
    LojaNoServidor loja;
    const QString primeira = loja.banco();
    const ContaLoja conta = criaBancoLoja(administrador(primeira), loja.usuario(), ContaExistente::Recusa);
    {
        fb::Conexao c(comConta(primeira, conta));
        apoio::executa(c, {QStringLiteral("INSERT INTO SERVIDORES_TLS (HOST, PORTA) VALUES ('guardado', 21)")});
    }

    // Pointing at a database that already exists is refused in both modes, so NovaSenha never
    // replaces a database.
    for (ContaExistente existente : {ContaExistente::Recusa, ContaExistente::NovaSenha})
        EXPECT_THROW(criaBancoLoja(administrador(primeira), loja.usuario(), existente), ErroComMensagem);
    const QString segunda = loja.banco(QStringLiteral("segunda"));
    // A new location combined with Recusa and an existing account is refused, and no file is left
    // behind.
    EXPECT_THROW(criaBancoLoja(administrador(segunda), loja.usuario(), ContaExistente::Recusa), ErroComMensagem);
    EXPECT_FALSE(abre(administrador(segunda))) << "a refusal leaves no database behind";

    {
        fb::Conexao c(comConta(primeira, conta));
        EXPECT_EQ(apoio::valor(c, QStringLiteral("SELECT COUNT(*) FROM SERVIDORES_TLS WHERE HOST = 'guardado'")).toInt(), 1);
    }

    {
        // An account that administers the server never becomes the program's, not even when asked.
        fb::Conexao adm(administrador(primeira));
        // Once the account holds the admin role, even NovaSenha is refused and the old password
        // keeps working. The role is revoked afterwards so the last step can reset the password.
        apoio::executa(adm, {QStringLiteral("ALTER USER %1 GRANT ADMIN ROLE").arg(loja.usuario())});
        EXPECT_THROW(criaBancoLoja(administrador(segunda), loja.usuario(), ContaExistente::NovaSenha), ErroComMensagem);
        EXPECT_TRUE(abre(comConta(primeira, conta))) << "its password is kept";
        apoio::executa(adm, {QStringLiteral("ALTER USER %1 REVOKE ADMIN ROLE").arg(loja.usuario())});
    }

    // With NovaSenha on a fresh location, a plain existing account gets a new password. The old
    // password stops working on the first database, while its row is still reachable with the new
    // one.
    const ContaLoja renovada = criaBancoLoja(administrador(segunda), loja.usuario(), ContaExistente::NovaSenha);
    EXPECT_NE(renovada.senha, conta.senha);
    EXPECT_TRUE(abre(comConta(segunda, renovada)));
    EXPECT_FALSE(abre(comConta(primeira, conta))) << "the old password is gone";
    fb::Conexao c(comConta(primeira, renovada));
    EXPECT_EQ(apoio::valor(c, QStringLiteral("SELECT COUNT(*) FROM SERVIDORES_TLS WHERE HOST = 'guardado'")).toInt(), 1);
}

TEST(BancoLojaServidor, OnlyPlainAccountNamesOtherThanTheAdministratorAreTaken)
{
    // Names are upper-cased. A name of 31 characters is accepted; 32 is refused.
    EXPECT_EQ(nomeContaLoja(QStringLiteral("corvanta_loja")), QStringLiteral("CORVANTA_LOJA"));
    EXPECT_EQ(nomeContaLoja(QStringLiteral("L") + QString(30, QLatin1Char('2'))).size(), 31);
    EXPECT_THROW(nomeContaLoja(QStringLiteral("L") + QString(31, QLatin1Char('2'))), ErroComMensagem) << "32 characters";
    // Refused names: empty, a leading digit or underscore, a hyphen or space, quote and semicolon
    // injections, a quoted identifier, the administrator's name in either case, and a non-ASCII
    // letter.
    for (const char* recusado : {"", "1LOJA", "_LOJA", "LOJA-1", "LOJA 1", "X' PASSWORD 'a", "LOJA;DROP", "\"LOJA\"",
                                 "sysdba", "SYSDBA", "LÓJA"})
        EXPECT_THROW(nomeContaLoja(QString::fromUtf8(recusado)), ErroComMensagem) << recusado;
}

TEST(BancoLojaServidor, AServerLocationIsRequired)
{
    QTemporaryDir pasta;
    // A bare local path with no server prefix is refused before anything is made, so no file
    // appears in the folder.
    EXPECT_THROW(criaBancoLoja(administrador(pasta.filePath(QStringLiteral("loja.fdb"))), QStringLiteral("LOJA"),
                               ContaExistente::Recusa),
                 ErroComMensagem);
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("loja.fdb"))));
}

TEST(BancoLojaServidor, SettingsLinesGiveBackAnyLocationAndThePassword)
{
    const ContaLoja conta{QStringLiteral("CORVANTA_LOJA"), senhaAleatoria()};
    // The locations cover a port, a Windows drive, a semicolon and comma, and spaces, quotes and
    // non-ASCII letters; each must come back unchanged from the written lines.
    for (const char* localizacao : {"servidor-loja/3050:/var/lib/firebird/3.0/data/loja.fdb",
                                    "servidor:C:\\Lojas\\Matriz\\LOJA.FDB", "192.168.0.10:/dados/loja;2,norte.fdb",
                                    "servidor:/dados/São João \"centro\".fdb"}) {
        QTemporaryDir pasta;
        const QString ini = pasta.filePath(QStringLiteral("corvanta.ini"));
        escreve(ini, QStringLiteral("[cifra]\nchave=%1\n").arg(chaveDaLoja));
        escreve(ini, linhasConfiguracaoLoja(QString::fromUtf8(localizacao), conta, chaveDaLoja));
        const Configuracoes caixa(ini);
        const fb::Conexao::Parametros p = caixa.contaBancoLoja(caixa.localizacaoBanco(pasta.path()));
        EXPECT_EQ(p.banco, QString::fromUtf8(localizacao)) << localizacao;
        EXPECT_EQ(p.usuario, conta.usuario) << localizacao;
        EXPECT_EQ(p.senha, conta.senha) << localizacao;
    }
    // Two generated passwords are expected to differ.
    EXPECT_NE(senhaAleatoria(), senhaAleatoria());
}

TEST(BancoLojaServidor, AtualizaBringsAnOldShopDatabaseUpToDateWithTheProgramsAccount)
{
    LojaNoServidor loja;
    const QString atual = loja.banco();
    const QString antiga = loja.banco(QStringLiteral("antiga"));
    const QString doAdministrador = loja.banco(QStringLiteral("administrador"));
    const ContaLoja conta = criaBancoLoja(administrador(atual), loja.usuario(), ContaExistente::Recusa);
    {
        // An older version of the shop's database, made by its account.
        fb::Conexao adm(administrador(atual));
        // The create-database right is granted only for as long as it takes to make an old-version
        // database owned by the account, then withdrawn.
        apoio::executa(adm, {QStringLiteral("GRANT CREATE DATABASE TO USER %1").arg(loja.usuario())});
        criaBancoDeScript(comConta(antiga, conta), scriptDdl(QStringLiteral("antigo")));
        apoio::executa(adm, {QStringLiteral("REVOKE CREATE DATABASE FROM USER %1").arg(loja.usuario())});
    }
    // The same old schema, but owned by the administrator, for the refusal case.
    criaBancoDeScript(administrador(doAdministrador), scriptDdl(QStringLiteral("antigo")));

    QTemporaryDir pasta;
    const QString ini = pasta.filePath(QStringLiteral("corvanta.ini"));
    escreve(ini, QStringLiteral("[cifra]\nchave=%1\n").arg(chaveDaLoja));
    escreve(ini, linhasConfiguracaoLoja(atual, conta, chaveDaLoja));

    // Run without the administrator's password, so the tool connects with the account from the
    // settings file. Afterwards PRODUTOS.ESTCON exists and the columns match the current database.
    const Execucao atualizada = corvantaDb({QStringLiteral("atualiza"), antiga}, ini, false);
    EXPECT_EQ(atualizada.codigo, 0) << atualizada.erros.toStdString();
    fb::Conexao novo(comConta(atual, conta));
    fb::Conexao velho(comConta(antiga, conta));
    EXPECT_TRUE(colunas(velho).contains(QStringLiteral("PRODUTOS.ESTCON")));
    EXPECT_EQ(colunas(velho), colunas(novo));

    // Not the owner: refused, rather than every upgrade failing unseen.
    const Execucao recusada = corvantaDb({QStringLiteral("atualiza"), doAdministrador}, ini, false);
    EXPECT_EQ(recusada.codigo, 1);
    EXPECT_TRUE(recusada.erros.contains(QStringLiteral("não é dona do banco"))) << recusada.erros.toStdString();
    fb::Conexao adm(administrador(doAdministrador));
    EXPECT_FALSE(colunas(adm).contains(QStringLiteral("PRODUTOS.ESTCON")));

    // The administrator's account from the environment may.
    const Execucao comAdministrador = corvantaDb({QStringLiteral("atualiza"), doAdministrador}, ini, true);
    EXPECT_EQ(comAdministrador.codigo, 0) << comAdministrador.erros.toStdString();
    EXPECT_EQ(colunas(adm), colunas(novo));

    // A counter's own file is opened without a server, whatever account its settings name.
    BancoTeste arquivo(QStringLiteral("antigo"));
    arquivo.conexao().fecha();
    const Execucao noArquivo = corvantaDb({QStringLiteral("atualiza"), arquivo.caminho()}, ini, false);
    EXPECT_EQ(noArquivo.codigo, 0) << noArquivo.erros.toStdString();
    EXPECT_EQ(colunas(arquivo.conexao()), colunas(novo));
}

TEST(BancoLojaServidor, AShopFileOfAnEarlierVersionIsCopiedToTheServerAsTheAccountsUpToDateDatabase)
{
    BancoTeste arquivo(QStringLiteral("antigo"));
    // A row added to the old file shows that data is carried over into the server copy.
    apoio::executa(arquivo.conexao(), {QStringLiteral("INSERT INTO UFS (COD_UF, DESCRICAO) VALUES ('XP', 'Paraná do teste')")});
    arquivo.conexao().fecha();
    LojaNoServidor loja;
    const QString local = loja.banco();

    // The extra argument names the file to copy from; the copy is upgraded and becomes owned by
    // the account.
    const ContaLoja conta =
        criaBancoLoja(administrador(local), loja.usuario(), ContaExistente::Recusa, arquivo.caminho());

    fb::Conexao c(comConta(local, conta));
    EXPECT_EQ(apoio::valor(c, QStringLiteral("SELECT DESCRICAO FROM UFS WHERE COD_UF = 'XP'")).toString(),
              QStringLiteral("Paraná do teste"));
    EXPECT_TRUE(colunas(c).contains(QStringLiteral("PRODUTOS.ESTCON"))) << "brought up to date";
    EXPECT_EQ(apoio::valor(c, QStringLiteral("SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS"
                                             " WHERE RDB$RELATION_NAME = 'RDB$DATABASE'")).toString(),
              loja.usuario());
    // The account can still insert and alter tables in the copy.
    apoio::executa(c, {QStringLiteral("INSERT INTO UFS (COD_UF, DESCRICAO) VALUES ('XS', 'Santa Catarina do teste')"),
                       QStringLiteral("ALTER TABLE UFS ADD EXTRA INTEGER")});
    c.fecha();

    const QString outra = loja.banco(QStringLiteral("outra"));
    // A source file that does not exist raises ErroComMensagem and leaves no database at the
    // destination.
    EXPECT_THROW(criaBancoLoja(administrador(outra), loja.usuario(), ContaExistente::NovaSenha,
                               arquivo.caminho() + QStringLiteral(".nada")),
                 ErroComMensagem);
    EXPECT_FALSE(abre(administrador(outra)));
}
