/*
 * Checks that the seventeen shared images all load and are kept rather than reloaded, and that
 * lookups refuse unknown names and names that carry a path.
 */
#include "ui/Imagens.h"

#include <gtest/gtest.h>

TEST(Imagens, AllSharedOnesLoadAndStayKept)
{
    EXPECT_EQ(NomesImagensCompartilhadas().size(), 17);
    ASSERT_TRUE(CarregaImagensCompartilhadas());
    for (const QString& nome : NomesImagensCompartilhadas())
        EXPECT_FALSE(ImagemCompartilhada(nome).isNull()) << nome.toStdString();
    // Equal cache keys on two lookups mean the same stored pixmap is handed back each time.
    EXPECT_EQ(ImagemCompartilhada("SetaUp").cacheKey(), ImagemCompartilhada("SetaUp").cacheKey()) << "kept, not reloaded";
}

TEST(Imagens, UnknownNameOrNameWithAPathDoesNotLoad)
{
    EXPECT_TRUE(ImageIcon("NaoExiste").isNull());
    EXPECT_TRUE(ImageBmp("../imagens/Mais").isNull());
    EXPECT_TRUE(ImagemCompartilhada("").isNull());
    EXPECT_FALSE(ImageIcon("Mais").isNull());
    EXPECT_FALSE(ImageBmp("Barra_Divisao").isNull());
}
