/*
 * Tests for deleting a sales order: the fixed-width log lines that record an order before it goes,
 * and the deletion itself run against a seeded local database with a temporary system folder. The
 * first group checks the pure formatting functions: field widths, number and date text, and the
 * encoded file with CR LF endings. The fixture then drives ExcluiPedido through a scripted
 * confirmation and an injected clock. Each case checks the result code, the messages shown, the
 * rows left in the three tables and the log file's bytes. Together they show the order of work:
 * ask, read the time, write the log, then delete in one transaction.
 */
#include "orders/ExclusaoPedido.h"
#include "orders/LogExclusao.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "tests/sync/ApoioBanco.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Registro = MensagensTeste::Registro;

// Fixed deletion time returned by the injected clock, so the time stamp at the end of each order
// line can be compared exactly.
const QDateTime Agora(QDate(2026, 12, 13), QTime(9, 30, 5));

// Order as the fixture stores order 9, with its client's name and an emission at midnight; the
// midnight time is why the emission prints as a bare date.
PedidoLogExclusao pedidoDoExemplo()
{
    return {QStringLiteral("000077"), QStringLiteral("AUTO PECAS CENTRO LTDA"), QStringLiteral("01310"), 987.5,
            QDateTime(QDate(2026, 11, 2), QTime(0, 0))};
}

// Order line widths, traced: code 10, name 40, postal code 10, value 15 and emission 15, then the
// deletion stamp unpadded. The emission is written day/month/year while the stamp is
// month/day/year with the time. File names pad the internal order number to eight digits after
// "logsis".
TEST(LogExclusao, TheOrderLinePadsEveryFieldToItsWidth)
{
    EXPECT_EQ(NomeArquivoLogExclusao(9), QStringLiteral("logsis00000009"));
    EXPECT_EQ(NomeArquivoLogExclusao(123), QStringLiteral("logsis00000123"));
    EXPECT_EQ(LinhaPedidoLog(pedidoDoExemplo(), Agora),
              QStringLiteral("000077    ") + QStringLiteral("AUTO PECAS CENTRO LTDA                  ") +
                  QStringLiteral("01310     ") + QStringLiteral("987,5          ") +
                  QStringLiteral("02/11/2026     ") + QStringLiteral("12/13/2026 09:30:05"));
}

// Fields are padded but never cut: the 52-character name takes its full length and shifts the
// later fields right. An emission with a time of day fills 19 characters, more than its 15, so it
// gets no padding.
TEST(LogExclusao, ALongValueIsWrittenWholeAndPushesTheRestRight)
{
    PedidoLogExclusao pedido = pedidoDoExemplo();
    pedido.razaoCliente = QStringLiteral("DISTRIBUIDORA DE AUTOPECAS E ACESSORIOS DO VALE LTDA"); // 52 characters
    pedido.emissao = QDateTime(QDate(2026, 11, 2), QTime(14, 7, 9));
    EXPECT_EQ(LinhaPedidoLog(pedido, Agora),
              QStringLiteral("000077    DISTRIBUIDORA DE AUTOPECAS E ACESSORIOS DO VALE LTDA01310     987,5          "
                             "02/11/2026 14:07:0912/13/2026 09:30:05"));
}

TEST(LogExclusao, PlainNumbersAndEmptyValues)
{
    struct Caso
    {
        std::optional<double> valor;
        QString texto;
    };
    // Numbers use a decimal comma with no thousands grouping and no trailing zeros. At most 15
    // significant digits are kept, so one third prints fifteen 3s. A very large value switches to
    // exponent form, and an absent value gives empty text that still takes its padded width.
    for (const Caso& caso : {Caso{987.5, QStringLiteral("987,5")}, Caso{12, QStringLiteral("12")},
                             Caso{1250.75, QStringLiteral("1250,75")}, Caso{-3.2, QStringLiteral("-3,2")},
                             Caso{1.0 / 3, QStringLiteral("0,333333333333333")}, Caso{0, QStringLiteral("0")},
                             Caso{1e20, QStringLiteral("1E20")}, Caso{std::nullopt, QString()}}) {
        EXPECT_EQ(TextoNumeroSimples(caso.valor), caso.texto);
    }
    EXPECT_EQ(TextoDataHoraSimples(QDateTime()), QString());
    // Item lines are code, quantity and price at 15 characters each. A 21-character code overflows
    // its field as the order fields do, and a missing quantity leaves 15 blanks.
    EXPECT_EQ(LinhaItemLog({QStringLiteral("PF-1001"), 2.5, 79.9}),
              QStringLiteral("PF-1001        2,5            79,9           "));
    EXPECT_EQ(LinhaItemLog({QStringLiteral("CODIGO-MUITO-LONGO-20"), std::nullopt, 1}),
              QStringLiteral("CODIGO-MUITO-LONGO-20               1              "));
}

