/*
 * Tests repeating a stored order as a new typed one. The header, observation and payment terms are
 * copied, and each line is priced again at today's tables and rounded to its package. Lines whose
 * product is out of line, not released or gone are left out with a reason. Nothing stays written
 * when the order is missing, has no line to carry or fails to save. The screen-level entry opens
 * the new order for changes and lists what was left out.
 */
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "orders/IncAltPedVendas_f.h"
#include "orders/LigacoesPedido.h"
#include "orders/RepetePedido.h"
#include "orders/RepetePedido_f.h"
#include "support/MensagensTeste.h"
#include "tests/orders/PedidoTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

const QDateTime Hoje(QDate(2026, 7, 14), QTime(9, 30, 0));

// A sent order 000050 from months ago: A100 (still sold), B200 (now out of line), C300 (no longer
// released), D400 (package grew from 1 to 4) and E500 (gone from the catalogue).
class RepetePedidoTeste : public testing::Test
{
protected:
    // Adds D400 with a package of 4 and order 50 with five lines to the shared data. The last line
    // names product 99, which the test later expects to report with no code.
    RepetePedidoTeste()
    {
        pedidoTeste::preenche(banco.conexao());
        apoio::executa(banco.conexao(), {
            QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO, ESTOQUE,"
                           " LIBERADO, STATUS) VALUES (4, 'D400', 'LAMPADA H4', 'PC', 4, 10, 0, 50, 'S', 'A')"),
            QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, STATUS, CLIENTE, TRANSPORTADORA, REPRESENTANTE, CEP,"
                           " EMISSAO, OBS, AVISTA, CONPAG, DESCONTO_AVISTA, TIPO_FRETE, COTACAO, RETIRA, PICADO, COMPLEMENTO,"
                           " EMAIL_ENVIADO, TIPO_PEDIDO)"
                           " VALUES (50, '000050', 'Enviado', 0, 1, 3, '10000', '2026-01-10', 'Entregar pela manhã', 'F', '',"
                           " 0, 'FOB', 'F', 'T', 'F', 'F', 'T', 'V')"),
            QStringLiteral("INSERT INTO PAGAMENTOS (PEDIDO, TIPO_PGTO, N_PARCELAS, N_PARCELASOS, PRAZO1, PRAZO2, PRAZO3, SAIDA, ENTRADA)"
                           " VALUES (50, 2, 3, 1, 30, 60, 90, 0, 0)"),
            linhaAntiga(1, 1, 20, 70),
            linhaAntiga(2, 2, 6, 60),
            linhaAntiga(3, 3, 1, 12),
            linhaAntiga(4, 4, 3, 9),
            linhaAntiga(5, 99, 2, 5),
        });
        // Today's tables: A100 went up from the 100 it was sold at.
        apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PRODUTOS SET PRECO = 120 WHERE PRODUTO = 1")});
        c.dbCorvanta.defineBanco(banco.caminho());
    }

    // Old lines store PRECO_LIQUIDO equal to PRECO, table 1 and no promotion, so any new figure in
    // the copy can only come from today's pricing.
    static QString linhaAntiga(int item, int produto, int qtde, double preco)
    {
        return QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO_ITEM, PEDIDO, PRODUTO, QTDE, PRECO, PRECO_LIQUIDO, TABELA, PROMOCAO)"
                              " VALUES (%1, 50, %2, %3, %4, %4, '1', 'F')")
            .arg(item).arg(produto).arg(qtde).arg(preco);
    }

    // The checks bear out these fields: the order mask 000000 that yields 000051, the user and
    // computer written as USUARIO_INC and NOME_COMPUTADOR, and the time whose day becomes EMISSAO.
    ContextoRepeticao contexto() const
    {
        return {QStringLiteral("CASTOVA"), QStringLiteral("N"), QStringLiteral("000000"), 77, QStringLiteral("LOJA02"), Hoje};
    }

    QStringList linha(const QString& sql) { return apoio::linhas(banco.conexao(), sql); }

    BancoTeste banco;
    Compartilhados c;
    MensagensTeste mensagens;
};

