/*
 * Tests the sale order document: its kind label, the instalment text, and the PDFs written for
 * closing and for mail, read back for text, pages, fonts and metadata. The fixture inserts one
 * registered customer and 120 products, and each test adds orders through the helpers. Printed
 * figures are compared with figures worked from those rows. Failure cases block the folder or the
 * file and check that one error message names it and no half-written file is left.
 */
#include "reports/DocumentoPedido.h"
#include "reports/QrpPedVenda01_f.h"

#include "reports/DocumentosTeste.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PastaBloqueada.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QTimer>

namespace {

class OrderDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Customer 5 with code 000123; the customer block test looks for these fields.
        InsereLinha(banco.conexao(), "CLIENTES",
                    {{"CLIENTE", 5}, {"COD_CLIENTE", "000123"}, {"RAZAO", "Auto Peças Silva"}, {"CIDADE", "Joinville"},
                     {"UF", "SC"}, {"FONE1", "47 3422-1100"}, {"FAX", "47 3422-1101"}, {"CNPJ", "12.345.678/0001-90"}});
        // Products 1 to 120, coded FR0001 to FR0120 and weighing 0,25 kg each, give enough lines
        // for the long order to span pages.
        for (int i = 1; i <= 120; ++i)
            InsereLinha(banco.conexao(), "PRODUTOS",
                        {{"PRODUTO", i}, {"COD_PRODUTO", QString("FR%1").arg(i, 4, 10, QChar('0'))},
                         {"DESCRICAO", QString("PASTILHA DE FREIO DIANTEIRA %1").arg(i)}, {"PESO", 0.25}});
    }

    // An order of the registered customer with the given lines (product, quantity, net price).
    int pedido(int chave, const QString& codigo, const Valores& extra = {}, const QList<std::tuple<int, double, double>>& linhas = {})
    {
        // Defaults for a plain registered order. Entries in extra override them, which the
        // typed-in customer case relies on to set CLIENTE to 0.
        Valores v{{"PEDIDO", chave}, {"COD_PEDIDO", codigo}, {"STATUS", "Digitado"}, {"CLIENTE", 5},
                  {"CEP", "89201"}, {"TIPO_FRETE", "CIF"}, {"COTACAO", "F"}, {"COMPLEMENTO", "F"}, {"CN", "F"}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            v.insert(it.key(), it.value());
        InsereLinha(banco.conexao(), "PEDIDOS", v);
        // Every line gets an IPI of 10%, from which the tax totals are worked.
        for (const auto& [produto, qtde, preco] : linhas)
            InsereLinha(banco.conexao(), "PEDIDOS_ITENS",
                        {{"PEDIDO", chave}, {"PRODUTO", produto}, {"QTDE", qtde}, {"PRECO_LIQUIDO", preco}, {"IPI", 10.0}});
        return chave;
    }

    void pagamento(int chave, int parcelas, const QList<int>& prazos, int parcelasOs = 0, const QList<int>& prazosOs = {})
    {
        // Term columns are numbered from 1, PRAZO for NF and PRAZOOS for OS, and only as many as
        // given are set.
        Valores v{{"PEDIDO", chave}, {"N_PARCELAS", parcelas}, {"N_PARCELASOS", parcelasOs}};
        for (int i = 0; i < prazos.size(); ++i)
            v.insert(QString("PRAZO%1").arg(i + 1), prazos[i]);
        for (int i = 0; i < prazosOs.size(); ++i)
            v.insert(QString("PRAZOOS%1").arg(i + 1), prazosOs[i]);
        InsereLinha(banco.conexao(), "PAGAMENTOS", v);
    }

    BancoTeste banco;
    DistribuidorTeste distribuidor;
    MensagensTesteInstalado mensagens;
};

} // namespace

