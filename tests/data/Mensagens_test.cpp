/*
 * Tests the message service in three layers: the dialog implementation, the global accessor with
 * its installable doubles, and the recording double used by other tests. For the dialog tests, an
 * AoAbrirDialogo watcher must be built before a blocking call such as pergunta or entrada. Its
 * timer finds the dialog once it is on screen. The callback copies what the dialog shows into a
 * CaixaVista through descreve, then answers with clicaBotao or a key press so the blocking call
 * can return. The remaining tests check that installed services nest and restore, and that
 * MensagensTeste records calls and answers from queues.
 */
#include "data/Mensagens.h"
#include "ui/MensagensDialogo.h"
#include "tests/support/MensagensTeste.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Walks the application's top-level widgets and returns the first visible QDialog, or nullptr when
// none is showing, so callers can poll it without knowing which dialog class was opened.
QDialog* dialogoAberto()
{
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (auto* dialogo = qobject_cast<QDialog*>(janela); dialogo && dialogo->isVisible())
            return dialogo;
    }
    return nullptr;
}

// Acts on the next dialog as soon as it is on screen; stops looking when it
// goes out of scope, so a dialog that never comes does not leak into other tests.
class AoAbrirDialogo
{
public:
    // The timer ticks every 10 ms inside whatever event loop the blocking dialog call runs. The
    // first tick that finds a dialog stops the timer before running the action, so the action runs
    // only once. Because timer_ is a member, destroying the watcher stops the polling and ends the
    // connection whose lambda captures this.
    explicit AoAbrirDialogo(std::function<void(QDialog*)> acao)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, acao = std::move(acao)] {
            if (QDialog* dialogo = dialogoAberto()) {
                timer_.stop();
                acao(dialogo);
            }
        });
        timer_.start(10);
    }

private:
    QTimer timer_;
};

// Sorting makes the comparison independent of the order in which the button box lays out its
// buttons.
QStringList textosDosBotoes(const QDialog* dialogo)
{
    QStringList textos;
    for (const QPushButton* botao : dialogo->findChildren<QPushButton*>())
        textos << botao->text();
    textos.sort();
    return textos;
}

// Clicks the first button whose text matches exactly. When none matches, it records a non-fatal
// failure and rejects the dialog, so the blocking call still returns instead of leaving the test
// waiting forever.
void clicaBotao(QDialog* dialogo, const QString& texto)
{
    for (QPushButton* botao : dialogo->findChildren<QPushButton*>()) {
        if (botao->text() == texto) {
            botao->click();
            return;
        }
    }
    ADD_FAILURE() << "sem botao " << texto.toStdString();
    dialogo->reject();
}

// Snapshot of a shown dialog, taken inside the callback while the dialog still exists, so the test
// can check it after the blocking call has returned.
struct CaixaVista
{
    QString titulo;
    QString texto;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    Qt::TextFormat formato = Qt::AutoText;
    QStringList botoes;
    bool naThreadDaInterface = false;
};

CaixaVista descreve(QDialog* dialogo)
{
    CaixaVista vista;
    vista.titulo = dialogo->windowTitle();
    vista.botoes = textosDosBotoes(dialogo);
    // Both conditions must hold: the dialog object belongs to the interface thread, and the
    // callback examining it is running there too.
    vista.naThreadDaInterface = dialogo->thread() == qApp->thread()
                                && QThread::currentThread() == qApp->thread();
    // Text, icon and format come only from a QMessageBox; for any other dialog they keep the
    // defaults, which are empty, NoIcon and AutoText.
    if (auto* caixa = qobject_cast<QMessageBox*>(dialogo)) {
        vista.texto = caixa->text();
        vista.icone = caixa->icon();
        vista.formato = caixa->textFormat();
    }
    return vista;
}

// One row per notification method; mostra is a pointer to a member of Mensagens, invoked on a
// MensagensDialogo, and nome becomes the test-name suffix through the generator in the
// instantiation.
struct CasoAviso
{
    const char* nome;
    void (Mensagens::*mostra)(const QString&);
    QString titulo;
    QMessageBox::Icon icone;
};

class MensagensDialogoCaixas : public ::testing::TestWithParam<CasoAviso>
{
};

