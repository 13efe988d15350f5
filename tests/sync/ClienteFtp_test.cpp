/*
 * Tests ClienteFtp against a test FTP folder, covering listing, sizes, downloads and their
 * failures. A session opens a folder with abrePasta before lista, tamanho or baixa, and after a
 * failed transfer it opens the folder again to be used anew. The tests check that failed or
 * bounded downloads keep any old copy and leave no '.parcial' temporary, and that error messages
 * name the cause without the password. They also run each TLS mode against plain and TLS servers,
 * and use a recording relay and a local database to check that a host:port once seen with TLS gets
 * no account when it later refuses TLS.
 */
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "support/BancoTeste.h"
#include "sync/ClienteFtp.h"
#include "tests/sync/PastaFtpTeste.h"
#include "tests/sync/RelayGravado.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

QByteArray Conteudo(int tamanho)
{
    // Filled with known bytes so downloads can be compared exactly.
    QByteArray bytes(tamanho, Qt::Uninitialized);
    for (int i = 0; i < tamanho; ++i)
        bytes[i] = char((i * 131 + i / 977) & 0xFF);
    return bytes;
}

QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    // The open is not checked, so a missing file reads as an empty array.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A copy fetched earlier, that a failed fetch must leave as it is.
void GravaAntigo(const QString& caminho)
{
    QFile antigo(caminho);
    // ASSERT in a void helper only returns from the helper; the calling test goes on.
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
}

// Everything the program logs while alive.
class RegistroLog
{
public:
    // Installs itself as Qt's message handler and keeps the previous one for the destructor. Only
    // the one instance that atual_ points to receives messages.
    RegistroLog()
    {
        atual_ = this;
        anterior_ = qInstallMessageHandler(&RegistroLog::anota);
    }
    ~RegistroLog()
    {
        qInstallMessageHandler(anterior_);
        atual_ = nullptr;
    }
    QString texto() const
    {
        const std::lock_guard trava(mutex_);
        return linhas_.join(QLatin1Char('\n'));
    }

private:
    // May be called from whichever thread logs, hence the lock around the list.
    static void anota(QtMsgType, const QMessageLogContext&, const QString& mensagem)
    {
        const std::lock_guard trava(atual_->mutex_);
        atual_->linhas_ << mensagem;
    }

    // One slot shared by the whole program, since the handler is a plain function without a
    // context pointer.
    static inline RegistroLog* atual_ = nullptr;
    QtMessageHandler anterior_ = nullptr;
    mutable std::mutex mutex_;
    QStringList linhas_;
};

TEST(ClienteFtp, ListsSizesAndFetchesInPassiveModeReportingBytes)
{
    PastaFtpTeste pasta;
    // 3 MiB + 17 bytes, large enough for several progress reports and not a multiple of a round
    // block size.
    const QByteArray grande = Conteudo(3 * 1024 * 1024 + 17);
    pasta.grava(QStringLiteral("grande.zip"), grande);
    pasta.grava(QStringLiteral("vazio.zip"), QByteArray());
    // A name with a blank and a non-ASCII letter checks that names go through the listing and
    // fetch unchanged.
    pasta.grava(QStringLiteral("com espaço.txt"), "x");

    ClienteFtp ftp(PastaFtpTeste::conta());
    ftp.abrePasta(pasta.nome());
    QStringList nomes = ftp.lista();
    // Sorted before comparison because the listing's order is not relied on.
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("com espaço.txt"), QStringLiteral("grande.zip"),
                                  QStringLiteral("vazio.zip")}));
    EXPECT_EQ(ftp.tamanho(QStringLiteral("grande.zip")), grande.size());
    EXPECT_EQ(ftp.tamanho(QStringLiteral("vazio.zip")), 0);
    // A missing file has size -1, and fetching it returns false without creating anything.
    EXPECT_EQ(ftp.tamanho(QStringLiteral("não existe.zip")), -1);

    QTemporaryDir destino;
    EXPECT_FALSE(ftp.baixa(QStringLiteral("não existe.zip"), destino.filePath(QStringLiteral("x.zip")), -1, {}));
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files), QStringList()) << "nothing is left of a missing file";
    // The size is not given: the transfer announces it.
    QList<qint64> recebidos;
    QSet<qint64> totais;
    // Size -1 means unknown. The callback must still be told the file's true total every time,
    // with byte counts that only grow and end at the full size.
    EXPECT_TRUE(ftp.baixa(QStringLiteral("grande.zip"), destino.filePath(QStringLiteral("grande.zip")), -1,
                          [&](qint64 bytes, qint64 total) {
                              recebidos << bytes;
                              totais << total;
                              return true;
                          }));
    EXPECT_EQ(Le(destino.filePath(QStringLiteral("grande.zip"))), grande);
    ASSERT_GE(recebidos.size(), 2) << "the progress moves during the transfer, not only at its end";
    EXPECT_TRUE(std::is_sorted(recebidos.begin(), recebidos.end()));
    EXPECT_EQ(recebidos.last(), grande.size());
    EXPECT_EQ(totais, QSet<qint64>{grande.size()});
    // The expected size 1 matches the one-byte file; the return value is not checked here, only
    // the content.
    ftp.baixa(QStringLiteral("com espaço.txt"), destino.filePath(QStringLiteral("b.txt")), 1, {});
    EXPECT_EQ(Le(destino.filePath(QStringLiteral("b.txt"))), QByteArray("x"));
    EXPECT_FALSE(QFile::exists(destino.filePath(QStringLiteral("grande.zip.parcial"))));
}

