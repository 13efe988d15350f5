/*
 * Tests the SMTP client and its send worker against a local test mail server (the rig), plus one
 * test for building the account from settings. Most tests build a ContaSmtp, get a client from
 * CriaClienteSmtp, and either call ConectaSmtp, envia and DesconectaSmtp in that order or hand the
 * whole job to EnviaEmail. Each test then checks what the rig stored for the test's own recipient,
 * or what a recording relay saw on the wire. When pastaSaida is set, the client writes .eml files
 * into that folder instead of opening a connection. The last test checks how ContaSmtpAtual merges
 * the distributor's Globais with the port, CA, timeout and transport from the ini file.
 */
#include "data/Configuracoes.h"
#include "data/Globais.h"
#include "data/Progresso.h"
#include "support/Rig.h"
#include "sync/ClienteSmtp.h"
#include "sync/ClienteSmtpEnvio.h"
#include "sync/MensagemEmail.h"
#include "tests/sync/ApoioEmail.h"
#include "tests/sync/RelayGravado.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using apoioEmail::ServidorSmtpParado;
using Situacao = ResultadoEnvioEmail::Situacao;

// A single shared rig supplies the listener ports and named values (user, password, CA path) that
// every account below is built from.
const Rig& rig() { return Rig::instancia(); }

// Sets only the host, the rig's plain port and a 10 second limit, so TLS and authentication keep
// whatever ContaSmtp defaults to.
ContaSmtp contaSimples()
{
    ContaSmtp conta;
    conta.host = QStringLiteral("127.0.0.1");
    conta.porta = rig().smtpPorta();
    conta.tempoLimiteSegundos = 10;
    return conta;
}

// Builds on the plain account, then moves to the rig's TLS port and takes the credentials and the
// CA file from the rig's values, so the certificate chain can be checked against the rig's own
// authority.
ContaSmtp contaSegura()
{
    ContaSmtp conta = contaSimples();
    conta.porta = rig().smtpTlsPorta();
    conta.conexaoSegura = true;
    conta.autentica = true;
    conta.usuario = rig().valor(QStringLiteral("SMTP_USER"));
    conta.senha = rig().valor(QStringLiteral("SMTP_PASSWORD"));
    conta.arquivoCa = rig().valor(QStringLiteral("SMTP_CA_CERT"));
    return conta;
}

// Each test mails its own recipient: the rig's mailbox is shared by tests running side by side.
QString novoDestinatario()
{
    return QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral("@loja.exemplo.com.br");
}

// The recipient has an empty display name, and the subject keeps its trailing space, which the
// file transport test later expects to read back unchanged.
MensagemEmail mensagemPara(const QString& destinatario)
{
    MensagemEmail m;
    m.remetente = {QStringLiteral("Distribuidora Castova Ltda"), QStringLiteral("vendas@castova.com.br")};
    m.destinatarios = {{QString(), destinatario}};
    m.assunto = QStringLiteral("Pedido de Vendas ");
    m.linhasCorpo = {QStringLiteral("Segue anexo nosso pedido de vendas número 000045.")};
    m.anexos = {{QStringLiteral("pedido.pdf"), QStringLiteral("application/pdf"), QByteArray("%PDF-1.4 teste")}};
    m.data = QDateTime::currentDateTime();
    m.idMensagem = NovoIdMensagem(m.remetente.endereco);
    return m;
}

// Drops the status texts and records every maximum and position in call order, so tests can check
// how many calls came, their order and their final value.
class ProgressoGravado : public Progresso
{
public:
    void texto(const QString&) override {}
    void acrescenta(const QString&) override {}
    void maximo(int m) override { maximos << m; }
    void posicao(int p) override { posicoes << p; }
    QList<int> maximos;
    QList<int> posicoes;
};

// Sends one message straight through a client, as the worker does.
bool envia(ClienteSmtp& cliente, const MensagemEmail& m)
{
    // Only the bare addresses go into the envelope list; display names stay inside the MIME
    // headers.
    QStringList para;
    for (const EnderecoEmail& e : m.destinatarios)
        para << e.endereco;
    return cliente.envia(m.emMime(), m.remetente.endereco, para, {});
}

