/*
 * Tests for TConClientes, the customer search list, run on the ClientesTeste fixture. The fixture
 * supplies the connection c, the owner widget dono, the mensagens record of message texts and
 * helpers such as abreLista, codigos and executa. Each test opens a list so that its search runs.
 * It then checks the grid model and the two result sets: cdGrid1 holds the customers and cdGrid2
 * the bills of the current row. Together these cover filters, ordering, current-row tracking, and
 * the TIncAltClientes record screens opened from the list or by AbreCadastroCliente.
 */
#include "ClientesTeste.h"

#include "data/OrdemTitulo.h"
#include "finance/DiasAtraso.h"
#include "ui/ListaPesquisa.h"
#include "ui/ParAtalho.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

using ConClientesTeste = ClientesTeste;

} // namespace

// With no filter set, every customer of the fixture is listed, in name order.
TEST_F(ConClientesTeste, ShowsEveryCustomerByNameWithRegionAndCarrier)
{
    TConClientes* lista = abreLista();
    EXPECT_EQ(lista->windowTitle(), "Clientes");
    EXPECT_EQ(lista->pos(), QPoint(0, 0));
    EXPECT_EQ(lista->size(), QSize(1024, 700));
    EXPECT_EQ(lista->Tabela, "Clientes");
    EXPECT_EQ(lista->CampoID, "Cliente");
    EXPECT_EQ(lista->Campo, "COD_Cliente");
    EXPECT_TRUE(lista->xData.isValid()) << "the database clock is read on showing";
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join(" | ").toStdString();
    // 1000012 leads because its name sorts first. Codes are text, so this order is unrelated to
    // their numeric value.
    EXPECT_EQ(codigos(lista), (QStringList{"1000012", "000012", "000120", "000007", "000030", "000044"}));

    // Column 7 shows the region name, with Região Desconhecida where no name is found. Column 12
    // joins the carrier code and name with a dash and stays empty when the customer has no
    // carrier.
    const struct { const char* codigo; const char* regiao; const char* transportadora; } casos[] = {
        {"000012", "Sul", "000005 - TRANSLOG"},
        {"000120", "Sudeste", ""},
        {"000007", "Região Desconhecida", ""},
        {"000030", "Norte", ""},
        {"000044", "Região Desconhecida", ""},
        {"1000012", "Sul", ""},
    };
    QAbstractItemModel* modelo = lista->DBGrid1->model();
    for (const auto& caso : casos) {
        const int linha = codigos(lista).indexOf(caso.codigo);
        ASSERT_GE(linha, 0) << caso.codigo;
        // The region is compared trimmed, so padding in the column text does not matter.
        EXPECT_EQ(modelo->index(linha, 7).data().toString().trimmed(), caso.regiao) << caso.codigo;
        EXPECT_EQ(modelo->index(linha, 12).data().toString(), caso.transportadora) << caso.codigo;
    }
    const int central = codigos(lista).indexOf("000012");
    // Date and amount use Brazilian formatting, day/month/year and a comma for decimals with dots
    // for thousands, so 1250,50 shows as 1.250,50.
    EXPECT_EQ(modelo->index(central, 2).data().toString(), "05/03/2024");
    EXPECT_EQ(modelo->index(central, 3).data().toString(), "1.250,50");
    // lbEnter is enabled only while the result has rows; compare the empty search further down.
    EXPECT_TRUE(lista->lbEnter->isEnabled());
}

