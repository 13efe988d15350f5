/*
 * Drives the main-brands screen: which company panel shows, the supplier logos it holds, and that
 * clicking a logo opens the product browser filtered by that supplier. Screens are opened through
 * TConPrincipaisMarcas::Abre, which hands back the open instance when there is one. Tests that
 * need a fresh screen therefore delete the old one first.
 */
#include "catalogue/ConPrincipaisMarcas_f.h"

#include "ui/BotaoImagem.h"
#include "catalogue/ConProdutos_f.h"
#include "catalogue/PainelMarcas.h"
#include "catalogue/TelaCatalogoTeste.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class ConPrincipaisMarcasTeste : public TelaCatalogoTeste
{
protected:
    void SetUp() override
    {
        TelaCatalogoTeste::SetUp();
        // Two supplier names share the prefix NORTEFREIO; the click test uses them to show the
        // supplier filter matching anywhere in RAZAO_FOR.
        banco.insere(ProdutoTeste(1, "NF1", "PASTILHA").com("RAZAO_FOR", "NORTEFREIO"));
        banco.insere(ProdutoTeste(2, "NF2", "DISCO").com("RAZAO_FOR", "NORTEFREIO LTDA"));
        banco.insere(ProdutoTeste(3, "VM1", "VELA").com("RAZAO_FOR", "VELAMAX"));
    }

    TConPrincipaisMarcas* abre()
    {
        TConPrincipaisMarcas* tela = TConPrincipaisMarcas::Abre(c, nullptr);
        ativa(tela);
        return tela;
    }

    // A panel counts only when it is both found by name and visible, so a hidden panel of another
    // company is left out.
    static QStringList paineisVisiveis(TConPrincipaisMarcas* tela)
    {
        QStringList visiveis;
        for (const PainelMarcas& painel : PaineisMarcas()) {
            auto* p = tela->findChild<QWidget*>(painel.nome);
            if (p && p->isVisible())
                visiveis << painel.nome;
        }
        return visiveis;
    }

    // The tooltip carries the supplier name. Hidden buttons on other companies' panels are
    // skipped, and the result is null when no visible button matches.
    static BotaoImagem* logo(TConPrincipaisMarcas* tela, const QString& fornecedor)
    {
        for (BotaoImagem* botao : tela->findChildren<BotaoImagem*>()) {
            if (botao->toolTip() == fornecedor && botao->isVisible())
                return botao;
        }
        return nullptr;
    }
};

TEST_F(ConPrincipaisMarcasTeste, CompanyPanelWithTheSuppliersLogosAndNames)
{
    TConPrincipaisMarcas* tela = abre();
    EXPECT_EQ(tela->windowTitle(), "Principais Marcas");
    EXPECT_EQ(paineisVisiveis(tela), QStringList{"pCastova"});
    QStringList fornecedores;
    for (BotaoImagem* botao : tela->findChild<QWidget*>("pCastova")->findChildren<BotaoImagem*>()) {
        fornecedores << botao->toolTip();
        EXPECT_EQ(botao->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(botao->sizeHint().isEmpty()) << "the logo picture loaded";
    }
    EXPECT_EQ(fornecedores, QStringList({"NORTEFREIO", "VELAMAX", "ROLATEC", "FILTRON BR", "AMORTEX", "CORREIAS SUL",
                                         "LUMIPEC", "TERMOFLUX"}));
    bool temInstrucao = false;
    for (QLabel* rotulo : tela->findChild<QWidget*>("pCastova")->findChildren<QLabel*>())
        temInstrucao |= rotulo->text() == "Click no logo para visualizar os produtos!";
    EXPECT_TRUE(temInstrucao);
}

TEST_F(ConPrincipaisMarcasTeste, CompanyWithoutAPanelLeavesTheScreenEmpty)
{
    Globais::atual().Empresa = "brevik";
    TConPrincipaisMarcas* tela = abre();
    EXPECT_EQ(paineisVisiveis(tela), QStringList{});
    // Abre returns an open screen instead of building one, so the first screen is deleted before
    // the new company can be seen on a fresh screen.
    Globais::atual().Empresa = "galdren";
    delete tela;
    EXPECT_EQ(paineisVisiveis(abre()), QStringList{"pGaldren"});
}

TEST_F(ConPrincipaisMarcasTeste, ClickOnTheLogoOpensTheSuppliersProducts)
{
    TConPrincipaisMarcas* tela = abre();
    BotaoImagem* nortefreio = logo(tela, "NORTEFREIO");
    ASSERT_TRUE(nortefreio);
    QTest::mouseClick(nortefreio, Qt::LeftButton);
    // ConProdutos is the global pointer to the open browser, set by the logo click.
    ASSERT_TRUE(ConProdutos);
    TConProdutos* produtos = ConProdutos;
    EXPECT_EQ(produtos->edRazao_For->text(), "NORTEFREIO");
    EXPECT_EQ(produtos->cdGrid1()->quantidade(), 2) << "the supplier matches anywhere in RAZAO_FOR";
    EXPECT_TRUE(produtos->isVisible());

    // The browser is already open, so a second logo click leaves its NORTEFREIO filter and its two
    // rows as they were.
    QTest::mouseClick(logo(tela, "VELAMAX"), Qt::LeftButton);
    EXPECT_EQ(ConProdutos, produtos) << "an open browser only comes forward";
    EXPECT_EQ(produtos->edRazao_For->text(), "NORTEFREIO");
    EXPECT_EQ(produtos->cdGrid1()->quantidade(), 2);
    EXPECT_TRUE(mensagens.registros().empty());
}

TEST_F(ConPrincipaisMarcasTeste, OneScreenOnlyAndEscCloses)
{
    TConPrincipaisMarcas* tela = abre();
    EXPECT_EQ(TConPrincipaisMarcas::Abre(c, nullptr), tela);
    tela->showMinimized();
    EXPECT_EQ(TConPrincipaisMarcas::Abre(c, nullptr), tela);
    // Abre also restores a minimized screen, not only returns it.
    EXPECT_FALSE(tela->isMinimized()) << "the open screen comes back to the front";
    QPointer<TConPrincipaisMarcas> referencia = tela;
    QTest::keyClick(tela, Qt::Key_Escape);
    // The QPointer turns null once the screen is destroyed; qWaitFor runs pending events until
    // then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return referencia.isNull(); }));
}

} // namespace