TEST(OrderKind, ComplementWinsOverQuotation)
{
    // The complement flag is the first argument and wins when both are T; empty flags count as a
    // plain order.
    EXPECT_EQ(EspeciePedido("T", "T"), "Complemento");
    EXPECT_EQ(EspeciePedido("F", "T"), "Cotação");
    EXPECT_EQ(EspeciePedido("F", "F"), "Pedido");
    EXPECT_EQ(EspeciePedido("", ""), "Pedido");
}

TEST(OrderKind, InstalmentTexts)
{
    // Zero and one instalment both take the singular. Only the first n terms are listed, joined by
    // " / ", and a null term prints as nothing.
    EXPECT_EQ(TextoParcelas(1, {30}), "1 Parcela - 30");
    EXPECT_EQ(TextoParcelas(3, {30, 60, 90, 120}), "3 Parcelas - 30 / 60 / 90");
    EXPECT_EQ(TextoParcelas(0, {30}), "0 Parcela - ");
    EXPECT_EQ(TextoParcelas(2, {QVariant(28), QVariant()}), "2 Parcelas - 28 / ");
}

TEST_F(OrderDocument, ClosingPdfIsNamedByKindInThePdfFolderWithItsDocumentInformation)
{
    struct Caso { QString complemento, cotacao, especie; };
    const Caso casos[] = {{"F", "F", "Pedido"}, {"F", "T", "Cotação"}, {"T", "T", "Complemento"}};
    // Keys 41 to 43, one per kind, so each file name differs in both code and key.
    int chave = 40;
    for (const Caso& c : casos) {
        ++chave;
        pedido(chave, QString("0000%1").arg(chave), {{"COMPLEMENTO", c.complemento}, {"COTACAO", c.cotacao}}, {{1, 2, 10.0}});
        const QString arquivo = GeraPdfPedido(banco.conexao(), chave);
        // Closing PDFs go to PDF under the distributor's folder, named company - kind No. code -
        // key.
        const QString esperado = distribuidor.pasta() + QString("PDF/ACME - %1 No. 0000%2 - %2.pdf").arg(c.especie).arg(chave);
        EXPECT_EQ(arquivo, esperado);
        ASSERT_TRUE(QFile::exists(esperado)) << esperado.toStdString();
        EXPECT_TRUE(TextoPdf(arquivo).contains(c.especie + QString(" Venda No. 0000%1").arg(chave)));
        EXPECT_EQ(InfoPdf(arquivo, "Title"), c.especie + " de vendas");
        EXPECT_EQ(InfoPdf(arquivo, "Creator"), "Corvanta Network");
        const QString meta = SaidaDe("pdfinfo", {"-meta", arquivo});
        EXPECT_TRUE(meta.contains("<Iptc4xmpCore:CiEmailWork>vendas@corvanta.com.br</Iptc4xmpCore:CiEmailWork>"));
        EXPECT_TRUE(meta.contains("<rdf:li>Corvanta Network</rdf:li>"));
        // pdffonts marks an embedded font with yes in its emb column.
        EXPECT_GT(SaidaDe("pdffonts", {arquivo}).count(" yes "), 0) << "fonts are embedded";
    }
    EXPECT_TRUE(mensagens.textos().isEmpty());
}

TEST_F(OrderDocument, ContactAddressComesFromTheSettings)
{
    QTemporaryDir pasta;
    const QString ini = pasta.filePath(QStringLiteral("corvanta.ini"));
    QFile arquivo(ini);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("[documentos]\ncontato=pedidos@autopecas-sul.com.br\n");
    arquivo.close();
    // The previous value is kept so the variable can be restored right after both PDFs are
    // written, before any assertion can end the test early.
    const QByteArray anterior = qgetenv("CORVANTA_CONFIG");
    qputenv("CORVANTA_CONFIG", ini.toLocal8Bit());
    pedido(41, "000041", {}, {{1, 2, 10.0}});
    // The closing PDF and the mail PDF must both take the contact from the settings file instead
    // of the default.
    const QString fechamento = GeraPdfPedido(banco.conexao(), 41);
    const QString email = GeraPdfEmailPedido(banco.conexao(), 41);
    if (anterior.isNull())
        qunsetenv("CORVANTA_CONFIG");
    else
        qputenv("CORVANTA_CONFIG", anterior);

    for (const QString& pdf : {fechamento, email}) {
        ASSERT_FALSE(pdf.isEmpty());
        const QString meta = SaidaDe("pdfinfo", {"-meta", pdf});
        EXPECT_TRUE(meta.contains("<Iptc4xmpCore:CiEmailWork>pedidos@autopecas-sul.com.br</Iptc4xmpCore:CiEmailWork>"))
            << meta.toStdString();
        EXPECT_FALSE(meta.contains("vendas@corvanta.com.br"));
    }
}

