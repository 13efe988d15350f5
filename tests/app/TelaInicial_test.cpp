/*
 * Drives the main screen TTelaInicial through Qt Test. FormCreate runs the start and the sign-in,
 * and then keys, buttons and right-click actions open other screens, which the tests find among
 * the top-level widgets by object name. The fixture saves Globais::atual, replaces it for the test
 * and restores it in TearDown, because the screen works on that shared global state.
 * TelaInicialComServidor adds a test server database for the price-age checks.
 * TelaInicialRegistrada registers the shop through a real server sign-in and swaps the launcher
 * fetch for a hook that waits until the test releases it, so the test can use the main screen
 * while an update is in progress.
 */
#include "ui/BotaoImagem.h"
#include "data/Configuracoes.h"
#include "data/Globais.h"
#include "app/TelaInicial_f.h"
#include "data/Compartilhados.h"
#include "data/Criptografa.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "sync/AcessoServidor.h"
#include "sync/IncAltAtualizaPrecos_f.h"
#include "sync/IncAltGeraBaseDados_f.h"
#include "sync/TelaAtualizacao.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ProgressoTeste.h"
#include "tests/sync/ServidorPequeno.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using Registro = MensagensTeste::Registro;

class TelaInicialTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // Saved so TearDown can restore the global state that other tests expect.
        anterior = Globais::atual();
        Globais::atual() = Globais();
        Globais::atual().BancoLocal = banco.caminho();
        configuracoes = std::make_unique<Configuracoes>(pasta.filePath(QStringLiteral("corvanta.ini")));
        // Created after the globals are reset, so the screen starts from the fresh state and the
        // shared connections of c.
        tela = std::make_unique<TTelaInicial>(c);
    }

    void TearDown() override
    {
        // The screen is destroyed before the globals are restored, so nothing it does on close
        // writes into the restored state.
        tela.reset();
        Globais::atual() = anterior;
    }

    // Fills the single user row: user 17 with access LOJA, password 12345 enciphered in hex with
    // the same key as the start-up tests, and the INICIAL value chosen by the test.
    void registra(const QString& inicial)
    {
        TCriptografa cifra;
        cifra.SetKey(QStringLiteral("270413"));
        Compartilhados preparo;
        preparo.dbCorvanta.defineBanco(banco.caminho());
        fb::Comando q(preparo.dbCorvanta,
                      QStringLiteral("UPDATE USUARIOS SET USUARIO = 17, USUARIO_ACESSO = 'LOJA', "
                                     "NOME = 'Auto Peças Bandeirantes', SENHA = :Senha, INICIAL = :Inicial"));
        q.parametro(QStringLiteral("Senha"), cifra.TextToCriptoHex(QStringLiteral("12345")));
        q.parametro(QStringLiteral("Inicial"), inicial);
        q.executa(preparo.transacaoLocal());
    }

    // Runs the start and the sign-in with the temporary folder as program folder. It returns false
    // when the start stops or the sign-in is given up.
    bool formCreate() { return tela->FormCreate(*configuracoes, pasta.path()); }

    void mostra()
    {
        // Tests that call only mostra skip FormCreate, so the program folder is set here. The
        // screen's picture is looked up there on show.
        Globais::atual().CaminhoSistema = pasta.path() + QLatin1Char('/');
        tela->show();
        // Waiting for exposure lets the show handling, such as loading the picture, finish before
        // the checks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    }

    Globais anterior;
    BancoTeste banco;
    QTemporaryDir pasta;
    Compartilhados c;
    MensagensTesteInstalado mensagens;
    PlataformaTesteInstalada plataforma;
    std::unique_ptr<Configuracoes> configuracoes;
    std::unique_ptr<TTelaInicial> tela;
};

TEST_F(TelaInicialTeste, ARegisteredShopStartsSignsInAndGetsTheMainScreen)
{
    registra(QStringLiteral("F"));
    // Moved away from the origin first, so the framePosition check proves that FormCreate moved it
    // back.
    tela->move(300, 200);

    ASSERT_TRUE(formCreate());

    EXPECT_TRUE(tela->Acessou);
    EXPECT_TRUE(mensagens.registros().empty());
    // The title carries the version reached after the start's upgrades.
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Corvanta Network - Cliente - Versão 10.02.013"));
    ASSERT_NE(tela->windowHandle(), nullptr);
    EXPECT_EQ(tela->windowHandle()->framePosition(), QPoint(0, 0));
    EXPECT_EQ(Globais::atual().UsuarioAcesso, QStringLiteral("LOJA"));
    EXPECT_EQ(Globais::atual().CodCliente, 17);

    tela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    EXPECT_FALSE(tela->imgTelaInicial->pixmap().isNull());
    EXPECT_EQ(Globais::atual().CorTitulo, QColor(0x55, 0x87, 0xB9));
    EXPECT_TRUE(mensagens.registros().empty());
}

