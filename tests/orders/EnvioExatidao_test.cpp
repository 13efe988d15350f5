/*
 * Checks that the line values of an order reach the distributor's server exactly, whatever their
 * text or digits. One test writes chosen values into three local lines, sends the order, and reads
 * each server column back against values worked out by hand. Another builds a 500-line order that
 * needs several portions, shows that a server refusal of the last line leaves nothing behind, and
 * shows that a clean resend matches the local numbers exactly. A third checks number encoding
 * directly: a value the engine reads exactly travels as decimal text, and any other value as an
 * integer times a power of two.
 */
#include "orders/EnvioPedido.h"
#include "orders/LinhasEmpacotadas.h"
#include "data/fb/Decimal.h"
#include "tests/orders/EnvioPedidoCenario.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

using Situacao = ResultadoEnvioPedido::Situacao;
using pedidoTeste::Sucesso;

// One line of the order and what the distributor's columns must keep of it, worked out here
// rather than by the upload: a DOUBLE PRECISION column the very double, a NUMERIC(15,4) column the
// typed value rounded half away from zero to four places.
struct LinhaExata
{
    // Label attached to every failed expectation, so the failing row can be identified.
    const char* caso;
    int produto;
    std::optional<QString> codigo;     // COD_PRODUTO -> IT_CODPRO
    std::optional<double> desconto;    // DESCONTO01 -> IT_DESC01, DOUBLE PRECISION
    const char* quantidade;            // QTDE, DECIMAL(15,10) -> IT_QTDPED, DOUBLE PRECISION
    double quantidadeServidor;
    double quantidadeNf;               // QTDENF -> IT_QTDNF, DOUBLE PRECISION
    double preco;                      // PRECO -> IT_PREUNI, NUMERIC(15,4)
    // Expected text of the NUMERIC(15,4) price. For example, 1.23455 is halfway at the fifth place
    // and rounds away from zero to "1.2346".
    const char* precoServidor;
    std::optional<double> liquido;     // PRECO_LIQUIDO -> IT_VLRLIQ, NUMERIC(15,4)
    // Null pointer when the server column must be NULL. -0.00005 rounds away from zero to
    // "-0.0001".
    const char* liquidoServidor;
};

QVariant opcional(const std::optional<double>& v)
{
    // An empty QVariant binds as SQL NULL.
    return v ? QVariant(*v) : QVariant();
}

// As the order screen sends a new order: the lines' prices were set here, not by the price check.
void comoNaDigitacao(EntradaEnvioPedido& entrada)
{
    entrada.variante = EntradaEnvioPedido::Variante::Digitacao;
    entrada.clienteTela = 5;
}

