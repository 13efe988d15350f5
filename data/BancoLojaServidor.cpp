/*
 * Sets up a shop's database on a Firebird server under an account of its own, and brings such a
 * database up to date. criaBancoLoja checks its inputs and refuses a database that already exists.
 * In a provisional database it then creates the account, or gives an existing one a new password,
 * and grants it CREATE DATABASE. The account then makes the shop's database, either empty from the
 * DDL script or as a gbak restore of a local file followed by AplicaAtualizacoes, and the grant is
 * revoked afterwards. A failure revokes the grant and drops an account this run created.
 * linhasConfiguracaoLoja writes the INI lines the counters read, and atualizaBancoLoja applies
 * updates only for the owner or a server administrator.
 */
#include "data/BancoLojaServidor.h"

#include "data/AtualizacaoBanco.h"
#include "data/CriacaoBanco.h"
#include "data/Criptografa.h"
#include "data/ErroComMensagem.h"
#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace {

// Each statement gets its own Comando; whether it commits depends on the caller's transaction.
void executa(fb::Conexao& conexao, fb::Transacao& transacao, const QString& sql)
{
    fb::Comando comando(conexao);
    comando.defineSqlLiteral(sql);
    comando.executa(transacao);
}

enum class Conta { Nenhuma, Comum, Administradora };

Conta contaNoServidor(fb::Conexao& conexao, fb::Transacao& transacao, const QString& usuario)
{
    fb::Comando comando(conexao, QStringLiteral("SELECT CASE WHEN SEC$ADMIN THEN 1 ELSE 0 END FROM SEC$USERS"
                                                " WHERE SEC$USER_NAME = :Nome"));
    comando.parametro(QStringLiteral("Nome"), usuario);
    comando.abre(transacao);
    // No row means the server has no such user; otherwise the CASE turns SEC$ADMIN into 1 or 0.
    const Conta conta = comando.fim()                    ? Conta::Nenhuma
                        : comando.campo(0).inteiro() != 0 ? Conta::Administradora
                                                          : Conta::Comum;
    comando.fecha();
    return conta;
}

// Any fb::ErroBanco on opening counts as "no database", whatever its cause.
bool bancoExiste(const fb::Conexao::Parametros& parametros)
{
    try {
        fb::Conexao conexao(parametros);
        conexao.abre();
        return true;
    } catch (const fb::ErroBanco&) {
        return false;
    }
}

// User management needs an attachment and the shop's database does not exist yet: the
// administrator works in a database made for the moment where the shop's will be, which also
// proves that place free and writable, and drops it afterwards.
void noBancoProvisorio(const fb::Conexao::Parametros& administrador, const std::function<void(fb::Conexao&)>& passo)
{
    // The database is created before the connection object, so the catch below can drop it through
    // that connection.
    fb::Conexao::criaBanco(administrador);
    fb::Conexao conexao(administrador);
    try {
        passo(conexao);
    } catch (...) {
        try {
            conexao.apagaBanco();
        } catch (const fb::ErroBanco&) {
            // The first failure is the one to tell.
        }
        throw;
    }
    conexao.apagaBanco();
}

// Runs in a transaction of its own, committed only once the REVOKE has run.
void revogaCriacaoDeBancos(fb::Conexao& conexao, const QString& usuario)
{
    fb::Transacao transacao(conexao);
    fb::TransacaoGuarda guarda(transacao);
    executa(conexao, transacao, QStringLiteral("REVOKE CREATE DATABASE FROM USER %1").arg(usuario));
    guarda.confirma();
}

// gbak, Firebird's own backup tool, carries every table, row and generator as they are. The
// account reaches it through the environment, never the command line.
void executaGbak(const QStringList& argumentos, const QString& usuario, const QString& senha)
{
    // The password goes into this child's environment only; the parent's environment is copied,
    // not changed.
    QProcess gbak;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), usuario);
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), senha);
    gbak.setProcessEnvironment(ambiente);
    // Merged channels put gbak's errors and normal output together in the message shown on
    // failure.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral("gbak"), argumentos);
    if (!gbak.waitForStarted())
        throw ErroComMensagem(QStringLiteral("O programa gbak não foi encontrado (pacote firebird3.0-utils)"));
    // Closing stdin means gbak gets end of input instead of blocking if it prompts for anything.
    gbak.closeWriteChannel();
    // No timeout: a large database can take any time to back up or restore.
    gbak.waitForFinished(-1);
    const QString saida = QString::fromLocal8Bit(gbak.readAll()).trimmed();
    if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
        throw ErroComMensagem(QStringLiteral("O gbak falhou:\n%1").arg(saida));
}

