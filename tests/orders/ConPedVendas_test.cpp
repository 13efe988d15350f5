/*
 * Tests the sales order list screen TConPedVendas and the rules under it: which commands each
 * status allows, how typed order numbers and dates are read, and the bound query
 * MontaConsultaPedidos builds from the filters. Screen tests open the list on a local database of
 * their own, seeded by insereFiltros, with Globais changed for the test and restored in TearDown.
 * They drive the screen through keys, buttons and actions while MensagensComTela records each
 * message and whether the asking screen was held. Subclasses add a distributor database, on the
 * rig's server or opened embedded from a file, to test sending and mailing an order.
 */
#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "orders/ConPedVendas_f.h"
#include "orders/ExecutaEnvioPedido.h"
#include "orders/IncAltPedVendas_f.h"
#include "orders/RegrasListaPedidos.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "tests/orders/EnvioPedidoTeste.h"
#include "tests/sync/ApoioEmail.h"
#include "tests/sync/ApoioBanco.h"
#include "ui/Formularios.h"
#include "ui/ModeloConjunto.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Registro = MensagensTeste::Registro;

TEST(RegrasListaPedidos, CommandsFollowTheStatus)
{
    // An empty optional means the status leaves that command as the previous row left it.
    const std::optional<bool> igual;
    struct Caso
    {
        const char* status;
        std::optional<bool> excluir, cancelar, enviar;
    };
    // Liberado allows delete and cancel but leaves send alone; Aprovado and an empty status leave
    // all three alone.
    for (const Caso& caso : {Caso{"Digitado", true, true, true}, Caso{"Liberado", true, true, igual},
                             Caso{"Cancelado", true, false, false}, Caso{"Enviado", false, false, false},
                             Caso{"Faturado", false, false, false}, Caso{"Aprovado", igual, igual, igual},
                             Caso{"", igual, igual, igual}}) {
        SCOPED_TRACE(caso.status);
        const AcoesStatusPedido acoes = AcoesDoStatus(QString::fromUtf8(caso.status));
        EXPECT_EQ(acoes.excluir, caso.excluir);
        EXPECT_EQ(acoes.cancelar, caso.cancelar);
        EXPECT_EQ(acoes.enviar, caso.enviar);
    }
}

TEST(RegrasListaPedidos, TypedNumbersAndDates)
{
    const QString mascara = QStringLiteral("000000");
    // After trimming, a number is padded on the left with zeros to the mask's length, so 12 and
    // 0012 both become 000012; a longer number, or one with a letter, stays as typed.
    EXPECT_EQ(CodigoPedidoDigitado(QStringLiteral("12"), mascara), QStringLiteral("000012"));
    EXPECT_EQ(CodigoPedidoDigitado(QStringLiteral(" 0012 "), mascara), QStringLiteral("000012"));
    EXPECT_EQ(CodigoPedidoDigitado(QStringLiteral("1234567"), mascara), QStringLiteral("1234567"));
    EXPECT_EQ(CodigoPedidoDigitado(QStringLiteral("A12"), mascara), QStringLiteral("A12"));
    EXPECT_EQ(CodigoPedidoDigitado(QString(), mascara), QString());

    // A blank mask gives nullopt, meaning no date at all, while a filled-in impossible date gives
    // an invalid QDate, so callers can tell a missing date from a bad one. Two-digit years such as
    // 26 are read as 2026.
    EXPECT_EQ(DataDigitada(QStringLiteral("  /  /    ")), std::nullopt);
    EXPECT_EQ(DataDigitada(QStringLiteral("05/03/2026")), QDate(2026, 3, 5));
    EXPECT_EQ(DataDigitada(QStringLiteral("5 /3 /26  ")), QDate(2026, 3, 5));
    for (const char* invalida : {"31/02/2026", "00/01/2026", "12/13/2026", "1 /  /2026"}) {
        SCOPED_TRACE(invalida);
        const std::optional<QDate> data = DataDigitada(QString::fromLatin1(invalida));
        ASSERT_TRUE(data.has_value());
        EXPECT_FALSE(data->isValid());
    }
}

// Orders of several numbers, days, hours and statuses for the filters.
void insereFiltros(fb::Conexao& local)
{
    // Customer codes sort opposite to the ids, 000077 for id 5 and 000011 for id 6, so ordering by
    // customer code differs from ordering by id.
    apoio::executa(local, {
        QStringLiteral("INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO) VALUES (5, '000077', 'AUTO PECAS CENTRO LTDA')"),
        QStringLiteral("INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO) VALUES (6, '000011', 'BOXES NORTE')"),
    });
    struct Pedido
    {
        int id;
        const char* codigo;
        const char* emissao;
        const char* status;
        int cliente;
    };
    // The times run from midnight to 23:59:59, so a date filter finds the late ones only if it
    // compares whole days.
    const Pedido pedidos[] = {
        {1, "000010", "2026-03-01 00:00:00", "Digitado", 5},
        {2, "000012", "2026-03-02 15:30:00", "Enviado", 6},
        {3, "000112", "2026-03-03 23:59:59", "Cancelado", 5},
        {4, "000120", "2026-03-04 08:00:00", "Digitado", 6},
        {5, "001200", "2026-03-05 00:00:00", "Digitado", 5},
    };
    for (const Pedido& p : pedidos) {
        apoio::executa(local, {QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, TIPO_PEDIDO, EMISSAO, STATUS, CLIENTE)"
                                              " VALUES (%1, '%2', 'V', '%3', '%4', %5)")
                                   .arg(p.id)
                                   .arg(QLatin1String(p.codigo), QLatin1String(p.emissao), QLatin1String(p.status))
                                   .arg(p.cliente)});
    }
    // Not a sales order, and a header without its id: never listed.
    apoio::executa(local, {QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, TIPO_PEDIDO, STATUS) VALUES (9, '000012', 'C', 'Digitado')")});
}

