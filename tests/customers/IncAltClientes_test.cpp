/*
 * Tests for TIncAltClientes, the customer record opened from a list row in "Consulta Cliente"
 * mode. They cover which panel and values show, the state combo, the e-mail link and saving
 * changed notes. abreRegistro opens a fresh list each time and keeps it in lista, because tests
 * check the list again after the record saves or closes.
 */
#include "ClientesTeste.h"

#include "ui/ParAtalho.h"
#include "ui/RotuloLink.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class IncAltClientesTeste : public ClientesTeste
{
protected:
    // The record of a customer, opened from a visible list as Enter on its row does.
    TIncAltClientes* abreRegistro(const QString& codigo)
    {
        lista = abreLista();
        const int linha = codigos(lista).indexOf(codigo);
        EXPECT_GE(linha, 0) << codigo.toStdString();
        lista->DBGrid1->setCurrentIndex(lista->DBGrid1->model()->index(linha, 0));
        // dbGrid1DblClick opens the record of the current row and returns it.
        return lista->dbGrid1DblClick();
    }

    // Reassigned by each abreRegistro call.
    TConClientes* lista = nullptr;
};

} // namespace

TEST_F(IncAltClientesTeste, ShowsTheRowReadOnlyWithThePanelOfItsKindOfPerson)
{
    TIncAltClientes* juridica = abreRegistro("000012");
    EXPECT_EQ(juridica->windowTitle(), "Consulta Cliente");
    EXPECT_EQ(juridica->CodigoID, 1);
    // Transportadora holds the carrier key 5. The screen shows its code, 000005, and the single
    // matching name.
    EXPECT_EQ(juridica->Transportadora, 5);
    EXPECT_EQ(juridica->cbFisJur->currentText(), "Jurídica");
    EXPECT_TRUE(juridica->pJuridica->isVisible());
    EXPECT_FALSE(juridica->pFisica->isVisible());
    // CNPJ, CEP and CPF appear with their punctuation masks.
    EXPECT_EQ(juridica->meCNPJ->text(), "12.345.678/0001-90");
    EXPECT_EQ(juridica->edInsc_Estadual->text(), "254.111.222");
    EXPECT_EQ(juridica->edEmail->text(), "compras@autocentral.com.br");
    // The e-mail shows blue when it can be mailed, and black for the natural person below, whose
    // address has no at sign.
    EXPECT_EQ(juridica->edEmail->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(juridica->edTraInicial->text(), "000005");
    EXPECT_EQ(juridica->cbTraInicial->count(), 1);
    EXPECT_EQ(juridica->cbTraInicial->currentText(), "TRANSLOG");
    EXPECT_EQ(juridica->edUltima_Compra->text(), "05/03/2024");
    EXPECT_EQ(juridica->edV_Ultima_Compra->text(), "1.250,50");
    EXPECT_EQ(juridica->meCep->text(), "88010-000");
    EXPECT_EQ(juridica->cbUF->currentText(), "Santa Catarina");
    EXPECT_EQ(juridica->mmObservacao->toPlainText(), "cliente antigo");
    // Only the notes accept edits. Saving stays disabled until they change.
    EXPECT_TRUE(juridica->edRazao->isReadOnly());
    EXPECT_FALSE(juridica->mmObservacao->isReadOnly());
    EXPECT_FALSE(juridica->lbCtrlS->isEnabled());
    EXPECT_TRUE(mensagens.textos().isEmpty()) << mensagens.textos().join(" | ").toStdString();

    QTest::mouseClick(juridica->lbEmail, Qt::LeftButton);
    // plataforma records the addresses it is asked to open, so the click is checked without
    // starting a mail program.
    ASSERT_EQ(plataforma.enderecosAbertos.size(), 1);
    EXPECT_EQ(plataforma.enderecosAbertos.at(0).toString(), "mailto:compras@autocentral.com.br");
    juridica->close();

    lista->DBGrid1->setCurrentIndex(lista->DBGrid1->model()->index(codigos(lista).indexOf("000030"), 0));
    TIncAltClientes* fisica = lista->dbGrid1DblClick();
    EXPECT_EQ(fisica->cbFisJur->currentText(), "Física");
    EXPECT_TRUE(fisica->pFisica->isVisible());
    EXPECT_FALSE(fisica->pJuridica->isVisible());
    EXPECT_EQ(fisica->edRG->text(), "1234567");
    EXPECT_EQ(fisica->meCPF->text(), "123.456.789-09");
    EXPECT_EQ(fisica->cbUF->currentText(), "Pará");
    EXPECT_EQ(fisica->edEmail->palette().color(QPalette::Text), QColor(Qt::black));
    QTest::mouseClick(fisica->lbEmail, Qt::LeftButton);
    // The count stays at 1: the earlier mailto is still the only one.
    EXPECT_EQ(plataforma.enderecosAbertos.size(), 1) << "no at sign, no mail";
}

TEST_F(IncAltClientesTeste, StateCodesOutsideTheTableAreReported)
{
    // 000044 stores a state outside the table, so the combo shows the empty entry and reports it.
    // 000007 also shows the empty entry, but without a message.
    const struct { const char* codigo; const char* estado; QStringList mensagens; } casos[] = {
        {"000044", "", {"UF inválido."}},
        {"000007", "", {}},
        {"1000012", "Rio Grande do Sul", {}},
    };
    for (const auto& caso : casos) {
        mensagens.limpa();
        TIncAltClientes* registro = abreRegistro(caso.codigo);
        EXPECT_EQ(registro->cbUF->currentText(), caso.estado) << caso.codigo;
        EXPECT_EQ(registro->cbUF->itemText(0), "");
        EXPECT_EQ(registro->cbUF->count(), 28) << "an empty entry and the 27 states";
        EXPECT_EQ(mensagens.textos(), caso.mensagens) << caso.codigo;
        registro->close();
        // The list is closed too, so the next abreRegistro starts from a new one.
        lista->close();
    }
}

TEST_F(IncAltClientesTeste, SavingTheNotesRewritesTheRecordAsStoredWithTheChangeStamp)
{
    TIncAltClientes* registro = abreRegistro("000012");
    QPointer<TIncAltClientes> guarda(registro);
    // Ctrl+S with nothing changed writes nothing and leaves ALTERACAO null.
    QTest::keyClick(registro, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(mensagens.textos().isEmpty()) << "nothing changed, nothing to save";
    EXPECT_FALSE(coluna(1, "ALTERACAO").isValid());

    registro->mmObservacao->setFocus();
    registro->mmObservacao->moveCursor(QTextCursor::End);
    QTest::keyClicks(registro->mmObservacao, " e pontual");
    ASSERT_TRUE(registro->lbCtrlS->isEnabled());
    // The list row is set here so that the row can be checked after the list searches again on
    // save.
    lista->DBGrid1->setCurrentIndex(lista->DBGrid1->model()->index(codigos(lista).indexOf("000012"), 0));
    const int posicao = lista->DBGrid1->currentIndex().row();
    // A one-second margin each side, because the stamp is stored without milliseconds.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    QTest::keyClick(registro->mmObservacao, Qt::Key_S, Qt::ControlModifier);
    const QDateTime depois = QDateTime::currentDateTime().addSecs(1);

    EXPECT_EQ(mensagens.textos(), QStringList{"Operação executada com sucesso!"});
    EXPECT_EQ(coluna(1, "OBS").toString(), "cliente antigo e pontual");
    // USUARIO_ALT receives the current user's id, 4321 in this fixture.
    EXPECT_EQ(coluna(1, "USUARIO_ALT").toInt(), 4321);
    const QDateTime alteracao = coluna(1, "ALTERACAO").toDateTime();
    EXPECT_GE(alteracao, antes);
    EXPECT_LE(alteracao, depois);
    EXPECT_EQ(alteracao.time().msec(), 0);
    // Read-only columns are written back exactly as stored. EMAIL keeps its mixed case although
    // the screen shows it in lower case, and null columns stay null instead of becoming empty
    // text.
    const struct { const char* coluna; QVariant valor; } guardados[] = {
        {"COD_CLIENTE", "000012"},
        {"RAZAO", "AUTO PECAS CENTRAL"},
        {"FIS_JUR", "J"},
        {"CNPJ", "12.345.678/0001-90"},
        {"RG", QVariant()},
        {"CPF", QVariant()},
        {"FONE1", "51 3333-4444"},
        {"FONE2", QVariant()},
        {"FAX", QVariant()},
        {"EMAIL", "Compras@AutoCentral.com.br"},
        {"CEP", "88010-000"},
        {"UF", "SC"},
    };
    for (const auto& g : guardados)
        EXPECT_EQ(coluna(1, g.coluna), g.valor) << g.coluna << ": read-only columns stay as stored";
    // Customer 2 is untouched; the update touches only the open customer's row.
    EXPECT_EQ(coluna(2, "OBS"), QVariant()) << "only that customer";

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull()) << "the screen closes after saving";
    EXPECT_EQ(lista->JanelasAlt, 0);
    // After saving, the list searches again, keeps all six rows and stays on the same row.
    EXPECT_EQ(lista->DBGrid1->currentIndex().row(), posicao) << "the list searched again and kept its row";
    EXPECT_EQ(lista->cdGrid1()->quantidade(), 6);
}

TEST_F(IncAltClientesTeste, ATakenCodeWritesNothing)
{
    TIncAltClientes* registro = abreRegistro("000012");
    // Another customer takes code 000012 after the record opened. Saving then refuses with a
    // message, writes nothing and keeps the screen open.
    executa("UPDATE CLIENTES SET COD_CLIENTE = '000012' WHERE CLIENTE = 2");
    QTest::keyClicks(registro->mmObservacao, "x");
    registro->lbCtrlSClick();
    EXPECT_EQ(mensagens.textos(), QStringList{"Código já cadastrado."});
    EXPECT_FALSE(coluna(1, "ALTERACAO").isValid());
    EXPECT_EQ(coluna(1, "OBS").toString(), "cliente antigo");
    EXPECT_TRUE(registro->isVisible());
}

TEST_F(IncAltClientesTeste, ACustomerDeletedMeanwhileIsNotReportedAsSaved)
{
    TIncAltClientes* registro = abreRegistro("000012");
    // The row is removed after opening. Saving must report the missing customer rather than
    // success, and must keep the screen open.
    executa("DELETE FROM CLIENTES WHERE CLIENTE = 1");
    QTest::keyClicks(registro->mmObservacao, "x");
    registro->lbCtrlSClick();
    EXPECT_EQ(mensagens.textos(), QStringList{"Cliente não encontrado."});
    EXPECT_TRUE(registro->isVisible());
}
