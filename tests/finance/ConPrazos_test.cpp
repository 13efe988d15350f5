/*
 * Checks the payment-term picker against a fixed set of PRAZOS rows: which terms a purchase total
 * lists, their order, the grid's labels and formatting, and what Esc or Enter hands back from the
 * modal choice.
 */
#include "finance/ConPrazos_f.h"

#include "data/ConjuntoDados.h"

#include "support/FiltragemTeste.h"

#include <QTableView>
#include <QTimer>

namespace {

class ConPrazosTeste : public FiltragemTeste
{
protected:
    void SetUp() override
    {
        FiltragemTeste::SetUp();
        executa("DELETE FROM PRAZOS");
        // The "AV" rows are there to show they are left out: with ranges that include any of the
        // totals tried, they must still not be listed.
        const struct { double prazo; const char* prazos; double inicial; double final; } prazos[] = {
            {30, "30", 0, 300}, {60, "30/60", 300, 600}, {90, "30/60/90", 600, 1000}, {0, "AV", 0, 1000},
            {28, "AV/28", 300, 600},
        };
        for (const auto& p : prazos)
            executa("INSERT INTO PRAZOS (PRAZO, PRAZOS, VALOR_INICIAL, VALOR_FINAL) VALUES (:p0, :p1, :p2, :p3)",
                    {p.prazo, QString(p.prazos), p.inicial, p.final});
    }

    // Reads the PRAZOS text of each loaded row, in grid order, so a case can compare the whole
    // list at once.
    QStringList lista(TConPrazos& tela) const
    {
        QStringList textos;
        for (int i = 0; i < tela.cdPrazos()->quantidade(); ++i)
            textos << tela.cdPrazos()->texto(i, "PRAZOS");
        return textos;
    }
};

} // namespace

TEST_F(ConPrazosTeste, TotalTermsWithoutAVosLargestLimitFirst)
{
    TConPrazos tela(c);
    // A term is listed when its VALOR_INICIAL is not above the total, largest VALOR_FINAL first:
    // 500 keeps "30/60" (from 300) and "30" (from 0) but not "30/60/90" (from 600); -1 matches
    // none.
    const std::pair<double, QStringList> casos[] = {
        {500, {"30/60", "30"}},
        {100, {"30"}},
        {1000, {"30/60/90", "30/60", "30"}},
        {-1, {}},
    };
    for (const auto& [total, esperado] : casos) {
        tela.abre(total);
        EXPECT_EQ(lista(tela), esperado) << total;
    }
    EXPECT_EQ(tela.windowTitle(), "Tecle <Enter> para Selecionar o Prazo de Pagamento");
    EXPECT_EQ(tela.DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), "Valor Inicial");
    tela.abre(500);
    // The first row for 500 is "30/60", whose VALOR_FINAL of 600 is shown with a decimal comma.
    EXPECT_EQ(tela.DBGrid1->model()->index(0, 3).data().toString(), "600,00");
}

TEST_F(ConPrazosTeste, EscAndEnterReturnTheCurrentRow)
{
    const auto escolhe = [&](double total, std::initializer_list<Qt::Key> teclas) {
        // The zero-delay timer fires once EscolhePrazo's modal loop is running, so the keys reach
        // the open dialog rather than the test.
        QTimer::singleShot(0, [teclas] {
            QWidget* tela = QApplication::activeModalWidget();
            ASSERT_NE(tela, nullptr);
            for (Qt::Key tecla : teclas)
                QTest::keyClick(tela->focusWidget() ? tela->focusWidget() : tela, tecla);
        });
        return EscolhePrazo(c, total, dono);
    };
    EXPECT_EQ(escolhe(500, {Qt::Key_Escape}), "30/60") << "Esc does not cancel the choice";
    EXPECT_EQ(escolhe(500, {Qt::Key_Down, Qt::Key_Return}), "30");
    EXPECT_EQ(escolhe(-1, {Qt::Key_Return}), "") << "an empty list hands back nothing";
}
