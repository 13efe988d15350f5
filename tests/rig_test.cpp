// The test peers answer for real: Firebird over TCP, SMTP plain and with
// STARTTLS + AUTH, FTP in passive mode. Driven through isql-fb and curl, so
// that these checks do not depend on the system's own clients.
#include "support/Rig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

// Result of one program run; codigo stays -1 when the program did not start, did not finish in
// time or did not exit normally.
struct Execucao
{
    int codigo = -1;
    QString saida;
    QString erros;
};

// Runs a program to its end, feeding `entrada` on stdin. The wait is only a
// guard against a hung peer, not a measure of speed.
Execucao executa(const QString& programa, const QStringList& argumentos, const QByteArray& entrada,
                 const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment())
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programa, argumentos);
    // A start failure comes back as an error text, so the assertion message shows why instead of a
    // bare code.
    if (!processo.waitForStarted())
        return {-1, {}, programa + QStringLiteral(" não iniciou: ") + processo.errorString()};
    // All input is written and stdin is closed, so programs that read to end of input (the isql
    // script, curl's --config -) can go on.
    processo.write(entrada);
    processo.closeWriteChannel();
    // After 120 s the process is killed and reaped, and the call reports -1.
    if (!processo.waitForFinished(120'000)) {
        processo.kill();
        processo.waitForFinished();
        return {-1, {}, programa + QStringLiteral(" não terminou")};
    }
    // A crash maps to -1, so it can never pass a check for exit code 0.
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

QString nomeUnico(const QString& prefixo)
{
    // Id128 gives 32 hex digits with no braces or dashes, so the name is safe in file names, mail
    // addresses and URLs and does not clash between runs.
    return prefixo + QUuid::createUuid().toString(QUuid::Id128);
}

// --- Firebird --------------------------------------------------------------

// isql-fb as a plain client: the account comes from the environment (never
// the command line) and no private server instance is inherited.
Execucao isql(const QString& script, const QString& senha)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("FIREBIRD"));
    ambiente.remove(QStringLiteral("FIREBIRD_LOCK"));
    // The user comes from the rig, but the password is a parameter, so the wrong-password test can
    // pass an altered one.
    ambiente.insert(QStringLiteral("ISC_USER"), Rig::instancia().valor(QStringLiteral("FB_USER")));
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), senha);
    // -b makes a failing statement end the script with a nonzero code, which the tests check in
    // codigo.
    return executa(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b")},
                   script.toUtf8(), ambiente);
}

TEST(RigFirebird, CreatesQueriesAndDropsADatabaseThroughTheServer)
{
    const Rig& rig = Rig::instancia();
    const QString nome = nomeUnico(QStringLiteral("rig_")) + QStringLiteral(".fdb");
    const QString arquivo = QDir(rig.valor(QStringLiteral("FB_DATA_DIR"))).filePath(nome);
    // fbLocal gives the location string used in the SQL; arquivo is where that file should appear
    // in the server's data folder.
    const QString local = rig.fbLocal(nome);

    // Each result is tagged and concatenated into one string, so the search does not depend on how
    // isql lays out columns. The monitoring query reads this attachment's protocol, which shows
    // the link went over TCP.
    const Execucao criacao = isql(QStringLiteral(
        "CREATE DATABASE '%1' DEFAULT CHARACTER SET UTF8;\n"
        "CREATE TABLE PECAS (CODIGO INTEGER, DESCRICAO VARCHAR(40));\n"
        "COMMIT;\n"
        "INSERT INTO PECAS VALUES (7, 'Pastilha de freio');\n"
        "COMMIT;\n"
        "SELECT 'achado:' || CODIGO || ':' || DESCRICAO FROM PECAS;\n"
        "SELECT 'protocolo:' || MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS\n"
        " WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION;\n").arg(local), rig.fbSenha());
    ASSERT_EQ(criacao.codigo, 0) << criacao.saida.toStdString() << criacao.erros.toStdString();
    EXPECT_TRUE(criacao.saida.contains(QStringLiteral("achado:7:Pastilha de freio")))
        << criacao.saida.toStdString();
    EXPECT_TRUE(criacao.saida.contains(QStringLiteral("protocolo:TCPv4"))) << criacao.saida.toStdString();
    // The server, not an embedded engine in the client, made the file where asked.
    EXPECT_TRUE(QFileInfo::exists(arquivo)) << arquivo.toStdString();

    // A second isql run reconnects and drops the database, which also checks that the file the
    // first run created is usable.
    const Execucao remocao = isql(QStringLiteral("CONNECT '%1';\nDROP DATABASE;\n").arg(local), rig.fbSenha());
    ASSERT_EQ(remocao.codigo, 0) << remocao.erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(arquivo));
}

