/*
 * Exercises editing a stored order line. Fields open formatted with comma decimals, and saving
 * them unchanged writes nothing. A changed quantity is brought to whole packages and re-priced
 * from the list price in cents. A refused quantity or discount names the field to focus and brings
 * the stored value back, and under TALMOR rules the sixth discount is capped and noted once in the
 * observations.
 */
#include "orders/EdicaoLinha.h"

#include <gtest/gtest.h>

namespace {

using Resultado = GravacaoLinha::Resultado;
using Campo = GravacaoLinha::Campo;

// A line of 10 pieces in packages of 10, re-priced from a list price of four decimals; its
// chain 10, 5 and 6 % is also its maximum.
LinhaGravada linhaBase()
{
    LinhaGravada l;
    l.produtoGrid = QStringLiteral("A100 - FILTRO DE OLEO");
    l.codProduto = QStringLiteral("A100");
    l.preco = 100.005;
    // The stored net 80,37 differs from a fresh pricing (80,38), which shows whether the editor
    // re-prices a line that was not changed.
    l.precoLiquido = 80.37;
    l.quantidade = 10;
    l.embalagem = 10;
    l.unidade = QStringLiteral("PC");
    l.nf = l.os = l.maximos = Descontos7{10, 5, 0, 0, 0, 6, 0};
    return l;
}

const RegrasEdicao Castova{QStringLiteral("CASTOVA"), QStringLiteral("10000"), 0};

// Copies the current fields, replaces only the quantity, pushes them back through atualiza and
// saves with empty observations, so each call starts from what the editor shows.
GravacaoLinha gravaComQuantidade(EdicaoLinha& e, const QString& quantidade)
{
    CamposLinha c = e.campos();
    c.quantidade = quantidade;
    e.atualiza(c);
    return e.grava(QString());
}

TEST(EdicaoLinha, OpensWithTheStoredLineAndWritesNothingWhenLeftAsItIs)
{
    EdicaoLinha e(linhaBase(), Castova);
    EXPECT_EQ(e.campos().quantidade, QStringLiteral("10"));
    EXPECT_EQ(e.campos().preco, QStringLiteral("100,01"));
    EXPECT_EQ(e.campos().precoLiquido, QStringLiteral("80,37"));
    EXPECT_EQ(e.campos().nf[1], QStringLiteral("5,00"));
    // Saving unchanged fields is NadaMudou even when observations are passed.
    EXPECT_EQ(e.grava(QStringLiteral("obs")).resultado, Resultado::NadaMudou);
}

TEST(EdicaoLinha, AChangedQuantityIsRoundedAndPricedFromTheListPriceInCents)
{
    EdicaoLinha e(linhaBase(), Castova);
    const GravacaoLinha r = gravaComQuantidade(e, QStringLiteral("23"));
    ASSERT_EQ(r.resultado, Resultado::Grava);
    EXPECT_EQ(r.quantidade, 20);
    EXPECT_DOUBLE_EQ(r.preco, 100.01);
    // 100,01 -> 90,01 -> 85,51 -> 80,38.
    EXPECT_DOUBLE_EQ(r.partes.vlrLiq, 80.38);
    // The whole quantity lands in the nf part under these rules.
    EXPECT_EQ(r.partes.qtdNf, 20);
    EXPECT_EQ(e.campos().precoLiquido, QStringLiteral("80,38"));
}

TEST(EdicaoLinha, ARefusedQuantityWritesNothingUntilAnotherIsTyped)
{
    const struct
    {
        const char* quantidade;
        const char* mensagem;
    } casos[] = {{"", "Qtde. inválida"}, {"0", "Qtde. Inválida"}, {"abc", "Qtde. inválida"}};
    for (const auto& caso : casos) {
        EdicaoLinha e(linhaBase(), Castova);
        GravacaoLinha r = gravaComQuantidade(e, QString::fromUtf8(caso.quantidade));
        EXPECT_EQ(r.resultado, Resultado::Recusada) << caso.quantidade;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(r.foco, Campo::Quantidade);
        EXPECT_EQ(e.campos().quantidade, QStringLiteral("1"));
        // The "1" left in the field is not taken, and not told twice.
        r = e.grava(QString());
        EXPECT_EQ(r.resultado, Resultado::Recusada);
        EXPECT_TRUE(r.mensagem.isEmpty());
        // A new typing re-enables the quantity check, after which 30 is accepted.
        e.quantidadeDigitada();
        EXPECT_EQ(gravaComQuantidade(e, QStringLiteral("30")).resultado, Resultado::Grava);
    }
}

TEST(EdicaoLinha, APackageThatIsNotWholeLeavesTheQuantityAsTyped)
{
    LinhaGravada l = linhaBase();
    l.embalagem = 2.5;
    EdicaoLinha e(l, Castova);
    EXPECT_EQ(e.campos().embalagem, QStringLiteral("2,5"));
    const GravacaoLinha r = gravaComQuantidade(e, QStringLiteral("7"));
    ASSERT_EQ(r.resultado, Resultado::Grava);
    EXPECT_EQ(r.quantidade, 7);
}

TEST(EdicaoLinha, AChainBelowTheMaximumIsRefusedAndTheStoredLineComesBack)
{
    EdicaoLinha e(linhaBase(), Castova);
    CamposLinha c = e.campos();
    // Raising the second discount from 5 to 6 goes past the maximum of 5, so the save is refused
    // and the field returns to the stored 5,00.
    c.nf[1] = QStringLiteral("6,00");
    e.atualiza(c);
    const GravacaoLinha r = e.grava(QString());
    EXPECT_EQ(r.resultado, Resultado::Recusada);
    EXPECT_EQ(r.mensagem, QStringLiteral("Desconto maior que o permitido"));
    EXPECT_EQ(e.campos().nf[1], QStringLiteral("5,00"));
}

TEST(EdicaoLinha, TheAdditionalDiscountOfTalmorIsCheckedAndNotedOnce)
{
    const RegrasEdicao talmor{QStringLiteral("TALMOR"), QStringLiteral("10000"), 0};
    EdicaoLinha e(linhaBase(), talmor);
    CamposLinha c = e.campos();
    // 4,01 is one hundredth over the 4,00 cap, so the refusal points at the sixth discount and the
    // field is cleared to 0,00.
    c.nf[5] = c.os[5] = QStringLiteral("4,01");
    e.atualiza(c);
    GravacaoLinha r = e.grava(QString());
    EXPECT_EQ(r.resultado, Resultado::Recusada);
    EXPECT_EQ(r.mensagem, QStringLiteral("Desconto máximo permitido 4,00%"));
    EXPECT_EQ(r.foco, Campo::SextoDesconto);
    EXPECT_EQ(e.campos().nf[5], QStringLiteral("0,00"));

    c = e.campos();
    c.nf[5] = c.os[5] = QStringLiteral("2,5");
    e.atualiza(c);
    r = e.grava(QString());
    ASSERT_EQ(r.resultado, Resultado::Grava);
    // The accepted extra discount is written into the observations, formatted with two decimals
    // and the product code.
    EXPECT_EQ(r.observacoes, QStringLiteral("Adicionar descontos: 2,50% A100 -- "));
    EXPECT_EQ(r.nf[5], 2.5);
    // 100,01 -> 90,01 -> 85,51 -> 83,37.
    EXPECT_DOUBLE_EQ(r.partes.vlrLiq, 83.37);
    // When the observations already carry the note, saving again returns them unchanged, without a
    // second copy.
    EXPECT_EQ(e.grava(r.observacoes).observacoes, r.observacoes);
}

} // namespace
