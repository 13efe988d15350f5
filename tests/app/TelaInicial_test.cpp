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
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Registro = MensagensTeste::Registro;

class TelaInicialTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        anterior = Globais::atual();
        Globais::atual() = Globais();
        Globais::atual().BancoLocal = banco.caminho();
        configuracoes = std::make_unique<Configuracoes>(pasta.filePath(QStringLiteral("corvanta.ini")));
        tela = std::make_unique<TTelaInicial>(c);
    }

    void TearDown() override
    {
        tela.reset();
        Globais::atual() = anterior;
    }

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

    bool formCreate() { return tela->FormCreate(*configuracoes, pasta.path()); }

    void mostra()
    {
        Globais::atual().CaminhoSistema = pasta.path() + QLatin1Char('/');
        tela->show();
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
    tela->move(300, 200);

    ASSERT_TRUE(formCreate());

    EXPECT_TRUE(tela->Acessou);
    EXPECT_TRUE(mensagens.registros().empty());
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
    c.dbCorvanta.defineBanco(banco.caminho());
    c.dbCorvanta.abre();
    mostra();
    const Registro pergunta{Registro::Pergunta, QStringLiteral("Deseja realmente fechar o sistema")};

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
    MensagensQueInsistem insistente;
    mostra();
    insistente.tela = tela.get();
    insistente.respondePergunta(false);

    QTest::keyClick(tela.get(), Qt::Key_Escape);

    EXPECT_EQ(insistente.registros(),
              (std::vector<Registro>{{Registro::Pergunta, QStringLiteral("Deseja realmente fechar o sistema")}}));
    EXPECT_TRUE(tela->isVisible());
}

TEST_F(TelaInicialTeste, F3AndTheOrderListButtonOpenOneOrderList)
{
    c.dbCorvanta.defineBanco(banco.caminho());
    mostra();
    for (BotaoImagem* botao : tela->findChildren<BotaoImagem*>())
        EXPECT_TRUE(botao->isEnabled()) << botao->objectName().toStdString();
    QTest::keyClick(tela.get(), Qt::Key_F3);
    QTest::mouseClick(tela->sbConsultaPedido, Qt::LeftButton);
    int listas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ConPedVendas") && w->isVisible()) {
            ++listas;
            w->close();
        }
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
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
    }

    void atualizadoHa(int dias)
    {
        fb::Comando q(c.dbCorvanta, QStringLiteral("UPDATE PARAMETROS SET ATUALIZACAO = :Quando"));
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

    EXPECT_EQ(mensagens.textos().value(0), QStringLiteral("Necessário fazer atualização do preços"));
    EXPECT_NE(janelaAberta(QStringLiteral("ConProdutos")), nullptr);
    fechaCatalogo();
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

} // namespace