// The text holds a tag and a newline, and must come back unchanged with the PlainText format,
// under the case's caption and icon, with OK as the only button.
TEST_P(MensagensDialogoCaixas, CaptionIconAndOneOkButtonTextShownAsPlainText)
{
    const CasoAviso& caso = GetParam();
    MensagensDialogo dialogo;
    CaixaVista vista;
    // Built before the call below, because that call blocks until the callback clicks OK.
    AoAbrirDialogo ao([&](QDialog* aberto) {
        vista = descreve(aberto);
        clicaBotao(aberto, QStringLiteral("OK"));
    });
    // Values from outside (a path, a server text) must never turn into markup.
    const QString texto = QStringLiteral("Arquivo não localizado: <b>/tmp/x</b>\nsegunda linha");
    (dialogo.*caso.mostra)(texto);

    EXPECT_EQ(vista.titulo, caso.titulo);
    EXPECT_EQ(vista.icone, caso.icone);
    EXPECT_EQ(vista.texto, texto);
    EXPECT_EQ(vista.formato, Qt::PlainText);
    EXPECT_EQ(vista.botoes, QStringList{QStringLiteral("OK")});
}

INSTANTIATE_TEST_SUITE_P(
    MensagensDialogo, MensagensDialogoCaixas,
    ::testing::Values(
        CasoAviso{"informacao", &Mensagens::informacao, QStringLiteral("Informação"), QMessageBox::Information},
        CasoAviso{"aviso", &Mensagens::aviso, QStringLiteral("Atenção"), QMessageBox::Warning},
        CasoAviso{"erro", &Mensagens::erro, QStringLiteral("Erro"), QMessageBox::Critical}),
    [](const auto& info) { return std::string(info.param.nome); });

// Sim must give true, while Não and the Escape key must give false; the buttons must be exactly
// Não and Sim.
TEST(MensagensDialogo, QuestionAnswersTrueOnlyForSim)
{
    struct Caso
    {
        const char* acao;
        bool esperado;
    };
    // Each iteration builds its own dialog and watcher, so one case's timer cannot answer the next
    // case's dialog.
    for (const Caso caso : {Caso{"Sim", true}, Caso{"Não", false}, Caso{"Esc", false}}) {
        SCOPED_TRACE(caso.acao);
        MensagensDialogo dialogo;
        CaixaVista vista;
        AoAbrirDialogo ao([&](QDialog* aberto) {
            vista = descreve(aberto);
            if (QString::fromUtf8(caso.acao) == QStringLiteral("Esc"))
                QTest::keyClick(aberto, Qt::Key_Escape);
            else
                clicaBotao(aberto, QString::fromUtf8(caso.acao));
        });
        EXPECT_EQ(dialogo.pergunta(QStringLiteral("Deseja realmente fechar o sistema")), caso.esperado);
        EXPECT_EQ(vista.titulo, QStringLiteral("Confirmação"));
        EXPECT_EQ(vista.icone, QMessageBox::Question);
        EXPECT_EQ(vista.texto, QStringLiteral("Deseja realmente fechar o sistema"));
        EXPECT_EQ(vista.botoes, (QStringList{QStringLiteral("Não"), QStringLiteral("Sim")}));
    }
}

// The proposal is read before the callback overwrites it, so proposto holds the initial value. OK
// returns the typed text and Cancelar returns nullopt.
TEST(MensagensDialogo, InputShowsTitlePromptAndProposalAndReturnsTypedTextOrNothing)
{
    struct Caso
    {
        const char* botao;
        std::optional<QString> esperado;
    };
    for (const Caso& caso : {Caso{"OK", QStringLiteral("loja@exemplo.com.br; compras@exemplo.com.br")},
                             Caso{"Cancelar", std::nullopt}}) {
        SCOPED_TRACE(caso.botao);
        MensagensDialogo dialogo;
        QString titulo, rotulo, proposto;
        QStringList botoes;
        AoAbrirDialogo ao([&](QDialog* aberto) {
            auto* entrada = qobject_cast<QInputDialog*>(aberto);
            ASSERT_NE(entrada, nullptr);
            titulo = entrada->windowTitle();
            rotulo = entrada->labelText();
            auto* edicao = entrada->findChild<QLineEdit*>();
            ASSERT_NE(edicao, nullptr);
            proposto = edicao->text();
            botoes = textosDosBotoes(aberto);
            edicao->setText(QStringLiteral("loja@exemplo.com.br; compras@exemplo.com.br"));
            clicaBotao(aberto, QString::fromUtf8(caso.botao));
        });
        const std::optional<QString> resposta = dialogo.entrada(
            QStringLiteral("Envia e-mail Pedido"), QStringLiteral("e-mail:"), QStringLiteral("loja@exemplo.com.br"));

        EXPECT_EQ(resposta, caso.esperado);
        EXPECT_EQ(titulo, QStringLiteral("Envia e-mail Pedido"));
        EXPECT_EQ(rotulo, QStringLiteral("e-mail:"));
        EXPECT_EQ(proposto, QStringLiteral("loja@exemplo.com.br"));
        EXPECT_EQ(botoes, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("OK")}));
    }
}