// The file's backup, made through the embedded engine, restored by the account onto the server.
void copiaComoConta(const fb::Conexao::Parametros& conta, const QString& arquivo)
{
    // The .fbk lives only as long as this QTemporaryDir, which removes it on return or throw.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw ErroComMensagem(QStringLiteral("Sem pasta temporária para a cópia do banco"));
    const QString copia = pasta.filePath(QStringLiteral("loja.fbk"));
    // The embedded engine checks no password.
    executaGbak({QStringLiteral("-b"), QStringLiteral("-g"), arquivo, copia}, QStringLiteral("SYSDBA"), QString());
    executaGbak({QStringLiteral("-c"), copia, conta.banco}, conta.usuario, conta.senha);
}

// The account makes the database itself, so it owns it. What fails halfway is dropped (gbak never
// restores over a database, so what is there is this run's).
void criaComoConta(const fb::Conexao::Parametros& conta, const QString& copiaDe)
{
    // Only an empty install creates the database here; for a copy, gbak -c creates it as the
    // account, so it is owned the same way.
    if (copiaDe.isEmpty())
        fb::Conexao::criaBanco(conta);
    fb::Conexao conexao(conta);
    try {
        if (copiaDe.isEmpty()) {
            executaScript(conexao, scriptDdl(QStringLiteral("local")));
        } else {
            copiaComoConta(conta, copiaDe);
            // The restored file may come from an older version, so the schema is updated the same
            // way as a local install.
            fb::Comando qrAux1(conexao);
            AplicaAtualizacoes(qrAux1);
        }
    } catch (...) {
        try {
            conexao.apagaBanco();
        } catch (const fb::ErroBanco&) {
            // The first failure is the one to tell.
        }
        throw;
    }
}

// A settings value as the INI reader gives it back whole: quoted, with backslashes and quotes
// escaped, when it holds what the reader would cut, split or drop.
QString valorIni(const QString& valor)
{
    // Special means a backslash, semicolon, comma or double quote anywhere, or whitespace at
    // either end; for example a;b becomes "a;b" with its quotes.
    static const QRegularExpression especiais(QStringLiteral("[\\\\;,\"]|^\\s|\\s$"));
    if (!valor.contains(especiais))
        return valor;
    QString escapado = valor;
    // Backslashes are doubled first, so the backslash added before each quote is not doubled
    // again.
    escapado.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escapado + QLatin1Char('"');
}

} // namespace

QString nomeContaLoja(const QString& nome)
{
    // At most 31 characters, a letter first, so the name can go into SQL unquoted.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    if (!identificador.match(nome).hasMatch())
        throw ErroComMensagem(QStringLiteral("Nome de conta inválido: %1 (use letras, dígitos e _, começando por "
                                             "letra, até 31 caracteres)")
                                  .arg(nome));
    // Upper-cased so that sysdba or Sysdba is caught too; for example loja_1 becomes LOJA_1.
    const QString usuario = nome.toUpper();
    if (usuario == QLatin1String("SYSDBA"))
        throw ErroComMensagem(QStringLiteral("A conta do programa não pode ser a do administrador do servidor"));
    return usuario;
}

QString senhaAleatoria()
{
    static const QString simbolos =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString senha;
    // 24 picks from 62 symbols, each uniform from the system generator.
    for (int i = 0; i < 24; ++i)
        senha += simbolos.at(int(QRandomGenerator::system()->bounded(quint32(simbolos.size()))));
    return senha;
}

