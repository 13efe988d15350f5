#include "app/TelaInicial_f.h"

#include "app/Inicializacao.h"
#include "app/LigacoesTelas.h"
#include "catalogue/ConPrincipaisMarcas_f.h"
#include "catalogue/ConProdutos_f.h"
#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Plataforma.h"
#include "finance/ConTitulos_f.h"
#include "orders/ConPedVendas_f.h"
#include "orders/ConPedidosDistribuidor_f.h"
#include "orders/EnvioPedido.h"
#include "orders/IncAltPedVendas_f.h"
#include "reports/QrpSac01_f.h"
#include "reports/QrpTitulosAtraso_f.h"
#include "sync/Acesso_f.h"
#include "sync/AndamentoAtualizacao.h"
#include "sync/AtualizaFotosTela.h"
#include "sync/IncAltGeraBaseDados_f.h"
#include "sync/VerificaPrecos.h"
#include "ui/BarraStatus.h"
#include "ui/BotaoImagem.h"
#include "ui/Formularios.h"
#include "ui/NomesFormularios.h"
#include "ui/Globo.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QWindow>

TTelaInicial* TelaInicial = nullptr;

namespace {

constexpr int LarguraCliente = 778;
constexpr int AlturaCliente = 524;

// What each picture button and function key opens.
struct Operacao
{
    BotaoImagem* TTelaInicial::*botao; // nullptr: a key without a button
    int tecla;                         // 0: a button without a key
    void (TTelaInicial::*executa)();
};

const Operacao operacoes[] = {
    {&TTelaInicial::sbIncluiPedido, Qt::Key_F4, &TTelaInicial::sbIncluiPedidoClick},
    {&TTelaInicial::sbConsultaProduto, Qt::Key_F5, &TTelaInicial::sbConsultaProdutoClick},
    {&TTelaInicial::sbPromocoes, Qt::Key_F7, &TTelaInicial::sbPromocoesClick},
    {nullptr, Qt::Key_F6, &TTelaInicial::sbLancamentosClick},    // no price check
    {&TTelaInicial::sbConsultaPedido, Qt::Key_F3, &TTelaInicial::sbConsultaPedidoClick},
    {&TTelaInicial::sbAtualizacao, Qt::Key_F12, &TTelaInicial::sbAtualizacaoClick},
    {&TTelaInicial::sbPrincipaisMarcas, 0, &TTelaInicial::sbPrincipaisMarcasClick},
    {&TTelaInicial::sbDuplicatasPendentes, 0, &TTelaInicial::sbDuplicatasPendentesClick},
    {&TTelaInicial::sbGarantia, 0, &TTelaInicial::sbGarantiaClick},
    {&TTelaInicial::sbAtualizarFotos, 0, &TTelaInicial::sbAtualizarFotosClick},
};

BotaoImagem* criaBotao(const char* nome, const char* imagem, QPoint lugar, QWidget* pai)
{
    const QString base = QStringLiteral(":/imagens/botao_%1").arg(QLatin1String(imagem));
    auto* botao = new BotaoImagem(base + QStringLiteral(".png"), base + QStringLiteral("_hover.png"), pai);
    botao->setObjectName(QLatin1String(nome));
    botao->move(lugar);
    return botao;
}

} // namespace

TTelaInicial::TTelaInicial(Compartilhados& compartilhados, QWidget* parent)
    : QWidget(parent)
    , c_(compartilhados)
{
    montaTela();
    ligaOperacoes();
    TelaInicial = this;
}

TTelaInicial::~TTelaInicial()
{
    if (TelaInicial == this)
        TelaInicial = nullptr;
}