TEST(LogExclusao, TheFileIsWindows1252WithCrLf)
{
    PedidoLogExclusao pedido = pedidoDoExemplo();
    // Name with accented letters, typographic dash and quotes, and an embedded line break, all of
    // which must survive the conversion to the file's encoding.
    pedido.razaoCliente = QStringLiteral("AUTO PEÇAS SÃO JOÃO – “Centro”\nFilial");
    const QByteArray texto = TextoLogExclusao(pedido, {{QStringLiteral("PF-1001"), 1, 2}}, Agora);
    const QList<QByteArray> linhas = texto.split('\n');
    // One order line plus one item line, each ended by CR LF, so splitting on LF leaves an empty
    // last piece. A fourth piece would mean the name's line break reached the file.
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].endsWith('\r'));
    EXPECT_TRUE(linhas[1].endsWith('\r'));
    EXPECT_TRUE(linhas[2].isEmpty());
    EXPECT_TRUE(texto.contains("AUTO PE\xC7" "AS S\xC3" "O JO\xC3" "O \x96 \x93" "Centro\x94 Filial"))
        << "a line break inside a name must not split the record";
}

// A local database with orders 9 and 10, their lines and payment rows; product 502 of order 9 has
// left the catalogue.
class ExclusaoNoBanco : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Order 9 has three lines, one for product 502 which is absent from PRODUTOS. Order 10 is
        // the bystander that must survive every case, and each order has one payment row.
        apoio::executa(banco_.conexao(), {
            QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO) VALUES (501, 'PF-1001')"),
            QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO) VALUES (503, 'VE-3003')"),
            QStringLiteral("INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO) VALUES (5, '000077', 'AUTO PECAS CENTRO LTDA')"),
            QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, STATUS, V_PRODUTOS, CLIENTE, CEP, EMISSAO)"
                           " VALUES (9, '000077', 'Digitado', 987.5, 5, '01310', '2026-11-02')"),
            QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, STATUS, V_PRODUTOS) VALUES (10, '000078', 'Digitado', 10)"),
            QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, PRODUTO, QTDE, PRECO_LIQUIDO) VALUES (9, 501, 2.5, 79.9)"),
            QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, PRODUTO, QTDE, PRECO_LIQUIDO) VALUES (9, 502, 4, 12.35)"),
            QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, PRODUTO, QTDE, PRECO_LIQUIDO) VALUES (9, 503, 1, 600)"),
            QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, PRODUTO, QTDE, PRECO_LIQUIDO) VALUES (10, 501, 1, 10)"),
            QStringLiteral("INSERT INTO PAGAMENTOS (PEDIDO, TIPO_PGTO) VALUES (9, 1)"),
            QStringLiteral("INSERT INTO PAGAMENTOS (PEDIDO, TIPO_PGTO) VALUES (10, 1)"),
        });
        // Trailing slash so the log path can be built by plain concatenation.
        sistema_ = pasta_.path() + u'/';
    }

    ResultadoExclusao exclui()
    {
        // The clock records how many messages were already shown when it is called. That lets
        // tests check that the time is read after the question is answered, and not read at all
        // when the answer is no.
        return ExcluiPedido({9, QStringLiteral("000077")}, banco_.conexao(), sistema_, mensagens_, [this] {
            perguntasAoLerHora_ = int(mensagens_.registros().size());
            return Agora;
        });
    }

    QStringList restantes()
    {
        fb::Conexao& c = banco_.conexao();
        // Orders in numeric order, then lines in insertion order as PEDIDO:PRODUTO, then payments
        // as text. That text sort is why "pg10" comes before "pg9" in Intactos.
        return apoio::linhas(c, QStringLiteral("SELECT PEDIDO FROM PEDIDOS ORDER BY 1")) +
               apoio::linhas(c, QStringLiteral("SELECT PEDIDO || ':' || PRODUTO FROM PEDIDOS_ITENS ORDER BY PEDIDO_ITEM")) +
               apoio::linhas(c, QStringLiteral("SELECT 'pg' || PEDIDO FROM PAGAMENTOS ORDER BY 1"));
    }

    // The file is named from the internal number 9, not the order code "000077".
    QString caminhoLog() const { return sistema_ + QStringLiteral("log/logsis00000009"); }

    QByteArray log() const
    {
        QFile arquivo(caminhoLog());
        // An absent or unreadable file reads as empty bytes, so comparisons fail instead of
        // throwing.
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }

    // Every seeded row, in the order restantes() returns them: the state any failed or refused
    // deletion must leave.
    const QStringList Intactos{"9", "10", "9:501", "9:502", "9:503", "10:501", "pg10", "pg9"};

    BancoTeste banco_;
    QTemporaryDir pasta_;
    QString sistema_;
    MensagensTeste mensagens_;
    // How many messages had been shown when the deletion read its time; -1: never read.
    int perguntasAoLerHora_ = -1;
};

