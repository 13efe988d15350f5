/*
 * Tests the local order store against a seeded database: reserving order codes, saving lines,
 * header and payment as one unit, reading an order back, repricing its lines, and keeping the
 * order whole when a save is cut short. A test asks NovoCodigoPedido for a code, which leaves a
 * placeholder PEDIDOS row with no status. It then loads that order's lines into a ConjuntoDados
 * laid out by DeclaraLinhas, appends lines priced by pedidoTeste::linhaDe and calls GravaPedido
 * with a ContextoGravacao. Concurrency is tested with a second thread, and with a child process
 * that runs this same test binary and is killed while it saves.
 */
#include "data/ConjuntoDados.h"
#include "orders/PedidoLocal.h"
#include "support/MensagensTeste.h"
#include "tests/orders/PedidoTeste.h"
#include "tests/sync/ProgressoTeste.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Six-digit mask for order codes, so a counter of 8 becomes "000008".
const QString Mascara = QStringLiteral("000000");

class PedidoLocalTeste : public testing::Test
{
protected:
    PedidoLocalTeste()
    {
        pedidoTeste::preenche(banco.conexao());
        c.dbCorvanta.defineBanco(banco.caminho());
        // Gives the line set its columns once; the tests' CarregaLinhas and AcrescentaLinha calls
        // rely on this layout.
        PedidoLocal::DeclaraLinhas(linhas);
    }

    // Returns each result row as its columns joined by '|', with null shown as <null>, as the
    // expected strings below show.
    QStringList linha(const QString& sql) { return apoio::linhas(banco.conexao(), sql); }

    CabecalhoPedido cabecalho(const QString& codigo) const
    {
        // A header with only what a save needs besides the code; the emission date is fixed so
        // stored dates can be compared as text.
        CabecalhoPedido cab;
        cab.codPedido = codigo;
        cab.emissao = QDate(2026, 3, 9);
        cab.cep = QStringLiteral("10000");
        cab.tipoFrete = QStringLiteral("CIF");
        cab.nomeComputador = QStringLiteral("LOJA01");
        return cab;
    }

    BancoTeste banco;
    Compartilhados c;
    MensagensTeste mensagens;
    ConjuntoDados linhas;
};

TEST_F(PedidoLocalTeste, NewCodeCleansLeftoverPlaceholdersButNeverAHeldOne)
{
    apoio::executa(banco.conexao(), {
        QStringLiteral("INSERT INTO PEDIDOS (COD_PEDIDO, STATUS, CLIENTE) VALUES ('000007', 'Digitado', 0)"),
        // Left by a killed session: a code and nothing else.
        QStringLiteral("INSERT INTO PEDIDOS (COD_PEDIDO) VALUES ('000009')")});
    PedidoLocal pedido(c);
    // With the status-less 000009 deleted along the way, the expected new code is 000008, one past
    // the real order 000007.
    const auto primeiro = pedido.NovoCodigoPedido(Mascara);
    ASSERT_TRUE(primeiro);
    EXPECT_EQ(primeiro->codigo, QStringLiteral("000008"));
    EXPECT_GT(primeiro->codigoIDSrv, 0);
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS WHERE COD_PEDIDO = '000009'")), QStringList{"0"});

    // The first placeholder is held by its screen: the next order takes the next code.
    const auto segundo = pedido.NovoCodigoPedido(Mascara);
    ASSERT_TRUE(segundo);
    EXPECT_EQ(segundo->codigo, QStringLiteral("000009"));
    // Both placeholders belong to this PedidoLocal, so the cleaner removes neither and reports 0.
    EXPECT_EQ(pedido.LimpaPedidosReservados(), 0);

    // ExcluiReservado drops the placeholder rows themselves, leaving only the real order.
    pedido.ExcluiReservado(primeiro->codigoID);
    pedido.ExcluiReservado(segundo->codigoID);
    EXPECT_EQ(linha(QStringLiteral("SELECT COD_PEDIDO FROM PEDIDOS")), QStringList{"000007"});
}