ContaLoja criaBancoLoja(const fb::Conexao::Parametros& administrador, const QString& usuario, ContaExistente existente,
                        const QString& copiaDe)
{
    // A local path would give an embedded file the counters could not reach over the network.
    if (fb::Conexao::ehArquivoLocal(administrador.banco))
        throw ErroComMensagem(
            QStringLiteral("Informe o banco no servidor como host:caminho ou host/porta:caminho: %1").arg(administrador.banco));
    // The name is checked and the password drawn before anything on the server changes.
    const ContaLoja conta{nomeContaLoja(usuario), senhaAleatoria()};
    if (!copiaDe.isEmpty() && !QFileInfo(copiaDe).isFile())
        throw ErroComMensagem(QStringLiteral("O arquivo %1 não existe").arg(copiaDe));
    // Checked before any account change, so a refusal leaves the server untouched.
    if (bancoExiste(administrador))
        throw ErroComMensagem(
            QStringLiteral("O banco %1 já existe e não será substituído; nada foi alterado").arg(administrador.banco));

    // Set inside the first step and read by the cleanup, which drops only an account this run
    // created.
    bool contaNova = false;
    noBancoProvisorio(administrador, [&](fb::Conexao& conexao) {
        fb::Transacao transacao(conexao);
        fb::TransacaoGuarda guarda(transacao);
        const Conta anterior = contaNoServidor(conexao, transacao, conta.usuario);
        // The administrator's own name is refused even when the server does not flag it as admin.
        if (anterior == Conta::Administradora || conta.usuario == administrador.usuario.toUpper())
            throw ErroComMensagem(
                QStringLiteral("A conta %1 administra o servidor; a do programa precisa ser outra").arg(conta.usuario));
        contaNova = anterior == Conta::Nenhuma;
        if (!contaNova && existente == ContaExistente::Recusa)
            throw ErroComMensagem(QStringLiteral("A conta %1 já existe no servidor; nada foi alterado. Para lhe dar uma "
                                                 "nova senha (os caixas que a usam precisarão das novas linhas), use "
                                                 "--nova-senha")
                                      .arg(conta.usuario));
        // Neither goes into a parameter: the name is a checked identifier, the password letters and digits.
        executa(conexao, transacao,
                QStringLiteral("%1 USER %2 PASSWORD '%3'")
                    .arg(contaNova ? QStringLiteral("CREATE") : QStringLiteral("ALTER"), conta.usuario, conta.senha));
        executa(conexao, transacao, QStringLiteral("GRANT CREATE DATABASE TO USER %1").arg(conta.usuario));
        guarda.confirma();
    });

    // The database path stays the administrator's; only the credentials become the account's.
    fb::Conexao::Parametros parametrosConta = administrador;
    parametrosConta.usuario = conta.usuario;
    parametrosConta.senha = conta.senha;
    try {
        criaComoConta(parametrosConta, copiaDe);
    } catch (...) {
        // Leave the server as it was: no grant left behind, no new account without its database.
        try {
            // A fresh provisional database, because criaComoConta has already dropped the failed
            // one.
            noBancoProvisorio(administrador, [&](fb::Conexao& conexao) {
                revogaCriacaoDeBancos(conexao, conta.usuario);
                if (contaNova) {
                    fb::Transacao transacao(conexao);
                    fb::TransacaoGuarda guarda(transacao);
                    executa(conexao, transacao, QStringLiteral("DROP USER %1").arg(conta.usuario));
                    guarda.confirma();
                }
            });
        } catch (const std::exception&) {
            // The first failure is the one to tell.
        }
        throw;
    }
    // Attaches to the new database itself, as the administrator, to take back the grant once it is
    // no longer needed.
    fb::Conexao conexao(administrador);
    revogaCriacaoDeBancos(conexao, conta.usuario);
    return conta;
}

QString linhasConfiguracaoLoja(const QString& localizacao, const ContaLoja& conta, const QString& chaveCifra)
{
    TCriptografa cifra;
    cifra.SetKey(chaveCifra);
    // usuario is upper-case letters, digits and _ and so never gets quoted; the location may need
    // quoting.
    return QStringLiteral("[banco]\nlocalizacao=%1\nusuario=%2\nsenhaCifrada=%3\n")
        .arg(valorIni(localizacao), valorIni(conta.usuario), cifra.TextToCriptoHex(conta.senha));
}

void atualizaBancoLoja(const fb::Conexao::Parametros& conta)
{
    fb::Conexao conexao(conta);
    {
        fb::Transacao transacao(conexao, fb::Transacao::Modo::Autocommit);
        // The owner of the RDB$DATABASE relation is the database's owner; SYSDBA and the RDB$ADMIN
        // role also pass.
        fb::Comando dono(conexao, QStringLiteral(
                                      "SELECT CASE WHEN TRIM(r.RDB$OWNER_NAME) = CURRENT_USER OR CURRENT_USER = 'SYSDBA'"
                                      "                 OR CURRENT_ROLE = 'RDB$ADMIN' THEN 1 ELSE 0 END, CURRENT_USER"
                                      "  FROM RDB$RELATIONS r WHERE r.RDB$RELATION_NAME = 'RDB$DATABASE'"));
        dono.abre(transacao);
        // Without a row the check fails and the message names no user.
        const bool podeAlterar = !dono.fim() && dono.campo(0).inteiro() != 0;
        // Trimmed because names come back padded to their column's width.
        const QString usuario = dono.fim() ? QString() : dono.campo(1).texto().trimmed();
        dono.fecha();
        if (!podeAlterar)
            throw ErroComMensagem(QStringLiteral("A conta %1 não é dona do banco %2 nem administradora do servidor: "
                                                 "as atualizações não seriam aplicadas")
                                      .arg(usuario, conta.banco));
    }
    // Runs after the check's transaction ended with its block; AplicaAtualizacoes opens its own
    // autocommit transaction.
    fb::Comando qrAux1(conexao);
    AplicaAtualizacoes(qrAux1);
}