// The password gets an extra "x". The test expects a nonzero code, the server's refusal text and
// no database file.
TEST(RigFirebird, RefusesAWrongPassword)
{
    const Rig& rig = Rig::instancia();
    const QString nome = nomeUnico(QStringLiteral("rig_")) + QStringLiteral(".fdb");

    const Execucao tentativa =
        isql(QStringLiteral("CREATE DATABASE '%1';\n").arg(rig.fbLocal(nome)), rig.fbSenha() + QStringLiteral("x"));

    EXPECT_NE(tentativa.codigo, 0);
    EXPECT_TRUE(tentativa.erros.contains(QStringLiteral("user name and password are not defined")))
        << tentativa.erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(rig.valor(QStringLiteral("FB_DATA_DIR"))).filePath(nome)));
}

// --- every port -------------------------------------------------------------

bool aceitaConexao(const QHostAddress& endereco, int porta)
{
    QTcpSocket socket;
    socket.connectToHost(endereco, static_cast<quint16>(porta));
    // True only if the connection is made within 10 s; a refusal and a timeout both give false.
    return socket.waitForConnected(10'000);
}

TEST(RigPortas, ListenOnlyOnLoopback)
{
    QHostAddress externo;
    // The loop keeps the last non-loopback IPv4 address it finds; with none, the test is skipped.
    for (const QHostAddress& endereco : QNetworkInterface::allAddresses())
        if (endereco.protocol() == QAbstractSocket::IPv4Protocol && !endereco.isLoopback())
            externo = endereco;
    if (externo.isNull())
        GTEST_SKIP() << "esta máquina não tem endereço IPv4 fora do loopback";

    for (const char* chave : {"FB_PORT", "FB_CRYPT_PORT", "SMTP_PORT", "SMTP_TLS_PORT", "SMTP_AUTH_CLEAR_PORT",
                              "FTP_PORT", "FTP_TLS_PORT"}) {
        SCOPED_TRACE(chave);
        const int porta = Rig::instancia().valor(QString::fromLatin1(chave)).toInt();
        EXPECT_TRUE(aceitaConexao(QHostAddress::LocalHost, porta));
        EXPECT_FALSE(aceitaConexao(externo, porta)) << externo.toString().toStdString();
    }
}

// --- curl -------------------------------------------------------------------

// curl reads the account from a config on stdin, so the password never shows
// on a command line.
QByteArray contaCurl(const QString& usuario, const QString& senha)
{
    QString conta = usuario + u':' + senha;
    // Backslashes are doubled before quotes are escaped; in the other order, the backslashes added
    // for quotes would be doubled too. For example, u:a"b becomes user = "u:a\"b".
    conta.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("user = \"%1\"\n").arg(conta).toUtf8();
}

Execucao curl(const QStringList& argumentos, const QByteArray& conta = {})
{
    // --silent hides the progress meter, and --show-error still writes failures to stderr for the
    // assertion messages. --max-time bounds each call to 30 s.
    QStringList todos{QStringLiteral("--silent"), QStringLiteral("--show-error"),
                      QStringLiteral("--max-time"), QStringLiteral("30")};
    // "--config -" makes curl read its config from stdin, which carries the account; it is added
    // only when there is an account to send.
    if (!conta.isEmpty())
        todos << QStringLiteral("--config") << QStringLiteral("-");
    return executa(QStringLiteral("curl"), todos + argumentos, conta);
}

// The path is returned even when writing fails; the failure is only recorded, so the test goes on
// and fails later with both messages.
QString gravaArquivo(const QTemporaryDir& pasta, const QString& nome, const QByteArray& conteudo)
{
    const QString caminho = pasta.filePath(nome);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size())
        ADD_FAILURE() << "não gravou " << caminho.toStdString();
    return caminho;
}