QStringList codigos(fb::Conexao& local, const FiltroPedidos& filtro)
{
    // aplicaEm hands the command the built SQL together with its parameters.
    const ConsultaMontada consulta = MontaConsultaPedidos(filtro);
    fb::Transacao transacao(local);
    fb::TransacaoGuarda guarda(transacao);
    fb::Comando comando(local);
    consulta.aplicaEm(comando);
    QStringList lidos;
    // Rows are collected in the query's own order, so each case checks the sorting as well as the
    // matching.
    for (comando.abre(transacao); !comando.fim(); comando.proximo())
        lidos << comando.campo(QStringLiteral("COD_PEDIDO")).texto();
    comando.fecha();
    guarda.confirma();
    return lidos;
}

TEST(MontaConsultaPedidos, FiltersAreBoundAndDatesCompareAsDays)
{
    BancoTeste banco;
    insereFiltros(banco.conexao());
    // Builds a filter with one adjustment applied, keeping each case on one line.
    auto filtro = [](std::function<void(FiltroPedidos&)> ajusta) {
        FiltroPedidos f;
        ajusta(f);
        return f;
    };
    struct Caso
    {
        const char* nome;
        FiltroPedidos filtro;
        QStringList esperados;
    };
    // Order 9 shares number 000012 with order 2 but is not a sales order, so 000012 shows once. A
    // lone number matches inside the code: 00012 is in 000120 and 000012 but not in 000112 or
    // 001200. Two numbers compare as text, so 000010 falls below 000011 and 000120 above 000112.
    // Order 3, issued at 23:59:59, still counts for its day. Trailing spaces on the status do not
    // stop a match, and quote-laden text matches nothing.
    const Caso casos[] = {
        {"no filter, newest number first", {}, {"001200", "000120", "000112", "000012", "000010"}},
        {"first number only: contains it", filtro([](auto& f) { f.codigoI = "00012"; }), {"000120", "000012"}},
        {"second number only: contains it", filtro([](auto& f) { f.codigoF = "12"; }), {"001200", "000120", "000112", "000012"}},
        {"both numbers: the range", filtro([](auto& f) { f.codigoI = "000011"; f.codigoF = "000112"; }), {"000112", "000012"}},
        {"one date: that whole day", filtro([](auto& f) { f.emissaoI = QDate(2026, 3, 2); }), {"000012"}},
        {"second date only: that day", filtro([](auto& f) { f.emissaoF = QDate(2026, 3, 3); }), {"000112"}},
        {"both dates: inclusive", filtro([](auto& f) { f.emissaoI = QDate(2026, 3, 2); f.emissaoF = QDate(2026, 3, 4); }),
         {"000120", "000112", "000012"}},
        {"status", filtro([](auto& f) { f.status = "Digitado  "; }), {"001200", "000120", "000010"}},
        {"quotes are plain text", filtro([](auto& f) { f.status = "Digitado' OR '1'='1"; f.codigoI = "1' OR '1'='1"; }), {}},
        {"by customer code", filtro([](auto& f) { f.ordem = FiltroPedidos::Ordem::Cliente; f.status = "Enviado"; }), {"000012"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(codigos(banco.conexao(), caso.filtro), caso.esperados);
    }
    // Without a status filter all five orders sort by customer; only the first two, both for
    // customer 000011, are compared.
    FiltroPedidos porCliente;
    porCliente.ordem = FiltroPedidos::Ordem::Cliente;
    const QStringList lidos = codigos(banco.conexao(), porCliente);
    EXPECT_EQ(lidos.mid(0, 2), (QStringList{"000012", "000120"})) << "customer 000011 before 000077";
}

// Records, with each question, whether the screen that asks is held with its globe turning.
struct MensagensComTela : MensagensTesteInstalado
{
    bool pergunta(const QString& texto) override
    {
        // The active window is taken as the screen that asked.
        QWidget* tela = QApplication::activeWindow();
        auto* base = qobject_cast<TelaBase*>(tela);
        const auto* globo = tela ? tela->findChild<QLabel*>(QStringLiteral("anTerra")) : nullptr;
        // Held means a TelaBase with its body disabled and a visible anTerra globe; if any part is
        // missing, false is recorded.
        telaPresa << (base && !base->corpo()->isEnabled() && globo && globo->isVisible());
        if (aoPerguntar)
            aoPerguntar();
        // The hook runs first; the answer is then the one set on the base class.
        return MensagensTesteInstalado::pergunta(texto);
    }
    QList<bool> telaPresa;
    // Called while each question is open, as the user takes time to answer.
    std::function<void()> aoPerguntar;
};

// The order list on a local database of its own, with the shared objects pointed at it.
class ConPedVendasTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Globais is shared by the whole process, so a copy is kept here and put back in TearDown
        // so that no test leaks its settings into the next.
        anterior_ = Globais::atual();
        Globais& g = Globais::atual();
        g.MascaraPedido = QStringLiteral("000000");
        // The program path points at the temporary folder, where the tests later find the deletion
        // logs and the mail outbox.
        g.CaminhoSistema = pasta_.path() + u'/';
        g.CodCliente = 1234;
        g.EmpresaNome = QStringLiteral("CASTOVA");
        prepara(banco_.conexao());
        // The seeding connection is closed before the shared dbCorvanta is pointed at the same
        // file.
        banco_.conexao().fecha();
        c.dbCorvanta.defineBanco(banco_.caminho());
    }

    void TearDown() override
    {
        // Open-window counters are zeroed before closing, so a list that still counts an entry
        // screen closes without asking its open-windows question.
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (auto* tela = qobject_cast<TelaBase*>(janela)) {
                tela->JanelasInc = tela->JanelasAlt = 0;
                tela->close();
            }
        }
        // Closed screens are deleted now, before the databases they read are closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c.dbCorvanta.fecha();
        c.dbServer.fecha();
        Globais::atual() = anterior_;
    }

    // Overridden by subclasses that seed the local database with other orders.
    virtual void prepara(fb::Conexao& local) { insereFiltros(local); }

    TConPedVendas* abre()
    {
        TConPedVendas* tela = AbreConPedVendas(c, nullptr);
        QApplication::setActiveWindow(tela);
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela));
        // The wait ends when the grid opens or a message appears, so a failing first search does
        // not hold the test until the timeout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tela->cdGrid1()->aberto() || !mensagens.registros().empty(); }));
        // Returned still open; TearDown closes every TelaBase left behind.
        return tela;
    }

    static void vaiPara(TConPedVendas* tela, const QString& codigo)
    {
        // Finds the row with the given number and makes it current; a missing number fails the
        // test.
        for (int l = 0; l < tela->cdGrid1()->quantidade(); ++l) {
            if (tela->cdGrid1()->texto(l, QStringLiteral("COD_PEDIDO")) == codigo) {
                tela->dbGrid1->setCurrentIndex(tela->dbGrid1->model()->index(l, 2));
                return;
            }
        }
        ADD_FAILURE() << "no row " << codigo.toStdString();
    }

    // Rows are joined by newlines, and each row's columns by '|'.
    QString coluna(const QString& sql) { return apoio::linhas(c.dbCorvanta, sql).join(u'\n'); }

    Compartilhados c;
    MensagensComTela mensagens;
    PlataformaTesteInstalada plataforma;
    QTemporaryDir pasta_;
    BancoTeste banco_;
    Globais anterior_;
};