TEST_F(TelaInicialTeste, WithoutTheLauncherNoSignInIsShown)
{
    registra(QStringLiteral("T"));
    // No launcher window, so the start stops before the sign-in is shown.
    plataforma.janelas.clear();

    EXPECT_FALSE(formCreate());

    EXPECT_EQ(mensagens.registros(),
              (std::vector<Registro>{{Registro::Informacao,
                                      QStringLiteral("Para abrir o sistema executar o arquivo ZuziroRevedav.exe")}}));
    EXPECT_FALSE(tela->Acessou);
    EXPECT_FALSE(c.dbCorvanta.aberta());
}

TEST_F(TelaInicialTeste, GivingUpTheSignInEndsTheProgram)
{
    // Installed, not registered: the sign-in screen waits for the user, who cancels.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() != nullptr; }));
        auto* acesso = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(acesso, nullptr);
        ASSERT_EQ(acesso->windowTitle(), QStringLiteral("Conectar-se a Corvanta Network"));
        QTest::mouseClick(acesso->findChild<QPushButton*>(QStringLiteral("BtCancelar")), Qt::LeftButton);
    });

    EXPECT_FALSE(formCreate());
    EXPECT_FALSE(tela->Acessou);
    EXPECT_TRUE(mensagens.registros().empty());
}

TEST_F(TelaInicialTeste, AProgramFolderPictureReplacesTheShippedOne)
{
    // A solid red picture. JPEG is lossy, so the pixel is judged by thresholds rather than by
    // exact values.
    QImage vermelha(778, 524, QImage::Format_RGB32);
    vermelha.fill(QColor(200, 0, 0));
    ASSERT_TRUE(vermelha.save(pasta.filePath(QStringLiteral("logo.jpg")), "JPG"));

    mostra();

    const QImage mostrada = tela->imgTelaInicial->pixmap().toImage();
    ASSERT_FALSE(mostrada.isNull());
    EXPECT_GT(QColor(mostrada.pixel(10, 10)).red(), 150);
    EXPECT_LT(QColor(mostrada.pixel(10, 10)).green(), 50);
    EXPECT_TRUE(mensagens.registros().empty());
}

TEST_F(TelaInicialTeste, AnUnreadablePictureIsReportedAndTheScreenStillWorks)
{
    QFile quebrada(pasta.filePath(QStringLiteral("logo.jpg")));
    ASSERT_TRUE(quebrada.open(QIODevice::WriteOnly));
    // Bytes that no image reader accepts. The screen is expected to report this and stay up with
    // an empty picture.
    quebrada.write("isto não é uma imagem");
    quebrada.close();

    mostra();

    EXPECT_EQ(mensagens.registros(),
              (std::vector<Registro>{{Registro::Informacao, QStringLiteral("Problema ao carregar Imagem da Tela Inicial")}}));
    EXPECT_TRUE(tela->imgTelaInicial->pixmap().isNull());
    EXPECT_TRUE(tela->isVisible());
}

TEST_F(TelaInicialTeste, EscAsksBeforeClosingAndNoKeepsTheProgram)
{
    // The database is opened first, so the last check can show that confirming the close shuts it.
    c.dbCorvanta.defineBanco(banco.caminho());
    c.dbCorvanta.abre();
    mostra();
    const Registro pergunta{Registro::Pergunta, QStringLiteral("Deseja realmente fechar o sistema")};

    // The first answer is no and the second is yes. Each Esc asks exactly once.
    mensagens.respondePergunta(false);
    QTest::keyClick(tela.get(), Qt::Key_Escape);
    EXPECT_EQ(mensagens.registros(), std::vector<Registro>{pergunta});
    EXPECT_TRUE(tela->isVisible());
    EXPECT_TRUE(c.dbCorvanta.aberta());

    mensagens.respondePergunta(true);
    QTest::keyClick(tela.get(), Qt::Key_Escape);
    EXPECT_EQ(mensagens.registros(), (std::vector<Registro>{pergunta, pergunta}));
    EXPECT_FALSE(tela->isVisible());
    // Closing the main screen closes the local database.
    EXPECT_FALSE(c.dbCorvanta.aberta());
}

