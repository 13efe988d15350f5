/*
 * Tests the Linux platform layer. JanelaAnunciada announces a caption that janelaExiste can see.
 * Ending processes by name within one folder is tried against real child processes, which are
 * renamed copies of /bin/sleep. Decision functions for process matching and connectivity are
 * checked on given inputs. Only mail and web addresses may be opened. Last, the global plataforma
 * accessor is checked with its installable test double.
 */
#include "data/JanelaAnunciada.h"
#include "data/Plataforma.h"
#include "data/PlataformaLinux.h"
#include "tests/support/PlataformaTeste.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// The process id in the title keeps concurrent test runs from seeing each other's announcements.
QString tituloUnico(const char* sufixo)
{
    return QStringLiteral("Corvanta Network Sistemas - teste %1 %2")
        .arg(QCoreApplication::applicationPid())
        .arg(QString::fromUtf8(sufixo));
}

// The caption exists only while the announcement object lives, and matching is exact: a trailing
// space or other letter case does not count.
TEST(JanelaAnunciada, ACaptionExistsExactlyWhileItsAnnouncementLives)
{
    PlataformaLinux nativa;
    const QString titulo = tituloUnico("vida");
    EXPECT_FALSE(nativa.janelaExiste(titulo));
    {
        JanelaAnunciada janela(titulo);
        ASSERT_TRUE(janela.anunciada());
        EXPECT_TRUE(nativa.janelaExiste(titulo));
        EXPECT_FALSE(nativa.janelaExiste(titulo + QStringLiteral(" ")));
        EXPECT_FALSE(nativa.janelaExiste(titulo.toUpper()));
        // Asked again: the announcement keeps answering.
        EXPECT_TRUE(nativa.janelaExiste(titulo));
    }
    EXPECT_FALSE(nativa.janelaExiste(titulo));
}

TEST(JanelaAnunciada, WhatACrashedProgramLeftBehindNeitherCountsNorBlocks)
{
    PlataformaLinux nativa;
    const QString titulo = tituloUnico("sobra");
    // An empty file at the announcement's address stands for what a crashed program left. It must
    // not count as a window, and a new announcement must succeed over it.
    QFile sobra(JanelaAnunciada::endereco(titulo));
    ASSERT_TRUE(sobra.open(QIODevice::WriteOnly));
    sobra.close();

    EXPECT_FALSE(nativa.janelaExiste(titulo));
    JanelaAnunciada janela(titulo);
    EXPECT_TRUE(janela.anunciada());
    EXPECT_TRUE(nativa.janelaExiste(titulo));
}

// Destroying the second announcement of the same caption leaves the first one answering.
TEST(JanelaAnunciada, ASecondAnnouncementOfTheSameCaptionDoesNotEndTheFirst)
{
    PlataformaLinux nativa;
    const QString titulo = tituloUnico("duas");
    JanelaAnunciada primeira(titulo);
    ASSERT_TRUE(primeira.anunciada());
    {
        JanelaAnunciada segunda(titulo);
        EXPECT_TRUE(nativa.janelaExiste(titulo));
    }
    EXPECT_TRUE(nativa.janelaExiste(titulo));
}

// Whatever the caption holds, whether parent steps, an absolute path, a newline or 2000
// characters, the address stays in one folder. It keeps the fixed file prefix and stays under 108
// bytes, the length a Unix local socket path can hold.
TEST(JanelaAnunciada, TheCaptionNeverShapesThePath)
{
    const QString pasta = QFileInfo(JanelaAnunciada::endereco(QStringLiteral("x"))).absolutePath();
    for (const QString& titulo : {QStringLiteral("../../etc/passwd"), QStringLiteral("/tmp/x"),
                                  QStringLiteral("a\nb"), QString(2000, QLatin1Char('j'))}) {
        const QFileInfo endereco(JanelaAnunciada::endereco(titulo));
        EXPECT_EQ(endereco.absolutePath(), pasta);
        EXPECT_TRUE(endereco.fileName().startsWith(QStringLiteral("corvanta-janela-")));
        EXPECT_LT(endereco.absoluteFilePath().toUtf8().size(), 108) << "a local socket path";
    }
}

