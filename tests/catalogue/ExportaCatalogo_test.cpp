/*
 * Tests the catalogue export: CsvCatalogo turning exported products into spreadsheet-ready CSV
 * bytes, GravaCatalogo writing those bytes to disk, and the Ctrl+E action on the product search
 * screen that joins the two. The CSV uses a UTF-8 byte order mark, semicolon separators, CRLF line
 * ends and decimal commas. Fields that need it are quoted, and formula-like starts are prefixed
 * with an apostrophe. The screen tests replace the static file-chooser hook with a scripted answer
 * and check the file, the messages and the focus.
 */
#include "catalogue/ConProdutos_f.h"
#include "catalogue/ExportaCatalogo.h"

#include "catalogue/TelaCatalogoTeste.h"
#include "data/ConjuntoDados.h"
#include "ui/ParAtalho.h"

#include <QFile>
#include <QLineEdit>

namespace {

// UTF-8 byte order mark, expected at the very start of every export.
QByteArray Bom("\xEF\xBB\xBF");
// Header for a 30% margin: the resale column title carries the margin percent.
const QByteArray Cabecalho = QStringLiteral("Código;Descrição;Emb.;Unid.;Preço L.;Promoção;Preço Revenda (30%);Estoque;"
                                            "Pág. Catálogo;Cód. Original;Cód. Produto For.;Fornecedor\r\n")
                                 .toUtf8();

// Decodes the literal as UTF-8 and encodes it again, so the expected accented bytes are built the
// same way as the exporter's output.
QByteArray utf8(const char* texto)
{
    return QString::fromUtf8(texto).toUtf8();
}

// Prices get two decimals with a comma (0.004 becomes 0,00), and packaging keeps only the decimals
// it has (10, 2,5). A zero promotion is left empty. Fields containing a semicolon, a quote or a
// newline are quoted with their quotes doubled. Values starting with -, = or @ are prefixed with
// an apostrophe, inside the quotes when quoting also applies.
TEST(CsvCatalogo, AccentsDecimalCommasAndSeparatorsAsSpreadsheetsExpect)
{
    ProdutoExportado normal;
    normal.codigo = "AB1000";
    normal.descricao = "PASTILHA CERÂMICA";
    normal.embalagem = 10;
    normal.unidade = "JG";
    normal.precoLiquido = 1285.5;
    normal.promocao = 0;
    normal.precoRevenda = 1671.15;
    normal.estoque = "Acima de 10";
    normal.paginaCatalogo = "12";
    normal.fornecedor = "AÇO & CIA";

    ProdutoExportado estranho;
    estranho.codigo = "-X1";
    estranho.descricao = "JUNTA 1/2\"; \"ESPECIAL\"";
    estranho.embalagem = 2.5;
    estranho.precoLiquido = 0.004;
    estranho.promocao = 7.5;
    estranho.estoque = "Não Disponível";
    estranho.codOriginal = "=HYPERLINK(\"x\")";
    estranho.codProdutoFor = "@SUM(A1)";
    estranho.fornecedor = "LINHA\nDUAS";

    const QByteArray csv = CsvCatalogo({normal, estranho}, 30);
    const QByteArray esperado =
        Bom + Cabecalho
        + utf8("AB1000;PASTILHA CERÂMICA;10;JG;1285,50;;1671,15;Acima de 10;12;;;AÇO & CIA\r\n")
        + utf8("'-X1;\"JUNTA 1/2\"\"; \"\"ESPECIAL\"\"\";2,5;;0,00;7,50;;Não Disponível;;"
               "\"'=HYPERLINK(\"\"x\"\")\";'@SUM(A1);\"LINHA\nDUAS\"\r\n");
    EXPECT_EQ(csv, esperado);
}

// With no margin, the resale title has no percent and the cell stays empty. Splitting on '\n'
// gives the header, the row with its trailing '\r', and the empty piece after the last line end.
TEST(CsvCatalogo, WithoutMarginTheResaleColumnIsTitledPlainAndLeftEmpty)
{
    ProdutoExportado p;
    p.codigo = "C1";
    p.precoLiquido = 10;
    const QList<QByteArray> linhas = CsvCatalogo({p}, std::nullopt).split('\n');
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].contains(utf8(";Preço Revenda;")));
    EXPECT_EQ(linhas[1], "C1;;0;;10,00;;;;;;;\r");
}

// GravaCatalogo returns an empty string on success and a reason on failure. A write into a folder
// that does not exist fails without touching the file written earlier.
TEST(GravaCatalogo, AFailedWriteLeavesTheEarlierFileAndSaysWhy)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("catalogo.csv");
    ASSERT_TRUE(GravaCatalogo(arquivo, "primeiro").isEmpty());
    EXPECT_FALSE(GravaCatalogo(pasta.filePath("falta/catalogo.csv"), "x").isEmpty());
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), "primeiro");
}

