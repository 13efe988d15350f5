/*
 * Tests the sign-in screen TAcesso by driving it with QTest keyboard and mouse events. It runs
 * against a scratch local database and, in AcessoServidorTela, against a small distributor
 * database on the rig's server. The fixture swaps in fresh global state for each test and restores
 * it afterwards. It also installs test doubles for message boxes and platform queries, so
 * assertions read the recorded messages instead of waiting on dialogs. Tests that expect an
 * automatic sign-in call registra before abre, because once shown the screen signs in by itself
 * from the stored row.
 */
#include "data/Globais.h"
#include "data/Compartilhados.h"
#include "support/BancoTeste.h"
#include "support/Rig.h"
#include "tests/sync/ServidorPequeno.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "sync/Acesso_f.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Registro = MensagensTeste::Registro;

// Compared with EXPECT_EQ against recorded messages, so kind and exact text must both match what
// the screen shows.
const QString Invalido = QStringLiteral("Usuário ou Senha inválido");
const QString Esgotadas = QStringLiteral("Limite de tentativas de acesso esgotadas");

class AcessoTeste : public ::testing::Test
{
protected:
    // Every test starts from default globals, with CodCliente 0 and no server. The key must be set
    // before registra, since TextToCriptoHex uses it to store the password in the same form
    // SenhaUsuario is later checked against.
    void SetUp() override
    {
        anterior = Globais::atual();
        Globais::atual() = Globais();
        c.dbCorvanta.defineBanco(banco.caminho());
        c.Cripto.SetKey(QStringLiteral("270413"));
    }

    void TearDown() override
    {
        // The screen is destroyed first, while the test's globals are still the current ones.
        tela.reset();
        Globais::atual() = anterior;
    }

    // The local row of a registered installation, and the start-up's reading of it.
    void registra(const QString& usuario, const QString& senha, const QString& inicial = QStringLiteral("F"))
    {
        // There is no WHERE clause, so every row of USUARIOS is overwritten; inicial() reads the
        // first row back. CodCliente is set to the same 17 written to USUARIO.
        fb::Comando q(c.dbCorvanta, QStringLiteral("UPDATE USUARIOS SET USUARIO = 17, USUARIO_ACESSO = :Usuario, "
                                                   "NOME = 'Auto Peças Bandeirantes', SENHA = :Senha, INICIAL = :Inicial"));
        q.parametro(QStringLiteral("Usuario"), usuario);
        q.parametro(QStringLiteral("Senha"), c.Cripto.TextToCriptoHex(senha));
        q.parametro(QStringLiteral("Inicial"), inicial);
        q.executa(c.transacaoLocal());
        Globais::atual().CodCliente = 17;
    }

    // Lets tests see whether a sign-in turned a stored "T" into "F", as in the server test, or
    // left it alone.
    QString inicial()
    {
        fb::Comando q(c.dbCorvanta, QStringLiteral("SELECT INICIAL FROM USUARIOS"));
        q.abre(c.transacaoLocal());
        const QString valor = q.campo(0).texto();
        q.fecha();
        return valor;
    }