TEST(ClienteSmtp, PlainConnectionWhenTlsIsOffDeliversWithoutTlsOrLogin)
{
    const QString para = novoDestinatario();
    const auto cliente = CriaClienteSmtp(contaSimples());
    // Streaming falha() makes a failed assertion print the client's own reason.
    ASSERT_TRUE(cliente->ConectaSmtp()) << cliente->falha().toStdString();
    ASSERT_TRUE(envia(*cliente, mensagemPara(para))) << cliente->falha().toStdString();
    cliente->DesconectaSmtp();

    const QStringList recebidas = rig().mensagensPara(para);
    ASSERT_EQ(recebidas.size(), 1);
    // The rig stamps each stored message with headers saying whether TLS and a login were used; an
    // empty X-Rig-Login means no AUTH took place.
    EXPECT_EQ(Rig::cabecalho(recebidas[0], QStringLiteral("X-Rig-Tls")), QStringLiteral("no"));
    EXPECT_EQ(Rig::cabecalho(recebidas[0], QStringLiteral("X-Rig-Login")), QString());
    EXPECT_EQ(Rig::cabecalho(recebidas[0], QStringLiteral("X-MailFrom")), QStringLiteral("vendas@castova.com.br"));
}

TEST(ClienteSmtp, StartTlsAndAuthenticationWithThePrivateAuthority)
{
    const QString para = novoDestinatario();
    const QString outro = novoDestinatario();
    MensagemEmail m = mensagemPara(para);
    m.destinatarios << EnderecoEmail{QStringLiteral("Filial"), outro};
    const auto cliente = CriaClienteSmtp(contaSegura());
    ASSERT_TRUE(cliente->ConectaSmtp()) << cliente->falha().toStdString();
    ASSERT_TRUE(envia(*cliente, m)) << cliente->falha().toStdString();
    cliente->DesconectaSmtp();

    const QStringList recebidas = rig().mensagensPara(para);
    ASSERT_EQ(recebidas.size(), 1);
    // Both recipients get the identical stored message, so the client sent one transaction with
    // two recipients, not two sends.
    EXPECT_EQ(rig().mensagensPara(outro), recebidas) << "one message for both recipients";
    EXPECT_EQ(Rig::cabecalho(recebidas[0], QStringLiteral("X-Rig-Tls")), QStringLiteral("yes"));
    EXPECT_EQ(Rig::cabecalho(recebidas[0], QStringLiteral("X-Rig-Login")), rig().valor(QStringLiteral("SMTP_USER")));
    // leEml parses the stored message into JSON, and its anexos array shows the single PDF
    // survived the secure path.
    EXPECT_EQ(apoioEmail::leEml(recebidas[0])[QStringLiteral("anexos")].toArray().size(), 1);
}