// Presses Esc again while the closing question is on the screen.
struct MensagensQueInsistem : MensagensTesteInstalado
{
    // Set after mostra, once the screen exists. Pressing Esc from inside pergunta models a second
    // Esc arriving while the question is still open.
    QWidget* tela = nullptr;
    bool pergunta(const QString& texto) override
    {
        const bool resposta = MensagensTesteInstalado::pergunta(texto);
        QTest::keyClick(tela, Qt::Key_Escape);
        return resposta;
    }
};

TEST_F(TelaInicialTeste, EscWhileTheQuestionIsOpenDoesNotAskAgain)
{
    // The test reads the records from this object, so the closing question is expected to reach it
    // and not the fixture's mensagens.
    MensagensQueInsistem insistente;
    mostra();
    insistente.tela = tela.get();
    insistente.respondePergunta(false);

    QTest::keyClick(tela.get(), Qt::Key_Escape);

    // The nested Esc did not record a second question, and the answer no kept the screen.
    EXPECT_EQ(insistente.registros(),
              (std::vector<Registro>{{Registro::Pergunta, QStringLiteral("Deseja realmente fechar o sistema")}}));
    EXPECT_TRUE(tela->isVisible());
}

TEST_F(TelaInicialTeste, F3AndTheOrderListButtonOpenOneOrderList)
{
    c.dbCorvanta.defineBanco(banco.caminho());
    mostra();
    // With no update running, every picture button starts enabled.
    for (BotaoImagem* botao : tela->findChildren<BotaoImagem*>())
        EXPECT_TRUE(botao->isEnabled()) << botao->objectName().toStdString();
    // F3 and the button both ask for the order list, and exactly one visible list is expected.
    QTest::keyClick(tela.get(), Qt::Key_F3);
    QTest::mouseClick(tela->sbConsultaPedido, Qt::LeftButton);
    int listas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ConPedVendas") && w->isVisible()) {
            ++listas;
            w->close();
        }
    // Deletes the closed windows now, so later scans of the top-level widgets do not find them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(listas, 1);
}

TEST_F(TelaInicialTeste, ThePendingBillsButtonSaysSoWhenTheShopHasNone)
{
    c.dbCorvanta.defineBanco(banco.caminho());
    mostra();
    QTest::mouseClick(tela->sbDuplicatasPendentes, Qt::LeftButton);
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Nehuma Duplicata em aberto")});
}

TEST_F(TelaInicialTeste, TheOverdueBillsReportSaysSoWhenTheShopHasNone)
{
    c.dbCorvanta.defineBanco(banco.caminho());
    mostra();
    // The right-click menu shows the screen's own actions, so triggering an action equals choosing
    // it from the menu.
    EXPECT_EQ(tela->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_TRUE(tela->actions().contains(tela->acTitulosAtraso));
    tela->acTitulosAtraso->trigger();
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Nenhum registro localizado")});
}

TEST_F(TelaInicialTeste, TheInvoicedOrdersOpenFromTheRightClickMenu)
{
    c.dbCorvanta.defineBanco(banco.caminho());
    mostra();
    ASSERT_TRUE(tela->actions().contains(tela->acPedidosFaturados));
    tela->acPedidosFaturados->trigger();
    QWidget* faturados = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ConPedidosDistribuidor") && w->isVisible())
            faturados = w;
    ASSERT_NE(faturados, nullptr);
    faturados->close();
    EXPECT_TRUE(mensagens.registros().empty());
}

// The catalogue screens opened from the main screen, found by their form names.
QWidget* janelaAberta(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible())
            return w;
    return nullptr;
}

// Closes any open catalogue screens and flushes deferred deletes, so the next test starts without
// them.
void fechaCatalogo()
{
    for (const char* nome : {"ConProdutos", "ConPrincipaisMarcas"})
        if (QWidget* w = janelaAberta(QLatin1String(nome)))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TelaInicialTeste, F6OpensTheLaunchesWithoutAskingForTheInternet)
{
    c.dbCorvanta.defineBanco(banco.caminho());
    // Without internet, F6 still opens the product screen with the launches option ticked.
    plataforma.internet = false;
    mostra();
    QTest::keyClick(tela.get(), Qt::Key_F6);

    QWidget* produtos = janelaAberta(QStringLiteral("ConProdutos"));
    ASSERT_NE(produtos, nullptr);
    EXPECT_TRUE(produtos->findChild<QCheckBox*>(QStringLiteral("chbLancamento"))->isChecked());
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Nenhum registro encontrado")})
        << "the installed database has no products";
    fechaCatalogo();
}