    void abre()
    {
        tela = std::make_unique<TAcesso>(c, acessou);
        // Kept after closing, so the test can look at it.
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        tela->show();
        // An ASSERT inside a helper only returns from abre; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    }

    // keyClicks goes through the widgets' own input handling, unlike setText, so upper-casing and
    // the five-character limit apply as they would for a user.
    void digita(const QString& usuario, const QString& senha)
    {
        tela->cbUsuario->setFocus();
        tela->cbUsuario->lineEdit()->clear();
        QTest::keyClicks(tela->cbUsuario->lineEdit(), usuario);
        tela->edSenha->clear();
        QTest::keyClicks(tela->edSenha, senha);
    }

    Globais anterior;
    BancoTeste banco;
    Compartilhados c;
    MensagensTesteInstalado mensagens;
    PlataformaTesteInstalada plataforma;
    // Passed by reference to the screen and set by it when the sign-in finishes; tests poll it
    // with qWaitFor.
    bool acessou = false;
    std::unique_ptr<TAcesso> tela;
};

// Nothing is typed: the stored user and password alone complete one attempt, and the INICIAL flag
// "F" is left unchanged.
TEST_F(AcessoTeste, ARegisteredInstallationSignsInByItselfAndCloses)
{
    registra(QStringLiteral("LOJA"), QStringLiteral("12345"));
    abre();

    ASSERT_TRUE(QTest::qWaitFor([&] { return acessou; }));
    EXPECT_FALSE(tela->isVisible());
    EXPECT_TRUE(mensagens.registros().empty());
    EXPECT_EQ(tela->lbAcesso->text(), QStringLiteral("Inicializando Sistema..."));
    const Globais& g = Globais::atual();
    EXPECT_EQ(g.UsuarioAcesso, QStringLiteral("LOJA"));
    EXPECT_EQ(g.CodCliente, 17);
    EXPECT_EQ(g.RazaoCliente, QStringLiteral("Auto Peças Bandeirantes"));
    EXPECT_EQ(g.SenhaUsuario, c.Cripto.TextToCriptoHex(QStringLiteral("12345")));
    EXPECT_EQ(tela->tentou, 1);
    EXPECT_EQ(inicial(), QStringLiteral("F"));
}

// The texts lbAcesso is painted with, in order, without repeats.
struct TextosPintados : QObject
{
    // Label whose text is read on each paint, while the filter stays installed.
    QLabel* rotulo;
    QStringList textos;
    explicit TextosPintados(QLabel* alvo) : rotulo(alvo) { alvo->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* evento) override
    {
        // Only changes are recorded: paints of A, A, B, A give the list A, B, A. Returning false
        // still lets the label paint itself.
        if (evento->type() == QEvent::Paint && (textos.isEmpty() || textos.last() != rotulo->text()))
            textos << rotulo->text();
        return false;
    }
};

TEST_F(AcessoTeste, TheClosingSequenceShowsItsTextsInOrder)
{
    registra(QStringLiteral("LOJA"), QStringLiteral("12345"));
    tela = std::make_unique<TAcesso>(c, acessou);
    tela->setAttribute(Qt::WA_DeleteOnClose, false);
    // Installed before show, so the first paint is recorded too.
    TextosPintados pintados(tela->lbAcesso);
    tela->show();

    ASSERT_TRUE(QTest::qWaitFor([&] { return acessou; }));
    const QStringList depoisDoOk{QStringLiteral("Verificando Usuário..."), QStringLiteral("Verificando Acesso..."),
                                 QStringLiteral("Inicializando Sistema...")};
    // Drops whatever was painted before the first after-OK text. If that text never appears, the
    // comparison fails and the whole list is printed.
    EXPECT_EQ(pintados.textos.mid(pintados.textos.indexOf(depoisDoOk.first())), depoisDoOk)
        << pintados.textos.join(" | ").toStdString();
}

// The screen against a distributor on the rig's server.
class AcessoServidorTela : public AcessoTeste
{
protected:
    void SetUp() override
    {
        AcessoTeste::SetUp();
        // Both the main and the alternative server address point at the same test database, so a
        // fallback reaches the same data.
        servidorPequeno::preenche(servidor.conexao());
        Globais::atual().BancoServidor = servidor.localizacao();
        Globais::atual().BancoServidorAlternativo = servidor.localizacao();
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
    }

    BancoServidorTeste servidor;
};

TEST_F(AcessoServidorTela, AStoredInitialFlagSignsInOnTheServerDownloadsAndEntersOnce)
{
    registra(servidorPequeno::Usuario, servidorPequeno::Senha, QStringLiteral("T"));
    abre();

    // Sixty seconds allows for the server sign-in and the download. Exactly one success message is
    // expected, and INICIAL ends as "F".
    ASSERT_TRUE(QTest::qWaitFor([&] { return acessou; }, 60000));
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Operação executada com sucesso!")});
    EXPECT_EQ(tela->cbUsuario->currentText(), servidorPequeno::Usuario);
    EXPECT_EQ(Globais::atual().CodCliente, servidorPequeno::Cliente);
    EXPECT_EQ(Globais::atual().UsuarioAcesso, servidorPequeno::Usuario);
    EXPECT_EQ(inicial(), QStringLiteral("F"));
    EXPECT_EQ(tela->tentou, 1);
    EXPECT_TRUE(tela->btOk->isEnabled() == false) << "signed in: OK stays off while the screen closes";
}

TEST_F(AcessoServidorTela, AWrongPasswordOnTheServerKeepsTheScreenOpenForAnotherTry)
{
    abre();
    digita(servidorPequeno::Usuario, QStringLiteral("99999"));
    QTest::mouseClick(tela->btOk, Qt::LeftButton);

    // Both messages arrive while the server check runs, so the test waits for the second before
    // asserting. The screen then returns to its welcome state with OK enabled and no client code
    // set.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mensagens.registros().size() >= 2; }, 60000));
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Usuário ou Senha não localizado"),
                                               QStringLiteral("Tente novamente")}));
    EXPECT_TRUE(tela->xErro);
    EXPECT_EQ(tela->lbAcesso->text(), QStringLiteral("Seja Bem Vindo!"));
    EXPECT_TRUE(tela->pbProgresso->isHidden());
    EXPECT_TRUE(tela->btOk->isEnabled());
    EXPECT_TRUE(tela->isVisible());
    EXPECT_FALSE(acessou);
    EXPECT_EQ(Globais::atual().CodCliente, 0);
}