// Counters sharing the shop's database start orders at the same moment: each gets a number and
// a header of its own.
TEST_F(PedidoLocalTeste, CountersStartingOrdersAtOnceNeverShareANumber)
{
    // Each counter asks for 15 codes, and the checks below expect every request to succeed.
    constexpr int PorBalcao = 15;
    QList<PedidoLocal::CodigoNovo> obtidos[2];
    const auto balcao = [&](int n) {
        // Each call builds its own Compartilhados, so the two counters work through separate
        // database connections, as two programs would.
        Compartilhados proprio;
        proprio.dbCorvanta.defineBanco(banco.caminho());
        PedidoLocal pedido(proprio);
        for (int i = 0; i < PorBalcao; ++i) {
            if (const auto novo = pedido.NovoCodigoPedido(Mascara))
                obtidos[n] << *novo;
        }
    };
    // The second counter runs on its own thread while this thread runs balcao(0) at the same time;
    // wait() must finish before the lists are read.
    QThread* outro = QThread::create(balcao, 1);
    outro->start();
    balcao(0);
    outro->wait();
    delete outro;

    QSet<QString> codigos;
    QSet<int> ids;
    for (const auto& lista : obtidos) {
        // If a counter got fewer codes, the collected error messages are printed to explain why.
        EXPECT_EQ(lista.size(), PorBalcao) << mensagens.textos().join(QLatin1Char('\n')).toStdString();
        for (const auto& novo : lista) {
            codigos.insert(novo.codigo);
            ids.insert(novo.codigoID);
        }
    }
    EXPECT_EQ(codigos.size(), 2 * PorBalcao);
    EXPECT_EQ(ids.size(), 2 * PorBalcao);
    // All 30 placeholders remain in the table as distinct codes with no status.
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(DISTINCT COD_PEDIDO) FROM PEDIDOS WHERE STATUS IS NULL")),
              QStringList{QString::number(2 * PorBalcao)});
}

// Each counter cleans the headers that a killed session reserved, never the one another counter
// holds while it types: that one goes once its program is gone.
TEST_F(PedidoLocalTeste, AnotherCountersReservationIsCleanedOnlyOnceItsProgramIsGone)
{
    // On the heap so that reset() can end the other counter partway through the test.
    auto outro = std::make_unique<Compartilhados>();
    outro->dbCorvanta.defineBanco(banco.caminho());
    const auto doOutro = PedidoLocal(*outro).NovoCodigoPedido(Mascara);
    ASSERT_TRUE(doOutro);
    // Held by another program: this one does not know it.
    PedidoLocal::LiberaReserva(doOutro->codigoID);

    PedidoLocal pedido(c);
    // While outro exists its reservation counts as live, so nothing is removed and the row stays.
    EXPECT_EQ(pedido.LimpaPedidosReservados(), 0);
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS WHERE PEDIDO = %1").arg(doOutro->codigoID)),
              QStringList{"1"});

    outro.reset();
    // Destroying outro ends the hold, and now the same call removes exactly that one row.
    EXPECT_EQ(pedido.LimpaPedidosReservados(), 1);
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS WHERE PEDIDO = %1").arg(doOutro->codigoID)),
              QStringList{"0"});
}

TEST_F(PedidoLocalTeste, NewOrderSaveWritesLinesHeaderAndPaymentRow)
{
    PedidoLocal pedido(c);
    // Dereferenced without a check: the test needs the reservation to succeed.
    const auto novo = *pedido.NovoCodigoPedido(Mascara);
    pedido.CarregaLinhas(linhas, novo.codigoID);
    LinhaNova n = pedidoTeste::linhaDe(pedido, QStringLiteral("A100"), 20, novo.codigoID);
    // Copying the server id onto the line is what puts it into PEDIDO_ITEM_SRV below.
    n.codigoIDSrv = novo.codigoIDSrv;
    PedidoLocal::AcrescentaLinha(linhas, n);

    CabecalhoPedido cab = cabecalho(novo.codigo);
    cab.aVista = true;
    cab.prazoAVista = QStringLiteral("AV");
    cab.descontoAVista = 3;
    cab.obs = QStringLiteral("Entregar cedo");
    PagamentoPedido pag;
    pag.nParcelas = 2;
    pag.prazos[0] = 30;
    pag.prazos[1] = 60;
    pag.prazosOs[0] = 15;
    const QDateTime agora(QDate(2026, 3, 9), QTime(14, 5, 6));
    // An Inc save takes CADASTRO from the context time and stores the user id in both USUARIO_INC
    // and USUARIO_LIB, as the expected header row shows.
    ASSERT_TRUE(pedido.GravaPedido(linhas, cab, pag, {ModoPedido::Inc, novo.codigoID, QStringLiteral("TALMOR"), 77, agora},
                                   mensagens));
    EXPECT_TRUE(mensagens.textos().isEmpty());

    // 100 -> 90 -> 85,50 -> 80,37 (the product's own sixth discount of 6), 20 of them.
    EXPECT_EQ(linha(QStringLiteral("SELECT PRODUTO, QTDE, PRECO, PRECO_LIQUIDO, TABELA, PROMOCAO, DESCONTO01, DESCONTO02,"
                                   " DESCONTO09, DESCONTO12, DESCONTO_MAX01, PEDIDO_ITEM_SRV, LIQUIDADO FROM PEDIDOS_ITENS")),
              QStringList{QStringLiteral("1|20.0000000000|100|80.37|1|F|10|5|6|6|10|%1|F").arg(novo.codigoIDSrv)});
    // V_PRODUTOS is 20 × 80,37 = 1607,40; EMISSAO and LIBERADO both carry the header's emission
    // date at midnight.
    EXPECT_EQ(linha(QStringLiteral("SELECT STATUS, TIPO_PEDIDO, EMISSAO, CADASTRO, LIBERADO, USUARIO_INC, USUARIO_LIB,"
                                   " TRANSPORTADORA, V_PRODUTOS, AVISTA, CONPAG, DESCONTO_AVISTA, CN, OBS, CEP, TIPO_FRETE"
                                   " FROM PEDIDOS")),
              QStringList{QStringLiteral("Digitado|V|2026-03-09T00:00:00.000|2026-03-09T14:05:06.000|2026-03-09T00:00:00.000|77|77"
                                         "|1|1607.4|T|AV|3|F|Entregar cedo|10000|CIF")});
    // Only two terms were given, so PRAZO3 is 0; PRAZOOS1 keeps its 15 under this context's
    // company name.
    EXPECT_EQ(linha(QStringLiteral("SELECT N_PARCELAS, PRAZO1, PRAZO2, PRAZO3, PRAZOOS1, SAIDA FROM PAGAMENTOS")),
              QStringList{QStringLiteral("2|30|60|0|15|0")});
}

