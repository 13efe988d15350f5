/*
 * Builds the update screen that the full and price updates share, and runs one update from it.
 * sbAtualizaClick checks the Internet connection and calls Atualiza. Atualiza shows the status
 * line, row bar and globe, runs ExecutaAtualizacao with the screen as its progress sink, copies
 * the result into the global state, and closes the screen on commit. The log, the row bar and the
 * title are driven through the ProgressoAtualizacao methods; the status line and the gauge are
 * driven through the nested Informacao.
 */
#include "sync/TelaAtualizacao.h"

#include "data/Compartilhados.h"
#include "data/Funcoes_f.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/ErroBanco.h"
#include "data/Configuracoes.h"
#include "sync/AndamentoAtualizacao.h"
#include "sync/ExecutaAtualizacao.h"
#include "sync/LancadorDasAtualizacoes.h"
#include "ui/Globo.h"
#include "ui/ParAtalho.h"

#include <QLabel>
#include <QMenuBar>
#include <QMovie>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Process-wide, and empty until defineAtualizaLancador fills it; Atualiza copies it and uses the
// installation's own fetch while it tests false.
AtualizaLancador& lancadorDasAtualizacoes()
{
    static AtualizaLancador lancador;
    return lancador;
}

// Process-wide: once a launcher notice is shown, later updates in the same run stay silent until
// esqueceAvisoLancador clears the flag.
bool& avisoLancadorDado()
{
    static bool dado = false;
    return dado;
}

} // namespace

// The status line and the gauge of the launcher fetch.
class TelaAtualizacao::Informacao : public Progresso
{
public:
    // Writes straight to the widgets, so its calls belong on the user-interface thread.
    Informacao(QLabel* rotulo, QProgressBar* medidor) : rotulo_(rotulo), medidor_(medidor) {}
    void texto(const QString& t) override { rotulo_->setText(t); }
    void acrescenta(const QString& s) override { rotulo_->setText(rotulo_->text() + s); }
    void maximo(int m) override
    {
        medidor_->setMaximum(m);
        // A maximum of 0 or less hides the gauge; a positive one shows it.
        medidor_->setVisible(m > 0);
    }
    void posicao(int p) override { medidor_->setValue(p); }

private:
    QLabel* rotulo_;
    QProgressBar* medidor_;
};

void TelaAtualizacao::defineAtualizaLancador(AtualizaLancador lancador)
{
    lancadorDasAtualizacoes() = std::move(lancador);
}

void TelaAtualizacao::esqueceAvisoLancador()
{
    avisoLancadorDado() = false;
}

TelaAtualizacao::TelaAtualizacao(Compartilhados& compartilhados, TipoAtualizacao tipo, const QString& nomeFormulario,
                                 QWidget* parent)
    : TelaBase(parent), c_(compartilhados), tipo_(tipo)
{
    setObjectName(nomeFormulario);
    montaTela();
    // Made after montaTela, which creates the status line and the gauge that it keeps.
    informacao_ = std::make_unique<Informacao>(lbInformacao, Gauge1);
}

TelaAtualizacao::~TelaAtualizacao() = default;

void TelaAtualizacao::montaTela()
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFixedSize(558, 469);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 4, 8, 4);
    menu = new QMenuBar(this);
    QMenu* arquivo = menu->addMenu(QStringLiteral("&Arquivo"));
    arquivo->addAction(QStringLiteral("Tela &Cheia"));
    arquivo->addAction(QStringLiteral("&Configurar Página"));
    arquivo->addSeparator();
    connect(arquivo->addAction(QStringLiteral("&Fechar")), &QAction::triggered, this, &QWidget::close);
    QMenu* ajuda = menu->addMenu(QStringLiteral("A&juda"));
    for (const char* item : {"&Conteúdo", "&Índice", "&Suporte", "&Sobre"})
        ajuda->addAction(QString::fromUtf8(item));
    layout->setMenuBar(menu);

    Label1 = new QLabel(QStringLiteral("Informações de transferência de dados:"));
    layout->addWidget(Label1);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setEnabled(false);
    QFont pequena = Memo1->font();
    pequena.setPointSize(8);
    Memo1->setFont(pequena);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: black; }"));
    layout->addWidget(Memo1, 1);

    pbProgresso = new QProgressBar;
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setTextVisible(false);
    pbProgresso->setFixedHeight(14);
    pbProgresso->hide();
    layout->addWidget(pbProgresso);

    auto* linha = new QHBoxLayout;
    lbInformacao = new QLabel(QStringLiteral("Aguarde..."));
    lbInformacao->setObjectName(QStringLiteral("lbInformacao"));
    lbInformacao->setEnabled(false);
    lbInformacao->hide();
    linha->addWidget(lbInformacao, 1);
    Gauge1 = new QProgressBar;
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setTextVisible(true);
    Gauge1->setFixedSize(178, 14);
    Gauge1->setStyleSheet(QStringLiteral("QProgressBar { background: #F2F2F2; } QProgressBar::chunk { background: #D5E9F3; }"));
    Gauge1->hide();
    linha->addWidget(Gauge1);
    anTerra = CriaGlobo(nullptr, QStringLiteral("anTerra"));
    anTerra->hide();
    linha->addWidget(anTerra);
    layout->addLayout(linha);

    sbAtualiza = new QToolButton(this);
    sbAtualiza->setObjectName(QStringLiteral("sbAtualiza"));
    sbAtualiza->hide();
    connect(sbAtualiza, &QToolButton::clicked, this, [this] { sbAtualizaClick(); });
    sbEnviaPedidos = new QToolButton(this);
    sbEnviaPedidos->setObjectName(QStringLiteral("sbEnviaPedidos"));
    sbEnviaPedidos->hide();
    parAtualizar = new ParAtalho(QStringLiteral("Ctrl + A "), QStringLiteral(" Atualizar"), this);
    parAtualizar->hide();

    criaBarraStatus();
    layout->addWidget(barraStatus());
}

