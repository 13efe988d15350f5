/*
 * Checks that ColocaImagens fills each label with its named image and returns true, or returns
 * false at the first image that fails to load, logging an error followed by a support notice.
 */
#include "ui/ImagensTela.h"

#include "support/MensagensTeste.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(ColocaImagens, PlacesAllOrWarnsAtTheFirstMissingOne)
{
    MensagensTesteInstalado mensagens;
    QLabel topo, esquerda, resultado;
    EXPECT_TRUE(ColocaImagens({{&topo, "Consulta_Top"}, {&esquerda, "Consulta_Left"}}));
    EXPECT_FALSE(topo.pixmap().isNull());
    EXPECT_FALSE(esquerda.pixmap().isNull());
    EXPECT_TRUE(mensagens.registros().empty());

    // The second entry would load, so the label staying empty shows that entries after the failed
    // one are never placed.
    EXPECT_FALSE(ColocaImagens({{&resultado, "Inexistente"}, {&resultado, "Resultado_Pesquisa"}}));
    EXPECT_TRUE(resultado.pixmap().isNull()) << "stops at the failure";
    EXPECT_EQ(mensagens.registros(),
              (std::vector<MensagensTeste::Registro>{{MensagensTeste::Registro::Erro, "erro ao carregar a imagem "},
                                                     {MensagensTeste::Registro::Informacao,
                                                      "Entre em contato com o nosso suporte."}}));
}