// The order e-mail asks for the address in this box: a usual address, or two, is seen whole.
TEST(MensagensDialogo, InputBoxShowsAWholeEmailAddress)
{
    MensagensDialogo dialogo;
    const QString enderecos = QStringLiteral("compras.matriz@autopecascentro.com.br; ana@boxes.com.br");
    int largura = 0;
    int necessaria = 0;
    // The width is read while the dialog is on screen and laid out; for example, a text advance of
    // 340 pixels requires an edit at least 352 pixels wide.
    AoAbrirDialogo ao([&](QDialog* aberto) {
        auto* edicao = aberto->findChild<QLineEdit*>();
        ASSERT_NE(edicao, nullptr);
        largura = edicao->width();
        // The text plus the edit's frame and margins.
        necessaria = edicao->fontMetrics().horizontalAdvance(enderecos) + 12;
        clicaBotao(aberto, QStringLiteral("OK"));
    });
    EXPECT_EQ(dialogo.entrada(QStringLiteral("Envia e-mail Pedido"), QStringLiteral("e-mail:"), enderecos), enderecos);
    EXPECT_GE(largura, necessaria);
}

// A worker thread asks the question while the main thread keeps its event loop running. The
// watcher's timer can only fire there, and the test checks the dialog was shown on the interface
// thread.
TEST(MensagensDialogo, QuestionFromAWorkerThreadIsShownOnTheInterfaceThread)
{
    MensagensDialogo dialogo;
    CaixaVista vista;
    AoAbrirDialogo ao([&](QDialog* aberto) {
        vista = descreve(aberto);
        clicaBotao(aberto, QStringLiteral("Sim"));
    });
    std::optional<bool> resposta;
    // resposta is written by the worker and read only after wait succeeds, and that wait orders
    // the two accesses.
    std::unique_ptr<QThread> trabalho(QThread::create([&] {
        resposta = dialogo.pergunta(QStringLiteral("Continuar a transferência?"));
    }));
    trabalho->start();
    const QDeadlineTimer prazo(30000);
    // Pumps events in 20 ms slices for up to 30 s; blocking in wait instead would stop the timer
    // and the dialog from being served on this thread.
    while (!trabalho->isFinished() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(trabalho->wait(1000)) << "the worker never got its answer";

    EXPECT_EQ(resposta, true);
    EXPECT_TRUE(vista.naThreadDaInterface);
    EXPECT_EQ(vista.texto, QStringLiteral("Continuar a transferência?"));
}

// The default service is not the dialog one: pergunta declines and entrada gives nullopt. Each
// MensagensTesteInstalado installs itself for its scope and brings back the previous service when
// destroyed. defineMensagens(nullptr) returns to the default.
TEST(Mensagens, ConsoleServiceByDefaultDeclinesAndInstalledOnesNestAndRestore)
{
    ASSERT_EQ(dynamic_cast<MensagensDialogo*>(&mensagens()), nullptr);
    EXPECT_FALSE(mensagens().pergunta(QStringLiteral("Confirma?")));
    EXPECT_EQ(mensagens().entrada(QStringLiteral("T"), QStringLiteral("R"), QStringLiteral("x")), std::nullopt);
    Mensagens* padrao = &mensagens();
    {
        MensagensTesteInstalado externo;
        EXPECT_EQ(&mensagens(), &externo);
        {
            MensagensTesteInstalado interno;
            mensagens().aviso(QStringLiteral("no interno"));
            EXPECT_EQ(interno.textos(), QStringList{QStringLiteral("no interno")});
        }
        EXPECT_EQ(&mensagens(), &externo);
        // The warning sent while interno was installed reached only interno.
        EXPECT_TRUE(externo.registros().empty());

        MensagensTeste avulso;
        defineMensagens(&avulso);
        EXPECT_EQ(&mensagens(), &avulso);
        defineMensagens(nullptr);
        EXPECT_EQ(&mensagens(), padrao);
        // Reinstalling externo means its destruction at the end of the scope is what must bring
        // back the default checked below.
        defineMensagens(&externo);
    }
    EXPECT_EQ(&mensagens(), padrao);
}

// Questions and inputs draw from separate queues, each in the order answers were prepared. An
// input is recorded as prompt, title and proposal, in that order. textos has one entry per record.
TEST(MensagensTeste, RecordsEveryCallInOrderAndAnswersFromTheQueues)
{
    using R = MensagensTeste::Registro;
    MensagensTeste m;
    m.respondePergunta(true);
    m.respondePergunta(false);
    m.respondeEntrada(QStringLiteral("12"));
    m.respondeEntrada(std::nullopt);

    m.erro(QStringLiteral("Ocorreu um erro ao verificar o Maior Código."));
    m.informacao(QStringLiteral("Entre em contato com o nosso suporte."));
    EXPECT_TRUE(m.pergunta(QStringLiteral("primeira")));
    EXPECT_EQ(m.entrada(QStringLiteral("Filtro de óleo"), QStringLiteral("Digitar a Qtde."), QStringLiteral("1")),
              QStringLiteral("12"));
    EXPECT_FALSE(m.pergunta(QStringLiteral("segunda")));
    m.aviso(QStringLiteral("aviso"));
    EXPECT_EQ(m.entrada(QStringLiteral("t"), QStringLiteral("r"), QString()), std::nullopt);
    // Two answers of each kind were prepared and all four were used, so nothing is left.
    EXPECT_EQ(m.respostasPendentes(), 0u);

    const std::vector<R> esperado{
        {R::Erro, QStringLiteral("Ocorreu um erro ao verificar o Maior Código.")},
        {R::Informacao, QStringLiteral("Entre em contato com o nosso suporte.")},
        {R::Pergunta, QStringLiteral("primeira")},
        {R::Entrada, QStringLiteral("Digitar a Qtde."), QStringLiteral("Filtro de óleo"), QStringLiteral("1")},
        {R::Pergunta, QStringLiteral("segunda")},
        {R::Aviso, QStringLiteral("aviso")},
        {R::Entrada, QStringLiteral("r"), QStringLiteral("t"), QString()},
    };
    EXPECT_EQ(m.registros(), esperado);
    EXPECT_EQ(m.textos().size(), 7);
    EXPECT_EQ(m.textos()[3], QStringLiteral("Digitar a Qtde.")) << "an input is known by its prompt";

    m.respondePergunta(true);
    m.limpa();
    EXPECT_TRUE(m.registros().empty());
    // limpa empties only the record; the answer prepared just before survives.
    EXPECT_EQ(m.respostasPendentes(), 1u) << "clearing the record keeps the prepared answers";
}

// An unprepared question or input adds a non-fatal failure. The failure message carries the
// question text or the input's title. The call returns false or nullopt and is still recorded.
TEST(MensagensTeste, AQuestionOrInputNobodyPreparedFailsTheTest)
{
    MensagensTeste m;
    bool resposta = true;
    EXPECT_NONFATAL_FAILURE(resposta = m.pergunta(QStringLiteral("Deseja excluir o pedido?")),
                            "Deseja excluir o pedido?");
    EXPECT_FALSE(resposta);
    std::optional<QString> texto = QStringLiteral("x");
    EXPECT_NONFATAL_FAILURE(texto = m.entrada(QStringLiteral("Envia e-mail Pedido"), QStringLiteral("e-mail:"), {}),
                            "Envia e-mail Pedido");
    EXPECT_EQ(texto, std::nullopt);
    EXPECT_EQ(m.registros().size(), 2u) << "unanswered calls are still recorded";
}

} // namespace