TEST_F(PedidoLocalTeste, ChangedOrderKeepsStatusAndCreationAndOnlyTalmorStoresOsTerms)
{
    PedidoLocal pedido(c);
    const auto novo = *pedido.NovoCodigoPedido(Mascara);
    pedido.CarregaLinhas(linhas, novo.codigoID);
    PedidoLocal::AcrescentaLinha(linhas, pedidoTeste::linhaDe(pedido, QStringLiteral("A100"), 10, novo.codigoID));
    PagamentoPedido pag;
    pag.prazosOs[0] = 15;
    const QDateTime ontem(QDate(2026, 3, 8), QTime(9, 0));
    // Saved under a different company name, so the OS term is not stored and PRAZOOS1 stays null.
    ASSERT_TRUE(pedido.GravaPedido(linhas, cabecalho(novo.codigo), pag,
                                   {ModoPedido::Inc, novo.codigoID, QStringLiteral("CASTOVA"), 77, ontem}, mensagens));
    EXPECT_EQ(linha(QStringLiteral("SELECT PRAZOOS1 FROM PAGAMENTOS")), QStringList{"<null>"});

    pedido.CarregaLinhas(linhas, novo.codigoID);
    CabecalhoPedido cab = cabecalho(novo.codigo);
    cab.transportadora = 1;
    const QDateTime hoje(QDate(2026, 3, 9), QTime(10, 30));
    // An Alt save of the same order: the expected row keeps STATUS, CADASTRO and USUARIO_INC from
    // the first save and takes ALTERACAO and USUARIO_ALT from this one.
    ASSERT_TRUE(pedido.GravaPedido(linhas, cab, pag, {ModoPedido::Alt, novo.codigoID, QStringLiteral("CASTOVA"), 88, hoje},
                                   mensagens));
    EXPECT_EQ(linha(QStringLiteral("SELECT STATUS, CADASTRO, USUARIO_INC, ALTERACAO, USUARIO_ALT FROM PEDIDOS")),
              QStringList{"Digitado|2026-03-08T09:00:00.000|77|2026-03-09T10:30:00.000|88"});
    // Two saves still leave one payment row, so a save replaces that row instead of adding
    // another.
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PAGAMENTOS")), QStringList{"1"});

    // Reading the order back turns carrier 1 into its name from TRANSPORTADORAS.
    const auto gravado = pedido.CarregaPedido(novo.codigoID);
    ASSERT_TRUE(gravado);
    EXPECT_EQ(gravado->status, QStringLiteral("Digitado"));
    EXPECT_EQ(gravado->cabecalho.codPedido, novo.codigo);
    EXPECT_EQ(gravado->razaoTransportadora, QStringLiteral("RODOVIARIO SUL"));
    EXPECT_EQ(gravado->pagamento.nParcelas, 1);
}

