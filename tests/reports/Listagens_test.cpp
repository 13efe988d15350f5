/*
 * Tests two listings, the SAC report of one customer and the overdue bills. Each test writes rows
 * to a test database, exports the report to PDF and matches its text, then opens the preview
 * through the report's Abre function. FechaVisualizacao arms a zero-delay timer before that call.
 * The timer fires inside the preview's modal loop, keeps the title and closes the dialog, so the
 * call returns.
 */
#include "reports/QrpSac01_f.h"
#include "reports/QrpTitulosAtraso_f.h"

#include "reports/DocumentosTeste.h"
#include "reports/SaidaRelatorio.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTimer>

namespace {

// Closes the preview that the next modal call opens and keeps its title.
QString* FechaVisualizacao()
{
    // The string is on the heap because the timer's lambda writes through the pointer after this
    // function returns. The caller owns it and keeps it until the modal call is done. If no
    // preview is active, the string stays empty.
    auto* titulo = new QString;
    QTimer::singleShot(0, [titulo] {
        if (auto* dialogo = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            *titulo = dialogo->windowTitle();
            dialogo->reject();
        }
    });
    return titulo;
}

} // namespace

TEST(ServiceReport, GroupsEachCaseWithItsItemsAndTellsWhenThereAreNone)
{
    BancoTeste servidor(QStringLiteral("servidor"));
    DistribuidorTeste distribuidor;
    MensagensTesteInstalado mensagens;
    InsereLinha(servidor.conexao(), "CADPRO", {{"PR_CODPRO", "FR1001"}, {"PR_DESCRI", "PASTILHA DE FREIO"}});
    InsereLinha(servidor.conexao(), "CADPRO", {{"PR_CODPRO", "AM2002"}, {"PR_DESCRI", "AMORTECEDOR TRASEIRO"}});
    InsereLinha(servidor.conexao(), "SAC", {{"SC_NUMSAC", 501}, {"SC_CODCLI", 77}, {"SC_STATUS", "Em análise"},
                                            {"SC_DATA", QDateTime(QDate(2026, 3, 2), QTime(9, 30))}});
    InsereLinha(servidor.conexao(), "SAC", {{"SC_NUMSAC", 502}, {"SC_CODCLI", 77}, {"SC_STATUS", "Finalizado"},
                                            {"SC_DATA", QDateTime(QDate(2026, 1, 5), QTime(8, 0))},
                                            {"SC_FINDATA", QDateTime(QDate(2026, 1, 20), QTime(17, 0))}});
    // Case 503 belongs to another customer, so its item must not appear.
    InsereLinha(servidor.conexao(), "SAC", {{"SC_NUMSAC", 503}, {"SC_CODCLI", 88}, {"SC_STATUS", "Outro cliente"}});
    const auto item = [&](int sac, const char* produto, double qtde, const char* ocorrencia, int pedido) {
        InsereLinha(servidor.conexao(), "SACITENS",
                    {{"IS_NUMSAC", sac}, {"IS_CODPRO", produto}, {"IS_QTDE", qtde}, {"IS_OCORRENCIA", ocorrencia},
                     {"IS_SOLUCAO", "Troca"}, {"IS_STATUS", "Aprovado"}, {"IS_NUMPED", pedido}, {"IS_DESPED", 2}});
    };
    item(501, "FR1001", 4, "Ruído ao frear", 9001);
    item(501, "AM2002", 2, "Vazamento", 9002);
    item(502, "AM2002", 1, "Batendo", 9003);
    item(503, "FR1001", 1, "Não deve aparecer", 9004);

    TQrpSac01 relatorio(servidor.conexao());
    relatorio.abre(77);
    // Three is the number of items of customer 77: two in case 501 and one in 502. The PDF shows
    // one SAC header per case, hence two.
    ASSERT_EQ(relatorio.quantidade(), 3);
    const QString arquivo = distribuidor.pasta() + "sac.pdf";
    ASSERT_TRUE(relatorio::ExportaPdf(relatorio.definicao(), arquivo, {}));
    const QString texto = TextoPdf(arquivo);
    EXPECT_TRUE(texto.contains("Garantia - SAC"));
    EXPECT_EQ(Ocorrencias(texto, "SAC:"), 2);
    EXPECT_TRUE(QRegularExpression("SAC:\\s+501\\s+Data:\\s+02/03/2026 09:30:00\\s+Status:\\s+Em análise").match(texto).hasMatch())
        << texto.toStdString();
    EXPECT_TRUE(QRegularExpression("Finalizado em:\\s+20/01/2026 17:00:00").match(texto).hasMatch());
    // An item line joins code and description, then the order number and the IS_DESPED value with
    // a slash, then quantity, occurrence, solution and status.
    EXPECT_TRUE(QRegularExpression("FR1001 - PASTILHA DE FREIO\\s+9001/2\\s+4\\s+Ruído ao frear\\s+Troca\\s+Aprovado").match(texto).hasMatch());
    // These order checks place each case's items under their own header: 501's items come before
    // the second header, and 502's come after it.
    EXPECT_LT(texto.indexOf("SAC:"), texto.indexOf("Ruído ao frear"));
    EXPECT_LT(texto.indexOf("Vazamento"), texto.lastIndexOf("SAC:"));
    EXPECT_LT(texto.lastIndexOf("SAC:"), texto.indexOf("Batendo"));
    EXPECT_FALSE(texto.contains("Não deve aparecer"));
    for (const char* t : {"Produto", "Pedido", "Qtde.", "Ocorrência", "Solução", "Status", "Página No. 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;

    std::unique_ptr<QString> titulo(FechaVisualizacao());
    AbreRelatorioSac(servidor.conexao(), 77, nullptr);
    EXPECT_EQ(*titulo, "Garantia - SAC");
    EXPECT_TRUE(mensagens.textos().isEmpty());

    // Customer 99 has no cases, so only the message is expected. No timer is armed, so a preview
    // opening here would block.
    AbreRelatorioSac(servidor.conexao(), 99, nullptr);
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum SAC localizado"});
}

TEST(OverdueBillsReport, ListsBillsByCustomerNameWithDaysOverdueOrTellsThereAreNone)
{
    BancoTeste banco;
    DistribuidorTeste distribuidor;
    MensagensTesteInstalado mensagens;
    // Before any bill exists, the report shows only the message; limpa clears it for the checks
    // below.
    AbreRelatorioTitulosAtraso(banco.conexao(), nullptr);
    EXPECT_EQ(mensagens.textos(), QStringList{"Nenhum registro localizado"});
    mensagens.limpa();

    // Client 21 is named Zeta and client 22 Alfa, so ordering by name rather than number puts Alfa
    // first.
    InsereLinha(banco.conexao(), "CLIENTES", {{"CLIENTE", 21}, {"COD_CLIENTE", "000021"}, {"RAZAO", "Zeta Autopeças"}});
    InsereLinha(banco.conexao(), "CLIENTES", {{"CLIENTE", 22}, {"COD_CLIENTE", "000022"}, {"RAZAO", "Alfa Motores"}});
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    const auto titulo = [&](const char* documento, int cliente, int diasVencido, double valor) {
        InsereLinha(banco.conexao(), "DOCUMENTOS",
                    {{"COD_DOCUMENTO", documento}, {"NUMERO", "1"}, {"CLIENTE", cliente}, {"EMISSAO", hoje.addDays(-60)},
                     {"VENCIMENTO", hoje.addDays(-diasVencido)}, {"V_PRODUTOS", valor}});
    };
    titulo("NF7001", 21, 30, 1500.25);
    titulo("NF7002", 22, 12, 99.9);
    titulo("NF7003", 22, 45, 10);

    TQrpTitulosAtraso relatorio(banco.conexao());
    relatorio.abre();
    const QString arquivo = distribuidor.pasta() + "titulos.pdf";
    ASSERT_TRUE(relatorio::ExportaPdf(relatorio.definicao(), arquivo, {}));
    const QString texto = TextoPdf(arquivo);
    EXPECT_TRUE(texto.contains("Títulos em atraso"));
    EXPECT_LT(texto.indexOf("Alfa Motores"), texto.indexOf("Zeta Autopeças"));
    EXPECT_LT(texto.indexOf("NF7003/1"), texto.indexOf("NF7002/1")) << "oldest first within a customer";
    EXPECT_LT(texto.indexOf("NF7002/1"), texto.indexOf("NF7001/1"));
    const QString vencimento = hoje.addDays(-30).toString("dd/MM/yyyy");
    // The days column accepts 30 or 31. Rounding to the nearest day, as the next test shows, can
    // turn 30 days into 31 when the count is taken after noon.
    EXPECT_TRUE(QRegularExpression(QString("NF7001/1\\s+\\S+\\s+%1\\s+3[01]\\s+1.500,25").arg(QRegularExpression::escape(vencimento)))
                    .match(texto).hasMatch()) << texto.toStdString();
    // 1500.25 + 99.9 + 10 = 1610.15, printed as 1.610,15.
    EXPECT_TRUE(QRegularExpression("Total\\s+1.610,15").match(texto).hasMatch());

    std::unique_ptr<QString> tituloJanela(FechaVisualizacao());
    AbreRelatorioTitulosAtraso(banco.conexao(), nullptr);
    EXPECT_EQ(*tituloJanela, "Títulos em atraso");
    EXPECT_TRUE(mensagens.textos().isEmpty());
}

// From a midnight due date, 10 days 11 hours rounds down to 10 and 10 days 13 hours rounds up to
// 11. A date two days early gives -2 rather than zero.
TEST(OverdueBillsReport, DaysOverdueRoundToTheNearestDay)
{
    const QDateTime vencimento(QDate(2026, 5, 10), QTime(0, 0));
    EXPECT_EQ(DiasAtraso(QDateTime(QDate(2026, 5, 20), QTime(11, 0)), vencimento), 10);
    EXPECT_EQ(DiasAtraso(QDateTime(QDate(2026, 5, 20), QTime(13, 0)), vencimento), 11);
    EXPECT_EQ(DiasAtraso(QDateTime(QDate(2026, 5, 8), QTime(0, 0)), vencimento), -2);
}