TEST_F(ConClientesTeste, FiltersAreBoundAndCombined)
{
    // One filter setup: a name for failure output, a callback that fills filter fields, and the
    // codes expected in result order.
    struct Caso
    {
        const char* nome;
        std::function<void(TConClientes&)> filtra;
        QStringList esperados;
    };
    // Worked cases: "code contains" finds 000012 inside 1000012. In the range 000007 to 000030,
    // 1000012 falls outside because text comparison puts "1" after "0". An empty meCNPJ leaves
    // only its mask, which must not filter. CÓDIGO order puts 1000012 last.
    const Caso casos[] = {
        {"code contains", [](TConClientes& l) { l.edCliInicial->setText("000012"); }, {"1000012", "000012"}},
        {"code range", [](TConClientes& l) { l.edCliInicial->setText("000007"); l.edCliFinal->setText("000030"); },
         {"000012", "000007", "000030"}},
        {"only the final name", [](TConClientes& l) { l.edRazaoCliFinal->setText("CENTRAL"); }, {"000012", "000007"}},
        {"name range", [](TConClientes& l) { l.edRazaoCliInicial->setText("B"); l.edRazaoCliFinal->setText("D"); },
         {"000120", "000007"}},
        {"natural person", [](TConClientes& l) { l.cbFisJur->setCurrentText("Física"); }, {"000030"}},
        {"legal person and CNPJ left at its mask",
         [](TConClientes& l) { l.cbFisJur->setCurrentText("Jurídica"); l.meCNPJ->setText(""); },
         {"1000012", "000012", "000120", "000007", "000044"}},
        {"CNPJ typed", [](TConClientes& l) { l.meCNPJ->setText("12345678000190"); }, {"000012"}},
        {"CPF and RG", [](TConClientes& l) { l.meCPF->setText("12345678909"); l.edRG->setText("1234"); }, {"000030"}},
        {"ordered by code", [](TConClientes& l) { l.cbOrdem->setCurrentText("CÓDIGO"); },
         {"000007", "000012", "000030", "000044", "000120", "1000012"}},
    };
    for (const Caso& caso : casos) {
        // A fresh list for each case, filled before show, so the search that runs on showing sees
        // exactly these filters.
        auto* lista = new TConClientes(c, dono);
        caso.filtra(*lista);
        lista->show();
        EXPECT_EQ(codigos(lista), caso.esperados) << caso.nome;
        lista->close();
    }
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join(" | ").toStdString();

    // The trade-name filter text is used as a value, so this string matches no trade name. The
    // search then reports no records and disables lbEnter.
    auto* lista = new TConClientes(c, dono);
    lista->edFantasia->setText("%' OR 1=1 --");
    lista->show();
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro localizado."}) << "quotes are plain characters";
    EXPECT_FALSE(lista->lbEnter->isEnabled());
}

// Editing any filter discards the open result, and Page Down in a filter field searches again.
TEST_F(ConClientesTeste, ChangingAFilterClosesTheResultsAndPageDownSearches)
{
    TConClientes* lista = abreLista();
    // While results are open, lbCtrlL (search) is disabled.
    ASSERT_EQ(lista->cdGrid1()->quantidade(), 6);
    EXPECT_FALSE(lista->lbCtrlL->isEnabled());
    lista->edFantasia->setFocus();
    QTest::keyClicks(lista->edFantasia, "CENT");
    // Typing into a filter empties cdGrid1, resets CodigoID to 0, disables lbEnter and enables
    // lbCtrlL.
    EXPECT_TRUE(lista->cdGrid1()->vazio());
    EXPECT_EQ(lista->CodigoID, 0);
    EXPECT_FALSE(lista->lbEnter->isEnabled());
    EXPECT_TRUE(lista->lbCtrlL->isEnabled());

    QTest::keyClick(lista->edFantasia, Qt::Key_PageDown);
    EXPECT_EQ(codigos(lista), QStringList{"000012"});
    // After the search, CodigoID follows the first row; 1 is the key of customer 000012.
    EXPECT_EQ(lista->CodigoID, 1);
    // The same key in the grid only navigates and starts no new search.
    QTest::keyClick(lista->DBGrid1, Qt::Key_PageDown);
    EXPECT_EQ(lista->cdGrid1()->quantidade(), 1) << "Page Down in the grid only moves";
}