TEST_F(AcessoTeste, WithoutAStoredUserTheScreenWaitsForTyping)
{
    abre();
    // Gives any automatic sign-in time to start; with no stored user none does, and INICIAL stays
    // "T".
    QTest::qWait(50);
    EXPECT_TRUE(mensagens.registros().empty());
    EXPECT_TRUE(tela->cbUsuario->currentText().isEmpty());
    EXPECT_TRUE(tela->edSenha->text().isEmpty());
    EXPECT_EQ(tela->lbAcesso->text(), QStringLiteral("Seja Bem Vindo !"));
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Conectar-se a Corvanta Network"));
    EXPECT_EQ(inicial(), QStringLiteral("T"));
}

TEST_F(AcessoTeste, TwoWrongPasswordsClearTheFieldsAndTheThirdGivesUp)
{
    // A client code is set but no user row is registered, so the typed LOJA/54321 never matches.
    Globais::atual().CodCliente = 17;
    abre();

    // After each of the first two failures the fields are emptied, focus returns to the user box
    // and the screen stays open. The third failure adds only the limit warning, not a third
    // invalid message, and closes the screen.
    for (int tentativa = 1; tentativa <= 2; ++tentativa) {
        digita(QStringLiteral("LOJA"), QStringLiteral("54321"));
        QTest::mouseClick(tela->btOk, Qt::LeftButton);
        EXPECT_EQ(tela->tentou, tentativa);
        EXPECT_TRUE(tela->cbUsuario->currentText().isEmpty());
        EXPECT_TRUE(tela->edSenha->text().isEmpty());
        EXPECT_EQ(tela->focusWidget(), tela->cbUsuario);
        EXPECT_TRUE(tela->isVisible());
    }
    digita(QStringLiteral("LOJA"), QStringLiteral("54321"));
    QTest::mouseClick(tela->btOk, Qt::LeftButton);

    EXPECT_EQ(mensagens.registros(), (std::vector<Registro>{{Registro::Erro, Invalido},
                                                             {Registro::Erro, Invalido},
                                                             {Registro::Aviso, Esgotadas}}));
    EXPECT_FALSE(tela->isVisible());
    EXPECT_FALSE(acessou);
}

TEST_F(AcessoTeste, TypedNamesAndPasswordsAreUpperCasedAndThePasswordStopsAtFive)
{
    abre();
    // "abc123x" becomes "ABC12": upper-cased, then cut at five typed characters.
    digita(QStringLiteral("loja"), QStringLiteral("abc123x"));
    EXPECT_EQ(tela->cbUsuario->currentText(), QStringLiteral("LOJA"));
    EXPECT_EQ(tela->edSenha->text(), QStringLiteral("ABC12"));
    EXPECT_EQ(tela->edSenha->echoMode(), QLineEdit::Password);

    // A longer text put in by the program can be shortened, not lengthened.
    tela->edSenha->setText(QStringLiteral("SEGREDO7"));
    tela->edSenha->end(false);
    QTest::keyClick(tela->edSenha, Qt::Key_Backspace);
    EXPECT_EQ(tela->edSenha->text(), QStringLiteral("SEGREDO"));
    QTest::keyClicks(tela->edSenha, QStringLiteral("x"));
    EXPECT_EQ(tela->edSenha->text(), QStringLiteral("SEGREDO"));
}

TEST_F(AcessoTeste, ThePasswordShowsOneAsteriskPerCharacter)
{
    abre();
    digita(QStringLiteral("loja"), QStringLiteral("abc"));
    EXPECT_EQ(tela->edSenha->displayText(), QStringLiteral("***"));
}

TEST_F(AcessoTeste, ALongerStoredPasswordIsStillFilledInAndSignsIn)
{
    // An eight-character stored password is placed in the field whole, not shortened, and still
    // signs in.
    registra(QStringLiteral("LOJA"), QStringLiteral("SEGREDO7"));
    abre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return acessou; }));
    EXPECT_TRUE(mensagens.registros().empty());
    EXPECT_EQ(tela->edSenha->text(), QStringLiteral("SEGREDO7"));
}