TEST_F(RepetePedidoTeste, NewTypedOrderCopiesHeaderAndTermsAndPricesLinesAtTodaysTables)
{
    // Only A100 and D400 are carried, hence two lines; V_PRODUTOS 1968.8 is 20 x 96,44 + 4 x 10.
    const ResultadoRepeticao r = RepetePedido(c, 50, contexto(), mensagens);
    ASSERT_TRUE(r.gravado);
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join('|').toStdString();
    EXPECT_EQ(r.codPedido, "000051");
    EXPECT_EQ(r.linhas, 2);

    // The new header is typed, dated at midnight of the context's day, and has EMAIL_ENVIADO
    // cleared where the old order had T.
    EXPECT_EQ(linha(QStringLiteral("SELECT COD_PEDIDO, STATUS, CLIENTE, TRANSPORTADORA, REPRESENTANTE, CEP, EMISSAO, OBS,"
                                   " AVISTA, TIPO_FRETE, RETIRA, EMAIL_ENVIADO, NOME_COMPUTADOR, USUARIO_INC, V_PRODUTOS"
                                   " FROM PEDIDOS WHERE PEDIDO = %1").arg(r.codigoID)),
              QStringList{"000051|Digitado|0|1|3|10000|2026-07-14T00:00:00.000|Entregar pela manhã|F|FOB|T|<null>|LOJA02|77|1968.8"});
    EXPECT_EQ(linha(QStringLiteral("SELECT TIPO_PGTO, N_PARCELAS, PRAZO1, PRAZO2, PRAZO3 FROM PAGAMENTOS WHERE PEDIDO = %1")
                        .arg(r.codigoID)),
              QStringList{"2|3|30|60|90"});
    // 120 -> 108 -> 102,60 -> 96,44 (sixth of 6); D400's 3 round to one package of 4.
    EXPECT_EQ(linha(QStringLiteral("SELECT PRODUTO, QTDE, PRECO, PRECO_LIQUIDO FROM PEDIDOS_ITENS WHERE PEDIDO = %1"
                                   " ORDER BY PEDIDO_ITEM").arg(r.codigoID)),
              (QStringList{"1|20.0000000000|120|96.44", "4|4.0000000000|10|10"}));

    // Left-out lines keep the old order's line order. The line whose product is gone has an empty
    // code and gets the not-released reason.
    ASSERT_EQ(r.deixadas.size(), 3);
    EXPECT_EQ(r.deixadas[0].codigo, "B200");
    EXPECT_EQ(r.deixadas[0].motivo, "Produto fora de linha.");
    EXPECT_EQ(r.deixadas[1].codigo, "C300");
    EXPECT_EQ(r.deixadas[1].descricao, "VELA");
    EXPECT_EQ(r.deixadas[1].motivo, "Produto não liberado para a venda.");
    EXPECT_EQ(r.deixadas[2].codigo, "") << "a product gone from the catalogue";
    EXPECT_EQ(r.deixadas[2].motivo, "Produto não liberado para a venda.");

    EXPECT_EQ(linha(QStringLiteral("SELECT STATUS, COUNT(*) FROM PEDIDOS p JOIN PEDIDOS_ITENS i ON i.PEDIDO = p.PEDIDO"
                                   " WHERE p.PEDIDO = 50 GROUP BY STATUS")),
              QStringList{"Enviado|5"}) << "the old order is untouched";
}

