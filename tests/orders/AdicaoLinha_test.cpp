/*
 * Drives VerificaAdicao, which decides whether a product line may join an order and returns the
 * first refusal that applies. It calls the given question callback only when the out-of-line check
 * is reached. The table records whether the callback ran, which shows the order of the checks:
 * duplicate first, then release and net price, then out-of-line stock and the question, then the
 * discount maximum.
 */
#include "orders/AdicaoLinha.h"

#include <gtest/gtest.h>

namespace {

TEST(VerificaAdicao, ChecksRunInTheClerksOrderAndTheQuestionOnlyWhenReached)
{
    const Descontos7 padrao{10, 5, 0, 0, 0, 0, 0};
    // Seven discounts; acima goes past the maximum only in the second, 6 against 5.
    const Descontos7 acima{10, 6, 0, 0, 0, 0, 0};
    const struct
    {
        const char* caso;
        bool jaNoPedido;
        double precoLiquido;
        const char* liberado;
        const char* status;
        double estoque;
        Descontos7 nf;
        bool resposta;
        RecusaAdicao esperada;
        bool perguntou;
    } casos[] = {
        {"sold", false, 85.5, "S", "L", 5, padrao, true, RecusaAdicao::Nenhuma, false},
        {"duplicate before anything else", true, 0, "N", "F", 0, acima, true, RecusaAdicao::JaAdicionado, false},
        {"no net price", false, 0, "S", "F", 5, padrao, true, RecusaAdicao::NaoLiberado, false},
        {"not released", false, 85.5, "N", "L", 5, padrao, true, RecusaAdicao::NaoLiberado, false},
        {"out of line without stock", false, 85.5, "S", "F", 0, acima, true, RecusaAdicao::ForaDeLinhaSemEstoque, false},
        {"out of line, confirmed", false, 85.5, "S", "F", 5, padrao, true, RecusaAdicao::Nenhuma, true},
        {"out of line, declined", false, 85.5, "S", "F", 5, acima, false, RecusaAdicao::ForaDeLinhaNaoConfirmado, true},
        {"confirmed, then over the maximum", false, 85.5, "S", "F", 5, acima, true, RecusaAdicao::DescontoAcimaDoMaximo, true},
        {"over the maximum", false, 85.5, "S", "L", 5, acima, true, RecusaAdicao::DescontoAcimaDoMaximo, false},
    };
    for (const auto& caso : casos) {
        ProdutoPedido produto;
        produto.liberado = QString::fromLatin1(caso.liberado);
        produto.status = QString::fromLatin1(caso.status);
        produto.estoque = caso.estoque;
        PrecoCarregado preco;
        preco.nf = caso.nf;
        preco.os = caso.nf;
        // The maximum is padrao in every case, so only the acima sets exceed it.
        preco.maximos = padrao;
        bool perguntou = false;
        const RecusaAdicao r = VerificaAdicao(produto, preco, caso.precoLiquido, 0, caso.jaNoPedido, [&] {
            perguntou = true;
            return caso.resposta;
        });
        EXPECT_EQ(r, caso.esperada) << caso.caso;
        EXPECT_EQ(perguntou, caso.perguntou) << caso.caso;
    }
}

TEST(VerificaAdicao, TheCashDiscountCountsAgainstTheMaximum)
{
    ProdutoPedido produto;
    produto.liberado = QStringLiteral("S");
    PrecoCarregado preco;
    preco.nf = preco.os = {10, 5, 0, 0, 0, 3, 0};
    preco.maximos = {10, 5, 0, 0, 0, 0, 0};
    const auto nunca = [] { return false; };
    // The sixth discount of 3 is over its maximum of 0 unless the cash discount passed is 3. With
    // 3 the line passes; with 0 it is refused.
    EXPECT_EQ(VerificaAdicao(produto, preco, 80, 3, false, nunca), RecusaAdicao::Nenhuma);
    EXPECT_EQ(VerificaAdicao(produto, preco, 80, 0, false, nunca), RecusaAdicao::DescontoAcimaDoMaximo);
}

} // namespace