TEST_F(TelaInicialTeste, F5AndF7RefuseWithoutTheInternet)
{
    c.dbCorvanta.defineBanco(banco.caminho());
    plataforma.internet = false;
    mostra();
    // F5 and F7 each give the same two messages and open no product screen. The messages are
    // cleared per key, so each key is judged alone.
    for (const Qt::Key tecla : {Qt::Key_F5, Qt::Key_F7}) {
        mensagens.limpa();
        QTest::keyClick(tela.get(), tecla);
        EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Conexão com Internet Inexistente"),
                                                   QStringLiteral("Necessário conexão com Internet para prosseguir")}));
        EXPECT_EQ(janelaAberta(QStringLiteral("ConProdutos")), nullptr);
    }
}

TEST_F(TelaInicialTeste, TheBrandsButtonOpensTheMainBrandsOnce)
{
    c.dbCorvanta.defineBanco(banco.caminho());
    mostra();
    // A second click is not expected to open another brands screen.
    QTest::mouseClick(tela->sbPrincipaisMarcas, Qt::LeftButton);
    QTest::mouseClick(tela->sbPrincipaisMarcas, Qt::LeftButton);

    int marcas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        marcas += w->objectName() == QLatin1String("ConPrincipaisMarcas") && w->isVisible();
    EXPECT_EQ(marcas, 1);
    fechaCatalogo();
}

class TelaInicialComServidor : public TelaInicialTeste
{
protected:
    void SetUp() override
    {
        TelaInicialTeste::SetUp();
        c.dbCorvanta.defineBanco(banco.caminho());
        c.dbServer.defineBanco(servidor.localizacao());
        // The server connection uses the test rig's password, so price checks can reach the test
        // server.
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
    }

    void atualizadoHa(int dias)
    {
        fb::Comando q(c.dbCorvanta, QStringLiteral("UPDATE PARAMETROS SET ATUALIZACAO = :Quando"));
        // Stores the last price update as now minus the given days. 1 day is inside the 7 days
        // allowed, and 30 is beyond them.
        q.parametro(QStringLiteral("Quando"), QDateTime::currentDateTime().addDays(-dias));
        q.executa(c.transacaoLocal());
    }

    BancoServidorTeste servidor;
};

TEST_F(TelaInicialComServidor, F7WithFreshPricesOpensTheLaunchesForThisCompany)
{
    atualizadoHa(1); // the distributor allows 7 days
    mostra();
    QTest::keyClick(tela.get(), Qt::Key_F7);

    QWidget* produtos = janelaAberta(QStringLiteral("ConProdutos"));
    ASSERT_NE(produtos, nullptr);
    EXPECT_TRUE(produtos->findChild<QCheckBox*>(QStringLiteral("chbLancamento"))->isChecked()) << "castova";
    EXPECT_FALSE(produtos->findChild<QCheckBox*>(QStringLiteral("chbPromocao"))->isChecked());
    EXPECT_FALSE(mensagens.textos().contains(QStringLiteral("Necessário fazer atualização do preços")));
    fechaCatalogo();
}

TEST_F(TelaInicialComServidor, F5WithOldPricesSaysSoAndStillOpensTheCatalogue)
{
    atualizadoHa(30);
    mostra();
    QTest::keyClick(tela.get(), Qt::Key_F5);

    // Old prices give the notice first, but the catalogue still opens.
    EXPECT_EQ(mensagens.textos().value(0), QStringLiteral("Necessário fazer atualização do preços"));
    EXPECT_NE(janelaAberta(QStringLiteral("ConProdutos")), nullptr);
    fechaCatalogo();
}

