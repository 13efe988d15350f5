/*
 * Checks the overdue-titles screen: the day count DiasAtraso gives, that no window opens when
 * DOCUMENTOS is empty, and the grid's order, formatting, day column and re-sorting by a header
 * click.
 */
#include "finance/ConTitulos_f.h"

#include "data/ConjuntoDados.h"

#include "support/FiltragemTeste.h"

#include <QHeaderView>
#include <QTableView>

TEST(DiasAtraso, RoundsByTheClockWithTheHour)
{
    const QDateTime vencimento(QDate(2024, 3, 1), QTime(0, 0));
    // The result is the elapsed time rounded to the nearest whole day: ten days and 11:59 after
    // the due date gives 10, 12:01 gives 11, eight hours gives 0, and a clock ahead of the due
    // date gives a negative count.
    const struct { QDateTime relogio; int dias; } casos[] = {
        {QDateTime(QDate(2024, 3, 11), QTime(11, 59)), 10},
        {QDateTime(QDate(2024, 3, 11), QTime(12, 1)), 11},
        {QDateTime(QDate(2024, 3, 1), QTime(8, 0)), 0},
        {QDateTime(QDate(2024, 2, 25), QTime(8, 0)), -5},
        {QDateTime(QDate(2024, 3, 31), QTime(23, 0)), 31},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(DiasAtraso(caso.relogio, vencimento), caso.dias) << qPrintable(caso.relogio.toString());
}

namespace {

class ConTitulosTeste : public FiltragemTeste
{
protected:
    void SetUp() override
    {
        FiltragemTeste::SetUp();
        executa("DELETE FROM DOCUMENTOS");
    }

    // Each document is issued 30 days before its due date, both at midnight.
    void insere(const char* documento, const char* numero, const QDate& vencimento, double valor)
    {
        executa("INSERT INTO DOCUMENTOS (COD_DOCUMENTO, NUMERO, EMISSAO, VENCIMENTO, V_PRODUTOS) VALUES (:p0, :p1, :p2, :p3, :p4)",
                {QString(documento), QString(numero), QDateTime(vencimento.addDays(-30), QTime(0, 0)),
                 QDateTime(vencimento, QTime(0, 0)), valor});
    }
};

} // namespace

TEST_F(ConTitulosTeste, WithoutDuplicatesWarnsAndDoesNotOpen)
{
    EXPECT_EQ(AbreDuplicatasPendentes(c, dono), nullptr);
    EXPECT_EQ(mensagens.textos(), QStringList{"Nehuma Duplicata em aberto"});
    // Besides the null return, no TConTitulos may be left among the top-level windows.
    for (QWidget* janela : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TConTitulos*>(janela), nullptr);
}

TEST_F(ConTitulosTeste, ListsByDueDateWithDaysOverdueAndOneScreenPerClick)
{
    const QDate hoje = QDate::currentDate();
    insere("NF1002", "2", hoje.addDays(-3), 80);
    insere("NF1001", "1", hoje.addDays(-20), 1250.5);
    insere("NF1003", "1", hoje.addDays(5), 10);
    TConTitulos* tela = AbreDuplicatasPendentes(c, dono);
    ASSERT_NE(tela, nullptr);
    EXPECT_TRUE(mensagens.registros().empty());
    EXPECT_EQ(tela->windowTitle(), "Títulos em atraso");
    ASSERT_EQ(tela->cdGrid1()->quantidade(), 3);
    QAbstractItemModel* modelo = tela->DBGrid1->model();
    EXPECT_EQ(modelo->index(0, 0).data().toString(), "NF1001/1") << "oldest due date first";
    EXPECT_EQ(modelo->index(1, 0).data().toString(), "NF1002/2");
    EXPECT_EQ(modelo->index(0, 4).data().toString(), "1.250,50");
    EXPECT_EQ(modelo->index(0, 2).data().toString(), hoje.addDays(-20).toString("dd/MM/yyyy"));
    // The day column must match DiasAtraso computed from the screen's own clock, so the check does
    // not depend on when the test runs.
    for (int linha = 0; linha < 3; ++linha) {
        const QDateTime vencimento = tela->cdGrid1()->valor(linha, "VENCIMENTO").toDateTime();
        EXPECT_EQ(modelo->index(linha, 3).data().toString(), QString::number(DiasAtraso(tela->relogio(), vencimento)));
    }
    // The oldest title is due 20 days back at midnight; from noon onwards the extra half day
    // rounds the count up to 21.
    const int atraso = modelo->index(0, 3).data().toInt();
    EXPECT_TRUE(atraso == 20 || atraso == 21) << atraso;
    // Row 2 is NF1003, due in five days, so its count is negative.
    EXPECT_LT(modelo->index(2, 3).data().toInt(), 0) << "not yet due";

    QHeaderView* cabecalho = tela->DBGrid1->horizontalHeader();
    // Clicking the header over column 4 sorts by amount, which puts the 10.00 title first.
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                      QPoint(cabecalho->sectionViewportPosition(4) + 5, cabecalho->height() / 2));
    EXPECT_EQ(tela->cdGrid1()->texto(0, "DOCUMENTOGRID"), "NF1003/1") << "ordered by the amount";

    TConTitulos* outra = AbreDuplicatasPendentes(c, dono);
    EXPECT_NE(outra, tela) << "a new screen on every click";
}