void TTelaInicial::montaTela()
{
    setObjectName(QStringLiteral("TelaInicial"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(LarguraCliente, AlturaCliente);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette cores = palette();
    cores.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xEA));
    setPalette(cores);

    imgTelaInicial = new QLabel(this);
    imgTelaInicial->setObjectName(QStringLiteral("imgTelaInicial"));
    imgTelaInicial->setGeometry(0, 0, LarguraCliente, AlturaCliente);
    imgTelaInicial->setAlignment(Qt::AlignCenter);

    sbIncluiPedido = criaBotao("sbIncluiPedido", "incluir_pedido", {100, 252}, this);
    sbConsultaProduto = criaBotao("sbConsultaProduto", "consultar_produtos", {299, 252}, this);
    sbPrincipaisMarcas = criaBotao("sbPrincipaisMarcas", "principais_marcas", {500, 252}, this);
    sbConsultaPedido = criaBotao("sbConsultaPedido", "consultar_pedidos", {100, 327}, this);
    sbPromocoes = criaBotao("sbPromocoes", "promocoes", {299, 327}, this);
    sbGarantia = criaBotao("sbGarantia", "garantia", {500, 327}, this);
    sbAtualizarFotos = criaBotao("sbAtualizarFotos", "atualizar_fotos", {100, 398}, this);
    sbAtualizacao = criaBotao("sbAtualizacao", "atualizacao", {299, 398}, this);
    sbDuplicatasPendentes = criaBotao("sbDuplicatasPendentes", "duplicatas_pendentes", {500, 398}, this);

    // The screen has no menu bar; what has no button of its own is one right click away
    // anywhere on it, the buttons included.
    acTitulosAtraso = new QAction(QStringLiteral("Títulos em atraso"), this);
    acTitulosAtraso->setObjectName(QStringLiteral("acTitulosAtraso"));
    addAction(acTitulosAtraso);
    acPedidosFaturados = new QAction(QStringLiteral("Pedidos faturados (últimos 30 dias)"), this);
    acPedidosFaturados->setObjectName(QStringLiteral("acPedidosFaturados"));
    addAction(acPedidosFaturados);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // The photo update's status, hidden while idle.
    lbAcesso = new QLabel(this);
    lbAcesso->setObjectName(QStringLiteral("lbAcesso"));
    lbAcesso->setGeometry(100, 462, 400, 18);
    lbAcesso->setStyleSheet(QStringLiteral("color: grey; font-weight: bold;"));
    lbAcesso->hide();
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setGeometry(500, 466, 178, 11);
    pbProgresso->setTextVisible(false);
    pbProgresso->setStyleSheet(QStringLiteral(
        "QProgressBar { background: #F2F2F2; border: 1px solid #C8C8C8; }"
        " QProgressBar::chunk { background: #D5E9F3; }"));
    pbProgresso->hide();
    anTerra = new QLabel(this);
    anTerra->setObjectName(QStringLiteral("anTerra"));
    anTerra->setGeometry(690, 452, 48, 48);
    anTerra->hide();

    StatusBar1 = new BarraStatus(BarraStatus::Estilo::Simples, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    const int alturaBarra = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, AlturaCliente - alturaBarra, LarguraCliente, alturaBarra);
}

void TTelaInicial::ligaOperacoes()
{
    for (const Operacao& operacao : operacoes) {
        if (!operacao.botao)
            continue;
        connect(this->*operacao.botao, &BotaoImagem::clicked, this,
                [this, &operacao] { executaOperacao(operacao.executa); });
    }
    connect(acTitulosAtraso, &QAction::triggered, this,
            [this] { executaOperacao(&TTelaInicial::acTitulosAtrasoExecute); });
    connect(acPedidosFaturados, &QAction::triggered, this,
            [this] { executaOperacao(&TTelaInicial::acPedidosFaturadosExecute); });
    connect(&AndamentoAtualizacao::instancia(), &AndamentoAtualizacao::mudou, this, &TTelaInicial::atualizacaoMudou);
}

// The update runs on its own screen, on top but not modal: meanwhile the buttons and keys work
// again (even when the update was started by one of them), except what would start another.
void TTelaInicial::atualizacaoMudou(bool emAndamento)
{
    sbAtualizacao->setEnabled(!emAndamento);
    if (emAndamento) {
        ocupadoAntesDaAtualizacao_ = ocupado_;
        ocupado_ = false;
    } else {
        ocupado_ = ocupadoAntesDaAtualizacao_;
    }
}

bool TTelaInicial::FormCreate(const Configuracoes& configuracoes, const QString& pastaPrograma)
{
    Globais& g = Globais::atual();
    Inicializacao inicializacao(plataforma(), mensagens(), configuracoes, c_, g);
    if (inicializacao.executa(pastaPrograma) != FimInicializacao::Concluida)
        return false;

    anTerra->setMovie(AnimacaoGlobo(anTerra));
    setWindowTitle(TituloTelaInicial(g));
    LigaTelasDoPedido(c_);

    Acessou = false;
    // The sign-in screen frees itself when it closes.
    (new TAcesso(c_, Acessou, this))->exec();
    if (Acessou) {
        // The sign-in rewrote the distributor's company row: the mail sender and the documents'
        // footers read it from the global state, so a first sign-in must not leave it empty.
        inicializacao.leParametros();
        // An upload cut short by a kill or a lost link is settled before the shop works on.
        RecuperaEnviosInterrompidos(c_);
    }
    // The frame's corner, not the client's; the window exists already (it
    // owned the sign-in screen), so its platform window is told directly.
    if (QWindow* janela = windowHandle())
        janela->setFramePosition(QPoint(0, 0));
    else
        move(0, 0);
    return Acessou;
}

void TTelaInicial::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TTelaInicial::FormShow()
{
    DefineCores(Globais::atual(), true);
    CarregaImagemFundo();
}