TEST_F(TelaInicialComServidor, F4PutsTheNewOrderInTheOrderListsPlace)
{
    atualizadoHa(1);
    mostra();
    // The order list is open when F4 is pressed, so the check below sees it replaced.
    QTest::keyClick(tela.get(), Qt::Key_F3);
    ASSERT_NE(janelaAberta(QStringLiteral("ConPedVendas")), nullptr);
    mensagens.limpa();

    QTest::keyClick(tela.get(), Qt::Key_F4);

    QWidget* pedido = janelaAberta(QStringLiteral("IncAltPedVendas"));
    ASSERT_NE(pedido, nullptr);
    // The list is closed in favour of the new order without any question or message.
    EXPECT_EQ(janelaAberta(QStringLiteral("ConPedVendas")), nullptr) << "the order list is closed";
    EXPECT_TRUE(mensagens.registros().empty()) << "closing the list asked nothing";
    pedido->close();
}

// The service report with the distributor out of reach: the error is shown and the program,
// its buttons and keys go on.
TEST_F(TelaInicialTeste, TheServiceReportWithTheServerOutOfReachShowsTheErrorAndTheProgramGoesOn)
{
    c.dbCorvanta.defineBanco(banco.caminho());
    // Port 1 on the local host, with a file that does not exist, so the server cannot be reached.
    c.dbServer.defineBanco(QStringLiteral("127.0.0.1/1:/naoexiste/servidor.fdb"));
    c.dbServer.defineSenha(QStringLiteral("x"));
    mostra();

    QTest::mouseClick(tela->sbGarantia, Qt::LeftButton);

    // Exactly one error is recorded, and the screen stays visible.
    ASSERT_EQ(mensagens.registros().size(), 1u);
    EXPECT_EQ(mensagens.registros().front().tipo, Registro::Erro);
    EXPECT_FALSE(mensagens.registros().front().texto.isEmpty());
    EXPECT_TRUE(tela->isVisible());
    mensagens.limpa();
    // After the failure, another button still works and gives its usual message.
    QTest::mouseClick(tela->sbDuplicatasPendentes, Qt::LeftButton);
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Nehuma Duplicata em aberto")});
}

TEST_F(TelaInicialComServidor, F4WithFreshPricesOpensANewOrder)
{
    atualizadoHa(1);
    mostra();
    QTest::keyClick(tela.get(), Qt::Key_F4);

    QWidget* pedido = janelaAberta(QStringLiteral("IncAltPedVendas"));
    ASSERT_NE(pedido, nullptr);
    EXPECT_FALSE(mensagens.textos().contains(QStringLiteral("Necessário fazer atualização do preços")));
    pedido->close();
}

// A shop registered by a real server sign-in, whose updates run from the main screen. The
// launcher fetch that ends every update waits until the test has looked at the screen.
class TelaInicialRegistrada : public TelaInicialTeste
{
protected:
    void SetUp() override
    {
        TelaInicialTeste::SetUp();
        // Fills the test server and sets its control flag before the sign-in. The sign-in then
        // uses the server path, version and carrier mask set in g just below.
        servidorPequeno::preenche(servidor.conexao());
        apoio::executa(servidor.conexao(), {"UPDATE CONTROLE SET CT_ATUALIZA_ACESSO_CLIENTE = 'T'"});
        Globais& g = Globais::atual();
        g.BancoServidor = servidor.localizacao();
        g.BancoServidorAlternativo = servidor.localizacao();
        g.MascaraTransportadora = QStringLiteral("000");
        g.Versao = QStringLiteral("10.02.013");
        c.dbCorvanta.defineBanco(banco.caminho());
        c.dbServer.defineBanco(servidor.localizacao());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
        c.Cripto.SetKey(servidorPequeno::Chave);
        EntradaAcessoServidor entrada;
        entrada.usuario = servidorPequeno::Usuario;
        entrada.senha = servidorPequeno::Senha;
        entrada.versao = g.Versao;
        entrada.mascaraTransportadora = g.MascaraTransportadora;
        ProgressoTeste p;
        // A real sign-in against the test server. Its result is applied to g, and the sign-in's
        // messages are cleared so the test judges only its own.
        const ResultadoAcessoServidor r = AcessoServidor(c, p, mensagens).ConectaServidor(entrada);
        ASSERT_TRUE(r.concluido);
        r.aplicaEm(g);
        mensagens.limpa();
        // The hook marks that the update reached the launcher step and sleeps in a loop until
        // liberaLancador is set. The update is thus held at that step while the test inspects the
        // screen. The flags are atomic_bool so both sides read fresh values.
        TelaAtualizacao::defineAtualizaLancador([this](const PedidoLancador&, Progresso&) {
            noLancador = true;
            while (!liberaLancador)
                QThread::msleep(5);
            return SituacaoLancador{true, {}};
        });
    }