TEST_F(RepetePedidoTeste, NothingStaysWhenTheOrderIsMissingHasNothingToCarryOrFailsToSave)
{
    EXPECT_FALSE(RepetePedido(c, 999, contexto(), mensagens).gravado);
    EXPECT_EQ(mensagens.textos(), QStringList{"Pedido não encontrado."});
    mensagens.limpa();

    // With A100 and D400 also unreleased no line can be carried. All five are reported, no message
    // is shown and no order row is inserted.
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PRODUTOS SET LIBERADO = 'N' WHERE PRODUTO IN (1, 4)")});
    const ResultadoRepeticao vazio = RepetePedido(c, 50, contexto(), mensagens);
    EXPECT_FALSE(vazio.gravado);
    EXPECT_EQ(vazio.deixadas.size(), 5);
    EXPECT_TRUE(mensagens.textos().isEmpty());
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS")), QStringList{"1"}) << "no code kept for an empty order";

    // The header write fails after the lines went in: the transaction takes them back.
    apoio::executa(banco.conexao(), {
        QStringLiteral("UPDATE PRODUTOS SET LIBERADO = 'S' WHERE PRODUTO IN (1, 4)"),
        QStringLiteral("ALTER TABLE PEDIDOS ADD CONSTRAINT SO_UM_DIGITADO CHECK (STATUS IS DISTINCT FROM 'Digitado')"),
    });
    // The check constraint refuses any Digitado header, so the save fails after the new lines went
    // in. The counts show the rollback left only the old order, its five lines and its payment
    // row.
    EXPECT_FALSE(RepetePedido(c, 50, contexto(), mensagens).gravado);
    ASSERT_EQ(mensagens.textos().size(), 1);
    EXPECT_TRUE(mensagens.textos()[0].startsWith("Ocorreu um erro ao gravar o pedido: "));
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS")), QStringList{"1"});
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS_ITENS")), QStringList{"5"});
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PAGAMENTOS")), QStringList{"1"});
}

class AbreRepeticaoTeste : public RepetePedidoTeste
{
protected:
    // Sets the globals the order screen reads and clears its wiring; the destructor restores the
    // saved globals.
    AbreRepeticaoTeste()
    {
        Globais& g = Globais::atual();
        anterior = g;
        g.CodFat = QStringLiteral("10000");
        g.DescMax = QStringLiteral("N");
        g.EmpresaNome = QStringLiteral("CASTOVA");
        g.MascaraPedido = QStringLiteral("000000");
        g.MascaraTransportadora = QStringLiteral("000");
        g.MascaraCliente = QStringLiteral("000000");
        ligacoesPedido() = {};
    }
    ~AbreRepeticaoTeste() override
    {
        // A screen takes its own top-level windows with it, so each is looked at only while alive.
        QList<QPointer<QWidget>> janelas;
        for (QWidget* w : QApplication::topLevelWidgets())
            janelas << w;
        for (const QPointer<QWidget>& w : janelas) {
            if (auto* tela = qobject_cast<TIncAltPedVendas*>(w.data())) {
                // Both flags are set before deleting, as the screen fixture does when tearing down
                // its own screen.
                tela->setProperty("fechando", true);
                tela->xOnClose = true;
                delete tela;
            }
        }
        Globais::atual() = anterior;
        ligacoesPedido() = {};
    }

    MensagensTesteInstalado instaladas;
    Globais anterior;
};

TEST_F(AbreRepeticaoTeste, TheNewOrderOpensForChangesAndTheLeftOutLinesAreListed)
{
    // The order is saved and opened in change mode on code 000051, with the two carried lines and
    // the copied observation. One message lists each left-out line as code - description: reason.
    QPointer<TIncAltPedVendas> tela = AbreRepeticaoPedido(c, 50);
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->IncAlt, "Alt");
    EXPECT_EQ(tela->edCodigo->text(), "000051");
    EXPECT_EQ(tela->cdGrid1()->quantidade(), 2);
    EXPECT_EQ(tela->mmObservacao->toPlainText(), "Entregar pela manhã");
    EXPECT_EQ(instaladas.textos(), QStringList{"Pedido 000051 gerado. Itens não incluídos:\n"
                                               "B200 - PASTILHA DE FREIO: Produto fora de linha.\n"
                                               "C300 - VELA: Produto não liberado para a venda.\n"
                                               " - : Produto não liberado para a venda."});
    instaladas.limpa();

    // While that screen is open, a second repetition is refused before anything is written, so the
    // table holds only the old order and the first copy.
    EXPECT_EQ(AbreRepeticaoPedido(c, 50), nullptr);
    EXPECT_EQ(instaladas.textos(), QStringList{"Feche a tela do pedido em digitação antes de repetir um pedido."});
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS")), QStringList{"2"}) << "no second copy";
}

} // namespace