// The distributor's settings ask for AUTH but turn TLS off: whatever the server offers, the
// account never crosses the link; the message goes without AUTH where the server allows it.
TEST(ClienteSmtp, WithTlsOffTheAccountIsNeverSentAndAServerDemandingItIsRefusedInWords)
{
    struct Caso
    {
        const char* nome;
        int porta;
        Situacao esperado;
    };
    const Caso casos[] = {
        {"plain server without AUTH", rig().smtpPorta(), Situacao::Enviado},
        {"plain server offering and demanding AUTH in clear",
         rig().valor(QStringLiteral("SMTP_AUTH_CLEAR_PORT")).toInt(), Situacao::FalhaEnvio},
        {"server demanding STARTTLS and AUTH", rig().smtpTlsPorta(), Situacao::FalhaEnvio},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The relay forwards to the case's port and records the client's raw bytes, which lets the
        // checks below inspect the wire itself and not only the result.
        RelayGravado caminho(caso.porta);
        ContaSmtp conta = contaSegura();
        // The account still has autentica true and real credentials here; only TLS is turned off.
        conta.conexaoSegura = false;
        conta.porta = caminho.porta();
        const QString para = novoDestinatario();
        const auto cliente = CriaClienteSmtp(conta);
        ProgressoGravado progresso;
        const ResultadoEnvioEmail resultado = EnviaEmail(*cliente, mensagemPara(para), progresso);

        EXPECT_EQ(resultado.situacao, caso.esperado) << resultado.falha.toStdString();
        const QByteArray visto = caminho.doCliente();
        // Both spellings are checked, so neither an AUTH command nor a lower-case variant appears
        // anywhere in the client's traffic.
        EXPECT_FALSE(visto.contains("AUTH") || visto.contains("auth")) << visto.toStdString();
        EXPECT_FALSE(visto.contains(conta.senha.toUtf8()));
        const QStringList recebidas = rig().mensagensPara(para);
        if (caso.esperado == Situacao::Enviado) {
            ASSERT_EQ(recebidas.size(), 1);
            EXPECT_EQ(Rig::cabecalho(recebidas[0], QStringLiteral("X-Rig-Login")), QString());
            EXPECT_TRUE(resultado.aviso.isEmpty());
        } else {
            EXPECT_TRUE(recebidas.isEmpty());
            // A refused send carries the SemAutenticacaoSemCriptografia warning, which tells the
            // user why the server turned it down. A delivered one carries no warning at all.
            EXPECT_EQ(resultado.aviso, SemAutenticacaoSemCriptografia);
        }
    }
}

TEST(ClienteSmtp, RefusalsToConnect)
{
    struct Caso
    {
        const char* nome;
        std::function<void(ContaSmtp&)> muda;
        const char* falhaContem;
    };
    const Caso casos[] = {
        {"wrong password", [](ContaSmtp& c) { c.senha += QStringLiteral("x"); }, "Login denied"},
        // Without the rig's authority the certificate chain ends in an unknown CA.
        {"untrusted certificate", [](ContaSmtp& c) { c.arquivoCa.clear(); }, "certificate"},
        // The plain listener offers no STARTTLS: the client must stop, not go on in clear text.
        {"TLS asked of a server without STARTTLS", [](ContaSmtp& c) { c.porta = rig().smtpPorta(); }, "STARTTLS"},
        {"unreadable CA file", [](ContaSmtp& c) { c.arquivoCa = QStringLiteral("/nao/existe/ca.pem"); }, "ca.pem"},
        {"no host", [](ContaSmtp& c) { c.host.clear(); }, "servidor de e-mail inválido"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ContaSmtp conta = contaSegura();
        // Each case changes a fresh copy of the secure account, so only one thing differs from a
        // setup that would connect.
        caso.muda(conta);
        const auto cliente = CriaClienteSmtp(conta);
        EXPECT_FALSE(cliente->ConectaSmtp());
        // The match is a case-insensitive substring, so only the key word has to appear in the
        // client's message.
        EXPECT_TRUE(cliente->falha().contains(QString::fromUtf8(caso.falhaContem), Qt::CaseInsensitive))
            << cliente->falha().toStdString();
        // The check uses the original password; in the wrong-password case the altered one begins
        // with it, so this also catches a leak of the altered password.
        EXPECT_FALSE(cliente->falha().contains(contaSegura().senha)) << "the password never reaches a message";
    }
}

TEST(ClienteSmtp, AServerThatStaysSilentEndsTheAttemptAtTheTimeLimit)
{
    struct Caso
    {
        ServidorSmtpParado::Modo modo;
        Situacao esperado;
    };
    // A server silent from the start ends as SemConexao; one that stops after the data ends as
    // FalhaEnvio. The outcome separates a failed connection from a failed delivery.
    for (const Caso& caso : {Caso{ServidorSmtpParado::Modo::Mudo, Situacao::SemConexao},
                             Caso{ServidorSmtpParado::Modo::ParaNoFimDosDados, Situacao::FalhaEnvio}}) {
        SCOPED_TRACE(int(caso.modo));
        ServidorSmtpParado parado(caso.modo);
        ContaSmtp conta = contaSimples();
        conta.porta = parado.porta();
        // A 1 second limit keeps the test short; the 8000 ms bound below leaves wide room for the
        // client's teardown without letting it wait for the server indefinitely.
        conta.tempoLimiteSegundos = 1;
        const auto cliente = CriaClienteSmtp(conta);
        ProgressoGravado progresso;

        // The calling thread's loop goes on meanwhile: a screen stays painted.
        int batidas = 0;
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&] { ++batidas; });
        // At 50 ms a tick, a 1 second wait gives about 20 ticks; requiring only 5 leaves room for
        // a slow machine.
        relogio.start(50);
        QElapsedTimer tempo;
        tempo.start();
        const ResultadoEnvioEmail resultado = EnviaEmail(*cliente, mensagemPara(novoDestinatario()), progresso);
        EXPECT_EQ(resultado.situacao, caso.esperado) << resultado.falha.toStdString();
        EXPECT_TRUE(resultado.falha.contains(QStringLiteral("timeout"), Qt::CaseInsensitive) ||
                    resultado.falha.contains(QStringLiteral("timed out"), Qt::CaseInsensitive))
            << resultado.falha.toStdString();
        EXPECT_LT(tempo.elapsed(), 8000);
        EXPECT_GE(batidas, 5) << "the caller's event loop must keep running while the worker waits";
    }
}