std::string texto(const QStringList& linhas)
{
    return linhas.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EnvioPedidoTeste, LineValuesArriveExactlyWhateverTheirTextsAndDigits)
{
    // The third row covers 1e-9, which is too small for decimal text, and -38.877790499999996, a
    // negative leftover of arithmetic.
    const LinhaExata linhas[] = {
        {"typed values; a text with quotes, separators and a line break", 1, QStringLiteral("A'B;C|D\nÉ\"x"), 1.5e-7,
         "2.5000000001", 2.5000000001, 123456789.012345, 1.23455, "1.2346", -0.00005, "-0.0001"},
        {"leftovers of arithmetic that need all 17 digits; characters outside Latin-1", 2, QStringLiteral("Ω😀ção"),
         0.1 + 0.2, "123456.5", 123456.5, 120.15388000000003, 12.3456 * 0.9, "11.1110", 2.0 / 3, "0.6667"},
        {"nulls, zero, a negative leftover and a number too small for decimal text", 3, std::nullopt, -38.877790499999996, "0", 0.0,
         1e-9, 0.5, "0.5000", std::nullopt, nullptr},
    };
    {
        fb::Transacao t(c.dbCorvanta, fb::Transacao::Modo::Autocommit);
        fb::Comando item(c.dbCorvanta, QStringLiteral(
            "UPDATE PEDIDOS_ITENS SET DESCONTO01 = :Desconto, QTDE = CAST(:Qtde AS DECIMAL(15,10)), QTDENF = :QtdeNf,"
            " PRECO = :Preco, PRECO_LIQUIDO = :Liquido WHERE PEDIDO = 10 AND PRODUTO = :Produto"));
        fb::Comando produto(c.dbCorvanta, QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = :Codigo WHERE PRODUTO = :Produto"));
        // The same two prepared commands are reused for each line, with their parameters rebound
        // each time.
        for (const LinhaExata& l : linhas) {
            item.parametro("Desconto", opcional(l.desconto));
            item.parametro("Qtde", QString::fromLatin1(l.quantidade));
            item.parametro("QtdeNf", l.quantidadeNf);
            item.parametro("Preco", l.preco);
            item.parametro("Liquido", opcional(l.liquido));
            item.parametro("Produto", l.produto);
            item.executa(t);
            produto.parametro("Codigo", l.codigo ? QVariant(*l.codigo) : QVariant());
            produto.parametro("Produto", l.produto);
            produto.executa(t);
        }
    }
    comoNaDigitacao(entrada);
    MensagensTeste m;
    ASSERT_EQ(envia(m).situacao, Situacao::Enviado);
    // In this variant only the success text appears.
    EXPECT_EQ(m.textos(), QStringList{Sucesso});

    fb::Transacao t(c.dbServer);
    t.inicia();
    fb::Comando q(c.dbServer, QStringLiteral("SELECT IT_CODPRO, IT_DESC01, IT_QTDPED, IT_QTDNF, IT_PREUNI, IT_VLRLIQ FROM CADITE_REP"
                                             " WHERE PEDIDO_ITEM = :Item"));
    for (const LinhaExata& l : linhas) {
        // The server row is found through the local PEDIDO_ITEM of the line's product, which the
        // server's item key keeps.
        const int item = apoio::valor(c.dbCorvanta, QStringLiteral("SELECT PEDIDO_ITEM FROM PEDIDOS_ITENS WHERE PRODUTO = %1").arg(l.produto)).toInt();
        q.parametro("Item", item);
        q.abre(t);
        ASSERT_FALSE(q.fim()) << l.caso;
        if (l.codigo)
            EXPECT_EQ(q.campo(0).texto().toStdString(), l.codigo->toStdString()) << l.caso;
        else
            EXPECT_TRUE(q.campo(0).nulo()) << l.caso;
        if (l.desconto)
            EXPECT_EQ(q.campo(1).real(), *l.desconto) << l.caso;
        else
            EXPECT_TRUE(q.campo(1).nulo()) << l.caso;
        EXPECT_EQ(q.campo(2).real(), l.quantidadeServidor) << l.caso;
        EXPECT_EQ(q.campo(3).real(), l.quantidadeNf) << l.caso;
        // Compared as text so that the four-place rounding is checked digit by digit.
        EXPECT_EQ(q.campo(4).texto().toStdString(), l.precoServidor) << l.caso;
        if (l.liquidoServidor)
            EXPECT_EQ(q.campo(5).texto().toStdString(), l.liquidoServidor) << l.caso;
        else
            EXPECT_TRUE(q.campo(5).nulo()) << l.caso;
        // Closed so that the query can be opened again with the next line's item.
        q.fecha();
    }
    t.commit();
}

class EnvioPedidoEmPorcoes : public EnvioPedidoTeste
{
protected:
    // Enough lines that the packed order exceeds one portion.
    int linhas() const override { return 500; }
};

// Every number of these lines needs all its digits, so each line packs to a few hundred bytes and
// the order travels in several portions: the first with the header, the rest after it.
TEST_F(EnvioPedidoEmPorcoes, OrderLargerThanOnePortionArrivesWholeAndARefusedLastLineUndoesIt)
{
    QStringList sobras;
    // DESCONTO01 to DESCONTO13 become the item number divided by 3 to 15. Most of these quotients
    // have no short exact form, so each line carries many full-length numbers.
    for (int d = 1; d <= 13; ++d)
        sobras << QStringLiteral("DESCONTO%1 = PEDIDO_ITEM / %2e0").arg(d, 2, 10, QLatin1Char('0')).arg(d + 2);
    apoio::executa(c.dbCorvanta, {QStringLiteral("UPDATE PEDIDOS_ITENS SET ") + sobras.join(QStringLiteral(", "))
                                  + QStringLiteral(", DESCONTO17 = PEDIDO_ITEM / 17e0, QTDENF = PEDIDO_ITEM / 19e0,"
                                                   " PRECO = PEDIDO_ITEM / 23e0, PRECO_LIQUIDO = PEDIDO_ITEM / 29e0")});
    const int ultimo = apoio::valor(c.dbCorvanta, QStringLiteral("SELECT MAX(PEDIDO_ITEM) FROM PEDIDOS_ITENS")).toInt();
    // Refusing only the last item makes the failure arrive after the earlier portions, header
    // included, had already been written.
    apoio::executa(c.dbServer, {QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"),
                                QStringLiteral("CREATE TRIGGER T_RECUSA FOR CADITE_REP BEFORE INSERT AS BEGIN"
                                               " IF (NEW.PEDIDO_ITEM = %1) THEN EXCEPTION E_RECUSA; END").arg(ultimo)});
    comoNaDigitacao(entrada);
    MensagensTeste recusado;
    EXPECT_EQ(envia(recusado).situacao, Situacao::Falhou);
    const QStringList falha = {QStringLiteral("Atualização do Pedido não concluída"), QStringLiteral("Entre em contato com o nosso suporte")};
    EXPECT_EQ(texto(recusado.textos()), texto(falha));
    // The failed upload leaves the local order as typed and the three server tables empty.
    EXPECT_EQ(status(), QStringLiteral("Digitado"));
    for (const char* tabela : {"CADPED_REP", "CADITE_REP", "CADVEN_ACESSO"})
        EXPECT_EQ(noServidor(tabela), 0) << tabela;

    apoio::executa(c.dbServer, {QStringLiteral("DROP TRIGGER T_RECUSA")});
    MensagensTeste m;
    EXPECT_EQ(envia(m).situacao, Situacao::Enviado);
    EXPECT_EQ(status(), QStringLiteral("Enviado"));
    EXPECT_EQ(noServidor("CADITE_REP"), 500);
    // Doubles read back as their shortest exact text, so equal lists mean equal bits.
    EXPECT_EQ(texto(apoio::linhas(c.dbServer, QStringLiteral("SELECT PEDIDO_ITEM, IT_DESC01, IT_DESC07, IT_DESC13, IT_DESC17, IT_QTDNF,"
                                                        " IT_PREUNI, IT_VLRLIQ FROM CADITE_REP ORDER BY PEDIDO_ITEM"))),
              texto(apoio::linhas(c.dbCorvanta, QStringLiteral("SELECT PEDIDO_ITEM, DESCONTO01, DESCONTO07, DESCONTO13, DESCONTO17, QTDENF,"
                                                         " CAST(PRECO AS NUMERIC(15,4)), CAST(PRECO_LIQUIDO AS NUMERIC(15,4))"
                                                         " FROM PEDIDOS_ITENS ORDER BY PEDIDO_ITEM"))));
}

// Exact decimal text for what the engine reads exactly; the binary form for every other double.
TEST(LinhasEmpacotadas, NumbersTravelAsExactTextOrAsAnIntegerTimesAPowerOfTwo)
{
    const struct
    {
        QVariant valor;
        const char* texto;
        // Whether the value is expected to go out in binary form rather than as decimal text.
        bool binario;
    } casos[] = {
        {QVariant::fromValue(fb::Decimal{25000000001, 10}), "2.5000000001", false},
        {QVariant::fromValue(fb::Decimal{-5, 10}), "-0.0000000005", false},
        {QVariant::fromValue(fb::Decimal{1200, 2}), "12", false},
        {QVariant::fromValue(fb::Decimal{0, 4}), "0", false},
        {QVariant::fromValue(fb::Decimal{std::numeric_limits<qint64>::min(), 4}), "-922337203685477.5808", false},
        {QVariant(42), "42", false},
        {QVariant(9.5), "9.5", false},
        {QVariant(-0.00005), "-5e-05", false},
        {QVariant(123456789.012345), "123456789.012345", false},
        {QVariant(0.1 + 0.2), "1351079888211149p-52", true},
        {QVariant(1e-9), "4835703278458517p-82", true},
        {QVariant(1e20), "95367431640625p20", true},
    };
    for (const auto& caso : casos) {
        // Starts as the opposite of the expected flag, so the check below proves that the call
        // sets it in both directions.
        bool binario = !caso.binario;
        EXPECT_EQ(LinhasEmpacotadas::numero(caso.valor, binario), QByteArray(caso.texto)) << caso.texto;
        EXPECT_EQ(binario, caso.binario) << caso.texto;
    }
}

} // namespace