TEST_F(ConClientesTeste, CurrentRowCarriesItsKeyAndBills)
{
    // Dates relative to today make the expected overdue days vary by run. NF100/1 is 10 days past
    // due and NF100/2 is due in 20 days.
    const QDate hoje = QDate::currentDate();
    executa("INSERT INTO DOCUMENTOS (COD_DOCUMENTO, NUMERO, CLIENTE, EMISSAO, VENCIMENTO, V_PRODUTOS) VALUES ('NF100', '1', 1, :p0, :p1, 80)",
            {QDateTime(hoje.addDays(-40), QTime()), QDateTime(hoje.addDays(-10), QTime())});
    executa("INSERT INTO DOCUMENTOS (COD_DOCUMENTO, NUMERO, CLIENTE, EMISSAO, VENCIMENTO, V_PRODUTOS) VALUES ('NF100', '2', 1, :p0, :p1, 80)",
            {QDateTime(hoje.addDays(-40), QTime()), QDateTime(hoje.addDays(20), QTime())});
    executa("INSERT INTO DOCUMENTOS (COD_DOCUMENTO, NUMERO, CLIENTE, EMISSAO, VENCIMENTO, V_PRODUTOS) VALUES ('NF200', '1', 2, :p0, :p1, 50)",
            {QDateTime(hoje.addDays(-5), QTime()), QDateTime(hoje.addDays(25), QTime())});

    TConClientes* lista = abreLista();
    // 1000012 sorts first by name and has key 6. It has no bills, so cdGrid2 starts empty.
    EXPECT_EQ(lista->CodigoID, 6) << "first row by name";
    EXPECT_TRUE(lista->cdGrid2()->vazio());

    const int central = codigos(lista).indexOf("000012");
    // Selecting a row reloads cdGrid2 with that customer's bills, here the two NF100 rows of key
    // 1.
    lista->DBGrid1->setCurrentIndex(lista->DBGrid1->model()->index(central, 1));
    EXPECT_EQ(lista->CodigoID, 1);
    EXPECT_EQ(lista->Codigo, "000012");
    ASSERT_EQ(lista->cdGrid2()->quantidade(), 2);
    for (int i = 0; i < 2; ++i) {
        // DOCUMENTOGRID joins document code and number with a slash. Row order is not fixed, so
        // either bill may come first.
        const QString documento = lista->cdGrid2()->texto(i, "DOCUMENTOGRID");
        const QDateTime vencimento = lista->cdGrid2()->valor(i, "VENCIMENTO").toDateTime();
        EXPECT_TRUE(documento == "NF100/1" || documento == "NF100/2") << documento.toStdString();
        // Overdue days are counted from xData, the database clock read on showing, not from the
        // local clock.
        EXPECT_EQ(lista->cdGrid2()->texto(i, "DIASATRASOGRID"), QString::number(DiasAtraso(lista->xData, vencimento)));
    }

    // Moving down one row reaches 000120 (key 2) and reloads its single bill.
    QTest::keyClick(lista->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(lista->Codigo, "000120");
    ASSERT_EQ(lista->cdGrid2()->quantidade(), 1);
    EXPECT_EQ(lista->cdGrid2()->texto(0, "DOCUMENTOGRID"), "NF200/1");
}

TEST_F(ConClientesTeste, TitleClicksSortEveryColumnAndTypeAheadFindsByName)
{
    TConClientes* lista = abreLista();
    // OrdemDaClasse holds the stored order per class; {1, ""} is the name order chosen for the
    // search.
    EXPECT_EQ(OrdemDaClasse("TConClientes"), (EstadoOrdem{1, ""})) << "the search orders by name";
    clicaTitulo(lista->DBGrid1, 1);
    // The list is already ascending by name, so the first click on that title reverses it.
    EXPECT_EQ(lista->cdGrid1()->texto(0, "RAZAO"), "ZETA MOLAS") << "a first click on the name sorts it descending";

    const int colunas = lista->DBGrid1->model()->columnCount();
    // Every column must sort without losing rows or raising a message.
    for (int coluna = 0; coluna < colunas; ++coluna) {
        clicaTitulo(lista->DBGrid1, coluna);
        EXPECT_EQ(lista->cdGrid1()->quantidade(), 6) << "column " << coluna;
    }
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join(" | ").toStdString();

    // Sorting on region puts Norte first and Sul last among the six rows.
    clicaTitulo(lista->DBGrid1, 7);
    EXPECT_EQ(lista->cdGrid1()->texto(0, "REGIAO").trimmed(), "Norte");
    EXPECT_EQ(lista->cdGrid1()->texto(5, "REGIAO").trimmed(), "Sul");

    // Choosing CÓDIGO and searching stores order 0 for the class.
    lista->cbOrdem->setCurrentText("CÓDIGO");
    lista->lbCtrlLClick();
    EXPECT_EQ(OrdemDaClasse("TConClientes"), (EstadoOrdem{0, ""}));

    lista->DBGrid1->setFocus();
    // Although the list is now in code order, typed letters still search the name column and land
    // on 000120.
    QTest::keyClicks(lista->DBGrid1, "ba");
    EXPECT_EQ(lista->Codigo, "000120");
}

TEST_F(ConClientesTeste, EnterOpensTheRecordAndClosingAsksWhileItIsOpen)
{
    dono->setObjectName("MenuPrincipal");
    TConClientes* lista = abreLista();
    const int central = codigos(lista).indexOf("000012");
    // Select 000012 so that Enter opens that record.
    lista->DBGrid1->setCurrentIndex(lista->DBGrid1->model()->index(central, 0));
    QTest::keyClick(lista->DBGrid1, Qt::Key_Return);
    auto* registro = dono->findChild<TIncAltClientes*>();
    ASSERT_NE(registro, nullptr);
    // The record opens in "Alt" mode, and JanelasAlt counts the record screens this list has open.
    EXPECT_EQ(lista->IncAlt, "Alt");
    EXPECT_EQ(lista->JanelasAlt, 1);
    EXPECT_EQ(registro->edCodigo->text(), "000012");

    // The QPointer turns null once the list is deleted, which shows that closing destroys it.
    QPointer<TConClientes> guarda(lista);
    // The confirmation is answered no, so the close is refused and the list stays visible.
    mensagens.respondePergunta(false);
    lista->close();
    EXPECT_EQ(mensagens.textos(), QStringList{"Existem Janelas abertas. Deseja realmente encerrar"});
    EXPECT_TRUE(lista->isVisible());

    registro->close();
    // Closing the record lowers JanelasAlt, so the next close asks nothing.
    EXPECT_EQ(lista->JanelasAlt, 0);
    mensagens.limpa();
    lista->close();
    // Runs pending deleteLater calls so that deletion can be observed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mensagens.textos().isEmpty());
    EXPECT_TRUE(guarda.isNull());
}

TEST_F(ConClientesTeste, OrderScreenOpensTheFirstMatchOnTopAndTheListGoesWithIt)
{
    // AbreCadastroCliente looks the code up through a hidden list and opens the first match by
    // name on top. Code 000012 is contained in both 1000012 and 000012, so 1000012 wins.
    TIncAltClientes* registro = AbreCadastroCliente(c, dono, "000012");
    ASSERT_NE(registro, nullptr);
    EXPECT_TRUE(registro->isVisible());
    EXPECT_TRUE(registro->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(registro->windowTitle(), "Consulta Cliente");
    EXPECT_EQ(registro->edCodigo->text(), "1000012") << "the code contains 000012 and its name sorts first";
    EXPECT_EQ(registro->edRazao->text(), "AAA PRIMEIRA");

    // The hidden list stays alive as long as a record screen opened from it does.
    QPointer<TConClientes> lista = dono->findChild<TConClientes*>();
    ASSERT_FALSE(lista.isNull()) << "kept, hidden, for its record";
    EXPECT_FALSE(lista->isVisible());
    EXPECT_TRUE(mensagens.textos().isEmpty());

    registro->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the last record screen also deletes the hidden list.
    EXPECT_TRUE(lista.isNull()) << "the last record screen takes the hidden list with it";
}

TEST_F(ConClientesTeste, OrderScreenWithAnUnknownCodeOpensAnEmptyRecord)
{
    // No customer contains 999999. The record still opens, but empty and after the no-records
    // message.
    TIncAltClientes* registro = AbreCadastroCliente(c, dono, "999999");
    ASSERT_NE(registro, nullptr);
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro localizado."});
    EXPECT_TRUE(registro->edCodigo->text().isEmpty());
    QTest::keyClicks(registro->mmObservacao, "nada");
    // Editing notes does not enable saving when no customer is loaded.
    EXPECT_FALSE(registro->lbCtrlS->isEnabled()) << "nothing to save without a customer";
}