TEST_F(AcessoTeste, ANameWithAnApostropheIsCheckedAsAValue)
{
    // The apostrophe would end a quoted SQL literal. A successful sign-in shows the name reached
    // the lookup intact.
    registra(QStringLiteral("D'AVILA"), QStringLiteral("777"));
    abre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return acessou; }));
    EXPECT_TRUE(mensagens.registros().empty());
    EXPECT_EQ(Globais::atual().UsuarioAcesso, QStringLiteral("D'AVILA"));
}

// Answers every error box by clicking OK again, as an impatient user would
// while the message is on the screen.
struct MensagensQueClicam : MensagensTesteInstalado
{
    QPushButton* ok = nullptr;
    // Records the error, then clicks OK again while the screen is still handling the first click.
    // The test expects a single attempt and a single message, so the nested click must do nothing.
    void erro(const QString& texto) override
    {
        MensagensTesteInstalado::erro(texto);
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
    }
};

TEST_F(AcessoTeste, AClickWhileACheckRunsDoesNothing)
{
    // Built after the fixture's mensagens, it is the double that receives this test's messages, as
    // the assertion on insistente shows.
    MensagensQueClicam insistente;
    Globais::atual().CodCliente = 17;
    abre();
    insistente.ok = tela->btOk;
    digita(QStringLiteral("LOJA"), QStringLiteral("11111"));
    QTest::mouseClick(tela->btOk, Qt::LeftButton);

    EXPECT_EQ(tela->tentou, 1);
    EXPECT_EQ(insistente.registros(), (std::vector<Registro>{{Registro::Erro, Invalido}}));
}

TEST_F(AcessoTeste, OnceSignedInFurtherClicksAreIgnored)
{
    registra(QStringLiteral("LOJA"), QStringLiteral("12345"));
    abre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela->tentou == 1; }));
    // Calls the handler directly after the automatic attempt; the attempt counter must stay at 1.
    tela->btOkClick();
    EXPECT_EQ(tela->tentou, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return acessou; }));
}

TEST_F(AcessoTeste, TheProgramWindowAlreadyOpenEndsTheSignIn)
{
    Globais::atual().CodCliente = 17;
    // With a window of that title reported by the platform double, the screen shows an information
    // message and closes before any attempt is counted.
    plataforma.janelas << QStringLiteral("Corvanta Network Sistemas");
    abre();
    digita(QStringLiteral("LOJA"), QStringLiteral("12345"));
    QTest::mouseClick(tela->btOk, Qt::LeftButton);

    EXPECT_EQ(mensagens.registros(),
              (std::vector<Registro>{{Registro::Informacao, QStringLiteral("O aplicativo já está aberto!")}}));
    EXPECT_FALSE(tela->isVisible());
    EXPECT_FALSE(acessou);
    EXPECT_EQ(tela->tentou, 0);
}

TEST_F(AcessoTeste, CancelAndEscGiveUp)
{
    for (const bool comEsc : {false, true}) {
        // Each pass replaces tela, destroying the screen from the previous pass.
        abre();
        if (comEsc)
            QTest::keyClick(tela->focusWidget() ? tela->focusWidget() : tela.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(tela->BtCancelar, Qt::LeftButton);
        EXPECT_FALSE(tela->isVisible()) << comEsc;
        EXPECT_FALSE(acessou) << comEsc;
    }
}

TEST_F(AcessoTeste, TheScreenFreesItselfWhenClosed)
{
    // Not owned by a unique_ptr and WA_DeleteOnClose is left alone, so Cancel makes the screen
    // delete itself and QPointer turns null.
    QPointer<TAcesso> propria = new TAcesso(c, acessou);
    propria->show();
    QTest::mouseClick(propria->BtCancelar, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return propria.isNull(); }));
}

TEST_F(AcessoTeste, EnterMovesToTheNextField)
{
    abre();
    tela->activateWindow();
    // Waits until the window is active so the Return key reaches the focused user box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    tela->cbUsuario->setFocus();
    QTest::keyClick(tela->cbUsuario->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(tela->focusWidget(), tela->edSenha);
    EXPECT_TRUE(mensagens.registros().empty());
}

TEST_F(AcessoTeste, TheHiddenHotSpotsFillInTheMakersUser)
{
    abre();
    // A double-click on either hidden label replaces the typed user and empties the password
    // field.
    for (QLabel* ponto : {tela->Label2, tela->Label3}) {
        digita(QStringLiteral("LOJA"), QStringLiteral("123"));
        QTest::mouseDClick(ponto, Qt::LeftButton);
        EXPECT_EQ(tela->cbUsuario->currentText(), QStringLiteral("CORVANTA")) << ponto->objectName().toStdString();
        EXPECT_TRUE(tela->edSenha->text().isEmpty());
    }
}

} // namespace
