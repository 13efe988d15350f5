/*
 * Drives the update screens end to end against the small server. A fixture signs the shop in for
 * each test; each test then opens a screen through its static Abre, or runs the price check, and
 * reads the results from the local database, the screen's log and the messages shown. The global
 * pointers IncAltGeraBaseDados and IncAltAtualizaPrecos tell whether a screen is still open. Tests
 * flush deferred deletes before they expect a committed update's screen pointer to be null. One
 * test runs the launcher install over FTP and from a local folder with signed, tampered, unsigned,
 * replayed and foreign archives; another checks which account and folder each update kind uses.
 */
#include "data/Compartilhados.h"
#include "data/Configuracoes.h"
#include "data/Globais.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "sync/AcessoServidor.h"
#include "sync/IncAltGeraBaseDados_f.h"
#include "sync/IncAltAtualizaPrecos_f.h"
#include "sync/AtualizaLancador.h"
#include "sync/LancadorDasAtualizacoes.h"
#include "sync/ChavesAssinatura.h"
#include "sync/demo/ZipDemo.h"
#include "tests/sync/PastaFtpTeste.h"
#include "sync/VerificaPrecos.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ProgressoTeste.h"
#include "tests/sync/ServidorPequeno.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The two screens on a shop registered by a real server sign-in.
class TelaAtualizacaoTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        servidorPequeno::preenche(servidor.conexao());
        Globais& g = Globais::atual();
        g.BancoServidor = servidor.localizacao();
        g.BancoServidorAlternativo = servidor.localizacao();
        g.MascaraTransportadora = QStringLiteral("000");
        // This must not be older than the server's CT_VERSAO_CLI. The failed-update test raises
        // that to 99.99.999 to stop sign-in on the mandatory-update message.
        g.Versao = QStringLiteral("10.02.013");
        c.dbCorvanta.defineBanco(local.caminho());
        c.dbServer.defineBanco(servidor.localizacao());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
        c.Cripto.SetKey(servidorPequeno::Chave);
        EntradaAcessoServidor entrada;
        entrada.usuario = servidorPequeno::Usuario;
        entrada.senha = servidorPequeno::Senha;
        entrada.versao = g.Versao;
        entrada.mascaraTransportadora = g.MascaraTransportadora;
        ProgressoTeste p;
        const ResultadoAcessoServidor r = AcessoServidor(c, p, mensagens).ConectaServidor(entrada);
        // Every test starts signed in. The ASSERT ends the test here, before r is applied, if
        // sign-in fails.
        ASSERT_TRUE(r.concluido);
        r.aplicaEm(g);
        // Both connections are closed and the messages cleared, so each test starts from closed
        // connections and sees only its own messages.
        c.dbCorvanta.fecha();
        c.dbServer.fecha();
        mensagens.limpa();
    }

    BancoTeste local;
    BancoServidorTeste servidor;
    PlataformaTesteInstalada plataforma;
    MensagensTesteInstalado mensagens;
    Compartilhados c;
};

TEST_F(TelaAtualizacaoTeste, F12RunsTheFullUpdateWithItsLogWhileTheScreenPaintsAndCloses)
{
    // Product 106 gets a new price and an ALTERACAO later than any other product's, so the full
    // update has to carry that price into the local PRODUTOS table.
    apoio::executa(servidor.conexao(), {"UPDATE CADPRO SET PR_PRECO = 12.34, ALTERACAO = '2024-08-01 10:00:00' "
                                        "WHERE PRODUTO = 106"});
    QStringList log;
    int batidas = 0;
    // The timer ticks every 5 ms while Abre runs. A tick shows that the event loop turned, and it
    // copies the log while the screen still exists, since the screen can be gone once Abre returns
    // and deferred deletes run.
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        ++batidas;
        if (IncAltGeraBaseDados)
            log = IncAltGeraBaseDados->Memo1->toPlainText().split(QLatin1Char('\n'));
    });
    relogio.start(5);

    EXPECT_TRUE(TIncAltGeraBaseDados::Abre(c, nullptr));

    EXPECT_TRUE(mensagens.textos().isEmpty());
    EXPECT_GT(batidas, 0) << "the screen's loop kept turning while the worker ran";
    EXPECT_TRUE(log.contains(QStringLiteral("Autenticando Cliente: OK")));
    EXPECT_TRUE(log.contains(QStringLiteral("Verificando Titulos em Aberto: OK")));
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 106").toDouble(), 12.34);
    // Runs the pending deferred deletes, so the global pointer reads null if the screen was
    // scheduled for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(IncAltGeraBaseDados, nullptr) << "a committed update closes its screen";
}