QByteArray leArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    // An unreadable file reads as empty, so a comparison against expected content fails instead of
    // throwing.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// --- SMTP -------------------------------------------------------------------

QByteArray mensagem(const QString& destinatario, const QString& assunto)
{
    // CRLF line ends, with a blank line between the headers and the body, as a mail message needs.
    return QStringLiteral("From: loja@cliente.test\r\nTo: %1\r\nSubject: %2\r\n\r\n"
                          "Segue o pedido em anexo.\r\n")
        .arg(destinatario, assunto)
        .toUtf8();
}

Execucao enviaSimples(const QString& destinatario, const QString& assunto)
{
    QTemporaryDir pasta;
    // The whole curl run happens inside this return statement, so the temporary folder and the
    // message file still exist during the upload.
    return curl({QStringLiteral("--url"), QStringLiteral("smtp://127.0.0.1:%1").arg(Rig::instancia().smtpPorta()),
                 QStringLiteral("--mail-from"), QStringLiteral("loja@cliente.test"),
                 QStringLiteral("--mail-rcpt"), destinatario,
                 QStringLiteral("--upload-file"),
                 gravaArquivo(pasta, QStringLiteral("m.eml"), mensagem(destinatario, assunto))});
}

TEST(RigSmtp, SimplePortKeepsMessagesWithEnvelopeInOrder)
{
    const Rig& rig = Rig::instancia();
    const QString destinatario = nomeUnico(QStringLiteral("d")) + QStringLiteral("@distribuidor.test");

    // The two messages go out one after the other to the same fresh address, so their order in
    // mensagensPara can be checked.
    for (const QString& assunto : {QStringLiteral("Pedido 1"), QStringLiteral("Pedido 2")}) {
        const Execucao envio = enviaSimples(destinatario, assunto);
        ASSERT_EQ(envio.codigo, 0) << envio.erros.toStdString();
    }

    const QStringList recebidas = rig.mensagensPara(destinatario);
    ASSERT_EQ(recebidas.size(), 2);
    // The two lookups spell the header name in different case, so the test also expects cabecalho
    // to match names regardless of case.
    EXPECT_EQ(Rig::cabecalho(recebidas[0], QStringLiteral("subject")), QStringLiteral("Pedido 1"));
    EXPECT_EQ(Rig::cabecalho(recebidas[1], QStringLiteral("Subject")), QStringLiteral("Pedido 2"));
    EXPECT_TRUE(rig.mensagensRecebidas().contains(recebidas[0]));
    EXPECT_EQ(Rig::cabecalho(recebidas[0], QStringLiteral("X-MailFrom")), QStringLiteral("loja@cliente.test"));
    // The rig records the envelope sender and whether TLS was used as extra headers; on the plain
    // port TLS must be "no".
    EXPECT_EQ(Rig::cabecalho(recebidas[0], QStringLiteral("X-Rig-Tls")), QStringLiteral("no"));
    // The body must arrive unchanged, with its CRLF line ends, right after the blank line.
    EXPECT_TRUE(leArquivo(recebidas[0]).endsWith("\r\n\r\nSegue o pedido em anexo.\r\n"));
}