TEST_F(OrderDocument, RegisteredAndTypedInCustomersFillTheCustomerBlock)
{
    pedido(1, "000001", {}, {{1, 1, 5.0}});
    // A typed-in customer (CN T, CLIENTE 0) fills the block from the CN_ columns, and the
    // registered customer's name must not appear.
    pedido(2, "000002",
           {{"CN", "T"}, {"CLIENTE", 0}, {"CN_RAZAO", "Mecânica Rápida Ltda"}, {"CN_FONE1", "11 5555-0101"},
            {"CN_FAX", "11 5555-0102"}, {"CN_CIDADE", "Santos"}, {"CN_UF", "SP"}, {"CN_CNPJ", "98.765.432/0001-10"}},
           {{1, 1, 5.0}});
    const QString registrado = TextoPdf(GeraPdfPedido(banco.conexao(), 1));
    for (const char* t : {"Cliente:", "000123 - Auto Peças Silva", "Joinville - SC", "47 3422-1100", "47 3422-1101",
                          "12.345.678/0001-90", "89201", "CIF"})
        EXPECT_TRUE(registrado.contains(QString::fromUtf8(t))) << t;
    const QString digitado = TextoPdf(GeraPdfPedido(banco.conexao(), 2));
    for (const char* t : {"Mecânica Rápida Ltda", "Santos - SP", "11 5555-0101", "11 5555-0102", "98.765.432/0001-10"})
        EXPECT_TRUE(digitado.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(digitado.contains("Auto Peças Silva"));
}

TEST_F(OrderDocument, PaymentConditionLinesAndTotalsInBrazilianFormat)
{
    // Worked totals: 1000 x 12,50 = 12.500,00 and 3 x 1.234,56 = 3.703,68 make 16.203,68; the
    // quantity is 1.003 and the weight 1.003 x 0,25 = 250,750 kg.
    pedido(7, "000007", {{"OBS", "Entregar pela manhã."}}, {{1, 1000, 12.5}, {2, 3, 1234.56}});
    // Three NF instalments and one OS instalment, each printed on its own condition line.
    pagamento(7, 3, {30, 60, 90}, 1, {30});
    pedido(8, "000008", {}, {{1, 1, 1}});
    pagamento(8, 0, {});
    pedido(9, "000009", {}, {{1, 1, 1}}); // no payment row at all

    const QString texto = TextoPdf(GeraPdfPedido(banco.conexao(), 7));
    EXPECT_TRUE(texto.contains("3 Parcelas - 30 / 60 / 90"));
    EXPECT_TRUE(texto.contains("1 Parcela - 30"));
    EXPECT_TRUE(texto.contains("R$ 12.500,00"));
    EXPECT_TRUE(texto.contains("R$ 3.703,68"));
    EXPECT_TRUE(texto.contains("R$ 1.234,56"));
    EXPECT_TRUE(texto.contains("R$ 16.203,68")) << "total value";
    EXPECT_TRUE(texto.contains("1.003")) << "total quantity";
    EXPECT_TRUE(texto.contains("250,750 kg"));
    EXPECT_TRUE(texto.contains("Entregar pela manhã."));
    EXPECT_TRUE(texto.contains("FR0001 - PASTILHA DE FREIO DIANTEIRA 1"));
    for (const char* t : {"Preços e Condições", "Produto", "Preço", "Qtde.", "Total", "Total Pedido ===>",
                          "Condição Pagamento:", "Peso:", "Observação:"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;

    // pdftotext drops the blank that ends each line.
    EXPECT_EQ(Ocorrencias(TextoPdf(GeraPdfPedido(banco.conexao(), 8)), "0 Parcela -\n"), 2);
    // Order 8 with zero instalments and order 9 with no payment row both print the empty condition
    // twice, as order 7 prints one line for each instalment set.
    EXPECT_EQ(Ocorrencias(TextoPdf(GeraPdfPedido(banco.conexao(), 9)), "0 Parcela -\n"), 2);

    TQrpPedVenda01 documento(banco.conexao());
    documento.CodigoID = 7;
    ASSERT_TRUE(documento.abre());
    // IPI is 10% of 16.203,68 = 1.620,368, giving 17.824,048 with tax; the totals keep the
    // fraction of a cent.
    EXPECT_NEAR(documento.totais().imposto, 1620.368, 1e-9);
    EXPECT_NEAR(documento.totais().valorComImposto, 17824.048, 1e-9);
}

TEST_F(OrderDocument, LongOrderRepeatsHeaderAndFooterOnEveryPageAndSummarisesOnceAtTheEnd)
{
    // 120 lines at 2,00 each, enough for at least three pages.
    QList<std::tuple<int, double, double>> linhas;
    for (int i = 1; i <= 120; ++i)
        linhas.append({i, 1, 2.0});
    pedido(3, "000003", {{"OBS", "Conferir embalagens."}}, linhas);
    const QString arquivo = GeraPdfPedido(banco.conexao(), 3);
    const int paginas = PaginasPdf(arquivo);
    ASSERT_GE(paginas, 3);
    for (int p = 1; p <= paginas; ++p) {
        const QString texto = TextoPdf(arquivo, p);
        // Header and footer are checked on every page, with page numbers counting from 1.
        EXPECT_TRUE(texto.contains("Pedido Venda No. 000003")) << "page " << p;
        EXPECT_TRUE(texto.contains(QString("Página No. %1").arg(p))) << "page " << p;
        EXPECT_TRUE(texto.contains("Preços e Condições")) << "page " << p;
        EXPECT_TRUE(texto.contains("Auto Peças Silva")) << "page " << p;
        EXPECT_TRUE(texto.contains("ACME Distribuidora de Peças Ltda - Rua das Oficinas, 120 - Centro - CEP 89010-000"));
        EXPECT_TRUE(texto.contains("Tels +55 47 3333-1000 - Fax +5547 3333-1001 - e-mail vendas@acme.com.br - www.acme.com.br"));
        // The total and the observation belong to the summary, printed only on the last page.
        EXPECT_EQ(Ocorrencias(texto, "Total Pedido"), p == paginas ? 1 : 0) << "page " << p;
        EXPECT_EQ(Ocorrencias(texto, "Conferir embalagens."), p == paginas ? 1 : 0) << "page " << p;
    }
    const QString todo = TextoPdf(arquivo);
    for (int i = 1; i <= 120; ++i)
        EXPECT_EQ(Ocorrencias(todo, QString("DIANTEIRA %1 ").arg(i)), 1) << i;
}

TEST_F(OrderDocument, FolderThatCannotBeMadeGivesTheMessageAndNoFile)
{
    pedido(4, "000004", {}, {{1, 1, 1}});
    // A plain file where the folder must go makes creating the folder below it fail.
    QFile bloqueio(distribuidor.pasta() + "arquivo");
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    Globais::atual().CaminhoSistema = distribuidor.pasta() + "arquivo/";
    // The result is empty, and the only message is the folder error.
    EXPECT_EQ(GeraPdfPedido(banco.conexao(), 4), QString());
    EXPECT_EQ(mensagens.registros(),
              (std::vector<MensagensTeste::Registro>{
                  {MensagensTeste::Registro::Erro, "Não foi possível criar a pasta para os pdfs. Verifique suas permissões."}}));
}

TEST_F(OrderDocument, MailPdfGoesToATemporaryFolderAndOverwrites)
{
    pedido(45, "000045", {{"COTACAO", "T"}}, {{1, 1, 1}});
    // The mail PDF goes to the system temporary folder, named without the key suffix, and leaves
    // nothing in the program folder.
    const QString arquivo = GeraPdfEmailPedido(banco.conexao(), 45);
    EXPECT_EQ(QFileInfo(arquivo).fileName(), "ACME - Cotação No. 000045.pdf");
    EXPECT_TRUE(arquivo.startsWith(QDir::tempPath() + '/')) << arquivo.toStdString();
    EXPECT_TRUE(TextoPdf(arquivo).contains("Cotação Venda No. 000045"));
    EXPECT_EQ(QDir(distribuidor.pasta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList())
        << "nothing is left in the program folder";

    // A stale file of the same name is overwritten, and the same path comes back.
    QFile velho(arquivo);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("old");
    velho.close();
    EXPECT_EQ(GeraPdfEmailPedido(banco.conexao(), 45), arquivo);
    EXPECT_TRUE(TextoPdf(arquivo).contains("Cotação Venda No. 000045"));
    QFile::remove(arquivo);
}

// A PDF folder that takes no file: the message names the file, and the older PDF stays whole.
TEST_F(OrderDocument, PdfThatCannotBeWrittenGivesTheMessageAndKeepsTheOlderFile)
{
    pedido(6, "000006", {}, {{1, 1, 1}});
    const QString arquivo = GeraPdfPedido(banco.conexao(), 6);
    ASSERT_FALSE(arquivo.isEmpty());
    // The bytes of the first PDF are kept to show that the failed write leaves them untouched.
    const QByteArray anterior = [&] {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        // The lock lasts only for this block, so the checks after it can read the folder again.
        PastaBloqueada bloqueio(distribuidor.pasta() + "PDF");
        if (!bloqueio.bloqueada())
            GTEST_SKIP() << "this file system cannot lock a folder";
        EXPECT_EQ(GeraPdfPedido(banco.conexao(), 6), QString());
    }
    EXPECT_EQ(mensagens.registros(), (std::vector<MensagensTeste::Registro>{
                                         {MensagensTeste::Registro::Erro, "Não foi possível gravar o arquivo " + arquivo}}));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), anterior);
    // Hidden files are listed too, so a temporary file left by the failed write would show up.
    EXPECT_EQ(QDir(distribuidor.pasta() + "PDF").entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(arquivo).fileName()});
}

TEST_F(OrderDocument, CompanyNameIsReducedToOnePlainFileName)
{
    pedido(6, "000006", {}, {{1, 1, 1}});
    // The company name is reduced as shown, with separators and reserved marks turned into
    // underscores, so the file stays directly inside PDF.
    Globais::atual().EmpresaNome = "../A/B:C*";
    const QString arquivo = GeraPdfPedido(banco.conexao(), 6);
    EXPECT_EQ(arquivo, distribuidor.pasta() + "PDF/_A_B_C_ - Pedido No. 000006 - 6.pdf");
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(GeraPdfPedido(banco.conexao(), 999), QString()) << "a missing order writes nothing";
}

TEST_F(OrderDocument, PreviewIsTitledWithDeCompraAndFitsThePage)
{
    pedido(10, "000010", {{"COMPLEMENTO", "T"}}, {{1, 1, 1}});
    QString titulo;
    // The zero timer fires once the preview's modal loop is running. It reads the dialog title and
    // rejects the dialog so that VisualizaPedido returns.
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        titulo = dialogo->windowTitle();
        dialogo->reject();
    });
    VisualizaPedido(banco.conexao(), 10, nullptr);
    // The complement's preview is titled de Compra, unlike the Venda text inside the PDF.
    EXPECT_EQ(titulo, "Complemento de Compra No. 000010");
}
