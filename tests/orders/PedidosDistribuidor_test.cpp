/*
 * Tests the distributor's order lists: the invoiced orders of the last 30 days from
 * PEDIDOS_HISTORICO, the orders sent in that span from PEDIDOS, their totals, and the screen that
 * shows both. The fixture writes history rows and local orders dated relative to today, so the
 * 30-day cut is checked at its edge: 2 and 30 days are in, 31 and 45 days are out. Loaders fill a
 * ConjuntoDados from the shared database and its local transaction, TotalizaFaturados sums a
 * loaded set, and the window from AbrePedidosDistribuidor shows the same results in its grids and
 * labels.
 */
#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "orders/ConPedidosDistribuidor_f.h"
#include "orders/PedidosDistribuidor.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "tests/sync/ApoioBanco.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Dates relative to today, as the full update leaves them.
QString diasAtras(int dias)
{
    // Formatted as yyyy-MM-dd so the text can go straight into the SQL below.
    return QDate::currentDate().addDays(-dias).toString("yyyy-MM-dd");
}

class PedidosDistribuidorTeste : public testing::Test
{
protected:
    PedidosDistribuidorTeste()
    {
        // nf and vlrNf go into the SQL as written, so passing "NULL" stores a null note number and
        // value; the order date and the invoice date are the same day.
        auto historico = [](int numero, int desd, int dias, const QString& status, const QString& nf, const QString& vlrNf,
                            double total) {
            return QStringLiteral("INSERT INTO PEDIDOS_HISTORICO (PD_NUMPED, PD_DESPED, PD_CODCLI, PD_DATPED, PD_FATURAM,"
                                  " PD_VLRTOT, PD_STATUS, PD_NUMNF, PD_VLRNF, CLIENTE)"
                                  " VALUES (%1, %2, 77, '%3', '%3', %4, '%5', %6, %7, 5)")
                .arg(numero).arg(desd).arg(diasAtras(dias)).arg(total).arg(status, nf, vlrNf);
        };
        // Order 9001 has two splits two days old; 8990, 30 days old, is not invoiced yet; 8700 at
        // 31 days falls outside. Order 000040 was sent 3 days ago, 000031 45 days ago, and 000041
        // is only typed.
        apoio::executa(banco.conexao(), {
            historico(9001, 1, 2, "FATURADO", "45120", "1200.5", 1250.75),
            historico(9001, 2, 2, "FATURADO", "45121", "300", 300),
            historico(8990, 1, 30, "EM SEPARACAO", "NULL", "NULL", 99.9),
            historico(8700, 1, 31, "FATURADO", "44000", "10", 10),
            QStringLiteral("INSERT INTO PEDIDOS (COD_PEDIDO, STATUS, ENVIADO, V_PRODUTOS) VALUES ('000040', 'Enviado', '%1', 1250.75)").arg(diasAtras(3)),
            QStringLiteral("INSERT INTO PEDIDOS (COD_PEDIDO, STATUS, ENVIADO, V_PRODUTOS) VALUES ('000031', 'Enviado', '%1', 80)").arg(diasAtras(45)),
            QStringLiteral("INSERT INTO PEDIDOS (COD_PEDIDO, STATUS, V_PRODUTOS) VALUES ('000041', 'Digitado', 12)"),
        });
        c.dbCorvanta.defineBanco(banco.caminho());
    }

    // Turns each row into its chosen fields joined by '|', so a null note number shows as an empty
    // field.
    static QStringList linhas(const ConjuntoDados& d, const QStringList& campos)
    {
        QStringList r;
        for (int i = 0; i < d.quantidade(); ++i) {
            QStringList v;
            for (const QString& campo : campos)
                v << d.texto(i, campo);
            r << v.join('|');
        }
        return r;
    }

    BancoTeste banco;
    Compartilhados c;
};

TEST_F(PedidosDistribuidorTeste, LastThirtyDaysNewestFirstWithTotals)
{
    ConjuntoDados faturados;
    CarregaPedidosFaturados(faturados, c.dbCorvanta, c.transacaoLocal(), QDate::currentDate());
    // Newest first, with the splits of one order in order; 8700 is left out.
    EXPECT_EQ(linhas(faturados, {"PD_NUMPED", "PD_DESPED", "PD_STATUS", "PD_NUMNF"}),
              (QStringList{"9001|1|FATURADO|45120", "9001|2|FATURADO|45121", "8990|1|EM SEPARACAO|"}));
    const TotaisFaturados t = TotalizaFaturados(faturados);
    EXPECT_EQ(t.pedidos, 3);
    // 1250,75 + 300 + 99,90 = 1650,65 for the orders; 1200,50 + 300 = 1500,50 for the notes.
    EXPECT_DOUBLE_EQ(t.valorPedidos, 1650.65);
    EXPECT_DOUBLE_EQ(t.valorNotas, 1500.5) << "an order not yet invoiced adds nothing";

    ConjuntoDados enviados;
    CarregaPedidosEnviados(enviados, c.dbCorvanta, c.transacaoLocal(), QDate::currentDate());
    EXPECT_EQ(linhas(enviados, {"COD_PEDIDO"}), QStringList{"000040"}) << "only sent orders of the same days";
}

