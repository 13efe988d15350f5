/*
 * Runs the distributor tool as a separate process against test databases, checking its exit codes
 * and output for the database check, the help text and bad usage.
 */
#include "CaminhosBuild.h"
#include "data/CriacaoBanco.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Execucao
{
    // Stays -1 when the process did not end normally, so a crash never passes as exit code 0.
    int codigo = -1;
    QString saida;
    QString erros;
};

// The kit as the distributor runs it, built beside the model database.
Execucao Distribuidor(const QStringList& argumentos)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // ISC_PASSWORD is set in the child's environment so the tool can attach without being given a
    // password.
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("masterkey"));
    processo.setProcessEnvironment(ambiente);
    processo.start(QFileInfo(QStringLiteral(CORVANTA_BANCO_MODELO)).dir().filePath(QStringLiteral("../corvanta-distribuidor")),
                   argumentos);
    // Closing stdin lets the tool see end of input instead of waiting on it.
    processo.closeWriteChannel();
    // Waits up to 60 seconds; the outputs are read only after the process ends.
    EXPECT_TRUE(processo.waitForFinished(60000));
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardOutput()), QString::fromUtf8(processo.readAllStandardError())};
}

TEST(Distribuidor, TheDatabaseCheckEndsInErrorOnlyWhenSomethingBlocksTheShops)
{
    BancoTeste banco(QStringLiteral("servidor"));
    // The test's own connection is closed before each run, so the tool reaches the file with no
    // attachment of this process open.
    banco.conexao().fecha();
    const Execucao bom = Distribuidor({QStringLiteral("verifica-banco"), banco.caminho()});
    EXPECT_EQ(bom.codigo, 0) << bom.erros.toStdString();
    EXPECT_TRUE(bom.saida.endsWith(QStringLiteral("Resultado: o banco atende ao sistema.\n"))) << bom.saida.toStdString();

    // Dropping one column the shops need must turn the result into exit code 1 with an error line
    // naming the column and its type.
    executaScript(banco.conexao(), QStringLiteral("ALTER TABLE CADCLI DROP CL_CODFAT;\n"));
    banco.conexao().fecha();
    const Execucao ruim = Distribuidor({QStringLiteral("verifica-banco"), banco.caminho()});
    EXPECT_EQ(ruim.codigo, 1);
    EXPECT_TRUE(ruim.saida.contains(QStringLiteral("ERRO: falta a coluna CADCLI.CL_CODFAT (VARCHAR(5)).\n"))) << ruim.saida.toStdString();
}

TEST(Distribuidor, HelpInPortugueseAndUsageErrors)
{
    const Execucao ajuda = Distribuidor({QStringLiteral("--help")});
    EXPECT_EQ(ajuda.codigo, 0);
    EXPECT_TRUE(ajuda.saida.startsWith(QStringLiteral("Uso: corvanta-distribuidor <comando>"))) << ajuda.saida.toStdString();
    // No command, "publica" without arguments and "--chave" without a value are each usage errors:
    // exit code 2 with a pointer to --help on stderr.
    for (const QStringList& errado : {QStringList{}, QStringList{QStringLiteral("publica")},
                                      QStringList{QStringLiteral("assina"), QStringLiteral("--chave")}}) {
        const Execucao e = Distribuidor(errado);
        EXPECT_EQ(e.codigo, 2) << errado.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(e.erros.contains(QStringLiteral("corvanta-distribuidor --help"))) << e.erros.toStdString();
    }
}

} // namespace