struct CasoStartTls
{
    const char* nome;
    const char* host; // the certificate must hold both the name and the address
    const char* mecanismo;
    // Certa sends the rig's account, Errada the same user with an extra "x" in the password, and
    // Nenhuma no account at all.
    enum Conta { Certa, Errada, Nenhuma } conta;
    // When true, --ssl-reqd makes curl require the STARTTLS upgrade.
    bool startTls;
    // The expected curl exit code, compared directly with codigo, since curl exits with its
    // CURLcode value.
    int codigoCurl;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CasoStartTls& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class StartTls : public ::testing::TestWithParam<CasoStartTls>
{};

TEST_P(StartTls, AcceptsOnlyTheRightAccountAfterStartTls)
{
    const CasoStartTls& caso = GetParam();
    const Rig& rig = Rig::instancia();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString destinatario = nomeUnico(QStringLiteral("t")) + QStringLiteral("@distribuidor.test");
    const QString host = QString::fromLatin1(caso.host);
    const int porta = rig.smtpTlsPorta();

    QStringList argumentos{QStringLiteral("--url"), QStringLiteral("smtp://%1:%2").arg(host).arg(porta),
                           QStringLiteral("--resolve"), QStringLiteral("%1:%2:127.0.0.1").arg(host).arg(porta),
                           QStringLiteral("--cacert"), rig.valor(QStringLiteral("SMTP_CA_CERT")),
                           QStringLiteral("--login-options"), QStringLiteral("AUTH=%1").arg(caso.mecanismo),
                           QStringLiteral("--mail-from"), QStringLiteral("loja@cliente.test"),
                           QStringLiteral("--mail-rcpt"), destinatario,
                           QStringLiteral("--upload-file"),
                           gravaArquivo(pasta, QStringLiteral("m.eml"), mensagem(destinatario, QStringLiteral("TLS")))};
    if (caso.startTls)
        argumentos << QStringLiteral("--ssl-reqd");
    const QString usuario = rig.valor(QStringLiteral("SMTP_USER"));
    const QString senha = rig.valor(QStringLiteral("SMTP_PASSWORD"));
    // Certa and Errada differ only in the password, so a refusal must come from the password check
    // alone.
    const QByteArray conta = caso.conta == CasoStartTls::Certa    ? contaCurl(usuario, senha)
                             : caso.conta == CasoStartTls::Errada ? contaCurl(usuario, senha + QStringLiteral("x"))
                                                                  : QByteArray();

    const Execucao envio = curl(argumentos, conta);

    EXPECT_EQ(envio.codigo, caso.codigoCurl) << envio.erros.toStdString();
    const QStringList recebidas = rig.mensagensPara(destinatario);
    // A failed case must leave no message for its address; the remaining checks apply only to
    // delivered mail.
    if (caso.codigoCurl != CURLE_OK) {
        EXPECT_TRUE(recebidas.isEmpty());
        return;
    }
    // A delivered message must have been sent over TLS and logged in as the rig's SMTP user.
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(Rig::cabecalho(recebidas.first(), QStringLiteral("X-Rig-Tls")), QStringLiteral("yes"));
    EXPECT_EQ(Rig::cabecalho(recebidas.first(), QStringLiteral("X-Rig-Login")), usuario);
}

// The last argument names each case by nome, so listings show entries like
// RigSmtp/StartTls.AcceptsOnlyTheRightAccountAfterStartTls/PlainErrada.
INSTANTIATE_TEST_SUITE_P(
    RigSmtp, StartTls,
    ::testing::Values(
        CasoStartTls{"PlainCerta", "127.0.0.1", "PLAIN", CasoStartTls::Certa, true, CURLE_OK},
        CasoStartTls{"LoginCertaPeloNome", "localhost", "LOGIN", CasoStartTls::Certa, true, CURLE_OK},
        // A refused password must get its answer, not leave the client waiting.
        CasoStartTls{"PlainErrada", "127.0.0.1", "PLAIN", CasoStartTls::Errada, true, CURLE_LOGIN_DENIED},
        CasoStartTls{"LoginErrada", "127.0.0.1", "LOGIN", CasoStartTls::Errada, true, CURLE_LOGIN_DENIED},
        CasoStartTls{"SemAutenticacao", "127.0.0.1", "PLAIN", CasoStartTls::Nenhuma, true, CURLE_SEND_ERROR},
        CasoStartTls{"SemStartTls", "127.0.0.1", "PLAIN", CasoStartTls::Certa, false, CURLE_SEND_ERROR}),
    [](const ::testing::TestParamInfo<CasoStartTls>& info) { return std::string(info.param.nome); });

// --- FTP --------------------------------------------------------------------

QByteArray contaFtp(const QString& senha)
{
    return contaCurl(Rig::instancia().valor(QStringLiteral("FTP_USER")), senha);
}

TEST(RigFtp, SendsListsAndDownloadsInPassiveMode)
{
    const Rig& rig = Rig::instancia();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QByteArray conteudo;
    for (int i = 0; i < 4096; ++i)
        conteudo += static_cast<char>(i % 256); // every byte value: binary mode is kept
    const QString remota = nomeUnico(QStringLiteral("f"));
    // Each run uploads into a fresh folder under a unique name; --ftp-create-dirs makes curl
    // create it.
    const QString base = QStringLiteral("ftp://127.0.0.1:%1/%2/").arg(rig.ftpPorta()).arg(remota);
    const QByteArray conta = contaFtp(rig.valor(QStringLiteral("FTP_PASSWORD")));

    // --verbose puts the server's replies in stderr for the check below. --ftp-pasv with
    // --disable-epsv forces PASV, whose 227 reply carries an address and a port.
    const Execucao envio = curl({QStringLiteral("--verbose"), QStringLiteral("--ftp-pasv"),
                                 QStringLiteral("--disable-epsv"), QStringLiteral("--ftp-create-dirs"),
                                 QStringLiteral("--upload-file"),
                                 gravaArquivo(pasta, QStringLiteral("fotos.zip"), conteudo),
                                 base + QStringLiteral("fotos.zip")},
                                conta);
    ASSERT_EQ(envio.codigo, 0) << envio.erros.toStdString();
    EXPECT_EQ(leArquivo(QDir(rig.valor(QStringLiteral("FTP_ROOT"))).filePath(remota + QStringLiteral("/fotos.zip"))),
              conteudo);

    // The data connection is offered on loopback, inside the fixed range.
    const QRegularExpressionMatch pasv =
        QRegularExpression(QStringLiteral(R"(227 [^(]*\((\d+),(\d+),(\d+),(\d+),(\d+),(\d+)\))")).match(envio.erros);
    ASSERT_TRUE(pasv.hasMatch()) << envio.erros.toStdString();
    EXPECT_EQ(QStringList({pasv.captured(1), pasv.captured(2), pasv.captured(3), pasv.captured(4)}).join(u'.'),
              QStringLiteral("127.0.0.1"));
    // The port is p1*256+p2; for example, (127,0,0,1,117,48) gives 117*256+48 = 30000.
    const int portaDados = pasv.captured(5).toInt() * 256 + pasv.captured(6).toInt();
    // FTP_PASSIVE_PORTS is expected as "low-high", inclusive at both ends.
    const QStringList faixa = rig.valor(QStringLiteral("FTP_PASSIVE_PORTS")).split(u'-');
    ASSERT_EQ(faixa.size(), 2);
    EXPECT_GE(portaDados, faixa[0].toInt());
    EXPECT_LE(portaDados, faixa[1].toInt());

    const Execucao lista = curl({QStringLiteral("--list-only"), base}, conta);
    ASSERT_EQ(lista.codigo, 0) << lista.erros.toStdString();
    // With the trailing slash, --list-only lists the folder's names only; empty lines and CRLF or
    // LF line ends are dropped, and fotos.zip must be the only entry.
    EXPECT_EQ(lista.saida.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
              QStringList{QStringLiteral("fotos.zip")});

    const QString baixado = pasta.filePath(QStringLiteral("baixado.zip"));
    const Execucao baixa = curl({QStringLiteral("--output"), baixado, base + QStringLiteral("fotos.zip")}, conta);
    ASSERT_EQ(baixa.codigo, 0) << baixa.erros.toStdString();
    // The download is compared byte for byte with the upload, which checks binary mode in both
    // directions.
    EXPECT_EQ(leArquivo(baixado), conteudo);
}

TEST(RigFtp, RefusesAWrongPassword)
{
    const Rig& rig = Rig::instancia();
    const Execucao lista =
        curl({QStringLiteral("--list-only"), QStringLiteral("ftp://127.0.0.1:%1/").arg(rig.ftpPorta())},
             contaFtp(rig.valor(QStringLiteral("FTP_PASSWORD")) + QStringLiteral("x")));
    // An FTP login with the wrong password must end in CURLE_LOGIN_DENIED rather than a later or
    // different error.
    EXPECT_EQ(lista.codigo, CURLE_LOGIN_DENIED) << lista.erros.toStdString();
}

} // namespace
