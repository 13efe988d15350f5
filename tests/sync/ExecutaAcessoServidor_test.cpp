/*
 * Tests ExecutaAcessoServidor, which runs the server sign-in while a label and a progress bar on
 * the calling thread follow it. The fixture fills a small server database and points the globals
 * and the shared connections at it. executa() then runs the sign-in with a 5 ms timer ticking, to
 * prove that the caller's event loop kept turning. One test checks a successful result and the
 * final screen, and that globals change only through aplicaEm. The other checks that a wrong
 * password gives its messages in order and a result that aplicaEm does not apply.
 */
#include "data/Globais.h"
#include "data/Compartilhados.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "sync/ExecutaAcessoServidor.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ServidorPequeno.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The runner the sign-in screen calls: the engine on a worker, the screen on this thread.
class ExecutaAcessoServidorTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        servidorPequeno::preenche(servidor.conexao());
        // Both the main and the alternative server point at the same test database, so whichever
        // one the engine tries, it reaches the filled data.
        Globais::atual().BancoServidor = servidor.localizacao();
        Globais::atual().BancoServidorAlternativo = servidor.localizacao();
        Globais::atual().MascaraTransportadora = QStringLiteral("0");
        c.dbCorvanta.defineBanco(local.caminho());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
        // The key comes from the same servidorPequeno that wrote the server data in preenche().
        c.Cripto.SetKey(servidorPequeno::Chave);
        pbProgresso.hide();
    }

    // The timer belongs to this stack frame and stops when the call returns. batidas rises only if
    // this thread's event loop ran while the worker worked, which a plain blocking wait would not
    // allow.
    ResultadoAcessoServidor executa(const QString& senha)
    {
        // This thread's loop must keep running while the worker works.
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [this] { ++batidas; });
        relogio.start(5);
        return ExecutaAcessoServidor(&lbAcesso, &pbProgresso, servidorPequeno::Usuario, senha, c);
    }

    BancoTeste local;
    BancoServidorTeste servidor;
    PlataformaTesteInstalada plataforma;
    MensagensTesteInstalado mensagens;
    Compartilhados c;
    QLabel lbAcesso;
    QProgressBar pbProgresso;
    int batidas = 0;
};

TEST_F(ExecutaAcessoServidorTeste, ShowsTheProgressOnScreenAndReturnsTheResult)
{
    const ResultadoAcessoServidor r = executa(servidorPequeno::Senha);

    ASSERT_TRUE(r.concluido);
    EXPECT_EQ(r.CodCliente, servidorPequeno::Cliente);
    EXPECT_EQ(mensagens.textos(), QStringList{"Operação executada com sucesso!"});
    EXPECT_EQ(lbAcesso.text(), "Finalizando Atualizações: OK");
    EXPECT_TRUE(pbProgresso.isHidden());
    EXPECT_EQ(pbProgresso.maximum(), 2); // the last count: the carriers
    EXPECT_GT(batidas, 0);
    // The screen's own connections were never used; the global state is the caller's to fill.
    EXPECT_FALSE(c.dbCorvanta.aberta());
    EXPECT_FALSE(c.dbServer.aberta());
    EXPECT_NE(Globais::atual().CodCliente, servidorPequeno::Cliente);
    // The engine wrote the user into the local database through its own connection, not through
    // c.dbCorvanta, which stays closed.
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT USUARIO_ACESSO FROM USUARIOS").toString(), "LOJA");

    // aplicaEm is the only step that copies the result into the globals. CodCliente is reset
    // afterwards because Globais::atual() is shared by every test in the process.
    r.aplicaEm(Globais::atual());
    EXPECT_EQ(Globais::atual().CodCliente, servidorPequeno::Cliente);
    EXPECT_EQ(Globais::atual().EmpresaNome, "CASTOVA");
    Globais::atual().CodCliente = 0;
}

TEST_F(ExecutaAcessoServidorTeste, WorkerMessagesArriveInOrderAndARefusedResultIsNotApplied)
{
    // The password is not the one servidorPequeno stored, so the server refuses the user.
    const ResultadoAcessoServidor r = executa(QStringLiteral("00000"));

    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(mensagens.textos(), (QStringList{"Usuário ou Senha não localizado", "Tente novamente"}));
    // The label ends on the welcome text, not on a step marked OK, because a refused sign-in stops
    // before any update step.
    EXPECT_EQ(lbAcesso.text(), "Seja Bem Vindo!");

    // The sentinel -1 shows that aplicaEm on a result with concluido false leaves CodCliente
    // untouched. It is then reset to 0 for the tests that follow.
    Globais::atual().CodCliente = -1;
    r.aplicaEm(Globais::atual());
    EXPECT_EQ(Globais::atual().CodCliente, -1);
    Globais::atual().CodCliente = 0;
}

} // namespace