TEST(ClienteFtp, AFetchStoppedMidwayLeavesNeitherTheFileNorItsTemporary)
{
    PastaFtpTeste pasta;
    pasta.grava(QStringLiteral("a.zip"), Conteudo(2 * 1024 * 1024));
    QTemporaryDir destino;
    const QString alvo = destino.filePath(QStringLiteral("a.zip"));
    ClienteFtp ftp(PastaFtpTeste::conta());
    ftp.abrePasta(pasta.nome());
    try {
        // The callback returns false once 100000 bytes have arrived. That must make baixa throw
        // rather than return.
        ftp.baixa(QStringLiteral("a.zip"), alvo, 2 * 1024 * 1024, [](qint64 bytes, qint64) { return bytes < 100000; });
        FAIL() << "an interrupted transfer must fail";
    } catch (const ErroOrigemArquivos& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Transferência interrompida: a.zip"));
    }
    EXPECT_FALSE(QFile::exists(alvo));
    EXPECT_FALSE(QFile::exists(alvo + QStringLiteral(".parcial")));
    // The session is usable again afterwards.
    ftp.abrePasta(pasta.nome());
    ftp.baixa(QStringLiteral("a.zip"), alvo, 2 * 1024 * 1024, {});
    EXPECT_EQ(QFileInfo(alvo).size(), 2 * 1024 * 1024);
}

TEST(ClienteFtp, AFileShorterThanAnnouncedIsRefusedAndTheOldCopyKept)
{
    PastaFtpTeste pasta;
    pasta.grava(QStringLiteral("a.zip"), Conteudo(1000));
    QTemporaryDir destino;
    const QString alvo = destino.filePath(QStringLiteral("a.zip"));
    GravaAntigo(alvo);
    ClienteFtp ftp(PastaFtpTeste::conta());
    ftp.abrePasta(pasta.nome());
    // 5000 bytes are promised but only 1000 arrive, so baixa throws and the earlier copy stays.
    EXPECT_THROW(ftp.baixa(QStringLiteral("a.zip"), alvo, 5000, {}), ErroOrigemArquivos);
    EXPECT_EQ(Le(alvo), QByteArray("antigo"));
}