TEST_F(PedidoLocalTeste, FailedSaveWritesNothingAndShowsTheError)
{
    PedidoLocal pedido(c);
    const auto novo = *pedido.NovoCodigoPedido(Mascara);
    pedido.CarregaLinhas(linhas, novo.codigoID);
    PedidoLocal::AcrescentaLinha(linhas, pedidoTeste::linhaDe(pedido, QStringLiteral("A100"), 10, novo.codigoID));
    // Eleven characters do not fit the code column: the header fails after the lines went in.
    EXPECT_FALSE(pedido.GravaPedido(linhas, cabecalho(QStringLiteral("12345678901")), {},
                                    {ModoPedido::Inc, novo.codigoID, QStringLiteral("CASTOVA"), 77,
                                     QDateTime::currentDateTime()},
                                    mensagens));
    // The failed save reports exactly one message, and it is an error.
    ASSERT_EQ(mensagens.registros().size(), 1u);
    EXPECT_EQ(mensagens.registros()[0].tipo, MensagensTeste::Registro::Erro);
    EXPECT_TRUE(mensagens.registros()[0].texto.startsWith(QStringLiteral("Ocorreu um erro ao gravar o pedido: ")));
    // Lines and payment are both gone although the lines were written first, so the whole save was
    // undone; the header is left as the placeholder without a status.
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS_ITENS")), QStringList{"0"});
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM PAGAMENTOS")), QStringList{"0"});
    EXPECT_EQ(linha(QStringLiteral("SELECT STATUS FROM PEDIDOS")), QStringList{"<null>"});
    // The list shows the order as stored: the line that failed is not there.
    EXPECT_TRUE(linhas.vazio());
}

TEST_F(PedidoLocalTeste, RepricingStoresTheSixthPositionOfTheLoadingRule)
{
    PedidoLocal pedido(c);
    const auto novo = *pedido.NovoCodigoPedido(Mascara);
    pedido.CarregaLinhas(linhas, novo.codigoID);
    PedidoLocal::AcrescentaLinha(linhas, pedidoTeste::linhaDe(pedido, QStringLiteral("A100"), 10, novo.codigoID));
    PedidoLocal::AcrescentaLinha(linhas, pedidoTeste::linhaDe(pedido, QStringLiteral("B200"), 6, novo.codigoID));
    const ContextoGravacao ctx{ModoPedido::Inc, novo.codigoID, QStringLiteral("CASTOVA"), 77, QDateTime::currentDateTime()};
    // The first save prices both lines with the default ContextoPreco.
    ASSERT_TRUE(pedido.GravaPedido(linhas, cabecalho(novo.codigo), {}, ctx, mensagens));
    // The second product leaves its promotion meanwhile.
    apoio::executa(banco.conexao(), {QStringLiteral("UPDATE PRODUTOS SET PROMOCAO = 0 WHERE PRODUTO = 2")});
    pedido.CarregaLinhas(linhas, novo.codigoID);

    ProgressoTeste progresso;
    // Reprices each stored line from current product data; the cash discount of 3 in the context
    // reaches DESCONTO09 and DESCONTO12 of A100, and 85,50 × 0,97 = 82,935 is stored rounded to
    // two places.
    ASSERT_TRUE(pedido.RecalculaItens(linhas, novo.codigoID, ContextoPreco{QStringLiteral("CASTOVA"), false, 3},
                                      QStringLiteral("10000"), progresso, mensagens));
    // A100 allows the cash discount: 85,50 x 0,97 = 82,94. B200 does not: its own sixth (0), 80 x 0,95.
    EXPECT_EQ(linha(QStringLiteral("SELECT PRODUTO, TABELA, PROMOCAO, PRECO, PRECO_LIQUIDO, DESCONTO09, DESCONTO12"
                                   " FROM PEDIDOS_ITENS ORDER BY PRODUTO")),
              (QStringList{"1|1|F|100|82.94|3|3", "2|1|F|80|76|0|0"}));
}

// The child side of the test below: saves the order over and over until it is killed.
TEST(GravacaoPedidoFilho, RepeatsSavesUntilKilled)
{
    // Without the variable set by the parent test, a normal run skips this test.
    const QString caminho = qEnvironmentVariable("CORVANTA_PEDIDO_FILHO");
    if (caminho.isEmpty())
        GTEST_SKIP() << "runs only as the child process of the killed-save test";
    const int codigoID = qEnvironmentVariableIntValue("CORVANTA_PEDIDO_ID");
    Compartilhados c;
    c.dbCorvanta.defineBanco(caminho);
    PedidoLocal pedido(c);
    ConjuntoDados linhas;
    PedidoLocal::DeclaraLinhas(linhas);
    pedido.CarregaLinhas(linhas, codigoID);
    MensagensTeste mensagens;
    // Starts at 2 because the parent's own save was number 1; each pass writes its number into
    // every line's QTDE and into the header's OBS, so after a kill the lines and the header can be
    // matched.
    for (int vez = 2;; ++vez) {
        for (int i = 0; i < linhas.quantidade(); ++i)
            linhas.define(i, QStringLiteral("QTDE"), vez);
        CabecalhoPedido cab;
        cab.codPedido = QStringLiteral("000001");
        cab.obs = QString::number(vez);
        ASSERT_TRUE(pedido.GravaPedido(linhas, cab, {},
                                       {ModoPedido::Alt, codigoID, QStringLiteral("CASTOVA"), 1, QDateTime::currentDateTime()},
                                       mensagens));
        // Flushed at once so the parent can count each save as soon as it has finished.
        std::printf("gravou %d\n", vez);
        std::fflush(stdout);
    }
}