// The program folder's "logo.jpg" when there is one (a distributor may place
// its own), else the picture shipped inside the program.
void TTelaInicial::CarregaImagemFundo()
{
    const QString arquivo = Globais::atual().CaminhoSistema + QStringLiteral("logo.jpg");
    QPixmap imagem(QFileInfo::exists(arquivo) ? arquivo : QStringLiteral(":/imagens/logo.jpg"));
    if (imagem.isNull()) {
        mensagens().informacao(QStringLiteral("Problema ao carregar Imagem da Tela Inicial"));
        return;
    }
    imgTelaInicial->setPixmap(imagem);
}

void TTelaInicial::closeEvent(QCloseEvent* evento)
{
    // The program does not end under a running update: its worker holds both databases.
    if (AndamentoAtualizacao::instancia().trazParaFrente()) {
        evento->ignore();
        return;
    }
    c_.dbCorvanta.fecha();
    QWidget::closeEvent(evento);
}

void TTelaInicial::keyPressEvent(QKeyEvent* evento)
{
    FormKeyDown(evento);
    if (!evento->isAccepted())
        FormKeyPress(evento);
}

// One operation at a time: a click or key while another runs (its messages
// and checks keep the event loop turning) does nothing.
void TTelaInicial::executaOperacao(void (TTelaInicial::*operacao)())
{
    if (ocupado_)
        return;
    QScopedValueRollback<bool> emAndamento(ocupado_, true);
    (this->*operacao)();
}

void TTelaInicial::FormKeyDown(QKeyEvent* evento)
{
    evento->ignore();
    for (const Operacao& operacao : operacoes) {
        if (operacao.tecla == 0 || operacao.tecla != evento->key())
            continue;
        evento->accept();
        // A key does nothing while its button is off.
        if (operacao.botao && !(this->*operacao.botao)->isEnabled())
            return;
        executaOperacao(operacao.executa);
        return;
    }
}

void TTelaInicial::FormKeyPress(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        evento->accept();
        return;
    case Qt::Key_Escape: {
        evento->accept();
        if (ocupado_ || AndamentoAtualizacao::instancia().trazParaFrente())
            return;
        QScopedValueRollback<bool> emAndamento(ocupado_, true);
        if (mensagens().pergunta(QStringLiteral("Deseja realmente fechar o sistema")))
            close();
        return;
    }
    default:
        QWidget::keyPressEvent(evento);
    }
}

bool TTelaInicial::precosEmDia()
{
    return VerificaPrecosAntesDeAbrir(c_, plataforma(), mensagens(), this);
}

void TTelaInicial::sbConsultaProdutoClick()
{
    if (precosEmDia())
        TConProdutos::Abre(c_, this);
}

void TTelaInicial::sbPromocoesClick()
{
    if (precosEmDia())
        TConProdutos::AbrePromocoes(c_, this);
}

void TTelaInicial::sbLancamentosClick()
{
    TConProdutos::AbreLancamentos(c_, this);
}

void TTelaInicial::sbPrincipaisMarcasClick()
{
    TConPrincipaisMarcas::Abre(c_, this);
}

void TTelaInicial::sbIncluiPedidoClick()
{
    if (!precosEmDia())
        return;
    // The entry screen takes the order list's place. The list's counters start afresh when no
    // entry screen was open, so closing it asks nothing.
    QPointer<TConPedVendas> lista = FormExiste(TConPedVendas::NomeForm) ? ConPedVendas.data() : nullptr;
    if (lista && !FormExiste(NomesFormularios::IncAltPedVendas)) {
        lista->JanelasInc = 0;
        lista->JanelasAlt = 0;
    }
    AbreNovoPedido(c_, this);
    if (lista)
        lista->close();
}

void TTelaInicial::sbConsultaPedidoClick()
{
    AbreConPedVendas(c_, this);
}

void TTelaInicial::sbDuplicatasPendentesClick()
{
    AbreDuplicatasPendentes(c_, this);
}

void TTelaInicial::sbGarantiaClick()
{
    AbreRelatorioSac(c_.dbServer, Globais::atual().CodCliente, this);
}

void TTelaInicial::sbAtualizarFotosClick()
{
    ExecucaoAtualizaFotos* execucao = IniciaAtualizaFotos(lbAcesso, pbProgresso, c_);
    if (!execucao)
        return;
    sbAtualizarFotos->setEnabled(false);
    connect(execucao, &ExecucaoAtualizaFotos::terminou, this, [this] { sbAtualizarFotos->setEnabled(true); });
}

void TTelaInicial::sbAtualizacaoClick()
{
    TIncAltGeraBaseDados::Abre(c_, this);
}

void TTelaInicial::acTitulosAtrasoExecute()
{
    AbreRelatorioTitulosAtraso(c_.dbCorvanta, this);
}

void TTelaInicial::acPedidosFaturadosExecute()
{
    AbrePedidosDistribuidor(c_, this);
}