void TelaAtualizacao::showEvent(QShowEvent* evento)
{
    TelaBase::showEvent(evento);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // only a show made by the program recounts the orders.
    if (!evento->spontaneous())
        FormShow();
}

void TelaAtualizacao::FormShow()
{
    setWindowTitle(QStringLiteral("Atualização Cliente: ") + Globais::atual().RazaoCliente);
    // Stays 0 if the query fails, which disables the order button and leaves its tooltip empty.
    int digitados = 0;
    try {
        fb::Comando& q = c_.ConsultaLocal;
        q.limpa();
        q.adiciona(QStringLiteral("SELECT COUNT(PEDIDO) as Qtde"));
        q.adiciona(QStringLiteral("  FROM PEDIDOS"));
        q.adiciona(QStringLiteral(" WHERE STATUS = 'Digitado'"));
        q.abre(c_.transacaoLocal());
        digitados = q.campo(0).inteiro();
        q.fecha();
    } catch (const fb::ErroBanco&) {
        c_.ConsultaLocal.fecha();
    }
    sbEnviaPedidos->setEnabled(digitados > 0);
    // 0 gives no tooltip, 1 gives "1 Pedido Digitado", and 3 gives "3 Pedidos Digitados".
    sbEnviaPedidos->setToolTip(digitados == 1   ? QStringLiteral("1 Pedido Digitado")
                               : digitados > 1 ? QStringLiteral("%1 Pedidos Digitados").arg(digitados)
                                               : QString());
}

bool TelaAtualizacao::sbAtualizaClick()
{
    // The screen keeps handling events while the worker runs, so a second request during a run is
    // refused and reported as not committed.
    if (emAndamento_)
        return false;
    // Cleared before the connection check, so a run refused for lack of Internet leaves the log
    // empty.
    Memo1->clear();
    if (!ConectadoInternet()) {
        mensagens().informacao(QStringLiteral("Conexão com Internet Inexistente"));
        return false;
    }
    Atualiza();
    return resultado_.concluida;
}

void TelaAtualizacao::Atualiza()
{
    // Lives until Atualiza returns; while it does, abreUmaVez brings the running update forward
    // through AndamentoAtualizacao instead of starting another.
    const AndamentoAtualizacao::Marca andamento(this);
    emAndamento_ = true;
    parAtualizar->setEnabled(false);
    lbInformacao->show();
    pbProgresso->show();
    anTerra->show();
    if (QMovie* globo = anTerra->movie())
        globo->start();

    const EntradaAtualizacao entrada = EntradaAtualizacao::deGlobais(tipo_);
    // Unless another fetch was installed, the one of this installation's account and folders.
    AtualizaLancador lancador = lancadorDasAtualizacoes();
    if (!lancador)
        lancador = LancadorDaInstalacao(InstalacaoLancador::de(Globais::atual(), Configuracoes()));
    // Returns only when the update has ended; in the meantime its progress arrives through this
    // screen's ProgressoAtualizacao methods.
    resultado_ = ExecutaAtualizacao(*this, entrada, c_, lancador);
    // Applied on the screen's thread whether or not the update was committed.
    resultado_.aplicaEm(Globais::atual());

    if (QMovie* globo = anTerra->movie())
        globo->stop();
    parAtualizar->setEnabled(true);
    lbInformacao->hide();
    Gauge1->hide();
    // Cleared before close() below, which podeFechar would otherwise refuse.
    emAndamento_ = false;
    // A failed update leaves the screen open with its log and row bar, ready for another run.
    if (!resultado_.concluida)
        return;
    pbProgresso->hide();
    // The data update stands: the screen closes whatever happened to the launcher, whose line
    // is in the log. A refused archive stays refused at every update until the distributor
    // publishes a good one, so the shop is told once in this run.
    close();
    // The notice comes after close(), and only the first one in the process run is shown.
    if (!resultado_.avisoLancador.isEmpty() && !avisoLancadorDado()) {
        avisoLancadorDado() = true;
        mensagens().informacao(resultado_.avisoLancador);
    }
}

bool TelaAtualizacao::podeFechar()
{
    // The worker holds both databases until the update ends.
    return !emAndamento_ && TelaBase::podeFechar();
}

void TelaAtualizacao::texto(const QString& texto)
{
    Memo1->appendPlainText(texto);
}

void TelaAtualizacao::acrescenta(const QString& sufixo)
{
    // appendPlainText would open a new line; inserting at the very end makes the suffix extend the
    // last line, and the view is then scrolled to the bottom.
    QTextCursor fim = Memo1->textCursor();
    fim.movePosition(QTextCursor::End);
    fim.insertText(sufixo);
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void TelaAtualizacao::maximo(int maximo)
{
    pbProgresso->setMaximum(maximo);
}

void TelaAtualizacao::posicao(int posicao)
{
    // QProgressBar ignores a value above its maximum, so with a maximum of 100 a position of 120
    // is shown as 100 instead of leaving the bar where it was.
    pbProgresso->setValue(std::min(posicao, pbProgresso->maximum()));
}

void TelaAtualizacao::cliente(const QString& razao)
{
    // Replaces the name that FormShow took from the global state with the one the run reports.
    setWindowTitle(QStringLiteral("Atualização Cliente: ") + razao);
}

Progresso& TelaAtualizacao::informacao()
{
    return *informacao_;
}