// A process killed in the middle of saving leaves the order as it was before or after a save,
// never the lines of one save with the header of another.
TEST_F(PedidoLocalTeste, SaveKilledHalfWayLeavesTheOrderWhole)
{
    PedidoLocal pedido(c);
    const auto novo = *pedido.NovoCodigoPedido(Mascara);
    pedido.CarregaLinhas(linhas, novo.codigoID);
    // 300 lines give each save many rows to write, so the kill has a wide span to land in.
    for (int i = 0; i < 300; ++i) {
        LinhaNova n = pedidoTeste::linhaDe(pedido, QStringLiteral("A100"), 1, novo.codigoID);
        PedidoLocal::AcrescentaLinha(linhas, n);
    }
    CabecalhoPedido cab = cabecalho(QStringLiteral("000001"));
    cab.obs = QStringLiteral("1");
    ASSERT_TRUE(pedido.GravaPedido(linhas, cab, {}, {ModoPedido::Inc, novo.codigoID, QStringLiteral("CASTOVA"), 1,
                                                     QDateTime::currentDateTime()},
                                   mensagens));
    // Both of this process's connections are closed before the child opens the same file.
    c.dbCorvanta.fecha();
    banco.conexao().fecha();

    for (int rodada = 0; rodada < 3; ++rodada) {
        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CORVANTA_PEDIDO_FILHO"), banco.caminho());
        ambiente.insert(QStringLiteral("CORVANTA_PEDIDO_ID"), QString::number(novo.codigoID));
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Runs this same test binary, filtered to the child test, with the file path and order id
        // passed in through the environment.
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=GravacaoPedidoFilho.RepeatsSavesUntilKilled")});
        ASSERT_TRUE(filho.waitForStarted());
        int gravacoes = 0;
        // Reads output until two saves are reported or the child stops; a child that exits early
        // leaves the count below 2, and the assertion then fails.
        while (gravacoes < 2 && filho.state() == QProcess::Running) {
            filho.waitForReadyRead(1000);
            while (filho.canReadLine()) {
                if (filho.readLine().startsWith("gravou"))
                    ++gravacoes;
            }
        }
        ASSERT_EQ(gravacoes, 2);
        // Waits 1 to 39 ms, so the kill falls at a different point of a save in each round.
        QThread::msleep(QRandomGenerator::global()->bounded(1, 40));
        filho.kill();
        ASSERT_TRUE(filho.waitForFinished(10000));

        const QStringList cabecalhos =
            apoio::linhas(banco.conexao(), QStringLiteral("SELECT OBS, V_PRODUTOS FROM PEDIDOS"));
        const QStringList quantidades = apoio::linhas(banco.conexao(),
            QStringLiteral("SELECT CAST(QTDE AS INTEGER), COUNT(*) FROM PEDIDOS_ITENS GROUP BY 1"));
        // All 300 lines must share one quantity, which is the pass number of the last save that
        // survived.
        ASSERT_EQ(quantidades.size(), 1) << quantidades.join(QLatin1Char(' ')).toStdString();
        const int vez = quantidades[0].section(QLatin1Char('|'), 0, 0).toInt();
        EXPECT_EQ(quantidades[0], QStringLiteral("%1|300").arg(vez));
        // 300 lines of 80,37 each, vez of each.
        ASSERT_EQ(cabecalhos.size(), 1);
        EXPECT_EQ(cabecalhos[0].section(QLatin1Char('|'), 0, 0), QString::number(vez));
        // The header must come from that same save: OBS equals vez and V_PRODUTOS is 300 × 80,37 ×
        // vez, for example 48 222 when vez is 2.
        EXPECT_NEAR(cabecalhos[0].section(QLatin1Char('|'), 1, 1).toDouble(), 300 * 80.37 * vez, 1e-6);
        // Closing the test connection again lets the next child open the file.
        banco.conexao().fecha();
    }
}

} // namespace