// Whatever the server sends past the size it gave (SIZE or the listing), or past the setting's
// limit when no size is known, ends the transfer there and nothing of it is kept.
TEST(ClienteFtp, ATransferPassingItsSizeOrTheLimitStopsAndIsDiscarded)
{
    PastaFtpTeste pasta;
    pasta.grava(QStringLiteral("a.zip"), Conteudo(1000));
    QTemporaryDir destino;
    const QString alvo = destino.filePath(QStringLiteral("a.zip"));
    GravaAntigo(alvo);
    ContaArquivos conta = PastaFtpTeste::conta();
    // A 1 MiB limit (1048576 bytes).
    conta.limiteDownload = qint64(1) << 20;
    ClienteFtp ftp(conta);
    ftp.abrePasta(pasta.nome());
    const qint64 anunciado = ftp.tamanho(QStringLiteral("a.zip"));
    ASSERT_EQ(anunciado, 1000);
    // Another file is served than the one announced.
    pasta.grava(QStringLiteral("a.zip"), Conteudo(3 * 1024 * 1024));

    struct Caso
    {
        const char* descricao;
        qint64 esperado;
        QString mensagem;
    };
    // First case: an announced size of 1000 is exceeded. Second: no size is given and the limit
    // applies. Third: 2 MiB announced is above the limit, which wins over the announced size.
    const Caso casos[] = {
        {"past the size announced", anunciado, QStringLiteral("Transferência maior que o anunciado: a.zip (mais de 1000 bytes)")},
        {"no size given, past the limit", -1,
         QStringLiteral("Arquivo maior que o limite de download (1 MB, ftp/limiteDownloadMB): a.zip")},
        {"a size above the limit", 2 * 1024 * 1024,
         QStringLiteral("Arquivo maior que o limite de download (1 MB, ftp/limiteDownloadMB): a.zip")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        qint64 visto = 0;
        try {
            ftp.abrePasta(pasta.nome());
            ftp.baixa(QStringLiteral("a.zip"), alvo, caso.esperado, [&](qint64 recebidos, qint64) {
                visto = std::max(visto, recebidos);
                return true;
            });
            ADD_FAILURE() << "a transfer past its bound must fail";
        } catch (const ErroOrigemArquivos& e) {
            EXPECT_EQ(e.mensagem(), caso.mensagem);
        }
        // Progress never reports more than the tighter of the two bounds: 1000 in the first case
        // and 1048576 in the other two.
        EXPECT_LE(visto, std::min<qint64>(caso.esperado < 0 ? conta.limiteDownload : caso.esperado, conta.limiteDownload));
        EXPECT_EQ(Le(alvo), QByteArray("antigo"));
        EXPECT_FALSE(QFile::exists(alvo + QStringLiteral(".parcial")));
    }

    // Within the limit the same session fetches the file whole.
    pasta.grava(QStringLiteral("a.zip"), Conteudo(900 * 1024));
    ftp.abrePasta(pasta.nome());
    EXPECT_TRUE(ftp.baixa(QStringLiteral("a.zip"), alvo, -1, {}));
    EXPECT_EQ(Le(alvo), Conteudo(900 * 1024));
}

TEST(ClienteFtp, FailuresNameTheCauseAndNeverThePassword)
{
    PastaFtpTeste pasta;
    RegistroLog log;
    struct Caso
    {
        const char* descricao;
        std::function<void(ContaArquivos&)> ajusta;
        QString pasta;
    };
    // A fresh random wrong password, so finding it in a message or the log can only mean it leaked
    // from this run.
    const QString senhaErrada = QStringLiteral("Senha-Errada-") + QUuid::createUuid().toString(QUuid::Id128);
    // Four different causes, all expected under the same 'Falha no servidor FTP (' prefix: bad
    // login, missing folder, TLS required but absent, and a port with nothing listening.
    const Caso casos[] = {
        {"wrong password", [&](ContaArquivos& c) { c.senha = senhaErrada; }, pasta.nome()},
        {"missing folder", [](ContaArquivos&) {}, QStringLiteral("nao-existe")},
        {"TLS required by a server without it", [](ContaArquivos& c) { c.tls = Configuracoes::TlsFtp::Exigido; },
         pasta.nome()},
        {"nobody listening", [](ContaArquivos& c) { c.porta = 1; }, pasta.nome()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        ContaArquivos conta = PastaFtpTeste::conta();
        caso.ajusta(conta);
        ClienteFtp ftp(conta);
        try {
            ftp.abrePasta(caso.pasta);
            ftp.lista();
            ADD_FAILURE() << "expected a failure";
        } catch (const ErroOrigemArquivos& e) {
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Falha no servidor FTP ("))) << e.what();
            EXPECT_FALSE(e.mensagem().contains(conta.senha));
            EXPECT_FALSE(e.mensagem().contains(PastaFtpTeste::conta().senha));
        }
    }
    // A session that worked logs nothing of its account either.
    ClienteFtp ftp(PastaFtpTeste::conta());
    ftp.abrePasta(pasta.nome());
    ftp.lista();
    // The log was captured for the whole test, failures included, and must hold neither the real
    // nor the wrong password.
    EXPECT_FALSE(log.texto().contains(PastaFtpTeste::conta().senha));
    EXPECT_FALSE(log.texto().contains(senhaErrada));
}

TEST(ClienteFtp, TlsIsUsedAsTheSettingAsksAgainstServersWithAndWithoutIt)
{
    // The TLS listener refuses the account before AUTH TLS and any transfer before PROT P, so
    // a file that arrives from it came over an encrypted control and data connection.
    PastaFtpTeste pasta;
    const QByteArray conteudo = Conteudo(1024 * 1024 + 3);
    pasta.grava(QStringLiteral("a.zip"), conteudo);
    // Every failure here happens while opening the folder, so each message starts with this
    // prefix.
    const QString prefixo = QStringLiteral("Falha no servidor FTP (acesso à pasta %1): ").arg(pasta.nome());
    const QString semTls = prefixo + QStringLiteral("o servidor não oferece TLS, exigido pela configuração (ftp/tls)");
    const QString certificado = prefixo + QStringLiteral("certificado do servidor não reconhecido (ftp/certificadosCa): ");
    using Tls = Configuracoes::TlsFtp;
    struct Caso
    {
        const char* descricao;
        bool servidorTls;
        Tls modo;
        bool comAutoridade;
        // For the plain server with TLS forbidden against a TLS server, only the prefix is
        // checked. An unknown certificate is made by clearing the trusted authorities.
        QString falha; // empty: works; otherwise the start of the message
    };
    const Caso casos[] = {
        {"plain server, TLS when offered", false, Tls::QuandoOferecido, true, {}},
        {"plain server, TLS forbidden", false, Tls::Proibido, true, {}},
        {"plain server, TLS required", false, Tls::Exigido, true, semTls},
        {"TLS server, TLS when offered", true, Tls::QuandoOferecido, true, {}},
        {"TLS server, TLS required", true, Tls::Exigido, true, {}},
        {"TLS server, TLS forbidden", true, Tls::Proibido, true, prefixo},
        {"TLS server with an unknown certificate, when offered", true, Tls::QuandoOferecido, false, certificado},
        {"TLS server with an unknown certificate, required", true, Tls::Exigido, false, certificado},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        ContaArquivos conta = caso.servidorTls ? PastaFtpTeste::contaTls() : PastaFtpTeste::conta();
        conta.tls = caso.modo;
        if (!caso.comAutoridade)
            conta.certificadosCa.clear();
        ClienteFtp ftp(conta);
        QTemporaryDir destino;
        try {
            ftp.abrePasta(pasta.nome());
            EXPECT_EQ(ftp.lista(), QStringList{QStringLiteral("a.zip")});
            EXPECT_TRUE(ftp.baixa(QStringLiteral("a.zip"), destino.filePath(QStringLiteral("a.zip")), -1, {}));
            EXPECT_EQ(Le(destino.filePath(QStringLiteral("a.zip"))), conteudo);
            EXPECT_TRUE(caso.falha.isEmpty()) << "expected a failure";
        } catch (const ErroOrigemArquivos& e) {
            EXPECT_FALSE(caso.falha.isEmpty()) << e.what();
            EXPECT_TRUE(e.mensagem().startsWith(caso.falha)) << e.what();
            EXPECT_FALSE(e.mensagem().contains(conta.senha));
        }
    }
}

TEST(ClienteFtp, TlsRequiredOfAServerWithoutItStopsBeforeTheAccountIsSent)
{
    PastaFtpTeste pasta;
    // A unique mark, so server log lines from this run can be told apart from earlier ones.
    const QString marca = QUuid::createUuid().toString(QUuid::Id128);
    const QString semTls = QStringLiteral("sem-tls-") + marca;
    const QString emClaro = QStringLiteral("em-claro-") + marca;
    // The plain attempt (TLS forbidden) does send USER, which proves the server log records users.
    // The same log must show no trace of the user whose session required TLS.
    for (const auto& [usuario, modo] : {std::pair{semTls, Configuracoes::TlsFtp::Exigido},
                                        std::pair{emClaro, Configuracoes::TlsFtp::Proibido}}) {
        ContaArquivos conta = PastaFtpTeste::conta();
        conta.usuario = usuario;
        conta.tls = modo;
        ClienteFtp cliente(conta);
        EXPECT_THROW(cliente.abrePasta(pasta.nome()), ErroOrigemArquivos);
    }
    const QString log = PastaFtpTeste::logDoServidor();
    // The plain attempt shows that the peer logs the user a client sends.
    EXPECT_TRUE(log.contains(QStringLiteral("<- USER ") + emClaro));
    EXPECT_FALSE(log.contains(semTls)) << "neither user nor password goes out when TLS is required and not offered";
}

// One address that was the rig's TLS server and later is its plain one, as when someone on the
// path takes the server's place and refuses AUTH TLS: with TLS "when offered", the server once seen
// with TLS must keep it, and the refusal gets neither user nor password.
TEST(ClienteFtp, AServerOnceSeenWithTlsThatRefusesItLaterGetsNoAccount)
{
    PastaFtpTeste pasta;
    pasta.grava(QStringLiteral("a.zip"), Conteudo(4096));
    BancoTeste banco;
    // The relay forwards to the TLS server and records what the client sends. The account points
    // at the relay's port and at a local database where TLS servers are remembered.
    RelayGravado caminho(PastaFtpTeste::contaTls().porta);
    ContaArquivos conta = PastaFtpTeste::contaTls();
    conta.porta = caminho.porta();
    conta.bancoLocal = banco.parametros();
    ASSERT_EQ(conta.tls, Configuracoes::TlsFtp::QuandoOferecido);

    {
        ClienteFtp ftp(conta);
        ftp.abrePasta(pasta.nome());
        EXPECT_EQ(ftp.lista(), QStringList{QStringLiteral("a.zip")});
    }
    fb::Conexao local(banco.parametros());
    // Autocommit is enough for a single read of the remembered servers.
    fb::Transacao t(local, fb::Transacao::Modo::Autocommit);
    fb::Comando lembrados(local, QStringLiteral("SELECT HOST, PORTA FROM SERVIDORES_TLS"));
    lembrados.abre(t);
    ASSERT_FALSE(lembrados.fim());
    // After one session that used TLS, the host and the relay's port are stored in SERVIDORES_TLS.
    EXPECT_EQ(lembrados.campo(0).texto(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(lembrados.campo(1).inteiro(), caminho.porta());
    lembrados.fecha();

    // The same address now leads to the plain server, which refuses AUTH TLS.
    caminho.apontaPara(PastaFtpTeste::conta().porta);
    caminho.esquece();
    try {
        ClienteFtp ftp(conta);
        ftp.abrePasta(pasta.nome());
        ADD_FAILURE() << "a server that refuses the TLS it offered before was given the account";
    } catch (const ErroOrigemArquivos& e) {
        // The message names the host and port that offered TLS before, and says no account was
        // sent.
        EXPECT_EQ(e.mensagem(),
                  QStringLiteral("Falha no servidor FTP (acesso à pasta %1): o servidor 127.0.0.1, porta %2, já "
                                 "ofereceu conexão segura (TLS) e agora a recusou; por segurança, usuário e senha "
                                 "não foram enviados (a conexão pode estar sendo interceptada)")
                      .arg(pasta.nome())
                      .arg(caminho.porta()));
    }
    const QByteArray visto = caminho.doCliente();
    // The client's first command is AUTH, and none of USER, PASS or the password went through the
    // relay.
    EXPECT_TRUE(visto.startsWith("AUTH ")) << visto.toStdString();
    EXPECT_FALSE(visto.contains("USER") || visto.contains("PASS") || visto.contains(conta.senha.toUtf8()))
        << visto.toStdString();

    // Another port of the same host was never seen with TLS: it is still used as it comes.
    ContaArquivos outra = PastaFtpTeste::conta();
    outra.bancoLocal = banco.parametros();
    ClienteFtp ftp(outra);
    ftp.abrePasta(pasta.nome());
    EXPECT_EQ(ftp.lista(), QStringList{QStringLiteral("a.zip")});
}

} // namespace