TEST_F(ConPedVendasTeste, SearchesOnShowingAndFollowsTheStatusOfEachRow)
{
    TConPedVendas* tela = abre();
    // Five sales orders are listed; order 9 is not.
    ASSERT_EQ(tela->cdGrid1()->quantidade(), 5);
    EXPECT_TRUE(mensagens.registros().empty());
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Pedidos"));
    // The first row, holding the newest number, becomes the current order.
    EXPECT_EQ(tela->Codigo, QStringLiteral("001200"));
    EXPECT_EQ(tela->CodigoID, 5);
    // The list searched on showing, so Localizar stays off until a filter changes.
    EXPECT_FALSE(tela->btLocalizar->isEnabled());

    // The status choices are read only after aguardaStatus returns.
    tela->aguardaStatus();
    QStringList status;
    for (int i = 0; i < tela->cbStatus->count(); ++i)
        status << tela->cbStatus->itemText(i);
    // A blank choice for no filter comes first, then each status in the data once, in alphabetical
    // order.
    EXPECT_EQ(status, (QStringList{"  ", "Cancelado", "Digitado", "Enviado"}));

    // E, C and S stand for delete, cancel and send, and '-' for a disabled one.
    auto comandos = [tela] {
        return QStringList{tela->btExcluir->isEnabled() ? "E" : "-", tela->btCancelar->isEnabled() ? "C" : "-",
                           tela->btEnviar->isEnabled() ? "S" : "-"}
            .join(QString());
    };
    EXPECT_EQ(comandos(), QStringLiteral("ECS"));
    vaiPara(tela, QStringLiteral("000012"));
    EXPECT_EQ(comandos(), QStringLiteral("---")) << "Enviado";
    vaiPara(tela, QStringLiteral("000112"));
    EXPECT_EQ(comandos(), QStringLiteral("E--")) << "Cancelado";
    // The database changes behind the list; recarrega rereads it and must stay on 000112.
    apoio::executa(c.dbCorvanta, {QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Liberado' WHERE PEDIDO = 4"),
                                  QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Aprovado' WHERE PEDIDO = 1")});
    tela->recarrega();
    EXPECT_EQ(tela->Codigo, QStringLiteral("000112")) << "back on the same order";
    vaiPara(tela, QStringLiteral("000120"));
    EXPECT_EQ(comandos(), QStringLiteral("EC-")) << "Liberado keeps the send as the previous row left it";
    vaiPara(tela, QStringLiteral("000010"));
    EXPECT_EQ(comandos(), QStringLiteral("EC-")) << "an unknown status changes nothing";

    // A search whose first row is a sent order leaves nothing to delete, cancel or send.
    tela->edCodigoI->setText(QStringLiteral("000012"));
    tela->edCodigoF->setText(QStringLiteral("000012"));
    // A search narrowed to the sent order makes it the current row.
    ASSERT_TRUE(tela->AbreqrGrid1());
    EXPECT_EQ(tela->Codigo, QStringLiteral("000012"));
    EXPECT_EQ(comandos(), QStringLiteral("---"));
    tela->edCodigoI->clear();
    tela->edCodigoF->clear();
    // The filters are cleared and the full list is searched again.
    ASSERT_TRUE(tela->AbreqrGrid1());

    // A changed filter closes the list until the next search.
    tela->edCodigoI->setFocus();
    // Typing in a filter closes the grid and turns off Alterar and Cancelar until the next search.
    QTest::keyClicks(tela->edCodigoI, QStringLiteral("12"));
    EXPECT_FALSE(tela->cdGrid1()->aberto());
    EXPECT_TRUE(tela->btLocalizar->isEnabled());
    EXPECT_FALSE(tela->btAlterar->isEnabled());
    EXPECT_FALSE(tela->btCancelar->isEnabled());
    // Leaving the number pads it with the order mask; Ctrl+L searches.
    tela->edCodigoF->setFocus();
    // When the focus left the field, 12 was padded to 000012, now the only number searched. As a
    // contained number it matches only 000012, where 12 alone would also have matched 000112,
    // 000120 and 001200.
    EXPECT_EQ(tela->edCodigoI->text(), QStringLiteral("000012"));
    QTest::keyClick(tela->edCodigoF, Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(tela->cdGrid1()->aberto());
    QStringList achados;
    for (int l = 0; l < tela->cdGrid1()->quantidade(); ++l)
        achados << tela->cdGrid1()->texto(l, QStringLiteral("COD_PEDIDO"));
    EXPECT_EQ(achados, QStringList{"000012"}) << "the padded number, not every number holding 12";
    // After a search the focus goes to the grid.
    EXPECT_EQ(tela->dbGrid1, QApplication::focusWidget());
}

TEST_F(ConPedVendasTeste, NothingFoundAndBadDates)
{
    TConPedVendas* tela = abre();
    tela->meEmissaoI->setFocus();
    // Typed as digits into the date mask, this reads 31/02/2026, an invalid date.
    QTest::keyClicks(tela->meEmissaoI, QStringLiteral("31022026"));
    QTest::keyClick(tela->meEmissaoI, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(mensagens.registros(), (std::vector<Registro>{{Registro::Erro, QStringLiteral("Data de Emissão inválida!")}}));
    // The search does not run, so the grid stays closed.
    EXPECT_FALSE(tela->cdGrid1()->aberto());

    mensagens.limpa();
    tela->meEmissaoI->setText(QStringLiteral("01/01/2020"));
    // A single date means that whole day, and no order was issued on 01/01/2020.
    tela->AbreqrGrid1();
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Nenhum registro localizado.")});
    EXPECT_FALSE(tela->btAlterar->isEnabled());
    EXPECT_FALSE(tela->btExcluir->isEnabled());

    // Print, preview, mail and send have no row to work on.
    mensagens.limpa();
    tela->edCodigoF->setFocus();
    // After each refusal the focus is put back on edCodigoI, which is why the next key is sent
    // there.
    QTest::keyClick(tela->edCodigoF, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), tela->edCodigoI);
    QTest::keyClick(tela->edCodigoI, Qt::Key_V, Qt::ControlModifier);
    tela->EnviarEmail->trigger();
    tela->EnviarPedido->trigger();
    EXPECT_EQ(mensagens.textos(), QStringList(4, QStringLiteral("Nenhum registro localizado")));
    EXPECT_EQ(QApplication::focusWidget(), tela->edCodigoI);
}

// The selected row is drawn bold: its dates, times and status must still show whole, not cut
// to "13/12/20...".
TEST_F(ConPedVendasTeste, DatesTimesAndStatusFitTheirColumnsOnTheSelectedRow)
{
    TConPedVendas* tela = abre();
    // Every part of this date and time has two digits, so each cell's text is at its full length.
    const QDateTime largo(QDate(2026, 12, 28), QTime(23, 58, 58));
    // Autocommit makes the update visible to the list's reload at once.
    fb::Transacao t(c.dbCorvanta, fb::Transacao::Modo::Autocommit);
    // With no WHERE, every order gets the same status and dates.
    fb::Comando q(c.dbCorvanta,
                  QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Cancelado', EMISSAO = :D, FATURADO = :D, ENVIADO = :D,"
                                 " CANCELADO = :D, DATA_EMAIL = :D, CADASTRO = :D, ALTERACAO = :D"));
    q.parametro("D", largo);
    q.executa(t);
    tela->recarrega();
    ASSERT_GT(tela->cdGrid1()->quantidade(), 0);

    auto* modelo = qobject_cast<ModeloConjunto*>(tela->dbGrid1->model());
    ASSERT_NE(modelo, nullptr);
    // The bold font of the selected row is the one measured.
    QFont negrito = tela->dbGrid1->font();
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    int conferidas = 0;
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
        const ColunaGrade& definicao = modelo->coluna(coluna);
        // Only visible date, date-time and STATUS columns are checked.
        if (tela->dbGrid1->isColumnHidden(coluna)
            || (definicao.formato != Formato::Data && definicao.formato != Formato::DataHora && definicao.campo != "STATUS"))
            continue;
        const QString texto = modelo->index(0, coluna).data().toString();
        // An empty cell would fit trivially, so each checked cell must hold text.
        ASSERT_FALSE(texto.isEmpty()) << definicao.campo.toStdString();
        // Room for the cell's margins on both sides.
        EXPECT_GE(tela->dbGrid1->horizontalHeader()->sectionSize(coluna), medida.horizontalAdvance(texto) + 10)
            << definicao.titulo.toStdString() << ": " << texto.toStdString();
        ++conferidas;
    }
    EXPECT_EQ(conferidas, 8) << "status, three dates and four times";
}

TEST_F(ConPedVendasTeste, CancelRecordsTheReasonAndTheUser)
{
    TConPedVendas* tela = abre();
    vaiPara(tela, QStringLiteral("000120"));
    // First the confirmation is declined, and the order stays Digitado.
    mensagens.respondePergunta(false);
    QTest::keyClick(tela->dbGrid1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(coluna(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE PEDIDO = 4")), QStringLiteral("Digitado"));

    mensagens.limpa();
    mensagens.respondePergunta(true);
    // The reason holds a semicolon and quotes and must be stored exactly.
    mensagens.respondeEntrada(QStringLiteral("Cliente desistiu; preço 'alto'"));
    QTest::keyClick(tela->dbGrid1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(mensagens.registros(),
              (std::vector<Registro>{{Registro::Pergunta, QStringLiteral("Confirma Cancelamento do Pedido No. 000120")},
                                     {Registro::Entrada, QStringLiteral("Motivo do Cancelamento:"), QStringLiteral("Cancelamento"), QString()},
                                     {Registro::Informacao, QStringLiteral("Operação executada com sucesso!")}}));
    // USUARIO_CAN takes g.CodCliente, set to 1234 in SetUp; CANCELADO is today's date and
    // ALTERACAO is set.
    EXPECT_EQ(coluna(QStringLiteral("SELECT STATUS, MOTIVO_CANCEL, USUARIO_CAN, CAST(CANCELADO AS DATE) = CURRENT_DATE,"
                                    " ALTERACAO IS NOT NULL FROM PEDIDOS WHERE PEDIDO = 4")),
              QStringLiteral("Cancelado|Cliente desistiu; preço 'alto'|1234|true|true"));
    EXPECT_EQ(tela->Codigo, QStringLiteral("000120"));
    // The grid shows the new status on the same row without another search.
    EXPECT_EQ(tela->cdGrid1()->texto(tela->dbGrid1->currentIndex().row(), QStringLiteral("STATUS")), QStringLiteral("Cancelado"));
    EXPECT_FALSE(tela->btCancelar->isEnabled());
    EXPECT_FALSE(tela->btEnviar->isEnabled());

    // Cancelled: Ctrl+C does nothing more; a cancelled box leaves an empty reason.
    mensagens.limpa();
    // An order already cancelled gets no question at all.
    QTest::keyClick(tela->dbGrid1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(mensagens.registros().empty());
    vaiPara(tela, QStringLiteral("000010"));
    mensagens.respondePergunta(true);
    // nullopt answers the reason box as cancelled: the order is still cancelled, with an empty
    // reason rather than NULL, which COALESCE would show as '-'.
    mensagens.respondeEntrada(std::nullopt);
    tela->btCancelar->click();
    EXPECT_EQ(coluna(QStringLiteral("SELECT STATUS, COALESCE(MOTIVO_CANCEL, '-') FROM PEDIDOS WHERE PEDIDO = 1")),
              QStringLiteral("Cancelado|"));
}

TEST_F(ConPedVendasTeste, DeleteLeavesItsLogAndTheSentOrderCannotBeDeleted)
{
    TConPedVendas* tela = abre();
    vaiPara(tela, QStringLiteral("000012"));
    // On a sent order, Ctrl+E asks nothing.
    QTest::keyClick(tela->dbGrid1, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(mensagens.registros().empty()) << "an order sent is not deleted";

    vaiPara(tela, QStringLiteral("000112"));
    mensagens.respondePergunta(true);
    int linhasAoInformar = -1;
    // aoInformar runs as the success message shows, catching the row count at that moment.
    mensagens.aoInformar = [&](const QString&) { linhasAoInformar = tela->cdGrid1()->quantidade(); };
    QTest::keyClick(tela->dbGrid1, Qt::Key_E, Qt::ControlModifier);
    mensagens.aoInformar = nullptr;
    EXPECT_EQ(linhasAoInformar, 4) << "the deleted row is gone when the success message shows";
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Exclui Pedido Venda No. 000112"),
                                                QStringLiteral("Operação executada com sucesso!")}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS WHERE PEDIDO = 3")), QStringLiteral("0"));
    // The log is named after the order id, 3 written as eight digits, and lies under the program
    // path.
    QFile log(QDir(pasta_.path()).filePath(QStringLiteral("log/logsis00000003")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Its first line begins with the order code in ten characters, followed by the customer's
    // name.
    EXPECT_TRUE(log.readLine().startsWith(QByteArray("000112    AUTO PECAS CENTRO LTDA")));
    EXPECT_EQ(tela->cdGrid1()->quantidade(), 4);
}

TEST_F(ConPedVendasTeste, EntryScreensAreCountedUntilTheyClose)
{
    TConPedVendas* tela = abre();
    vaiPara(tela, QStringLiteral("000120"));
    // Return opens the entry screen in Alt mode for the current order, id 4.
    QTest::keyClick(tela->dbGrid1, Qt::Key_Return);
    EXPECT_EQ(tela->IncAlt, QStringLiteral("Alt"));
    ASSERT_EQ(tela->JanelasAlt, 1);
    QPointer<QWidget> entrada = QApplication::activeWindow();
    // The entry screen is found by its form name and holds order id 4.
    auto* pedido = qobject_cast<TIncAltPedVendas*>(TelaAberta(NomesFormularios::IncAltPedVendas));
    ASSERT_NE(pedido, nullptr);
    EXPECT_EQ(pedido->CodigoID, 4);

    // A second one is refused while it is open.
    tela->NovoPedido();
    // The refusal comes as two messages, and no new entry screen is counted.
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Permitido somente 1 tela de Inclusão/Alteração de Pedido"),
                                                QStringLiteral("Salvar e fechar tela de Inclusão/Alteração de Pedido em aberto")}));
    EXPECT_EQ(tela->JanelasInc, 0);

    // Closing the list asks while it is open.
    mensagens.limpa();
    mensagens.respondePergunta(false);
    // Declining the open-windows question keeps the list, which ConPedVendas still refers to.
    tela->close();
    EXPECT_EQ(mensagens.textos(), QStringList{TelaBase::PerguntaJanelasAbertas});
    ASSERT_TRUE(ConPedVendas);

    pedido->close();
    // JanelasAlt is read only after the entry screen's deletion is processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tela->JanelasAlt, 0);
    mensagens.limpa();
    tela->close();
    // With no entry screen left, the list closes without a question.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mensagens.registros().empty());
    EXPECT_FALSE(ConPedVendas);
}

TEST_F(ConPedVendasTeste, RepeatWaitsForTheOpenEntryScreen)
{
    TConPedVendas* tela = abre();
    vaiPara(tela, QStringLiteral("000120"));
    QTest::keyClick(tela->dbGrid1, Qt::Key_Return);
    auto* pedido = qobject_cast<TIncAltPedVendas*>(TelaAberta(NomesFormularios::IncAltPedVendas));
    ASSERT_NE(pedido, nullptr);
    const QString antes = coluna(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS"));

    // While the entry screen is open, the repeat adds no order.
    tela->RepetirPedido->trigger();
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Feche a tela do pedido em digitação antes de repetir um pedido.")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS")), antes);
    EXPECT_EQ(tela->JanelasAlt, 1) << "no second entry screen counted";
    pedido->close();
}

TEST_F(ConPedVendasTeste, ArrowKeysMoveTheRowAsSoonAsTheListOpens)
{
    TConPedVendas* tela = abre();
    ASSERT_EQ(QApplication::focusWidget(), tela->dbGrid1);
    ASSERT_EQ(tela->Codigo, QStringLiteral("001200"));
    // Keys go where the user's keys go: to the widget with the focus, the grid not clicked yet.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Rows run newest number first, so Down moves from 001200 to 000120 to 000112, and Up returns
    // to 000120, id 4.
    EXPECT_EQ(tela->Codigo, QStringLiteral("000120"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(tela->Codigo, QStringLiteral("000112"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(tela->Codigo, QStringLiteral("000120"));
    EXPECT_EQ(tela->CodigoID, 4);
}

// Another counter or screen deleted the order behind the list: its earlier record stays as it
// was, nothing is reported as done, and the list drops the row.
TEST_F(ConPedVendasTeste, AnOrderAlreadyGoneIsRefusedAndItsLogKept)
{
    TConPedVendas* tela = abre();
    vaiPara(tela, QStringLiteral("000112"));
    ASSERT_TRUE(QDir(pasta_.path()).mkpath(QStringLiteral("log")));
    const QString caminhoLog = QDir(pasta_.path()).filePath(QStringLiteral("log/logsis00000003"));
    // A log left by an earlier deletion of id 3; it must come through byte for byte.
    const QByteArray registro = "000112    AUTO PECAS CENTRO LTDA  (registro da primeira exclusao)\r\n"
                                "PF-1001        2              79,9           \r\n";
    {
        QFile anterior(caminhoLog);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write(registro);
    }
    // The order is deleted straight in the database, behind the list.
    apoio::executa(c.dbCorvanta, {QStringLiteral("DELETE FROM PEDIDOS WHERE PEDIDO = 3")});

    mensagens.respondePergunta(true);
    // The deletion is confirmed, but the order is gone, so only a warning follows.
    QTest::keyClick(tela->dbGrid1, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(mensagens.registros(),
              (std::vector<Registro>{{Registro::Pergunta, QStringLiteral("Exclui Pedido Venda No. 000112")},
                                     {Registro::Aviso, QStringLiteral("O Pedido Venda No. 000112 não existe mais; nada foi "
                                                                      "excluído. A lista de pedidos foi atualizada.")}}));
    QFile log(caminhoLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The earlier log is neither overwritten nor added to.
    EXPECT_EQ(log.readAll(), registro);
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS WHERE TIPO_PEDIDO = 'V'")), QStringLiteral("4"));
    ASSERT_EQ(tela->cdGrid1()->quantidade(), 4) << "the list no longer shows it";
    // After the reload, the current order is no longer id 3.
    EXPECT_NE(tela->CodigoID, 3);
}

TEST_F(ConPedVendasTeste, TheDeletionTimeIsTakenOnceTheQuestionIsAnswered)
{
    TConPedVendas* tela = abre();
    vaiPara(tela, QStringLiteral("000112"));
    QDateTime respondido;
    // Runs while the question is open and waits into the next second, so a time taken at the key
    // press would be earlier than the answer.
    mensagens.aoPerguntar = [&] {
        const qint64 pressionado = QDateTime::currentSecsSinceEpoch();
        // The user reads the question: the answer comes in a later second than the key.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() > pressionado; }, 3000));
        respondido = QDateTime::currentDateTime();
    };
    mensagens.respondePergunta(true);
    QTest::keyClick(tela->dbGrid1, Qt::Key_E, Qt::ControlModifier);
    mensagens.aoPerguntar = nullptr;
    ASSERT_TRUE(respondido.isValid());

    QFile log(QDir(pasta_.path()).filePath(QStringLiteral("log/logsis00000003")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray linha = log.readLine();
    // The deletion time ends the order's line.
    const QDateTime excluido =
        QDateTime::fromString(QString::fromLatin1(linha.trimmed().right(19)), QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    // The 19 characters are the length of the MM/dd/yyyy hh:mm:ss form; a parse failure prints the
    // whole line.
    ASSERT_TRUE(excluido.isValid()) << linha.toStdString();
    // A deletion time no earlier than the answer shows it was taken after the question closed.
    EXPECT_GE(excluido.toSecsSinceEpoch(), respondido.toSecsSinceEpoch());
}

TEST_F(ConPedVendasTeste, DeletingTheLastOrderShownLeavesNothingToActOn)
{
    TConPedVendas* tela = abre();
    tela->edCodigoI->setText(QStringLiteral("001200"));
    tela->edCodigoF->setText(QStringLiteral("001200"));
    // The search is narrowed to that single order.
    ASSERT_TRUE(tela->AbreqrGrid1());
    ASSERT_TRUE(tela->btExcluir->isEnabled() && tela->btCancelar->isEnabled() && tela->btEnviar->isEnabled());

    mensagens.respondePergunta(true);
    QTest::keyClick(tela->dbGrid1, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Exclui Pedido Venda No. 001200"),
                                                QStringLiteral("Operação executada com sucesso!")}));
    // The deleted row was the only one shown.
    EXPECT_EQ(tela->cdGrid1()->quantidade(), 0);
    EXPECT_FALSE(tela->btAlterar->isEnabled());
    EXPECT_FALSE(tela->btExcluir->isEnabled());
    EXPECT_FALSE(tela->btCancelar->isEnabled());
    EXPECT_FALSE(tela->btEnviar->isEnabled());
    // With no row left, the current code and id fall back to empty and 0.
    EXPECT_EQ(tela->Codigo, QString());
    EXPECT_EQ(tela->CodigoID, 0);
}

// The order of the upload tests (000123, id 10) in the list, the rig's server as the distributor.
class ConPedVendasEnvioTeste : public ConPedVendasTeste
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the saved copy of Globais predates the distributor
        // settings, and TearDown undoes those too.
        ConPedVendasTeste::SetUp();
        distribuidor(servidor_.conexao(), servidor_.localizacao(), Rig::instancia().fbSenha());
    }

    void distribuidor(fb::Conexao& conexao, const QString& localizacao, const QString& senha)
    {
        Globais& g = Globais::atual();
        // The main and the alternative server both point at the distributor under test.
        g.BancoServidor = g.BancoServidorAlternativo = localizacao;
        g.SenhaUsuario = pedidoTeste::SenhaCifrada;
        g.Versao = QStringLiteral("10.02.013");
        g.NomeComputador = QStringLiteral("ESTACAO");
        // The server is prepared through its own connection before dbServer is pointed at it.
        pedidoTeste::preparaServidor(conexao);
        c.dbServer.defineBanco(localizacao);
        c.dbServer.defineSenha(senha);
    }
    // The local database gets the upload tests' order instead of the filter orders.
    void prepara(fb::Conexao& local) override { pedidoTeste::preparaLocal(local, 3); }

    // Counts the order headers that reached the distributor.
    int noServidor() { return apoio::valor(c.dbServer, QStringLiteral("SELECT COUNT(*) FROM CADPED_REP")).toInt(); }

    BancoServidorTeste servidor_;
};

TEST_F(ConPedVendasEnvioTeste, SendsFromTheListOnceWithTheScreenHeld)
{
    TConPedVendas* tela = abre();
    // The upload order is the current row on opening.
    ASSERT_EQ(tela->CodigoID, pedidoTeste::Pedido);
    mensagens.respondePergunta(true);
    tela->btEnviar->click();
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Enviar Pedido No. 000123 para CASTOVA"),
                                                QStringLiteral("Operação executada com sucesso!")}));
    EXPECT_EQ(mensagens.telaPresa, QList<bool>{true}) << "the question came from the worker while the list was held";
    EXPECT_TRUE(tela->corpo()->isEnabled());
    // The hold ends once the send is done: the body is enabled again and the globe removed.
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("anTerra")), nullptr);
    EXPECT_EQ(noServidor(), 1);
    // Three rows reached CADITE_REP alongside the one header.
    EXPECT_EQ(apoio::valor(c.dbServer, QStringLiteral("SELECT COUNT(*) FROM CADITE_REP")).toInt(), 3);
    // The send also sets RazaoCliente in Globais.
    EXPECT_EQ(Globais::atual().RazaoCliente, QStringLiteral("AUTO PEÇAS CENTRO"));
    // The list shows it sent and allows nothing more on it.
    EXPECT_EQ(tela->CodigoID, pedidoTeste::Pedido);
    // The current row now reads Enviado, and its commands are off.
    EXPECT_EQ(tela->cdGrid1()->texto(tela->dbGrid1->currentIndex().row(), QStringLiteral("STATUS")), QStringLiteral("Enviado"));
    EXPECT_FALSE(tela->btEnviar->isEnabled());
    EXPECT_FALSE(tela->btCancelar->isEnabled());
    EXPECT_FALSE(tela->btExcluir->isEnabled());

    // The menu sends without the status rule; the upload refuses.
    mensagens.limpa();
    tela->EnviarPedido->trigger();
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Pedido já enviado para CASTOVA")});
    // Still one header on the server, so nothing was uploaded twice.
    EXPECT_EQ(noServidor(), 1);
}

TEST_F(ConPedVendasEnvioTeste, TheEntryScreenSendsItsNewOrder)
{
    // The entry screen opens on the upload order without the list.
    TIncAltPedVendas* pedido = AbrePedido(c, pedidoTeste::Pedido, nullptr);
    ASSERT_NE(pedido, nullptr);
    mensagens.limpa();
    // Declining the question uploads nothing.
    mensagens.respondePergunta(false);
    EnviaPedidoAtual(c, pedido, pedidoTeste::Pedido);
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Enviar Pedido para CASTOVA")});
    EXPECT_EQ(noServidor(), 0);

    // The screen's customer counts, not the stored one.
    mensagens.limpa();
    mensagens.respondePergunta(true);
    // Customer 0 with no new customer on the screen stops the send after the question, with two
    // messages.
    pedido->Cliente = 0;
    pedido->xClienteNovo = false;
    EnviaPedidoAtual(c, pedido, pedidoTeste::Pedido);
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Enviar Pedido para CASTOVA"),
                                                QStringLiteral("Pedido N. 000123 sem Cliente informado"),
                                                QStringLiteral("Incluir Cliente no Pedido antes do envio")}));

    mensagens.limpa();
    // Cleared so that the next send's record of the held screen stands alone.
    mensagens.telaPresa.clear();
    mensagens.respondePergunta(true);
    pedido->Cliente = 5;
    EnviaPedidoAtual(c, pedido, pedidoTeste::Pedido);
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Enviar Pedido para CASTOVA"),
                                                QStringLiteral("Operação executada com sucesso!")}));
    EXPECT_EQ(mensagens.telaPresa, QList<bool>{false}) << "the screen is held only once the answer is yes";
    EXPECT_TRUE(pedido->corpo()->isEnabled());
    EXPECT_EQ(noServidor(), 1);
    // The local order is marked Enviado once the upload succeeds.
    EXPECT_EQ(coluna(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE PEDIDO = 10")), QStringLiteral("Enviado"));
}

TEST_F(ConPedVendasEnvioTeste, MailsTheOrderDocumentIntoTheOutbox)
{
    QTemporaryDir configuracao;
    const QString ini = configuracao.filePath(QStringLiteral("corvanta.ini"));
    QFile arquivo(ini);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // transporte=arquivo has the mail written as a file into the outbox under the program path.
    arquivo.write("[email]\ntransporte=arquivo\n");
    arquivo.close();
    // The variable's previous value is kept so it can be put back.
    const QByteArray anterior = qgetenv("CORVANTA_CONFIG");
    qputenv("CORVANTA_CONFIG", ini.toLocal8Bit());
    Globais::atual().EmpresaRazao = QStringLiteral("Distribuidora Castová Ltda");
    Globais::atual().EmpresaEmail = QStringLiteral("vendas@castova.com.br");

    TConPedVendas* tela = abre();
    mensagens.respondeEntrada(QStringLiteral("compras@loja.com.br"));
    tela->EnviarEmail->trigger();
    // Restored straight after the send, before any ASSERT below could end the test early and leave
    // the variable changed.
    if (anterior.isNull())
        qunsetenv("CORVANTA_CONFIG");
    else
        qputenv("CORVANTA_CONFIG", anterior);

    const QDir saida(QDir(pasta_.path()).filePath(QStringLiteral("CaixaSaida")));
    // Exactly one message file was written.
    const QStringList eml = saida.entryList({QStringLiteral("*.eml")}, QDir::Files);
    ASSERT_EQ(eml.size(), 1);
    // First the entry for the address, then the success message naming the file.
    ASSERT_EQ(mensagens.registros().size(), 2u);
    EXPECT_EQ(mensagens.registros().back(),
              (Registro{Registro::Informacao, QStringLiteral("Operação executada com sucesso!\nO e-mail foi gravado em ") +
                                                  QDir::toNativeSeparators(saida.filePath(eml[0]))}));
    const QJsonObject lido = apoioEmail::leEml(saida.filePath(eml[0]));
    // The subject ends in a space.
    EXPECT_EQ(lido[QStringLiteral("assunto")].toString(), QStringLiteral("Cotação de Vendas "));
    const QJsonArray anexos = lido[QStringLiteral("anexos")].toArray();
    ASSERT_EQ(anexos.size(), 1);
    // The PDF is named after the distributor and the order number.
    EXPECT_EQ(anexos[0].toObject()[QStringLiteral("nome")].toString(), QStringLiteral("CASTOVA - Cotação No. 000123.pdf"));
    // The PDF was made for the message alone: it went with it and stays nowhere beside the program.
    EXPECT_GT(anexos[0].toObject()[QStringLiteral("tamanho")].toInt(), 1000);
    EXPECT_FALSE(QFile::exists(QDir(pasta_.path()).filePath(QStringLiteral("CASTOVA - Cotação No. 000123.pdf"))));

    // Flag T, user 1234 and the typed address are stored on order 10.
    EXPECT_EQ(coluna(QStringLiteral("SELECT EMAIL_ENVIADO, USUARIO_EMAIL, EMAIL FROM PEDIDOS WHERE PEDIDO = 10")),
              QStringLiteral("T|1234|compras@loja.com.br"));
    const int coluna = tela->dbGrid1->currentIndex().row();
    // The grid was reloaded, so its row shows the mail as sent.
    EXPECT_EQ(tela->cdGrid1()->texto(coluna, QStringLiteral("EMAILENVIADOGRID")), QStringLiteral("T")) << "reloaded";
}

// The demo's distributor: a database file opened embedded, in the same process as the shop's.
class ConPedVendasDemoTeste : public ConPedVendasEnvioTeste
{
protected:
    void SetUp() override
    {
        // ConPedVendasEnvioTeste::SetUp is bypassed: the base setup runs, and the embedded file,
        // not the rig's server, becomes the distributor.
        ConPedVendasTeste::SetUp();
        distribuidor(arquivo_.conexao(), arquivo_.caminho(), arquivo_.parametros().senha);
        // The preparing connection is closed before the send opens the same file through dbServer.
        arquivo_.conexao().fecha();
    }

    // A database file built from the server script.
    BancoTeste arquivo_{QStringLiteral("servidor")};
};

TEST_F(ConPedVendasDemoTeste, SendsIntoADistributorDatabaseOpenedEmbedded)
{
    TConPedVendas* tela = abre();
    mensagens.respondePergunta(true);
    tela->btEnviar->click();
    // The same send as from the rig's server, now into the embedded file.
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Enviar Pedido No. 000123 para CASTOVA"),
                                                QStringLiteral("Operação executada com sucesso!")}));
    EXPECT_EQ(noServidor(), 1);
    // The header carries the order number and LOJA-01 as the computer name, not the ESTACAO set in
    // Globais.
    EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral("SELECT PD_NUMPED, NOME_COMPUTADOR FROM CADPED_REP")),
              QStringList{QStringLiteral("123|LOJA-01")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE PEDIDO = 10")), QStringLiteral("Enviado"));

    // Put back as typed (an older copy of the shop's database): the server's copy refuses it.
    apoio::executa(c.dbCorvanta, {QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Digitado' WHERE PEDIDO = 10")});
    // Reloaded so that the list sees Digitado and allows the send again.
    tela->recarrega();
    mensagens.limpa();
    mensagens.respondePergunta(true);
    tela->btEnviar->click();
    // The distributor's copy already holds this number, so the upload is refused and the local
    // status stays Digitado.
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Enviar Pedido No. 000123 para CASTOVA"),
                                                QStringLiteral("Pedido No. 0000123 já enviado. Cliente: CLIENTE DA LOJA. "
                                                               "Verificar na CASTOVA")}));
    EXPECT_EQ(noServidor(), 1);
    EXPECT_EQ(coluna(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE PEDIDO = 10")), QStringLiteral("Digitado"));
}

} // namespace
