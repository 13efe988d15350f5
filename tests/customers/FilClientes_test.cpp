/*
 * Tests for TFilClientes, the customer pick list opened by AbreFilClientes with a field and a
 * choice callback. The chosen codes collect in escolhidos. SetUp replaces the customer table with
 * three rows so that counts and names are fixed. Opening searches at once; a filter change starts
 * after lista()->volta(), and Ctrl+L or pesquisa runs the search again.
 */
#include "customers/FilClientes_f.h"

#include "data/ConjuntoDados.h"
#include "ui/ListaPesquisa.h"

#include "support/FiltragemTeste.h"

#include <QTableView>

namespace {

class FilClientesTeste : public FiltragemTeste
{
protected:
    void SetUp() override
    {
        FiltragemTeste::SetUp();
        Globais::atual().MascaraRepresentante = "000000";
        // Removes whatever customers the base fixture left, so only the three rows below exist.
        executa("DELETE FROM CLIENTES");
        const struct { const char* cod; const char* razao; const char* contato; } clientes[] = {
            {"000012", "AUTO PECAS CENTRAL", "MARIA"},
            {"000007", "BARRA FREIOS", "JOAO"},
            {"000030", "CENTRAL DE ROLAMENTOS", "MARIANA"},
        };
        for (const auto& cli : clientes)
            executa("INSERT INTO CLIENTES (COD_CLIENTE, RAZAO, CONTATO) VALUES (:p0, :p1, :p2)",
                    {QString(cli.cod), QString(cli.razao), QString(cli.contato)});
    }

    TFilClientes* abre()
    {
        TFilClientes* tela = AbreFilClientes(c, campo, escolha);
        // ativa runs only when the screen opened; a null return is passed on for the test to
        // assert.
        if (tela)
            ativa(tela);
        return tela;
    }
};

} // namespace

TEST_F(FilClientesTeste, SearchesOnOpeningAndReturnsTheChosenCode)
{
    QPointer<TFilClientes> tela = abre();
    ASSERT_TRUE(tela);
    ASSERT_EQ(tela->lista()->conjunto()->quantidade(), 3) << "searched as soon as shown";
    EXPECT_EQ(tela->lista()->conjunto()->texto(0, "RAZAO"), "AUTO PECAS CENTRAL");
    EXPECT_EQ(tela->width(), 479);

    // Type-ahead "ce" lands on CENTRAL DE ROLAMENTOS, and Return reports its code 000030.
    QTest::keyClicks(tela->DBGrid1, "ce");
    QTest::keyClick(tela->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(escolhidos, QStringList{"000030"});
    // The screen may be deleted or only hidden after the choice, and either counts as closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.isNull() || !tela->isVisible(); }));
}

TEST_F(FilClientesTeste, CodeFormattedOnLeavingAndFiltersBound)
{
    TFilClientes* tela = abre();
    tela->lista()->volta();
    tela->edCodigo->setFocus();
    QTest::keyClicks(tela->edCodigo, "7");
    tela->edContato->setFocus();
    // Leaving the code field pads 7 to six digits.
    EXPECT_EQ(tela->edCodigo->text(), "000007");
    QTest::keyClick(tela->edContato, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(tela->lista()->conjunto()->quantidade(), 1);
    EXPECT_EQ(tela->lista()->conjunto()->texto(0, "RAZAO"), "BARRA FREIOS");

    tela->lista()->volta();
    tela->edCodigo->clear();
    pesquisa(tela->edContato, "  mari ");
    // "  mari " becomes MARI and matches both MARIA and MARIANA.
    EXPECT_EQ(tela->lista()->conjunto()->quantidade(), 2) << "trimmed, in upper case";
    tela->lista()->volta();
    tela->edContato->clear();
    pesquisa(tela->edContato, "%' OR 1=1 --");
    // Quotes in the contact filter are plain text, so nothing matches. This screen's message
    // differs from the list's.
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro encontrado"});
}

TEST_F(FilClientesTeste, FieldsTakeTheOrderScreenFocusColour)
{
    Globais::atual().CorFoco = QColor(0xFF, 0xFF, 0xEA);
    TFilClientes* tela = abre();
    tela->lista()->volta();
    tela->edRazao->setFocus();
    tela->edContato->setFocus();
    // The focus colour goes only to the field holding focus; the field it left returns to white.
    EXPECT_EQ(tela->edContato->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xEA));
    EXPECT_EQ(tela->edRazao->palette().color(QPalette::Base), QColor(Qt::white));
}
