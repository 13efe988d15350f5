/*
 * Tests how a product photo is found and loaded. NomeFotoSeguro reduces a stored name to a plain
 * file name that cannot leave the photo folder. CarregaFotoProduto looks that name up in the
 * folder without regard to case and sets ajusta when a real photo was loaded. A missing photo
 * falls back to logoped.jpg in the program folder, or to a built-in 320×240 image. Each fixture
 * test gets a fresh temporary root with an "imagem" folder and a 7×5 logo.
 */
#include "catalogue/FotoProduto.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Separators, parentheses, asterisks, colons and control characters are removed. A result of only
// "." or ".." becomes empty, and "../x" keeps its dots but loses the slash.
TEST(NomeFotoSeguro, ANameOnlyInsideTheFolder)
{
    const std::pair<const char*, const char*> casos[] = {
        {"ABC123.jpg", "ABC123.jpg"}, {"a/b.jpg", "ab.jpg"}, {"pasta\\foto (1)*.jpg", "pastafoto 1.jpg"},
        {"../segredo.png", "..segredo.png"}, {"..", ""}, {"/..", ""}, {".", ""}, {"C:foto.jpg", "Cfoto.jpg"},
        {"\x01" "foto\n.jpg", "foto.jpg"}, {"", ""}, {"/\\()*", ""},
    };
    for (const auto& [nome, seguro] : casos)
        EXPECT_EQ(NomeFotoSeguro(QString::fromLatin1(nome)), QString::fromLatin1(seguro)) << nome;
}

class FotoProdutoTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        ASSERT_TRUE(QDir(raiz.path()).mkpath("imagem"));
        fotos = raiz.filePath("imagem");
        // Saved as PNG under a .jpg name, so loading has to go by content rather than extension.
        // The 7×5 size marks the logo in later checks.
        salva(raiz.filePath("logoped.jpg"), QSize(7, 5));
    }

    static void salva(const QString& caminho, const QSize& tamanho)
    {
        QImage imagem(tamanho, QImage::Format_RGB32);
        imagem.fill(Qt::red);
        ASSERT_TRUE(imagem.save(caminho, "PNG"));
    }

    QTemporaryDir raiz;
    QString fotos;
};

TEST_F(FotoProdutoTeste, ExistingPhotoFittedToTheFrame)
{
    salva(QDir(fotos).filePath("AB1.jpg"), QSize(40, 30));
    // "A/B(1).jpg" is cleaned to "AB1.jpg", which exists.
    const FotoProduto foto = CarregaFotoProduto(fotos, "A/B(1).jpg", raiz.path());
    EXPECT_TRUE(foto.ajusta);
    EXPECT_EQ(foto.imagem.size(), QSize(40, 30));
}

TEST_F(FotoProdutoTeste, ThePhotoIsFoundWhateverTheCaseOfItsName)
{
    salva(QDir(fotos).filePath("abc123.jpg"), QSize(40, 30));
    // The non-ASCII letter checks that the case-insensitive match covers more than ASCII. ABC124
    // does not exist, so it gets the logo and ajusta stays false.
    salva(QDir(fotos).filePath("Lente-Ç.PNG"), QSize(20, 10));
    const std::pair<const char*, QSize> casos[] = {
        {"ABC123.JPG", QSize(40, 30)}, {"abc123.jpg", QSize(40, 30)}, {"Abc123.Jpg", QSize(40, 30)},
        {"LENTE-ç.png", QSize(20, 10)}, {"ABC124.JPG", QSize(7, 5)},
    };
    for (const auto& [nome, tamanho] : casos) {
        const FotoProduto foto = CarregaFotoProduto(fotos, QString::fromUtf8(nome), raiz.path());
        EXPECT_EQ(foto.imagem.size(), tamanho) << nome;
        EXPECT_EQ(foto.ajusta, tamanho != QSize(7, 5)) << nome;
    }
}

TEST_F(FotoProdutoTeste, MissingShowsTheLogoFromTheProgramFolder)
{
    // Empty and dot-only names clean to nothing and show the logo.
    for (const char* nome : {"NAOEXISTE.jpg", "", "..", "."}) {
        const FotoProduto foto = CarregaFotoProduto(fotos, nome, raiz.path());
        EXPECT_FALSE(foto.ajusta) << nome;
        EXPECT_EQ(foto.imagem.size(), QSize(7, 5)) << nome;
    }
}

TEST_F(FotoProdutoTeste, NameClimbingFoldersDoesNotReachAnOutsideFile)
{
    salva(raiz.filePath("segredo.png"), QSize(50, 50));
    // The cleaned name "..segredo.png" is looked for inside the photo folder only, so the 50×50
    // file one level up is never loaded.
    const FotoProduto foto = CarregaFotoProduto(fotos, "../segredo.png", raiz.path());
    EXPECT_EQ(foto.imagem.size(), QSize(7, 5)) << "the file outside the photo folder must not be shown";
}

// A file that exists but is not an image gives a null image, not the logo.
TEST_F(FotoProdutoTeste, UnreadableFileLeavesTheFrameEmpty)
{
    QFile ruim(QDir(fotos).filePath("RUIM.jpg"));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    ruim.write("isto não é uma imagem");
    ruim.close();
    const FotoProduto foto = CarregaFotoProduto(fotos, "RUIM.jpg", raiz.path());
    EXPECT_TRUE(foto.imagem.isNull());
    EXPECT_FALSE(foto.ajusta);
}

// With the folder logo removed, the fallback is the image built into the program.
TEST_F(FotoProdutoTeste, WithoutALogoInTheFolderUsesTheProgramsOne)
{
    QFile::remove(raiz.filePath("logoped.jpg"));
    const FotoProduto foto = CarregaFotoProduto(fotos, "NAOEXISTE.jpg", raiz.path());
    EXPECT_EQ(foto.imagem.size(), QSize(320, 240)) << "the placeholder compiled into the program";
}

} // namespace
