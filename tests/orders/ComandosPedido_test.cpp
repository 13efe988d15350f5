/*
 * Table tests for the plain rules behind the order entry screen's commands: whether it may save,
 * whether a line may be added, what closing the screen does, and the notice and refusal texts.
 * Every PodeSalvar case starts from one complete snapshot and changes a single field, so each
 * expected result is tied to the field that decides it.
 */
#include "orders/ComandosPedido.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

SituacaoGravacao completa()
{
    // A Digitado order with lines, code, customer, billing code and freight filled and its issue
    // date present, so nothing in it blocks a save.
    return {QStringLiteral("Digitado"), true, QStringLiteral("000001"), QStringLiteral("AUTO PECAS MODELO"),
            QStringLiteral("10000"), QStringLiteral("CIF"), false};
}

TEST(PodeSalvar, EveryPieceOfTheOrderMustBeThereAndTheOrderStillTheShops)
{
    const struct
    {
        const char* caso;
        std::function<void(SituacaoGravacao&)> muda;
        bool esperado;
    } casos[] = {
        {"complete", [](SituacaoGravacao&) {}, true},
        {"released again", [](SituacaoGravacao& s) { s.status = QStringLiteral("Liberado"); }, true},
        {"new order before its first save", [](SituacaoGravacao& s) { s.status.clear(); }, true},
        {"sent", [](SituacaoGravacao& s) { s.status = QStringLiteral("Enviado"); }, false},
        {"invoiced", [](SituacaoGravacao& s) { s.status = QStringLiteral("Faturado"); }, false},
        {"cancelled", [](SituacaoGravacao& s) { s.status = QStringLiteral("Cancelado"); }, false},
        {"no lines", [](SituacaoGravacao& s) { s.temLinhas = false; }, false},
        {"blank code", [](SituacaoGravacao& s) { s.codigo = QStringLiteral("  "); }, false},
        {"blank customer", [](SituacaoGravacao& s) { s.cliente = QStringLiteral(" "); }, false},
        {"no billing code", [](SituacaoGravacao& s) { s.codFat.clear(); }, false},
        {"blank freight", [](SituacaoGravacao& s) { s.frete = QStringLiteral(" "); }, false},
        {"no issue date", [](SituacaoGravacao& s) { s.emissaoVazia = true; }, false},
    };
    // Spaces alone count as blank for the code, customer and freight; the billing code is tested
    // empty.
    for (const auto& caso : casos) {
        SituacaoGravacao s = completa();
        caso.muda(s);
        EXPECT_EQ(PodeSalvar(s), caso.esperado) << caso.caso;
    }
}

TEST(PodeAdicionar, CodeBillingCodeAndAQuantityAboveZeroAsText)
{
    const QString digitado = QStringLiteral("Digitado");
    const QString codFat = QStringLiteral("10000");
    // Under Digitado the rule answers: code and billing code must be non-blank, and the quantity
    // must be neither empty nor a lone 0.
    EXPECT_EQ(PodeAdicionar(digitado, QStringLiteral("A100"), codFat, QStringLiteral("10")), true);
    EXPECT_EQ(PodeAdicionar(digitado, QStringLiteral(" "), codFat, QStringLiteral("10")), false);
    EXPECT_EQ(PodeAdicionar(digitado, QStringLiteral("A100"), QStringLiteral(" "), QStringLiteral("10")), false);
    EXPECT_EQ(PodeAdicionar(digitado, QStringLiteral("A100"), codFat, QStringLiteral("0")), false);
    EXPECT_EQ(PodeAdicionar(digitado, QStringLiteral("A100"), codFat, QString()), false);
    // Compared as text: anything longer than a lone "0" passes.
    EXPECT_EQ(PodeAdicionar(digitado, QStringLiteral("A100"), codFat, QStringLiteral("05")), true);
    // 0,5 is accepted as text even though it is below one.
    EXPECT_EQ(PodeAdicionar(digitado, QStringLiteral("A100"), codFat, QStringLiteral("0,5")), true);
    // An approved order leaves the commands as they are.
    EXPECT_EQ(PodeAdicionar(QStringLiteral("Aprovado"), QStringLiteral("A100"), codFat, QStringLiteral("10")), std::nullopt);
}

TEST(AoFechar, ANewOrderIsSavedOrDroppedAStoredOneRewrittenUnlessSent)
{
    const QString digitado = QStringLiteral("Digitado");
    // For a new order, the second argument picks between saving it with its PDF and deleting the
    // record reserved for it.
    EXPECT_EQ(AoFechar(ModoPedido::Inc, true, digitado), FechamentoPedido::SalvaComPdf);
    EXPECT_EQ(AoFechar(ModoPedido::Inc, false, digitado), FechamentoPedido::ExcluiReservado);
    EXPECT_EQ(AoFechar(ModoPedido::Alt, true, digitado), FechamentoPedido::GravaCabecalho);
    // Cancelado still rewrites the header; of the statuses tried, only Enviado leads to Nada.
    EXPECT_EQ(AoFechar(ModoPedido::Alt, true, QStringLiteral("Cancelado")), FechamentoPedido::GravaCabecalho);
    EXPECT_EQ(AoFechar(ModoPedido::Alt, true, QStringLiteral("Enviado")), FechamentoPedido::Nada);
}

TEST(AvisosGravacao, NoticesForAMissingCustomerOrCompanyName)
{
    EXPECT_EQ(AvisosGravacao(QStringLiteral("AUTO PECAS MODELO"), false, QString()), QStringList{});
    EXPECT_EQ(AvisosGravacao(QStringLiteral(" "), false, QString()), QStringList{QStringLiteral("Pedido sem Cliente")});
    // The company-name notice needs the second argument true and a blank name; with the argument
    // false, an empty name raises nothing.
    EXPECT_EQ(AvisosGravacao(QStringLiteral("CONSUMIDOR"), true, QStringLiteral(" ")),
              QStringList{QStringLiteral("Pedido sem Razão Social")});
    EXPECT_EQ(AvisosGravacao(QString(), true, QString()),
              (QStringList{QStringLiteral("Pedido sem Cliente"), QStringLiteral("Pedido sem Razão Social")}));
    EXPECT_EQ(RecusaLinhas(QStringLiteral("Enviado"), QStringLiteral("CASTOVA")), QStringLiteral("Pedido já enviado para CASTOVA"));
    // An empty string means no refusal.
    EXPECT_EQ(RecusaLinhas(QStringLiteral("Digitado"), QStringLiteral("CASTOVA")), QString());
}

} // namespace