// Programs started by the test under names no other process has.
class ProcessosDeTeste : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(pasta_.isValid()); }

    // Kills every started process, including ones already ended, and waits up to 5 s each, so none
    // outlives the test.
    void TearDown() override
    {
        for (auto& processo : processos_) {
            processo->kill();
            processo->waitForFinished(5000);
        }
    }

    // A copy of sleep under the given name, so that its program file carries it.
    QString programa(const QString& nome)
    {
        // The copy is made once per name, since QFile::copy does not overwrite an existing file,
        // and later calls reuse it.
        const QString caminho = pasta_.filePath(nome);
        if (!QFile::exists(caminho)) {
            EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), caminho));
        }
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::ExeOwner);
        return caminho;
    }

    // With ignoraTerminar, the child ignores SIGTERM before it runs the program; the ignored
    // disposition survives exec. The default argument keeps sleep running for 300 seconds.
    QProcess* inicia(const QString& programa, const QStringList& argumentos = {QStringLiteral("300")},
                     bool ignoraTerminar = false)
    {
        auto processo = std::make_unique<QProcess>();
        if (ignoraTerminar)
            processo->setChildProcessModifier([] { ::signal(SIGTERM, SIG_IGN); });
        processo->start(programa, argumentos);
        EXPECT_TRUE(processo->waitForStarted(5000)) << programa.toStdString();
        // The fixture owns each process, so the returned pointer stays valid until TearDown.
        processos_.push_back(std::move(processo));
        return processos_.back().get();
    }

    static bool terminou(QProcess* processo) { return processo->waitForFinished(10000); }

    QString unico(const char* base) const
    {
        return QStringLiteral("%1%2").arg(QString::fromUtf8(base)).arg(QCoreApplication::applicationPid());
    }

    QTemporaryDir pasta_;
    std::vector<std::unique_ptr<QProcess>> processos_;
};