TEST_F(PedidosDistribuidorTeste, ScreenShowsBothListsTotalsAndWhyTheyAreNotPaired)
{
    MensagensTesteInstalado mensagens;
    // The globals are copied and restored afterwards, so the company name set for the title does
    // not carry into other tests.
    const Globais anterior = Globais::atual();
    Globais::atual().EmpresaNome = "CASTOVA";
    TConPedidosDistribuidor* tela = AbrePedidosDistribuidor(c);
    ASSERT_TRUE(tela);
    // A second open returns the window that is already open instead of a new one.
    EXPECT_EQ(AbrePedidosDistribuidor(c), tela) << "one at a time";
    EXPECT_EQ(tela->windowTitle(), "Pedidos Faturados pela CASTOVA");
    QAbstractItemModel* m = tela->dbGridFaturados->model();
    ASSERT_EQ(m->rowCount(), 3);
    // The grid shows values and dates in Brazilian format, 1.250,75 and dd/MM/yyyy.
    EXPECT_EQ(m->index(0, 5).data().toString(), "1.250,75");
    EXPECT_EQ(m->index(0, 6).data().toString(), "45120");
    EXPECT_EQ(m->index(0, 2).data().toString(), QDate::currentDate().addDays(-2).toString("dd/MM/yyyy"));
    EXPECT_EQ(tela->dbGridEnviados->model()->rowCount(), 1);
    EXPECT_EQ(tela->lbTotais->text(), "3 pedido(s)   Total Pedidos: 1.650,65   Total Notas: 1.500,50");
    // With data present, the notice explains that sent and invoiced orders cannot be paired.
    EXPECT_TRUE(tela->lbAviso->text().contains("não informa qual pedido enviado originou cada faturamento"));
    EXPECT_TRUE(mensagens.textos().isEmpty());

    apoio::executa(banco.conexao(), {"DELETE FROM PEDIDOS_HISTORICO"});
    // Carrega reads the database again, so the emptied history gives zero totals and the hint
    // about the full update.
    tela->Carrega();
    EXPECT_EQ(tela->dbGridFaturados->model()->rowCount(), 0);
    EXPECT_EQ(tela->lbTotais->text(), "0 pedido(s)   Total Pedidos: 0,00   Total Notas: 0,00");
    EXPECT_EQ(tela->lbAviso->text(),
              "Nenhum pedido faturado nos últimos 30 dias. Os pedidos faturados chegam com a atualização completa (F12).");
    delete tela;
    Globais::atual() = anterior;
}

// Both lists open with their columns whole, the send time included, without scrolling.
TEST_F(PedidosDistribuidorTeste, BothListsShowTheirColumnsWhole)
{
    MensagensTesteInstalado mensagens;
    // A send time of 23:58:58 yesterday gives the widest date and time text in the send column.
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PEDIDOS SET ENVIADO = '%1 23:58:58' WHERE COD_PEDIDO = '000040'")
                                         .arg(QDate::currentDate().addDays(-1).toString("yyyy-MM-dd"))});
    TConPedidosDistribuidor* tela = AbrePedidosDistribuidor(c);
    // Column widths are checked only once the window is shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela));
    QTableView* grade = tela->dbGridEnviados;
    ASSERT_EQ(grade->model()->rowCount(), 1);
    // A scroll bar maximum of 0 means every column fits in the view.
    EXPECT_EQ(grade->horizontalScrollBar()->maximum(), 0) << "room for every sent column";
    EXPECT_EQ(tela->dbGridFaturados->horizontalScrollBar()->maximum(), 0) << "room for every invoiced column";
    const QString enviado = grade->model()->index(0, 1).data().toString();
    ASSERT_TRUE(enviado.endsWith("23:58:58")) << enviado.toStdString();
    QFont negrito = grade->font();
    negrito.setBold(true);
    // The selected row is drawn bold, so the column must hold the bold text plus 10 pixels.
    EXPECT_GE(grade->horizontalHeader()->sectionSize(1), QFontMetrics(negrito).horizontalAdvance(enviado) + 10)
        << "the send time fits on the selected row";
    EXPECT_TRUE(mensagens.textos().isEmpty());
    delete tela;
}

} // namespace