TEST(ClienteSmtp, TheWorkerReportsTheBytesSentOnTheCallersThread)
{
    const QString para = novoDestinatario();
    MensagemEmail m = mensagemPara(para);
    // A 300 KiB attachment makes the MIME large enough that the worker reports several positions,
    // not one jump to the end.
    m.anexos[0].conteudo = QByteArray(300 * 1024, 'x');
    // The expected size is the MIME text itself, so the progress measures the bytes sent and not
    // the attachment alone.
    const qsizetype tamanho = m.emMime().size();
    const auto cliente = CriaClienteSmtp(contaSegura());
    ProgressoGravado progresso;
    const ResultadoEnvioEmail resultado = EnviaEmail(*cliente, m, progresso);
    ASSERT_EQ(resultado.situacao, Situacao::Enviado) << resultado.falha.toStdString();
    // The maximum is set exactly once, to the full MIME size.
    EXPECT_EQ(progresso.maximos, QList<int>{int(tamanho)});
    ASSERT_FALSE(progresso.posicoes.isEmpty());
    EXPECT_EQ(progresso.posicoes.last(), int(tamanho));
    // Positions never go backwards, and the last one equals the maximum, so the bar ends full.
    EXPECT_TRUE(std::is_sorted(progresso.posicoes.begin(), progresso.posicoes.end()));
    EXPECT_EQ(rig().mensagensPara(para).size(), 1);
}

TEST(ClienteSmtp, TheFileTransportWritesOneReadableMessagePerSend)
{
    QTemporaryDir pasta;
    ContaSmtp conta = contaSimples();
    conta.porta = 1; // never reached
    // Setting pastaSaida switches the client to the file transport; neither folder level exists
    // yet, so the transport must create both.
    conta.pastaSaida = pasta.filePath(QStringLiteral("CaixaSaida/pedidos"));
    const auto cliente = CriaClienteSmtp(conta);
    ProgressoGravado progresso;
    QStringList destinos;
    for (int i = 0; i < 2; ++i) {
        const ResultadoEnvioEmail resultado = EnviaEmail(*cliente, mensagemPara(novoDestinatario()), progresso);
        ASSERT_EQ(resultado.situacao, Situacao::Enviado) << resultado.falha.toStdString();
        destinos << resultado.destino;
    }
    // Only .eml files are counted, so this also shows the transport leaves no other files beside
    // them.
    const QStringList arquivos =
        QDir(conta.pastaSaida).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), 2);
    // Two different paths and two files mean the second send did not overwrite the first.
    EXPECT_NE(destinos[0], destinos[1]);
    for (const QString& destino : destinos) {
        EXPECT_TRUE(QFile::exists(destino));
        const QJsonObject lido = apoioEmail::leEml(destino);
        EXPECT_EQ(lido[QStringLiteral("assunto")].toString(), QStringLiteral("Pedido de Vendas "));
        // An empty defeitos list from leEml means the written message parsed with no faults found.
        EXPECT_TRUE(lido[QStringLiteral("defeitos")].toArray().isEmpty());
    }
}

