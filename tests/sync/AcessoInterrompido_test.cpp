/*
 * Kills a child process while it is writing the downloaded products and checks that the local
 * tables are exactly as they were, that the interruption marker was left, and that the next
 * sign-in rebuilds the indexes before downloading and then completes with the server's changes.
 * The child runs the same sign-in on the same local file and is steered through environment
 * variables and arguments; this process must close its own connection to that file before starting
 * it.
 */
#include "data/Globais.h"
#include "data/Compartilhados.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "sync/AcessoServidor.h"
#include "sync/DownloadInterrompido.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ProgressoTeste.h"
#include "tests/sync/ServidorPequeno.h"
#include "CaminhosBuild.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Signs in with a fresh shared state on the given local file and reports only whether the run
// completed; progress and messages go to the caller's recorders.
bool entra(const QString& caminhoLocal, ProgressoTeste& progresso, MensagensTeste& mensagens)
{
    Compartilhados c;
    c.dbCorvanta.defineBanco(caminhoLocal);
    c.dbServer.defineSenha(Rig::instancia().fbSenha());
    c.Cripto.SetKey(servidorPequeno::Chave);
    EntradaAcessoServidor entrada;
    entrada.usuario = servidorPequeno::Usuario;
    entrada.senha = servidorPequeno::Senha;
    entrada.versao = QStringLiteral("10.02.013");
    entrada.nomeComputador = QStringLiteral("ESTACAO-LOJA01");
    entrada.mascaraTransportadora = QStringLiteral("0");
    AcessoServidor acesso(c, progresso, mensagens);
    return acesso.ConectaServidor(entrada).concluido;
}

// A process killed while it writes the downloaded catalogue leaves the local tables exactly as
// they were (nothing is committed before the end), and the next sign-in completes.
TEST(AcessoInterrompido, ProcessKilledMidDownloadLeavesNothingAndTheNextSignInFinishes)
{
    BancoTeste local;
    BancoServidorTeste servidor;
    PlataformaTesteInstalada plataforma;
    servidorPequeno::preenche(servidor.conexao());
    // Enough products for the download to be caught in the middle.
    apoio::executa(servidor.conexao(), {QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1000; BEGIN WHILE (I < 3000) DO BEGIN "
        "INSERT INTO CADPRO (PRODUTO, PR_CODPRO, PR_DESCRI, PR_PRECO, PR_QTDPRO1, PR_LIBERADO, PR_CODLINFOR) "
        "VALUES (:I, 'EX-' || :I, 'PRODUTO ' || :I, 10, 5, 'S', '300'); I = I + 1; END END")});
    Globais::atual().BancoServidor = servidor.localizacao();
    Globais::atual().BancoServidorAlternativo = servidor.localizacao();

    ProgressoTeste progresso;
    MensagensTeste mensagens;
    ASSERT_TRUE(entra(local.caminho(), progresso, mensagens));
    EXPECT_EQ(DownloadInterrompido::textoMarca(local.conexao()), QString());
    // A clean first sign-in leaves no marker and never shows the index rebuild.
    EXPECT_FALSE(progresso.rotulos.contains(QStringLiteral("Reorganizando Índices:")));

    // Four changes, each checked after the final sign-in: prices go up by 1, carrier 3 goes away,
    // group 9 appears and the order counter becomes 77.
    apoio::executa(servidor.conexao(), {QStringLiteral("UPDATE CADPRO SET PR_PRECO = PR_PRECO + 1"),
                                        QStringLiteral("DELETE FROM CADTRAN WHERE TRANSPORTADORA = 3"),
                                        QStringLiteral("INSERT INTO CADGRU VALUES (9, 'Elétrica')"),
                                        QStringLiteral("UPDATE CADCLI SET PEDIDO_SRV = 77 WHERE CL_SEQCLI = 1234")});
    const QStringList antes = apoio::fotografiaLocal(local.conexao());
    // The child process opens the file embedded: this one must let go of it first.
    local.conexao().fecha();

    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The secrets reach the child through its environment rather than its arguments.
    ambiente.insert(QStringLiteral("CORVANTA_FB_SENHA"), Rig::instancia().fbSenha());
    ambiente.insert(QStringLiteral("CORVANTA_ACESSO_SENHA"), servidorPequeno::Senha);
    ambiente.insert(QStringLiteral("CORVANTA_CHAVE_CIFRA"), servidorPequeno::Chave);
    filho.setProcessEnvironment(ambiente);
    // The child's error output goes straight to this test's error output; only its standard output
    // is read below.
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QStringLiteral(CORVANTA_ACESSO_FILHO),
                {local.caminho(), servidor.localizacao(), servidorPequeno::Usuario, QStringLiteral("--pausa-em"),
                 QStringLiteral("1500")});
    ASSERT_TRUE(filho.waitForStarted());
    QStringList saida;
    // Reads lines until the child says it has paused or stops running; each wait lasts at most one
    // second, and all output is kept for the failure message.
    while (!saida.contains(QStringLiteral("pausado")) && filho.state() == QProcess::Running) {
        filho.waitForReadyRead(1000);
        while (filho.canReadLine())
            saida << QString::fromUtf8(filho.readLine()).trimmed();
    }
    ASSERT_TRUE(saida.contains(QStringLiteral("pausado"))) << saida.join(QLatin1Char('\n')).toStdString();
    // The pause came during the product download, the part whose writes must not survive.
    ASSERT_TRUE(saida.contains(QStringLiteral("Atualizando Produtos:")));
    // Killing the child makes it end abnormally, so nothing after the pause gets a chance to
    // commit, which the crash exit status below confirms.
    filho.kill();
    ASSERT_TRUE(filho.waitForFinished());
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);

    // Same snapshot as before the child ran: none of the partial product writes were committed.
    EXPECT_EQ(apoio::fotografiaLocal(local.conexao()), antes);
    // The killed download left its marker, so the next one rebuilds the indexes first.
    EXPECT_NE(DownloadInterrompido::textoMarca(local.conexao()), QString());

    mensagens.limpa();
    progresso.rotulos.clear();
    ASSERT_TRUE(entra(local.caminho(), progresso, mensagens));
    EXPECT_EQ(mensagens.textos(), QStringList{"Operação executada com sucesso!"});
    // The rebuild label must exist (index not -1) and come before the product download starts.
    const auto reparo = progresso.rotulos.indexOf(QStringLiteral("Reorganizando Índices: OK"));
    EXPECT_GE(reparo, 0);
    EXPECT_LT(reparo, progresso.rotulos.indexOf(QStringLiteral("Atualizando Produtos:")));
    EXPECT_EQ(DownloadInterrompido::textoMarca(local.conexao()), QString());
    // Product 1500 was priced 10 and the server added 1, so 11 shows the new download really ran
    // to the end.
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 1500").toDouble(), 11.0);
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT TRANSPORTADORA FROM TRANSPORTADORAS"), QStringList{"15"});
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT DESCRICAO FROM GRUPOS WHERE GRUPO = 9").toString(), "Elétrica");
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT GEN_ID(PEDIDO_SRV, 0) FROM RDB$DATABASE").toInt(), 77);
}

} // namespace