// The program can be named by file name, by lowercase name or by uppercase full path. Both running
// instances must end, while another program and one whose name only begins with the target's keep
// running.
TEST_F(ProcessosDeTeste, EndsEveryProcessOfThatProgramByNameOrPathIgnoringCase)
{
    struct Caso
    {
        const char* como;
        std::function<QString(const QString& caminho)> nomeDado;
    };
    const Caso casos[] = {
        {"same name", [](const QString& c) { return QFileInfo(c).fileName(); }},
        {"name in other case", [](const QString& c) { return QFileInfo(c).fileName().toLower(); }},
        {"full path in other case", [](const QString& c) { return c.toUpper(); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.como);
        // From the second iteration the copies already exist, and processes left from earlier
        // iterations keep running until TearDown.
        const QString alvo = programa(unico("ZuziroRevedavTeste") + QStringLiteral(".Exe"));
        QProcess* primeiro = inicia(alvo);
        QProcess* segundo = inicia(alvo);
        QProcess* outro = inicia(programa(unico("OutroPrograma")));
        QProcess* prefixo = inicia(programa(unico("ZuziroRevedavTeste") + QStringLiteral(".Exe.bak")));

        PlataformaLinux().encerraProcessosDaPasta(caso.nomeDado(alvo), pasta_.path());

        EXPECT_TRUE(terminou(primeiro));
        EXPECT_TRUE(terminou(segundo));
        EXPECT_EQ(outro->state(), QProcess::Running);
        EXPECT_EQ(prefixo->state(), QProcess::Running);
    }
}

// The process ignores the request to end and must still die; CrashExit shows it was ended by a
// signal rather than exiting on its own.
TEST_F(ProcessosDeTeste, AProcessThatIgnoresTheRequestToEndIsKilled)
{
    const QString alvo = programa(unico("Teimoso"));
    QProcess* teimoso = inicia(alvo, {QStringLiteral("300")}, true);

    PlataformaLinux().encerraProcessosDaPasta(QFileInfo(alvo).fileName(), pasta_.path());

    EXPECT_TRUE(terminou(teimoso));
    EXPECT_EQ(teimoso->exitStatus(), QProcess::CrashExit);
}

TEST_F(ProcessosDeTeste, AScriptIsFoundByTheFileItsInterpreterRuns)
{
    // Its program file is the shell; the script is the interpreter's first argument.
    const QString script = pasta_.filePath(QStringLiteral("scr%1").arg(QCoreApplication::applicationPid() % 100000));
    QFile arquivo(script);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // read blocks because QProcess keeps the child's input open, so the script stays running until
    // it is ended.
    arquivo.write("#!/bin/sh\nread linha\n");
    arquivo.close();
    arquivo.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QProcess* processo = inicia(script, {});

    PlataformaLinux().encerraProcessosDaPasta(QFileInfo(script).fileName().toUpper(), pasta_.path());

    EXPECT_TRUE(terminou(processo));
}

// Two installations on one computer (two distributors, or two users): each has its launcher in
// its own folder, and starting one client ends only the launcher beside it.
TEST_F(ProcessosDeTeste, OnlyTheLauncherOfTheGivenFolderIsEnded)
{
    QTemporaryDir outraInstalacao;
    const QString nome = unico("zuziro-revedav-");
    const QString outro = outraInstalacao.filePath(nome);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), outro));
    QFile::setPermissions(outro, QFile::ReadOwner | QFile::ExeOwner);
    QProcess* desta = inicia(programa(nome));
    QProcess* daOutra = inicia(outro);

    PlataformaLinux().encerraProcessosDaPasta(nome, pasta_.path());

    EXPECT_TRUE(terminou(desta));
    EXPECT_EQ(daOutra->state(), QProcess::Running) << "the other installation's launcher lives";

    // The same by the interface the client calls: its own folder, where neither lies.
    PlataformaLinux().encerraProcessos(nome);
    EXPECT_FALSE(daOutra->waitForFinished(300));
    EXPECT_EQ(daOutra->state(), QProcess::Running);
}

// The interface the client calls takes the client's own folder.
TEST_F(ProcessosDeTeste, TheClientEndsTheLauncherOfItsOwnFolder)
{
    const QString nome = unico("zuziro-revedav-propria-");
    const QString aoLado = QDir(QCoreApplication::applicationDirPath()).filePath(nome);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), aoLado));
    QFile::setPermissions(aoLado, QFile::ReadOwner | QFile::ExeOwner);
    // The guard removes the copy beside the test program on every way out of the test, including a
    // failed assertion.
    const auto remove = qScopeGuard([&] { QFile::remove(aoLado); });
    QProcess* proprio = inicia(aoLado);
    QProcess* deOutraPasta = inicia(programa(nome));

    PlataformaLinux().encerraProcessos(nome);

    EXPECT_TRUE(terminou(proprio));
    EXPECT_EQ(deOutraPasta->state(), QProcess::Running);
}

