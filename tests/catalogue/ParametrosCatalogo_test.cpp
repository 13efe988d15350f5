/*
 * Checks that ParametrosCatalogo writes and reads the price margin, including clearing it, and
 * reads the last-update time and the group names from a test catalogue.
 */
#include "catalogue/ParametrosCatalogo.h"

#include "catalogue/CatalogoTeste.h"

namespace {

TEST(ParametrosCatalogo, MarginSavedAndReadBack)
{
    CatalogoTeste banco;
    fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Autocommit);
    ParametrosCatalogo parametros(banco.conexao(), t);

    parametros.gravaPercentual(30);
    EXPECT_EQ(banco.consulta("SELECT PERCENTUAL_PRECO FROM PARAMETROS").toDouble(), 30.0);
    EXPECT_EQ(parametros.le().percentual, 30);

    // nullopt stores NULL, and reading it back gives no margin rather than zero.
    parametros.gravaPercentual(std::nullopt);
    EXPECT_TRUE(banco.consulta("SELECT PERCENTUAL_PRECO FROM PARAMETROS").isNull());
    EXPECT_EQ(parametros.le().percentual, std::nullopt);
}

TEST(ParametrosCatalogo, LastUpdateAndGroups)
{
    CatalogoTeste banco;
    banco.executa("UPDATE PARAMETROS SET ATUALIZACAO = '2024-05-07 14:30:05'");
    banco.grupo(1, "SUSPENSAO");
    banco.grupo(2, "FREIOS");
    banco.grupo(3, "MOTOR");
    fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Autocommit);
    ParametrosCatalogo parametros(banco.conexao(), t);

    EXPECT_EQ(TextoUltimaAtualizacao(parametros.le().atualizacao), "Última Atualização: 07/05/2024 14:30:05");
    // Groups come back sorted by name, not in key order 1, 2, 3.
    EXPECT_EQ(parametros.grupos(), (QStringList{"FREIOS", "MOTOR", "SUSPENSAO"}));
}

} // namespace