TEST_F(TelaAtualizacaoTeste, AFailedUpdateLeavesTheScreenOpenWithItsLog)
{
    // A required version above 10.02.013 makes sign-in stop on the mandatory-update message.
    apoio::executa(servidor.conexao(), {"UPDATE CONTROLE SET CT_VERSAO_CLI = '99.99.999'"});
    EXPECT_FALSE(TIncAltAtualizaPrecos::Abre(c, nullptr));
    EXPECT_EQ(mensagens.textos(),
              QStringList{"Existe uma atualização obrigatória do sistema. Favor providenciar a atualização."});
    ASSERT_NE(IncAltAtualizaPrecos, nullptr);
    // The log ends at the first step without OK and the send-orders button stays disabled, so the
    // update went no further.
    EXPECT_EQ(IncAltAtualizaPrecos->Memo1->toPlainText(), "Autenticando Cliente:");
    EXPECT_EQ(IncAltAtualizaPrecos->windowTitle(), "Atualização Cliente: Auto Peças Boa Viagem Ltda");
    EXPECT_FALSE(IncAltAtualizaPrecos->sbEnviaPedidos->isEnabled());
    // A second opening only brings it to the front.
    EXPECT_FALSE(TIncAltAtualizaPrecos::Abre(c, nullptr));
    // Still one message: the second opening added none.
    EXPECT_EQ(mensagens.textos().size(), 1);
    // Deleted by hand, because a failed update leaves its screen open.
    delete IncAltAtualizaPrecos;
}

