/*
 * Exercises InstalacaoUsuario, which mirrors a package-installed program folder into a per-user
 * copy. The fixture lays out a fake installation under a temporary root, with a version file, two
 * executables, a read-only model database and a logo, and names the folder the copy should use.
 * Each test calls prepara once, or again after rewriting files on either side. It then reads the
 * copy back to see which files follow the package and which keep what the shop put there.
 */
#include "launcher/InstalacaoUsuario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray le(const QString& arquivo)
{
    QFile f(arquivo);
    // A file that cannot be opened reads as empty bytes, so a missing copy fails any comparison
    // with non-empty contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& arquivo, const QByteArray& conteudo, QFile::Permissions permissoes = {})
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    f.close();
    // The default empty set leaves the permissions the new file was given.
    if (permissoes)
        ASSERT_TRUE(QFile::setPermissions(arquivo, permissoes));
}

// The owner may read, write and run, others may read and run, and the group gets nothing.
const QFile::Permissions executavel = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
// No one may write, as the package's files are laid out.
const QFile::Permissions somenteLeitura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;

// A folder as the package installs it, at a given version, and the user's copy beside it.
class InstalacaoDoUsuario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_TRUE(QDir(raiz_.path()).mkpath(QStringLiteral("opt")));
        instalada_ = raiz_.filePath(QStringLiteral("opt"));
        copia_ = raiz_.filePath(QStringLiteral("home/.local/share/corvanta"));
        instalaPacote("10.2.13", "lancador 1", "cliente 1");
        grava(arquivoInstalado("CorvantaCli"), "banco modelo", somenteLeitura);
        grava(arquivoInstalado("logorel.jpg"), "logo 1", somenteLeitura);
    }

    void instalaPacote(const QByteArray& versao, const QByteArray& lancador, const QByteArray& cliente)
    {
        grava(arquivoInstalado("pacote.versao"), versao + '\n', somenteLeitura);
        grava(arquivoInstalado("zuziro-revedav"), lancador, executavel);
        grava(arquivoInstalado("corvanta-cliente"), cliente, executavel);
    }

    QString arquivoInstalado(const char* nome) const { return QDir(instalada_).filePath(QString::fromUtf8(nome)); }
    QString arquivoCopia(const char* nome) const { return QDir(copia_).filePath(QString::fromUtf8(nome)); }

    QTemporaryDir raiz_;
    QString instalada_;
    QString copia_;
};

TEST_F(InstalacaoDoUsuario, OnlyAFolderMarkedByThePackageRunsAUserCopy)
{
    // Removing pacote.versao is enough to take the folder off the package path.
    EXPECT_TRUE(InstalacaoUsuario::instaladaPorPacote(instalada_));
    QFile::remove(arquivoInstalado("pacote.versao"));
    EXPECT_FALSE(InstalacaoUsuario::instaladaPorPacote(instalada_));
}

TEST_F(InstalacaoDoUsuario, FirstStartCopiesTheProgramAndAWritableModelDatabase)
{
    InstalacaoUsuario::prepara(instalada_, copia_);

    EXPECT_EQ(le(arquivoCopia("zuziro-revedav")), "lancador 1");
    EXPECT_EQ(le(arquivoCopia("corvanta-cliente")), "cliente 1");
    EXPECT_TRUE(QFileInfo(arquivoCopia("corvanta-cliente")).isExecutable());
    EXPECT_EQ(le(arquivoCopia("CorvantaCli")), "banco modelo");
    // The model database came read-only from the package; the copy must let the owner write to it.
    EXPECT_TRUE(QFile::permissions(arquivoCopia("CorvantaCli")) & QFile::WriteOwner);
    EXPECT_EQ(le(arquivoCopia("logorel.jpg")), "logo 1");
    // pacote.copiado records the version the copy was made from, trailing newline included.
    EXPECT_EQ(le(arquivoCopia("pacote.copiado")), "10.2.13\n");
    // The copy runs in place: it never hands over to a copy of its own.
    EXPECT_FALSE(InstalacaoUsuario::instaladaPorPacote(copia_));
    // Nothing half-copied is left behind.
    EXPECT_EQ(QDir(copia_).entryList(QDir::Files).size(), 5);
}

