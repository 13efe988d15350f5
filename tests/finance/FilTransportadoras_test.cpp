/*
 * Checks the carrier search popup opened from an order field: which filters match which rows, what
 * Enter hands back, how a second press or leaving the popup closes it, and where and how tall it
 * opens near the screen edge.
 */
#include "finance/FilTransportadoras_f.h"

#include "data/ConjuntoDados.h"
#include "ui/ListaPesquisa.h"

#include "support/FiltragemTeste.h"

#include <QScreen>
#include <QTableView>

namespace {

class FilTransportadorasTeste : public FiltragemTeste
{
protected:
    void SetUp() override
    {
        FiltragemTeste::SetUp();
        executa("DELETE FROM TRANSPORTADORAS");
        const struct { int id; const char* cod; const char* razao; const char* cnpj; } transportadoras[] = {
            {1, "000001", "LOGIMAX TRANSPORTES", "12.345.678/0001-90"},
            {2, "000002", "RODOLOG CARGAS", "98.765.432/0001-10"},
            {3, "000003", "EXPRESSO SUL", ""},
        };
        for (const auto& t : transportadoras)
            executa("INSERT INTO TRANSPORTADORAS (TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO, CNPJ) VALUES (:p0, :p1, :p2, :p3)",
                    {t.id, QString(t.cod), QString(t.razao), QString(t.cnpj)});
    }

    // AbreFilTransportadoras returns null when a popup is already open, so activation happens only
    // for a newly opened one.
    TFilTransportadoras* abre()
    {
        TFilTransportadoras* tela = AbreFilTransportadoras(c, campo, escolha);
        if (tela)
            ativa(tela);
        return tela;
    }

    // Reads RAZAO for every row of the result list, in order.
    static QStringList razoes(TFilTransportadoras* tela)
    {
        QStringList lista;
        for (int i = 0; i < tela->lista()->conjunto()->quantidade(); ++i)
            lista << tela->lista()->conjunto()->texto(i, "RAZAO");
        return lista;
    }
};

} // namespace

TEST_F(FilTransportadorasTeste, CompanyNameWithLogFindsBothAndEnterReturnsTheCode)
{
    QPointer<TFilTransportadoras> tela = abre();
    ASSERT_TRUE(tela);
    EXPECT_TRUE(tela->windowFlags() & Qt::WindowStaysOnTopHint);
    // "log" matches both "LOGIMAX" and "RODOLOG", so the name filter is a case-insensitive match
    // anywhere in the name.
    pesquisa(tela->edRazao, "log");
    EXPECT_EQ(razoes(tela), QStringList({"LOGIMAX TRANSPORTES", "RODOLOG CARGAS"}));
    EXPECT_EQ(QApplication::focusWidget(), tela->DBGrid1);
    EXPECT_FALSE(tela->edRazao->isVisible()) << "the result panel replaces the filters";

    // Down then Enter picks the second row, whose COD_TRANSPORTADORA is reported through escolha
    // and closes the popup.
    QTest::keyClick(tela->DBGrid1, Qt::Key_Down);
    QTest::keyClick(tela->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(escolhidos, QStringList{"000002"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.isNull() || !tela->isVisible(); }));
}

TEST_F(FilTransportadorasTeste, CnpjEmptyMaskDoesNotFilterAndFilledMatchesWithPunctuation)
{
    TFilTransportadoras* tela = abre();
    // Searching with every filter empty, including the blank CNPJ mask, lists all three carriers.
    tela->lista()->pesquisa();
    EXPECT_EQ(razoes(tela).size(), 3);
    tela->lista()->volta();
    // Typed digits are shown punctuated by the mask and still match the stored CNPJ, which has
    // punctuation.
    pesquisa(tela->meCNPJ, "12345678000190");
    EXPECT_EQ(tela->meCNPJ->displayText(), "12.345.678/0001-90");
    EXPECT_EQ(razoes(tela), QStringList{"LOGIMAX TRANSPORTES"});
}

TEST_F(FilTransportadorasTeste, NoneFoundWarnsAndStaysOnTheFilters)
{
    TFilTransportadoras* tela = abre();
    pesquisa(tela->edFantasia, "D'AGUA");
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro encontrado"});
    EXPECT_TRUE(tela->isVisible());
    EXPECT_TRUE(tela->edFantasia->isVisible());
    tela->edFantasia->clear();
    // The code filter "3" finds the row coded "000003".
    pesquisa(tela->edCodigo, "3");
    EXPECT_EQ(razoes(tela), QStringList{"EXPRESSO SUL"}) << "the code searches COD_TRANSPORTADORA";
}

TEST_F(FilTransportadorasTeste, TheButtonOpensAndThenCloses)
{
    QPointer<TFilTransportadoras> tela = abre();
    ASSERT_TRUE(tela);
    // Asked to open while one is open, the function returns null and the open popup closes.
    EXPECT_EQ(AbreFilTransportadoras(c, campo, escolha), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.isNull() || !tela->isVisible(); }));
    // The popup is deleted later, so deferred deletes are flushed before opening again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(abre(), nullptr) << "pressed again, it opens again";
}

TEST_F(FilTransportadorasTeste, BackToTheOrderClosesWithoutChangingAnything)
{
    QPointer<TFilTransportadoras> tela = abre();
    pesquisa(tela->edRazao, "LOG");
    // Activating the order window ends the popup without a choice being reported.
    ativa(dono);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.isNull() || !tela->isVisible(); }));
    EXPECT_TRUE(escolhidos.isEmpty());
}

TEST_F(FilTransportadorasTeste, OpensBelowTheFieldAndShrinksNearTheScreenEdge)
{
    const QRect area = campo->screen()->geometry();
    TFilTransportadoras* tela = abre();
    const QPoint topo = campo->mapToGlobal(QPoint(0, 0));
    // The popup opens one pixel left of the field and 19 below its top, 300 pixels tall.
    EXPECT_EQ(tela->pos(), QPoint(topo.x() - 1, topo.y() + 19));
    EXPECT_EQ(tela->height(), 300);
    tela->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Moved near the bottom, the height becomes screen height minus the field's top minus 45: a
    // field at 900 on a 1080 screen gives 135.
    dono->move(40, area.height() - 200);
    QTest::qWait(10);
    tela = abre();
    const int topoCampo = campo->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_EQ(tela->height(), area.height() - topoCampo - 45);
}