TEST_F(TelaAtualizacaoTeste, OldPricesRunThePriceUpdateBeforeTheScreenAskedFor)
{
    // An old local price date makes the check announce and run the price update before the screen
    // opens.
    apoio::executa(local.conexao(), {"UPDATE PARAMETROS SET ATUALIZACAO = '2020-01-01 00:00:00'"});
    EXPECT_TRUE(VerificaPrecosAntesDeAbrir(c, plataforma, mensagens, nullptr));
    EXPECT_EQ(mensagens.textos(), QStringList{"Necessário fazer atualização do preços"});
    // The stored date becomes the newest ALTERACAO among the server's products, which is product
    // 102's.
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT ATUALIZACAO FROM PARAMETROS").toDateTime(),
              QDateTime(QDate(2024, 6, 2), QTime(8, 30)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(IncAltAtualizaPrecos, nullptr);
}

// Reads a whole file. A file that cannot be opened gives an empty array, which matches no expected
// content.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// F12 with the server asking for the launcher: the screens' own fetch (no hook installed) takes
// the installation's account, folder and public key, and installs only a signed archive. Run
// through the rig's FTP server and through a local folder, as the demo does. A refused archive
// never holds the committed update's screen open: it is in the log, and the shop is told once
// in words it can pass on to the distributor, however many updates meet it.
TEST_F(TelaAtualizacaoTeste, F12InstallsTheSignedLauncherAndRefusesAnUnsignedOrTamperedOneOnce)
{
    // Each value names how the published archive differs from the genuine signed one.
    enum class Publicacao { Assinado, Adulterado, SemAssinatura, Repetido, OutraEmpresa };
    struct Caso
    {
        const char* descricao;
        bool pastaLocal;
        Publicacao publicacao;
        const char* linhaLog;
        const char* aviso;
    };
    const Caso casos[] = {
        {"signed, over FTP", false, Publicacao::Assinado, "Atualizando aplicativo: OK", nullptr},
        {"tampered, over FTP", false, Publicacao::Adulterado,
         "Atualizando aplicativo: não instalado (Atualização do programa de acesso recusada: assinatura inválida)",
         "A nova versão do programa de acesso publicada pelo distribuidor (ZuziroRevedav.zip) não foi instalada: a "
         "assinatura digital (ZuziroRevedav.zip.sig) não confere com o arquivo. Os dados foram atualizados normalmente. "
         "Informe o distribuidor."},
        {"unsigned, over FTP", false, Publicacao::SemAssinatura,
         "Atualizando aplicativo: não instalado (Atualização do programa de acesso recusada: arquivo sem assinatura no "
         "servidor)",
         "A nova versão do programa de acesso publicada pelo distribuidor (ZuziroRevedav.zip) não foi instalada: falta o "
         "arquivo de assinatura digital ZuziroRevedav.zip.sig. Os dados foram atualizados normalmente. Informe o "
         "distribuidor."},
        {"signed, from a local folder", true, Publicacao::Assinado, "Atualizando aplicativo: OK", nullptr},
        {"an older signed archive replayed, over FTP", false, Publicacao::Repetido,
         "Atualizando aplicativo: não instalado (Atualização do programa de acesso recusada: versão 10.02.014 anterior "
         "à instalada (10.02.015))",
         "A nova versão do programa de acesso publicada pelo distribuidor (ZuziroRevedav.zip) não foi instalada: a "
         "versão publicada (10.02.014) é anterior à instalada (10.02.015). Os dados foram atualizados normalmente. "
         "Informe o distribuidor."},
        {"signed for another company, over FTP", false, Publicacao::OutraEmpresa,
         "Atualizando aplicativo: não instalado (Atualização do programa de acesso recusada: arquivo assinado para "
         "outra empresa (brevik))",
         "A nova versão do programa de acesso publicada pelo distribuidor (ZuziroRevedav.zip) não foi instalada: o "
         "arquivo foi assinado para outra empresa (brevik). Os dados foram atualizados normalmente. Informe o "
         "distribuidor."},
    };
    // Makes the server ask for the launcher during the full update.
    apoio::executa(servidor.conexao(), {"UPDATE CONTROLE SET CT_ATUALIZA_ACESSO_CLIENTE = 'T'"});
    // One key pair and one archive serve every case. Each case changes only what is published and
    // what is installed.
    const ParChaves chaves = GeraParChaves();
    QTemporaryDir zip;
    const QString caminhoZip = zip.filePath(QStringLiteral("l.zip"));
    GravaZipDemo(caminhoZip, {{QStringLiteral("zuziro-revedav"), "programa novo", true}});
    const QByteArray arquivo = conteudo(caminhoZip);

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        // The warning is shown once per run, so it is reset for each case to check that the case
        // warns exactly once.
        TelaAtualizacao::esqueceAvisoLancador();
        PastaFtpTeste pasta;
        QTemporaryDir programa;
        {
            QFile antigo(programa.filePath(QStringLiteral("zuziro-revedav")));
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write("programa antigo");
            // The installed launcher claims a version above the 10.02.014 in the manifest, so a
            // genuine but older archive is refused.
            if (caso.publicacao == Publicacao::Repetido) {
                QFile versao(programa.filePath(VersaoLancador));
                ASSERT_TRUE(versao.open(QIODevice::WriteOnly));
                versao.write("10.02.015\n");
            }
        }
        QByteArray publicado = arquivo;
        // Flips the lowest bit of the middle byte of the published copy only. The signature below
        // is still made over the unchanged bytes, so the two no longer match.
        if (caso.publicacao == Publicacao::Adulterado)
            publicado[publicado.size() / 2] = char(publicado[publicado.size() / 2] ^ 0x01);
        QDir(pasta.local()).mkpath(QStringLiteral("cliente"));
        pasta.grava(QStringLiteral("cliente/") + ArquivoLancador, publicado);
        if (caso.publicacao != Publicacao::SemAssinatura)
            pasta.grava(QStringLiteral("cliente/") + AssinaturaLancador,
                        AssinaManifesto(arquivo, QStringLiteral("10.02.014"),
                                            caso.publicacao == Publicacao::OutraEmpresa ? QStringLiteral("brevik")
                                                                                        : Globais::atual().Empresa,
                                            chaves.privada));

        const ContaArquivos conta = PastaFtpTeste::conta();
        QTemporaryDir pastaIni;
        const QString ini = pastaIni.filePath(QStringLiteral("corvanta.ini"));
        {
            // The settings give the FTP port, a timeout and the public key in hex. In the
            // local-folder case they also give the rig's FTP root, and the environment variable
            // below points the program at this file.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(Configuracoes::nome(Configuracoes::Chave::FtpPorta), conta.porta);
            s.setValue(Configuracoes::nome(Configuracoes::Chave::FtpTempoLimite), 10);
            s.setValue(Configuracoes::nome(Configuracoes::Chave::ChavePublicaLancador),
                       QString::fromLatin1(chaves.publica.toHex()));
            if (caso.pastaLocal)
                s.setValue(Configuracoes::nome(Configuracoes::Chave::FtpPastaLocal),
                           Rig::instancia().valor(QStringLiteral("FTP_ROOT")));
        }
        qputenv("CORVANTA_CONFIG", ini.toLocal8Bit());
        Globais& g = Globais::atual();
        g.FtpHost = conta.host;
        g.FtpUsuario = conta.usuario;
        g.FtpSenha = conta.senha;
        g.FtpPasta = pasta.nome();
        // The launcher installs into this folder, where the old program file was written.
        g.CaminhoSistema = programa.path();

        // The same publication met by two updates in one run.
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            QStringList log;
            QTimer relogio;
            QObject::connect(&relogio, &QTimer::timeout, [&] {
                if (IncAltGeraBaseDados)
                    log = IncAltGeraBaseDados->Memo1->toPlainText().split(QLatin1Char('\n'));
            });
            relogio.start(5);
            EXPECT_TRUE(TIncAltGeraBaseDados::Abre(c, nullptr)) << "the data update commits either way";
            // Read once more after Abre, in case the last timer tick came before the final log
            // line.
            if (IncAltGeraBaseDados)
                log = IncAltGeraBaseDados->Memo1->toPlainText().split(QLatin1Char('\n'));

            EXPECT_TRUE(log.contains(QString::fromUtf8(caso.linhaLog))) << log.join(QLatin1Char('\n')).toStdString();
            // Exactly one launcher line appears per update, whatever the outcome.
            EXPECT_EQ(log.filter(QStringLiteral("Atualizando aplicativo")).size(), 1) << "one line in the log";
            // The warning appears only on the first of the two updates, and not at all for an
            // accepted archive.
            EXPECT_EQ(mensagens.textos(), caso.aviso && vez == 1 ? QStringList{QString::fromUtf8(caso.aviso)} : QStringList());
            // Only a genuine, newer archive signed for this company replaces the program.
            EXPECT_EQ(conteudo(programa.filePath(QStringLiteral("zuziro-revedav"))),
                      caso.publicacao == Publicacao::Assinado ? "programa novo" : "programa antigo");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(IncAltGeraBaseDados, nullptr) << "a committed update closes its screen";
            mensagens.limpa();
        }
        // Unset after each case, so the next case or test does not read this case's settings file.
        qunsetenv("CORVANTA_CONFIG");
    }
}