    void TearDown() override
    {
        // The hook is released before it is removed, so an update still waiting in it can return.
        // Then every remaining screen except the main one is closed.
        liberaLancador = true;
        TelaAtualizacao::defineAtualizaLancador({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != tela.get())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TelaInicialTeste::TearDown();
    }

    BancoServidorTeste servidor;
    std::atomic_bool noLancador{false};
    std::atomic_bool liberaLancador{false};
};

// Counts visible update screens. The bool from the check adds 0 or 1.
int telasAtualizacao()
{
    int telas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        telas += qobject_cast<TelaAtualizacao*>(w) && w->isVisible();
    return telas;
}

// While an update runs the main screen works: its keys and buttons open their screens, even
// when the update was started by one of them. Nothing starts a second update meanwhile, and
// the program does not end under it.
TEST_F(TelaInicialRegistrada, WhileAnUpdateRunsTheMainScreenWorksButStartsNoOtherUpdate)
{
    struct Caso
    {
        const char* como;
        Qt::Key tecla;
        bool precosVencidos;
        const char* telaAtualizacao;
        const char* telaDepois; // opened by the key once the update ended
    };
    const Caso casos[] = {
        {"F12, the full update", Qt::Key_F12, false, "IncAltGeraBaseDados", nullptr},
        {"F5 with old prices, the price update", Qt::Key_F5, true, "IncAltAtualizaPrecos", "ConProdutos"},
    };
    mostra();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.como);
        // Reset every round, so the second case neither sees the first case's flag nor finds the
        // hook already released.
        noLancador = false;
        liberaLancador = false;
        if (caso.precosVencidos)
            apoio::executa(banco.conexao(), {"UPDATE PARAMETROS SET ATUALIZACAO = '2020-01-01 00:00:00'"});
        bool olhou = false;
        // Fires inside the key's handling while the update runs. It waits up to 30 s for the hook,
        // then acts on the main screen before releasing it.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return bool(noLancador); }, 30000));
            olhou = true;
            EXPECT_EQ(telasAtualizacao(), 1);
            EXPECT_NE(janelaAberta(QLatin1String(caso.telaAtualizacao)), nullptr);

            QTest::keyClick(tela.get(), Qt::Key_F3);
            QWidget* lista = janelaAberta(QStringLiteral("ConPedVendas"));
            EXPECT_NE(lista, nullptr) << "F3 opens the order list during the update";
            if (lista)
                lista->close();

            EXPECT_FALSE(tela->sbAtualizacao->isEnabled()) << "the update button is off while one runs";
            QTest::keyClick(tela.get(), Qt::Key_F12);
            QTest::mouseClick(tela->sbAtualizacao, Qt::LeftButton);
            // Abre refuses while another update is open, whichever screen asks.
            EXPECT_FALSE(TIncAltAtualizaPrecos::Abre(c, tela.get()));
            EXPECT_FALSE(TIncAltGeraBaseDados::Abre(c, tela.get()));
            EXPECT_EQ(telasAtualizacao(), 1) << "no second update";

            // Both Esc and close are tried, and the screen must stay visible while the update
            // runs.
            QTest::keyClick(tela.get(), Qt::Key_Escape);
            tela->close();
            EXPECT_TRUE(tela->isVisible()) << "the program does not end under a running update";
            // Released last, so the update finishes only after all the checks above.
            liberaLancador = true;
        });

        // Returns only once the update has ended, which is why olhou is expected to be true and no
        // update screen is left right after.
        QTest::keyClick(tela.get(), caso.tecla);

        EXPECT_TRUE(olhou);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(telasAtualizacao(), 0) << "the committed update closed its screen";
        EXPECT_TRUE(tela->sbAtualizacao->isEnabled());
        // F5 opens the catalogue once the price update ends. F12 opens nothing afterwards.
        if (caso.telaDepois) {
            EXPECT_NE(janelaAberta(QLatin1String(caso.telaDepois)), nullptr);
            fechaCatalogo();
        }
        // Only the price check's notice, and the order list's answer for a shop without orders.
        QStringList textos = mensagens.textos();
        textos.removeAll(QStringLiteral("Necessário fazer atualização do preços"));
        textos.removeAll(QStringLiteral("Nenhum registro localizado."));
        // Any other message means something else spoke during or after the update.
        EXPECT_EQ(textos, QStringList());
        mensagens.limpa();
    }
    EXPECT_TRUE(tela->isVisible());
}

} // namespace