// Each case gives the executable path, script path, wanted text and folder. A match needs the
// wanted text, ignoring case, to be the whole file name or whole path of the executable, or of the
// script run by an interpreter. That same file must lie directly in the folder, and a trailing
// slash on the folder is accepted. In the seventh case, the executable's name fits but lies in
// another folder, and the script in the folder has another name, so nothing matches.
TEST(PlataformaLinux, WhichProcessesMatchANameInAFolder)
{
    struct Caso
    {
        const char* executavel;
        const char* script;
        const char* procurado;
        const char* pasta;
        bool corresponde;
    };
    const Caso casos[] = {
        {"/opt/corvanta/ZuziroRevedav.exe", "", "zuzirorevedav.EXE", "/opt/corvanta", true},
        {"/opt/corvanta/ZuziroRevedav.exe", "", "/OPT/corvanta/zuzirorevedav.exe", "/opt/corvanta/", true},
        {"/opt/corvanta/ZuziroRevedav.exe", "", "ZuziroRevedav.exe", "/opt/outra", false},
        {"/opt/corvanta/sub/ZuziroRevedav.exe", "", "ZuziroRevedav.exe", "/opt/corvanta", false},
        {"/usr/bin/dash", "/opt/corvanta/zuziro-revedav", "Zuziro-Revedav", "/opt/corvanta", true},
        {"/usr/bin/dash", "/opt/outra/zuziro-revedav", "zuziro-revedav", "/opt/corvanta", false},
        {"/opt/outra/zuziro-revedav", "/opt/corvanta/300", "zuziro-revedav", "/opt/corvanta", false},
        {"/opt/corvanta/ZuziroRevedav.exe", "", "ZuziroRevedav", "/opt/corvanta", false},
        {"/opt/corvanta/ZuziroRevedav.exe", "", "corvanta/ZuziroRevedav.exe", "/opt/corvanta", false},
        {"/opt/corvanta/ZuziroRevedav.exe", "", "ZuziroRevedav.exe ", "/opt/corvanta", false},
        {"", "", "", "/opt/corvanta", false},
        {"/usr/bin/sleep", "", "", "/usr/bin", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.executavel) + " | " + caso.script + " | " + caso.procurado + " | " + caso.pasta);
        EXPECT_EQ(PlataformaLinux::processoDaPasta(QString::fromUtf8(caso.executavel), QString::fromUtf8(caso.script),
                                                   QString::fromUtf8(caso.procurado), QString::fromUtf8(caso.pasta)),
                  caso.corresponde);
    }
}