TEST_F(ExclusaoNoBanco, DeletesTheOrderAfterLoggingEveryLine)
{
    mensagens_.respondePergunta(true);
    EXPECT_EQ(exclui(), ResultadoExclusao::Excluido);
    EXPECT_EQ(mensagens_.registros(),
              (std::vector<Registro>{{Registro::Pergunta, QStringLiteral("Exclui Pedido Venda No. 000077")}}))
        << "the screen says so once its list has dropped the row";
    // The clock ran after exactly one message, the confirmation question.
    EXPECT_EQ(perguntasAoLerHora_, 1) << "the time is the answer's, not the key's";
    EXPECT_EQ(restantes(), (QStringList{"10", "10:501", "pg10"}));
    // Expected file: the order line, then one line per item in insertion order, each with CR LF.
    // All of it is ASCII, so Latin-1 bytes match the file's encoding.
    EXPECT_EQ(log(), (LinhaPedidoLog(pedidoDoExemplo(), Agora) + QStringLiteral("\r\n") +
                      QStringLiteral("PF-1001        2,5            79,9           \r\n") +
                      // The product left the catalogue: its internal number stands for the code.
                      QStringLiteral("502            4              12,35          \r\n") +
                      QStringLiteral("VE-3003        1              600            \r\n"))
                         .toLatin1());
}

TEST_F(ExclusaoNoBanco, AnsweringNoWritesAndDeletesNothing)
{
    mensagens_.respondePergunta(false);
    EXPECT_EQ(exclui(), ResultadoExclusao::Desistiu);
    EXPECT_EQ(mensagens_.textos(), QStringList{QStringLiteral("Exclui Pedido Venda No. 000077")});
    // Refusing must not even create the log folder.
    EXPECT_FALSE(QFileInfo::exists(sistema_ + QStringLiteral("log")));
    EXPECT_EQ(restantes(), Intactos);
    EXPECT_EQ(perguntasAoLerHora_, -1);
}

// A list left stale offers the same order again: its record of the first deletion stays whole.
TEST_F(ExclusaoNoBanco, AnOrderAlreadyGoneKeepsItsRecordAndDeletesNothing)
{
    mensagens_.respondePergunta(true);
    ASSERT_EQ(exclui(), ResultadoExclusao::Excluido);
    const QByteArray registro = log();
    // Four lines, the order plus three items, checked before a second attempt so a later rewrite
    // would show.
    ASSERT_EQ(registro.count('\n'), 4);
    const QStringList depois = restantes();

    mensagens_.limpa();
    mensagens_.respondePergunta(true);
    // The question is still asked, but the missing order is found before the log is touched, so
    // the first record stays byte for byte.
    EXPECT_EQ(exclui(), ResultadoExclusao::NaoEncontrado);
    EXPECT_EQ(mensagens_.registros(),
              (std::vector<Registro>{{Registro::Pergunta, QStringLiteral("Exclui Pedido Venda No. 000077")}}))
        << "the screen says so once its list is refreshed";
    EXPECT_EQ(log(), registro);
    EXPECT_EQ(restantes(), depois);
    EXPECT_EQ(TextoPedidoNaoEncontrado(QStringLiteral("000077")),
              QStringLiteral("O Pedido Venda No. 000077 não existe mais; nada foi excluído. A lista de pedidos foi atualizada."));
}