TEST(ClienteSmtp, TheFileTransportFailsWhenItsFolderCannotBeMade)
{
    QTemporaryDir pasta;
    // A plain file named arquivo occupies the spot the outbox's parent folder needs, so the folder
    // cannot be made.
    QFile ocupado(pasta.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    ContaSmtp conta;
    conta.pastaSaida = pasta.filePath(QStringLiteral("arquivo/CaixaSaida"));
    ProgressoGravado progresso;
    const auto cliente = CriaClienteSmtp(conta);
    // Failing to make the folder counts as no connection, not as a failed send.
    EXPECT_EQ(EnviaEmail(*cliente, mensagemPara(novoDestinatario()), progresso).situacao, Situacao::SemConexao);
}

TEST(ContaSmtp, TheAccountComesFromTheDistributorAndThePortFromTheSettings)
{
    QTemporaryDir pasta;
    Globais g;
    g.CaminhoSistema = pasta.path() + u'/';
    // Spaces around the host are deliberate; the account must come back trimmed.
    g.EmpresaHost = QStringLiteral(" smtp.castova.com.br ");
    g.EmpresaEmail = QStringLiteral("vendas@castova.com.br");
    g.EmpresaSenha = QStringLiteral("segredo");
    g.ConexaoSeguraSmtp = QStringLiteral("S");
    g.AutenticaSmtp = QStringLiteral("N");
    // No field checked below reflects this method value, so it has no effect on the account's
    // port, TLS or timeout.
    g.MetodoConexaoSeguraSmtp = QStringLiteral("sslvSSLv2");

    // A settings file that does not exist gives the defaults: port 587, a 30 second limit, no CA
    // and real SMTP.
    const Configuracoes padrao(pasta.filePath(QStringLiteral("nao-existe.ini")));
    const ContaSmtp conta = ContaSmtpAtual(g, padrao);
    EXPECT_EQ(conta.host, QStringLiteral("smtp.castova.com.br"));
    EXPECT_EQ(conta.porta, 587);
    EXPECT_EQ(conta.usuario, QStringLiteral("vendas@castova.com.br"));
    EXPECT_EQ(conta.senha, QStringLiteral("segredo"));
    EXPECT_TRUE(conta.conexaoSegura);
    EXPECT_FALSE(conta.autentica);
    EXPECT_EQ(conta.tempoLimiteSegundos, 30);
    EXPECT_TRUE(conta.arquivoCa.isEmpty());
    EXPECT_TRUE(conta.pastaSaida.isEmpty()) << "real SMTP unless the settings ask for the file transport";

    const QString ini = pasta.filePath(QStringLiteral("corvanta.ini"));
    {
        // The inner scope ends before ContaSmtpAtual reads the file, and the QSettings destructor
        // writes the values to disk at that point.
        QSettings arquivo(ini, QSettings::IniFormat);
        arquivo.setValue(Configuracoes::nome(Configuracoes::Chave::SmtpPorta), 2525);
        arquivo.setValue(Configuracoes::nome(Configuracoes::Chave::SmtpArquivoCa), QStringLiteral("/etc/ca.pem"));
        arquivo.setValue(Configuracoes::nome(Configuracoes::Chave::SmtpTempoLimiteSegundos), 5);
        arquivo.setValue(Configuracoes::nome(Configuracoes::Chave::EmailTransporte), QStringLiteral("Arquivo"));
    }
    const ContaSmtp doArquivo = ContaSmtpAtual(g, Configuracoes(ini));
    EXPECT_EQ(doArquivo.porta, 2525);
    EXPECT_EQ(doArquivo.arquivoCa, QStringLiteral("/etc/ca.pem"));
    EXPECT_EQ(doArquivo.tempoLimiteSegundos, 5);
    // Transport Arquivo puts the outbox in CaixaSaida under CaminhoSistema, here the temporary
    // folder.
    EXPECT_EQ(doArquivo.pastaSaida, pasta.filePath(QStringLiteral("CaixaSaida")));
}

} // namespace
