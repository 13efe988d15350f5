#include "reports/SaidaRelatorio.h"
#include "support/PastaBloqueada.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A few pages of text: far more bytes than the limits set below.
relatorio::Definicao Relatorio()
{
    relatorio::Definicao d;
    d.titulo = QStringLiteral("Listagem");
    d.linhas = 400;
    d.detalhe.altura = 14;
    d.detalhe.desenha = [](QPainter& p, const QRectF& area, int linha, const relatorio::Contexto&) {
        p.drawText(area, QStringLiteral("Linha %1 da listagem de peças").arg(linha));
    };
    return d;
}

QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

class SaidaPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        QFile anterior(arquivo());
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("versão anterior");
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("listagem.pdf")); }
    // What a failed write must leave: the older file alone.
    void confereIntacta() const
    {
        EXPECT_EQ(Le(arquivo()), QByteArray("versão anterior"));
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("listagem.pdf")});
    }

    QTemporaryDir pasta;
};

TEST_F(SaidaPdf, AWriteFailingPartWayLeavesTheOlderFileAndNothingElse)
{
    // Whole when the disk takes it (and the fonts are loaded before the fork below).
    QTemporaryDir outra;
    const QString inteiro = outra.filePath(QStringLiteral("inteiro.pdf"));
    ASSERT_TRUE(relatorio::ExportaPdf(Relatorio(), inteiro, {}));
    const QByteArray pdf = Le(inteiro);
    ASSERT_GT(pdf.size(), 16384);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));

    // The disk fills up part way: the process may write no file past 8 KiB.
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limite);
        _exit(relatorio::ExportaPdf(Relatorio(), arquivo(), {}) ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 1) << "the failure is reported";
    confereIntacta();
}

TEST_F(SaidaPdf, AFolderThatTakesNoFileGetsNone)
{
    PastaBloqueada bloqueio(pasta.path());
    if (!bloqueio.bloqueada())
        GTEST_SKIP() << "this file system cannot lock a folder";
    EXPECT_FALSE(relatorio::ExportaPdf(Relatorio(), arquivo(), {}));
    confereIntacta();
}

} // namespace