// The record is of the order as stored, whatever an older list row showed.
TEST_F(ExclusaoNoBanco, TheRecordHoldsTheOrderAsStored)
{
    // The stored row is changed after the fixture, so the log must read the database again. A null
    // client gives 40 blank name characters, and an emission with a time prints in full.
    apoio::executa(banco_.conexao(), {QStringLiteral("UPDATE PEDIDOS SET V_PRODUTOS = 1000.25, CEP = '02020', CLIENTE = NULL,"
                                                     " EMISSAO = '2026-11-03 14:05:00' WHERE PEDIDO = 9")});
    mensagens_.respondePergunta(true);
    ASSERT_EQ(exclui(), ResultadoExclusao::Excluido);
    EXPECT_TRUE(log().startsWith((QStringLiteral("000077    ") + QString(40, u' ') + QStringLiteral("02020     ") +
                                  QStringLiteral("1000,25        ") + QStringLiteral("03/11/2026 14:05:00") +
                                  QStringLiteral("12/13/2026 09:30:05\r\n"))
                                     .toLatin1()));
}

TEST_F(ExclusaoNoBanco, AnEarlierLogOfTheSameNameIsReplaced)
{
    ASSERT_TRUE(QDir().mkpath(sistema_ + QStringLiteral("log")));
    QFile antigo(caminhoLog());
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    // An old file far longer than the new log: any 'x' left over would mean it was overwritten in
    // place instead of replaced.
    antigo.write(QByteArray(5000, 'x'));
    antigo.close();
    mensagens_.respondePergunta(true);
    EXPECT_EQ(exclui(), ResultadoExclusao::Excluido);
    EXPECT_TRUE(log().startsWith("000077    AUTO PECAS"));
    EXPECT_FALSE(log().contains('x'));
}

TEST_F(ExclusaoNoBanco, WhenTheLogCannotBeWrittenNothingIsDeleted)
{
    // "log" taken by a file: the folder cannot be made.
    {
        // The scope closes the file before the deletion runs; an empty file named "log" is enough
        // to block the folder.
        QFile ocupado(sistema_ + QStringLiteral("log"));
        ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    }
    mensagens_.respondePergunta(true);
    EXPECT_EQ(exclui(), ResultadoExclusao::FalhaLog);
    EXPECT_EQ(mensagens_.registros().back(),
              (Registro{Registro::Erro, QStringLiteral("Não foi possível criar a pasta para os logs. Verifique suas permissões.")}));
    EXPECT_EQ(restantes(), Intactos);

    // The log file's name taken by a folder: the file cannot replace it.
    ASSERT_TRUE(QFile::remove(sistema_ + QStringLiteral("log")));
    // A non-empty directory at the file's path, so it can be neither opened as a file nor removed.
    ASSERT_TRUE(QDir().mkpath(caminhoLog() + QStringLiteral("/dentro")));
    mensagens_.limpa();
    mensagens_.respondePergunta(true);
    EXPECT_EQ(exclui(), ResultadoExclusao::FalhaLog);
    // Only the question and the file error, with no database message, because the deletion never
    // started.
    ASSERT_EQ(mensagens_.registros().size(), 2u);
    EXPECT_EQ(mensagens_.registros()[1].tipo, Registro::Erro);
    EXPECT_FALSE(mensagens_.registros()[1].texto.isEmpty()) << "the system's file error text";
    EXPECT_EQ(restantes(), Intactos);
}

TEST_F(ExclusaoNoBanco, ADatabaseFailureLeavesTheWholeOrderInPlace)
{
    // The payment row refuses to go, after the lines have been deleted in the same transaction.
    apoio::executa(banco_.conexao(),
                   {QStringLiteral("CREATE EXCEPTION PAGAMENTO_PRESO 'pagamento preso'"),
                    QStringLiteral("CREATE TRIGGER PAGAMENTOS_BD FOR PAGAMENTOS BEFORE DELETE AS "
                                   "BEGIN EXCEPTION PAGAMENTO_PRESO; END")});
    mensagens_.respondePergunta(true);
    EXPECT_EQ(exclui(), ResultadoExclusao::FalhaExclusao);
    EXPECT_EQ(mensagens_.registros(),
              (std::vector<Registro>{{Registro::Pergunta, QStringLiteral("Exclui Pedido Venda No. 000077")},
                                     {Registro::Erro, QStringLiteral("Ocorreu um erro ao deletar Pedido Venda")},
                                     {Registro::Informacao, QStringLiteral("Entre em contato com o nosso suporte.")}}));
    EXPECT_EQ(restantes(), Intactos);
    // The log stays even though the deletion failed.
    EXPECT_TRUE(log().startsWith("000077    ")) << "the log was written before the attempt";
}

} // namespace