// The file chooser is a replaceable static function. SetUp swaps in a lambda that records each
// suggested name and returns resposta, and TearDown puts the previous chooser back so other tests
// see the real one. Product 1 nets 100 × 0.90 × 0.95 = 85.50, and with a 30% margin resells at
// 111.15.
class ExportaCatalogoTela : public TelaCatalogoTeste
{
protected:
    void SetUp() override
    {
        TelaCatalogoTeste::SetUp();
        escolha_ = TConProdutos::EscolheArquivoExportacao;
        TConProdutos::EscolheArquivoExportacao = [this](QWidget*, const QString& sugestao) {
            sugestoes << sugestao;
            return resposta;
        };
        banco.insere(ProdutoTeste(1, "AB1000", "PASTILHA CERÂMICA").com("PRECO", 100.0).com("DESCONTO01", 10.0)
                         .com("DESCONTO02", 5.0).com("ESTOQUE", 20.0).com("PAGINA_CATALOGO", "14"));
        banco.insere(ProdutoTeste(2, "AB2000", "DISCO DE FREIO").com("PRECO", 40.0).com("ESTOQUE", 0.0));
        banco.insere(ProdutoTeste(3, "ZZ3000", "VELA").com("ESTOQUE", 3.0));
    }

    void TearDown() override
    {
        TConProdutos::EscolheArquivoExportacao = escolha_;
        TelaCatalogoTeste::TearDown();
    }

    // Opens a search screen, types the margin and the code, then runs the search through the same
    // handler as Ctrl+L.
    TConProdutos* pesquisa(const QString& codigo, const QString& margem)
    {
        auto* tela = new TConProdutos(c);
        ativa(tela);
        tela->edPercentualPreco->setText(margem);
        tela->meCodigo->setText(codigo);
        tela->lbCtrlLClick();
        return tela;
    }

    // The key goes to whichever widget has focus, as it would for a user.
    static void ctrlE(TConProdutos*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier); }

    QByteArray lido(const QString& arquivo)
    {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(arquivo);
        return f.readAll();
    }

    QString resposta;
    QStringList sugestoes;

private:
    std::function<QString(QWidget*, const QString&)> escolha_;
};

TEST_F(ExportaCatalogoTela, CtrlEWritesTheCurrentResultAsTheGridPricesIt)
{
    TConProdutos* tela = pesquisa("AB", "30");
    ASSERT_EQ(tela->cdGrid1()->quantidade(), 2);
    // The answer has no extension, and the export appends ".csv" to it.
    resposta = pasta.filePath("meu catalogo");
    ctrlE(tela);

    ASSERT_EQ(sugestoes.size(), 1);
    EXPECT_TRUE(sugestoes[0].endsWith(".csv"));
    const QString arquivo = resposta + ".csv";
    EXPECT_EQ(mensagens.textos(),
              QStringList{"Catálogo exportado com sucesso!\n2 produtos em " + QDir::toNativeSeparators(arquivo)});
    // Rows follow the grid's order, by description, and carry the grid's net and resale prices.
    EXPECT_EQ(lido(arquivo), Bom + Cabecalho
                                 + utf8("AB2000;DISCO DE FREIO;1;PC;40,00;;52,00;Não Disponível;0;;;\r\n"
                                        "AB1000;PASTILHA CERÂMICA;1;PC;85,50;;111,15;Acima de 10;14;;;\r\n"));
}

// Three paths write no file. An empty result reports "Nenhum registro localizado", puts focus back
// on the code field and never opens the chooser. An empty answer means the user cancelled, and
// nothing is reported. A path whose folder does not exist reports it and creates no file.
TEST_F(ExportaCatalogoTela, EmptyResultCancelAndUnwritableFileWriteNothing)
{
    TConProdutos* tela = pesquisa("NADA", "");
    mensagens.limpa();
    resposta = pasta.filePath("nada.csv");
    ctrlE(tela);
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro localizado"});
    EXPECT_EQ(QApplication::focusWidget(), tela->meCodigo);
    EXPECT_TRUE(sugestoes.isEmpty()) << "no file asked for";

    tela->meCodigo->setText("ZZ");
    tela->lbCtrlLClick();
    mensagens.limpa();
    resposta.clear();
    // Runs the export action directly instead of sending the key.
    tela->lbCtrlE->executa();
    EXPECT_EQ(sugestoes.size(), 1);
    EXPECT_TRUE(mensagens.textos().isEmpty()) << "cancelled";

    resposta = pasta.filePath("falta/x.csv");
    ctrlE(tela);
    EXPECT_EQ(mensagens.textos(), QStringList{"Não foi possível gravar o arquivo " + resposta});
    EXPECT_FALSE(QFile::exists(resposta));
}

} // namespace