TEST(LancadorDasAtualizacoes, EachUpdateKindTakesItsAccountAndFolder)
{
    // Only the installation's accounts, folder and company are used here; nothing is fetched.
    InstalacaoLancador instalacao;
    instalacao.contaPadrao.host = QStringLiteral("ftp.exemplo");
    instalacao.contaPadrao.usuario = QStringLiteral("padrao");
    instalacao.contaPadrao.senha = QStringLiteral("s1");
    instalacao.usuarioAlternativo = QStringLiteral("alternativo");
    instalacao.senhaAlternativa = QStringLiteral("s2");
    instalacao.usuarioPrecos = QStringLiteral("precos");
    instalacao.senhaPrecos = QStringLiteral("s3");
    instalacao.ftpPasta = QStringLiteral("Web/castova");
    instalacao.empresa = QStringLiteral("castova");
    struct Caso
    {
        TipoAtualizacao tipo;
        const char* empresaNome;
        const char* usuario;
        const char* senha;
        const char* pasta;
    };
    // Full updates use the default account unless the company name is the one given the
    // alternative account, and they read from the cliente subfolder of ftpPasta. Price updates
    // always use the prices account and a cliente folder under downloads, whatever the company
    // name.
    const Caso casos[] = {
        {TipoAtualizacao::Cadastro, "CASTOVA", "padrao", "s1", "Web/castova/cliente"},
        {TipoAtualizacao::Cadastro, "TALMOR", "alternativo", "s2", "Web/castova/cliente"},
        {TipoAtualizacao::Precos, "CASTOVA", "precos", "s3", "Web/downloads/castova/cliente"},
        {TipoAtualizacao::Precos, "TALMOR", "precos", "s3", "Web/downloads/castova/cliente"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.empresaNome) + (caso.tipo == TipoAtualizacao::Precos ? " prices" : " full"));
        const ContaArquivos conta = ContaLancador(instalacao, PedidoLancador{caso.tipo, caso.empresaNome});
        EXPECT_EQ(conta.host, "ftp.exemplo");
        EXPECT_EQ(conta.usuario, caso.usuario);
        EXPECT_EQ(conta.senha, caso.senha);
        EXPECT_EQ(PastaLancador(instalacao, caso.tipo), caso.pasta);
    }
}

} // namespace