TEST_F(InstalacaoDoUsuario, ANewerPackageReplacesTheProgramFilesAndKeepsTheShopsData)
{
    InstalacaoUsuario::prepara(instalada_, copia_);
    // The shop changes its database, adds its settings and swaps the logo in its copy.
    grava(arquivoCopia("CorvantaCli"), "banco da loja com pedidos");
    grava(arquivoCopia("corvanta.ini"), "[servidor]\n");
    grava(arquivoCopia("logorel.jpg"), "logo do distribuidor");

    instalaPacote("10.2.14", "lancador 2", "cliente 2");
    grava(arquivoInstalado("CorvantaCli"), "banco modelo novo", somenteLeitura);
    grava(arquivoInstalado("logoped.jpg"), "foto padrao", somenteLeitura);
    // Version 10.2.14 is newer than the 10.2.13 already copied, so the program files are replaced.
    InstalacaoUsuario::prepara(instalada_, copia_);

    EXPECT_EQ(le(arquivoCopia("zuziro-revedav")), "lancador 2");
    EXPECT_EQ(le(arquivoCopia("corvanta-cliente")), "cliente 2");
    EXPECT_EQ(le(arquivoCopia("pacote.copiado")), "10.2.14\n");
    // Files the shop holds are kept, even the database the new package replaced, while
    // logoped.jpg, absent from the copy, is brought in.
    EXPECT_EQ(le(arquivoCopia("CorvantaCli")), "banco da loja com pedidos");
    EXPECT_EQ(le(arquivoCopia("corvanta.ini")), "[servidor]\n");
    EXPECT_EQ(le(arquivoCopia("logorel.jpg")), "logo do distribuidor");
    EXPECT_EQ(le(arquivoCopia("logoped.jpg")), "foto padrao");
}

// The launcher update may have put a newer program into the copy; the same or an older package
// leaves it, and still restores a program file that went missing.
TEST_F(InstalacaoDoUsuario, TheSameOrAnOlderPackageKeepsTheCopysProgramFiles)
{
    InstalacaoUsuario::prepara(instalada_, copia_);
    grava(arquivoCopia("zuziro-revedav"), "lancador atualizado pelo distribuidor", executavel);

    // Compared number by number, 10.02.013 equals 10.2.13 and 10.1.99 is older. So the launcher
    // the copy holds survives each round, and pacote.copiado stays at 10.2.13.
    for (const QByteArray versao : {QByteArray("10.2.13"), QByteArray("10.02.013"), QByteArray("10.1.99")}) {
        SCOPED_TRACE(versao.toStdString());
        instalaPacote(versao, "lancador do pacote", "cliente do pacote");
        QFile::remove(arquivoCopia("corvanta-cliente"));
        InstalacaoUsuario::prepara(instalada_, copia_);
        EXPECT_EQ(le(arquivoCopia("zuziro-revedav")), "lancador atualizado pelo distribuidor");
        EXPECT_EQ(le(arquivoCopia("corvanta-cliente")), "cliente do pacote");
        EXPECT_EQ(le(arquivoCopia("pacote.copiado")), "10.2.13\n");
    }
}

TEST_F(InstalacaoDoUsuario, AFolderThatCannotBeMadeIsReported)
{
    // A plain file at this path stops any folder from being made beneath it.
    grava(raiz_.filePath(QStringLiteral("arquivo")), "x");
    const QString impossivel = raiz_.filePath(QStringLiteral("arquivo/corvanta"));
    try {
        InstalacaoUsuario::prepara(instalada_, impossivel);
        // Reached only when prepara returns without throwing.
        FAIL() << "no error";
    } catch (const InstalacaoUsuario::Erro& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Não foi possível criar a pasta ") + impossivel);
    }
}

} // namespace
