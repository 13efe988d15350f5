/*
 * Tests the launcher window. Its caption is announced through JanelaAnunciada exactly for the
 * window's lifetime, and iniciaCliente starts the client from the client's own folder or reports
 * failure through the installed test messages.
 */
#include "data/JanelaAnunciada.h"
#include "launcher/JanelaLancador.h"
#include "launcher/Lancador.h"
#include "support/MensagensTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Registro = MensagensTeste::Registro;

TEST(JanelaLancador, ItsCaptionIsAnnouncedExactlyWhileItLives)
{
    {
        TJanelaLancador janela;
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Corvanta Network Sistemas - Zuziro Revedav"));
        ASSERT_TRUE(janela.anunciada());
        EXPECT_TRUE(JanelaAnunciada::existe(Lancador::TituloJanela));
    }
    // Leaving the block destroyed the window, which withdraws the announcement.
    EXPECT_FALSE(JanelaAnunciada::existe(Lancador::TituloJanela));
}

TEST(JanelaLancador, StartsTheClientInTheClientsOwnFolderWithoutArguments)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString cliente = pasta.filePath(QStringLiteral("cliente"));
    const QString relato = pasta.filePath(QStringLiteral("relato"));
    {
        QFile script(cliente);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its working folder and argument count to a temporary name and then
        // renames it, so the test never reads a half-written file.
        script.write("#!/bin/sh\necho \"$(pwd) $#\" > relato.tmp && mv relato.tmp relato\n");
    }
    QFile::setPermissions(cliente, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    MensagensTesteInstalado mensagens;
    TJanelaLancador janela;

    ASSERT_TRUE(janela.iniciaCliente(cliente));

    // The client runs as its own process, so the test polls up to ten seconds for the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(relato); }, 10000));
    QFile lido(relato);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    // The expected text is the temporary folder followed by a count of 0 arguments.
    EXPECT_EQ(QString::fromUtf8(lido.readAll()).trimmed(), pasta.path() + QStringLiteral(" 0"));
    EXPECT_TRUE(mensagens.registros().empty());
}

TEST(JanelaLancador, AMissingClientIsReported)
{
    QTemporaryDir pasta;
    const QString cliente = pasta.filePath(QStringLiteral("corvanta-cliente"));
    MensagensTesteInstalado mensagens;
    TJanelaLancador janela;

    EXPECT_FALSE(janela.iniciaCliente(cliente));
    EXPECT_EQ(mensagens.registros(),
              (std::vector<Registro>{{Registro::Erro, QStringLiteral("Não foi possível iniciar o sistema: ") + cliente}}));
}

} // namespace
