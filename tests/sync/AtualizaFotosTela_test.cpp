/*
 * Drives the photo update the way the screen starts it. Three demo archives of 6 MiB each are
 * written under a temporary root, which is set as the account's local folder. The shared globals
 * point the photo folder at a second temporary directory, and IniciaAtualizaFotos is called with a
 * label and a progress bar. The test then spins the event loop until the execution's terminou
 * signal arrives. It checks the result, the single success message, the gauge moves, the hidden
 * widgets, the unpacked photos and the rows in ARQUIVOS_IMG.
 */
#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "sync/AtualizaFotosTela.h"
#include "sync/demo/ZipDemo.h"
#include "tests/sync/ApoioBanco.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The main screen's photo button over the demo's local folder: the run goes on a worker while
// this thread keeps its loop, and the label and gauge follow it.
TEST(AtualizaFotosTela, RunsOffTheScreenThreadShowsByteProgressAndIgnoresASecondClick)
{
    QTemporaryDir raiz;
    QTemporaryDir programa;
    const QString imagens = QDir(raiz.path()).filePath(QStringLiteral("Web/castova/imagens"));
    QDir().mkpath(imagens);
    // 6 MiB per archive gives the byte gauge room to move several times within each transfer; the
    // loop fills the bytes from their index so the content varies instead of repeating one value.
    QByteArray foto(6 * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < foto.size(); ++i)
        foto[i] = char((i * 2654435761u) >> 11);
    for (int n = 1; n <= 3; ++n)
        GravaZipDemo(QDir(imagens).filePath(QStringLiteral("fotos%1.zip").arg(n)),
                     {{QStringLiteral("F%1.JPG").arg(n), foto}}, false);

    Globais& g = Globais::atual();
    g.FtpPasta = QStringLiteral("Web/castova");
    // The photo folder sits in a temporary directory apart from the source root, so the entryList
    // at the end sees only the unpacked photos.
    g.CaminhoImagens = programa.path() + QStringLiteral("/imagem/");
    BancoTeste banco;
    Compartilhados c;
    c.dbCorvanta.defineBanco(banco.caminho());
    MensagensTesteInstalado mensagens;
    ContaArquivos conta;
    // Only pastaLocal is set on the account, and the run still fetches the three archives from
    // this temporary root, as the baixados check below expects.
    conta.pastaLocal = raiz.path();

    QLabel lbAcesso;
    QProgressBar pbProgresso;
    pbProgresso.hide();
    int posicoes = 0;
    // Only emissions with a positive value are counted, so resets to zero when the run starts or
    // ends do not count toward the three moves expected below.
    QObject::connect(&pbProgresso, &QProgressBar::valueChanged, [&](int valor) { posicoes += valor > 0; });
    bool terminou = false;
    ResultadoAtualizaFotos resultado;

    ExecucaoAtualizaFotos* execucao = IniciaAtualizaFotos(&lbAcesso, &pbProgresso, c, conta);
    ASSERT_NE(execucao, nullptr);
    // The flag and result are written only by this slot, and the wait loop below stops on the
    // flag.
    QObject::connect(execucao, &ExecucaoAtualizaFotos::terminou, [&](const ResultadoAtualizaFotos& r) {
        resultado = r;
        terminou = true;
    });
    EXPECT_FALSE(lbAcesso.isHidden()) << "the label shows while the update runs";
    EXPECT_EQ(IniciaAtualizaFotos(&lbAcesso, &pbProgresso, c, conta), nullptr) << "a second click does nothing";

    QElapsedTimer relogio;
    relogio.start();
    // qWait keeps this thread's event loop running so signals from the worker reach their slots;
    // after 60 seconds the wait gives up and the ASSERT below fails instead of hanging.
    while (!terminou && relogio.elapsed() < 60000)
        QTest::qWait(5);
    ASSERT_TRUE(terminou);
    EXPECT_TRUE(resultado.concluida);
    EXPECT_EQ(resultado.baixados, 3);
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Atualização das imagens executada com sucesso")});
    EXPECT_GE(posicoes, 3) << "the gauge moves with the bytes of each archive";
    EXPECT_TRUE(lbAcesso.isHidden());
    EXPECT_TRUE(pbProgresso.isHidden());
    EXPECT_EQ(QDir(g.CaminhoImagens).entryList(QDir::Files),
              (QStringList{QStringLiteral("F1.JPG"), QStringLiteral("F2.JPG"), QStringLiteral("F3.JPG")}));
    EXPECT_EQ(apoio::linhas(banco.conexao(), QStringLiteral("SELECT ARQUIVO FROM ARQUIVOS_IMG ORDER BY 1")),
              (QStringList{QStringLiteral("fotos1.zip"), QStringLiteral("fotos2.zip"), QStringLiteral("fotos3.zip")}));

    // Once ended, the button starts a new run.
    ExecucaoAtualizaFotos* outra = IniciaAtualizaFotos(&lbAcesso, &pbProgresso, c, conta);
    ASSERT_NE(outra, nullptr);
    delete outra; // the screen closing in the middle stops the worker and waits for it
}

} // namespace