// Route tables are given as text laid out like the kernel's IPv4 and IPv6 route listings. Only the
// two "default via gateway" cases count as connected. A default-looking IPv6 entry on lo is
// present in several cases and must never count.
TEST(PlataformaLinux, ADefaultRouteOverAnInterfaceMeansConnected)
{
    const QByteArray tituloIpv4 =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const QByteArray padraoIpv6OnLo =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
    struct Caso
    {
        const char* nome;
        QByteArray ipv4;
        QByteArray ipv6;
        bool conectado;
    };
    const Caso casos[] = {
        {"ipv4 default via gateway",
         tituloIpv4 + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                      "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         padraoIpv6OnLo, true},
        {"ipv4 only the local network", tituloIpv4 + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         padraoIpv6OnLo, false},
        {"ipv4 default route not up", tituloIpv4 + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
         {}, false},
        {"ipv4 default route rejected", tituloIpv4 + "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n",
         {}, false},
        {"ipv4 default on loopback", tituloIpv4 + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", {},
         false},
        {"title line only", tituloIpv4, {}, false},
        {"ipv6 default via gateway", tituloIpv4,
         "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n"
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n"
             + padraoIpv6OnLo,
         true},
        {"ipv6 prefix of length 0 only on a longer destination", tituloIpv4,
         "fd000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n",
         false},
        {"nothing readable", {}, {}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(PlataformaLinux::temRotaPadrao(caso.ipv4, caso.ipv6), caso.conectado);
    }
}

// In these cases, the first flag is whether the interface is up and the second marks loopback. An
// up interface with an address that is neither loopback nor link-local, such as a LAN or global
// IPv6 address, means connected.
TEST(PlataformaLinux, AnInterfaceUpWithARoutableAddressMeansConnected)
{
    using Rede = PlataformaLinux::InterfaceRede;
    const QHostAddress local(QStringLiteral("127.0.0.1"));
    const QHostAddress ligacao(QStringLiteral("fe80::1"));
    const QHostAddress lan(QStringLiteral("192.168.0.15"));
    const QHostAddress global6(QStringLiteral("2001:db8::15"));
    struct Caso
    {
        const char* nome;
        QList<Rede> interfaces;
        bool conectado;
    };
    const Caso casos[] = {
        {"no interfaces", {}, false},
        {"loopback only", {Rede{true, true, {local, QHostAddress(QStringLiteral("::1"))}}}, false},
        {"lan address", {Rede{true, true, {local}}, Rede{true, false, {ligacao, lan}}}, true},
        {"global ipv6 address", {Rede{true, false, {global6}}}, true},
        {"link-local address only", {Rede{true, false, {ligacao}}}, false},
        {"lan address on an interface that is down", {Rede{false, false, {lan}}}, false},
        {"up without addresses", {Rede{true, false, {}}}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(PlataformaLinux::temInterfaceUtil(caso.interfaces), caso.conectado);
    }
}

// Receives URLs that QDesktopServices would otherwise hand to an outside program, so the test can
// see what was passed on without opening anything.
class ReceptorDeEnderecos : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> recebidos;
public Q_SLOTS:
    void abre(const QUrl& endereco) { recebidos << endereco; }
};

TEST(PlataformaLinux, OpensMailAndWebAddressesButNeverFilesOrPrograms)
{
    ReceptorDeEnderecos receptor;
    const QStringList esquemas{QStringLiteral("mailto"), QStringLiteral("https"), QStringLiteral("file"),
                               QStringLiteral("ftp"), QStringLiteral("corvanta")};
    // Handlers go on refused schemes too, so a refused address that got through would show up in
    // recebidos.
    for (const QString& esquema : esquemas)
        QDesktopServices::setUrlHandler(esquema, &receptor, "abre");

    PlataformaLinux nativa;
    const QUrl correio(QStringLiteral("mailto:compras@loja.com.br?subject=Pedido 000123"));
    const QUrl site(QStringLiteral("https://www.corvanta.com.br/"));
    EXPECT_TRUE(nativa.abreEndereco(correio));
    EXPECT_TRUE(nativa.abreEndereco(site));
    for (const QString& recusado : {QStringLiteral("file:///bin/sh"), QStringLiteral("ftp://ftp.exemplo/x.zip"),
                                    QStringLiteral("corvanta:executa"), QStringLiteral("/usr/bin/xterm"),
                                    QString()}) {
        SCOPED_TRACE(recusado.toStdString());
        EXPECT_FALSE(nativa.abreEndereco(QUrl(recusado)));
    }
    // Only the mail and web addresses reached the handler, in the order they were opened.
    EXPECT_EQ(receptor.recebidos, (QList<QUrl>{correio, site}));

    // Handlers are removed so none keeps pointing at the local receiver after it is destroyed.
    for (const QString& esquema : esquemas)
        QDesktopServices::unsetUrlHandler(esquema);
}

// The native platform is the default. The installed test double answers for its lifetime: internet
// from its field, the window as existing, and processes and addresses recorded instead of acted
// on. Afterwards, and after definePlataforma(nullptr), the native one is back.
TEST(Plataforma, NativeByDefaultAndTheTestOneInstalledForItsLifetime)
{
    ASSERT_NE(dynamic_cast<PlataformaLinux*>(&plataforma()), nullptr);
    {
        PlataformaTesteInstalada teste;
        teste.internet = false;
        EXPECT_FALSE(plataforma().conectadoInternet());
        EXPECT_TRUE(plataforma().janelaExiste(QStringLiteral("Corvanta Network Sistemas - Zuziro Revedav")));
        plataforma().encerraProcessos(QStringLiteral("ZuziroRevedav.exe"));
        plataforma().abreEndereco(QUrl(QStringLiteral("mailto:a@b.c")));
        EXPECT_EQ(teste.processosEncerrados, QStringList{QStringLiteral("ZuziroRevedav.exe")});
        EXPECT_EQ(teste.enderecosAbertos, QList<QUrl>{QUrl(QStringLiteral("mailto:a@b.c"))});
    }
    EXPECT_NE(dynamic_cast<PlataformaLinux*>(&plataforma()), nullptr);
    definePlataforma(nullptr);
    EXPECT_NE(dynamic_cast<PlataformaLinux*>(&plataforma()), nullptr);
}

} // namespace

#include "Plataforma_test.moc"
