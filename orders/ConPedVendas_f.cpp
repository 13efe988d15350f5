/*
 * The order list screen. Filter fields feed filtroAtual, whose result builds the query of a
 * ListaPesquisa. The current row sets Codigo and CodigoID and enables commands by status. The
 * commands open the single entry screen, cancel, delete, send, mail and print, and each command
 * that changes an order calls recarrega, which reopens the list on the same order. The status box
 * is filled in the background, tagged by pedidoStatus_ so that a stale reply is dropped.
 */
#include "orders/ConPedVendas_f.h"

#include "data/CargaConjunto.h"
#include "data/Compartilhados.h"
#include "data/Configuracoes.h"
#include "data/ConjuntoDados.h"
#include "data/FormatoValor.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Plataforma.h"
#include "data/Progresso.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "ui/AndamentoTela.h"
#include "orders/EmailPedido.h"
#include "orders/ExclusaoPedido.h"
#include "orders/ExecutaEnvioPedido.h"
#include "orders/IncAltPedVendas_f.h"
#include "orders/LigacoesPedido.h"
#include "orders/RepetePedido_f.h"
#include "reports/DocumentoPedido.h"
#include "sync/ClienteSmtp.h"
#include "sync/IncAltGeraBaseDados_f.h"
#include "sync/VerificaPrecos.h"
#include "ui/AoSairDoCampo.h"
#include "ui/CamposFormulario.h"
#include "ui/DelegadoGrade.h"
#include "ui/Formularios.h"
#include "ui/ListaPesquisa.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor and nulled by QPointer when the screen is destroyed, so
// RecarregaListaPedidos only reaches a live list.
QPointer<TConPedVendas> ConPedVendas;

namespace {

// These three are computed fields that preparoPedidos fills for each row; the query does not
// return them.
const QString ClienteGrid2 = QStringLiteral("CLIENTEGRID2");
const QString EmailEnviadoGrid = QStringLiteral("EMAILENVIADOGRID");
const QString DescontoAVistaGrid = QStringLiteral("DESCONTOAVISTAGRID");
// The object name under which FormExiste and FormAberto find the catalogue update screen.
const QString NomeAtualizacaoCadastro = QStringLiteral("IncAltGeraBaseDados");

// Caption, field, format, alignment and width of each column, in display order.
QList<ColunaGrade> colunasPedidos()
{
    return {
        {QStringLiteral("PEDIDO"), QStringLiteral("PEDIDO"), Formato::Texto, Qt::AlignRight, 60, false},
        {QStringLiteral("PEDIDO_SRV"), QStringLiteral("PEDIDO_SRV"), Formato::Texto, Qt::AlignRight, 70, false},
        {QStringLiteral("Pedido"), QStringLiteral("COD_PEDIDO"), Formato::Texto, Qt::AlignLeft, 70},
        {QStringLiteral("Cliente"), ClienteGrid2, Formato::Texto, Qt::AlignLeft, 250, false},
        {QStringLiteral("Status"), QStringLiteral("STATUS"), Formato::Texto, Qt::AlignLeft, 85},
        {QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), Formato::Data, Qt::AlignLeft, 90},
        {QStringLiteral("Total Venda"), QStringLiteral("V_PRODUTOS"), Formato::Dinheiro, Qt::AlignRight, 90},
        {QStringLiteral("Faturado"), QStringLiteral("FATURADO"), Formato::Data, Qt::AlignLeft, 90},
        {QStringLiteral("Representante"), QStringLiteral("REPRESENTANTEGRID"), Formato::Texto, Qt::AlignLeft, 200, false},
        {QStringLiteral("Transportadora"), QStringLiteral("TRANSPORTADORAGRID"), Formato::Texto, Qt::AlignLeft, 200},
        {QStringLiteral("Desconto À Vista"), DescontoAVistaGrid, Formato::Texto, Qt::AlignRight, 115},
        {QStringLiteral("Enviado"), QStringLiteral("ENVIADO"), Formato::DataHora, Qt::AlignLeft, 155},
        {QStringLiteral("Cancelado"), QStringLiteral("CANCELADO"), Formato::Data, Qt::AlignLeft, 90},
        {QStringLiteral("Usuário Cancelamento"), QStringLiteral("USUARIOACESSOCAN"), Formato::Texto, Qt::AlignLeft, 120},
        {QStringLiteral("Motivo Cancelado"), QStringLiteral("MOTIVO_CANCEL"), Formato::Texto, Qt::AlignLeft, 200},
        {QStringLiteral("e-mail Enviado"), EmailEnviadoGrid, Formato::Marcador, Qt::AlignCenter, 85},
        {QStringLiteral("e-mail"), QStringLiteral("EMAIL"), Formato::Texto, Qt::AlignLeft, 200},
        {QStringLiteral("Data Envio e-mail"), QStringLiteral("DATA_EMAIL"), Formato::DataHora, Qt::AlignLeft, 155},
        {QStringLiteral("Cadastro"), QStringLiteral("CADASTRO"), Formato::DataHora, Qt::AlignLeft, 155},
        {QStringLiteral("Usuário Inclusão"), QStringLiteral("USUARIOACESSOINC"), Formato::Texto, Qt::AlignLeft, 110},
        {QStringLiteral("Alteração"), QStringLiteral("ALTERACAO"), Formato::DataHora, Qt::AlignLeft, 155},
        {QStringLiteral("Usuário Alteração"), QStringLiteral("USUARIOACESSOALT"), Formato::Texto, Qt::AlignLeft, 110},
    };
}

CargaConjunto::Preparo preparoPedidos()
{
    return [](ConjuntoDados& conjunto) {
        conjunto.adicionaCalculado(ClienteGrid2);
        conjunto.adicionaCalculado(EmailEnviadoGrid);
        conjunto.adicionaCalculado(DescontoAVistaGrid);
        conjunto.defineCalculo([](ConjuntoDados::Linha& l) {
            // Shows CN_RAZAO when CN is "T"; otherwise shows CLIENTEGRID.
            l.define(ClienteGrid2, l.texto(QStringLiteral("CN")) == u"T" ? l.texto(QStringLiteral("CN_RAZAO"))
                                                                           : l.texto(QStringLiteral("CLIENTEGRID")));
            // Any value other than "T", including null, shows as "F".
            l.define(EmailEnviadoGrid, l.texto(QStringLiteral("EMAIL_ENVIADO")) == u"T" ? QStringLiteral("T")
                                                                                          : QStringLiteral("F"));
            // Formatted as money with " %" appended to the text.
            l.define(DescontoAVistaGrid,
                     FormataValor(l.valor(QStringLiteral("DESCONTO_AVISTA")), Formato::Dinheiro) + QStringLiteral(" %"));
        });
    };
}

// The age check before a new order is the one the main screen runs before the catalogue, but
// what it asks for is the full update.
class PedeAtualizacaoCadastro : public Mensagens
{
public:
    // Keeps only a reference, so the wrapped Mensagens must outlive this object.
    explicit PedeAtualizacaoCadastro(Mensagens& alvo) : alvo_(alvo) {}

    // Only this one exact text is replaced. Every other message, and every other kind of message,
    // passes through unchanged.
    void informacao(const QString& texto) override
    {
        alvo_.informacao(texto == u"Necessário fazer atualização do preços"
                             ? QStringLiteral("Necessário fazer atualização do cadastro")
                             : texto);
    }
    void aviso(const QString& texto) override { alvo_.aviso(texto); }
    void erro(const QString& texto) override { alvo_.erro(texto); }
    bool pergunta(const QString& texto) override { return alvo_.pergunta(texto); }
    std::optional<QString> entrada(const QString& titulo, const QString& rotulo, const QString& inicial) override
    {
        return alvo_.entrada(titulo, rotulo, inicial);
    }

private:
    Mensagens& alvo_;
};

// The bytes of a mail on their way, in the status bar.
class ProgressoNaBarra : public Progresso
{
public:
    explicit ProgressoNaBarra(BarraStatus* barra) : barra_(barra) {}
    void texto(const QString&) override {}
    void acrescenta(const QString&) override {}
    void maximo(int maximo) override { maximo_ = maximo; }
    // With no maximum yet, nothing is shown, which avoids a division by zero. The product is taken
    // in 64 bits so that large byte counts cannot overflow: 512000 of 2048000 shows 25%.
    void posicao(int posicao) override
    {
        if (barra_ && maximo_ > 0)
            barra_->defineTexto(2, QStringLiteral("Enviando e-mail: %1%").arg(qint64(posicao) * 100 / maximo_));
    }

private:
    QPointer<BarraStatus> barra_;
    int maximo_ = 0;
};

QLabel* rotulo(const QString& texto, QWidget* pai)
{
    auto* r = new QLabel(texto, pai);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

// Without autoDefault, Enter in a field never clicks the button. TabFocus lets a click run the
// command without taking the focus from the grid or the fields.
QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

// ---- opening ----

TConPedVendas* TConPedVendas::Abre(Compartilhados& compartilhados, QWidget* dono)
{
    // The screen is built only if AbreUnica calls this factory.
    return AbreUnica<TConPedVendas>([&] { return new TConPedVendas(compartilhados, dono); });
}

TConPedVendas* AbreConPedVendas(Compartilhados& compartilhados, QWidget* dono)
{
    return TConPedVendas::Abre(compartilhados, dono);
}

void RecarregaListaPedidos()
{
    // Does nothing when no list screen exists or its result is empty, so a list that was never
    // searched is not searched by an outside change.
    if (ConPedVendas && !ConPedVendas->cdGrid1()->vazio())
        ConPedVendas->recarrega();
}

// ---- construction ----

TConPedVendas::TConPedVendas(Compartilhados& compartilhados, QWidget* parent)
    : TelaBase(parent), c_(compartilhados)
{
    ConPedVendas = this;
    setObjectName(NomeForm);
    setWindowTitle(QStringLiteral("Pedidos"));
    resize(1000, 620);
    move(0, 0);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);

    auto* menu = new QMenuBar(corpo());
    QMenu* arquivo = menu->addMenu(QStringLiteral("Arquivo"));
    EnviarEmail = arquivo->addAction(QStringLiteral("Enviar E-mail"), this, &TConPedVendas::EnviaEmail);
    EnviarPedido = arquivo->addAction(QStringLiteral("Enviar Pedido"), this, &TConPedVendas::EnviarPedidoExecute);
    RepetirPedido = arquivo->addAction(QStringLiteral("Repetir Pedido"), this, &TConPedVendas::RepetePedido);
    arquivo->addSeparator();
    // The key text after the tab is only shown in the menu. Ctrl+P and Ctrl+V are handled in
    // teclaPrevia.
    Imprimir = arquivo->addAction(QStringLiteral("Imprimir\tCtrl+P"), this, &TConPedVendas::Imprime);
    Visualizar = arquivo->addAction(QStringLiteral("Visualizar\tCtrl+V"), this, &TConPedVendas::Visualiza);
    arquivo->addSeparator();
    Fechar = arquivo->addAction(QStringLiteral("Fechar"), this, &QWidget::close);
    layout->setMenuBar(menu);

    auto* painelFiltro = new QGroupBox(QStringLiteral("Pesquisa"), corpo());
    auto* painelResultado = new QWidget(corpo());
    montaFiltros(painelFiltro);

    DefinicaoLista definicao;
    definicao.classeTela = QStringLiteral("TConPedVendas");
    definicao.colunas = colunasPedidos();
    // filtroAtual(false) skips the date messages and always returns a value. An unreadable date
    // becomes a null QDate in the filter.
    definicao.consulta = [this] { return MontaConsultaPedidos(filtroAtual(false).value_or(FiltroPedidos{})); };
    definicao.campoOrdem = CampoOrdemPedidos;
    definicao.nenhumEncontrado = QStringLiteral("Nenhum registro localizado.");
    definicao.modo = PaineisPesquisa::Modo::Ambos;
    definicao.tituloColorido = true;
    definicao.preparo = [] { return preparoPedidos(); };
    definicao.linhasIniciais = LinhasIniciais;
    definicao.campoChave = QStringLiteral("PEDIDO");
    lista_ = new ListaPesquisa(this, c_.dbCorvanta, painelFiltro, painelResultado, definicao);
    dbGrid1 = lista_->grade();
    dbGrid1->setObjectName(QStringLiteral("dbGrid1"));
    // This list bands the other way round: odd records white.
    lista_->delegado()->defineBandas(Qt::white, DelegadoGrade::CorBanda);

    auto* resultado = new QVBoxLayout(painelResultado);
    resultado->setContentsMargins(0, 0, 0, 0);
    resultado->addWidget(dbGrid1);

    layout->addWidget(painelFiltro);
    auto* comandos = new QWidget(corpo());
    montaComandos(comandos);
    layout->addWidget(comandos);
    layout->addWidget(painelResultado, 1);
    criaBarraStatus();

    lista_->paineis()->observaFiltros({edCodigoI, edCodigoF, meEmissaoI, meEmissaoF, cbStatus, cbOrdem});
    connect(lista_, &ListaPesquisa::linhaMudou, this, &TConPedVendas::linhaMudou);
    connect(lista_, &ListaPesquisa::selecionado, this, &TConPedVendas::AlteraPedido);
    connect(lista_, &ListaPesquisa::resultadoFechado, this, &TConPedVendas::resultadoFechado);
    connect(lista_, &ListaPesquisa::pesquisou, this, &TConPedVendas::pesquisou);

    // On leaving a code field, its text is completed against the order mask. The text is rewritten
    // only when the result differs.
    for (QLineEdit* codigo : {edCodigoI, edCodigoF}) {
        AoSairDoCampo(codigo, [codigo] {
            const QString preenchido = CodigoPedidoDigitado(codigo->text(), Globais::atual().MascaraPedido);
            if (preenchido != codigo->text())
                codigo->setText(preenchido);
        });
    }
    for (QLineEdit* data : {meEmissaoI, meEmissaoF})
        AoSairDoCampo(data, [this, data] { dataValida(data); });
    // Installed for the double-click handled in eventFilter.
    cbOrdem->installEventFilter(this);

    cargaStatus_ = new CargaConjunto(c_.dbCorvanta.parametros(), this);
    // The dataset is owned here from arrival, so a stale reply is freed too. Only the reply tagged
    // with the latest request number fills the box.
    connect(cargaStatus_, &CargaConjunto::carregada, this, [this](int pedido, ConjuntoDados* conjunto) {
        const std::unique_ptr<ConjuntoDados> status(conjunto);
        if (pedido == pedidoStatus_)
            preencheStatus(*status);
    });
    connect(cargaStatus_, &CargaConjunto::falhou, this, [](int, const QString& texto) { mensagens().erro(texto); });

    // Starts with every row command disabled until a search finds something. The status box is
    // loaded at the same time.
    resultadoFechado();
    AtualizacbStatus();
    edCodigoI->setFocus();
}

TConPedVendas::~TConPedVendas() = default;

ConjuntoDados* TConPedVendas::cdGrid1() const
{
    return lista_->conjunto();
}

void TConPedVendas::montaFiltros(QWidget* painel)
{
    auto* grade = new QGridLayout(painel);
    grade->setHorizontalSpacing(6);
    edCodigoI = Campos::Maiusculo(QStringLiteral("edCodigoI"), 10, painel);
    edCodigoF = Campos::Maiusculo(QStringLiteral("edCodigoF"), 10, painel);
    meEmissaoI = Campos::Data(QStringLiteral("meEmissaoI"), painel);
    meEmissaoF = Campos::Data(QStringLiteral("meEmissaoF"), painel);
    // The tooltip is the name that dataValida puts in its message, giving "Data de Emissão
    // inválida!".
    for (QLineEdit* data : {meEmissaoI, meEmissaoF})
        data->setToolTip(QStringLiteral("Emissão"));
    cbStatus = new QComboBox(painel);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->setMinimumWidth(110);
    cbOrdem = new QComboBox(painel);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    // filtroAtual maps index 1 to client order and any other index to code order.
    cbOrdem->addItems({QStringLiteral("CÓDIGO"), QStringLiteral("CLIENTE")});

    grade->addWidget(rotulo(QStringLiteral("Pedido:"), painel), 0, 0);
    grade->addWidget(edCodigoI, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("a"), painel), 0, 2);
    grade->addWidget(edCodigoF, 0, 3);
    grade->addWidget(rotulo(QStringLiteral("Emissão:"), painel), 0, 4);
    grade->addWidget(meEmissaoI, 0, 5);
    grade->addWidget(new QLabel(QStringLiteral("a"), painel), 0, 6);
    grade->addWidget(meEmissaoF, 0, 7);
    grade->addWidget(rotulo(QStringLiteral("Status:"), painel), 0, 8);
    grade->addWidget(cbStatus, 0, 9);
    grade->addWidget(rotulo(QStringLiteral("Ordem:"), painel), 0, 10);
    grade->addWidget(cbOrdem, 0, 11);
    grade->setColumnStretch(12, 1);
}

void TConPedVendas::montaComandos(QWidget* painel)
{
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    btIncluiPedido = botao(QStringLiteral("btIncluiPedido"), QStringLiteral("Comprar"), painel);
    btAlterar = botao(QStringLiteral("btAlterar"), QStringLiteral("Enter Alterar"), painel);
    btExcluir = botao(QStringLiteral("btExcluir"), QStringLiteral("Excluir"), painel);
    btLocalizar = botao(QStringLiteral("btLocalizar"), QStringLiteral("Localizar"), painel);
    btCancelar = botao(QStringLiteral("btCancelar"), QStringLiteral("Cancelar"), painel);
    btEnviar = botao(QStringLiteral("btEnviar"), QStringLiteral("Enviar Pedido"), painel);
    for (QPushButton* b : {btIncluiPedido, btAlterar, btExcluir, btLocalizar, btCancelar, btEnviar})
        linha->addWidget(b);
    linha->addStretch(1);
    connect(btIncluiPedido, &QPushButton::clicked, this, &TConPedVendas::btIncluiPedidoClick);
    connect(btAlterar, &QPushButton::clicked, this, &TConPedVendas::AlteraPedido);
    connect(btExcluir, &QPushButton::clicked, this, &TConPedVendas::btExcluirClick);
    connect(btLocalizar, &QPushButton::clicked, this, &TConPedVendas::AbreqrGrid1);
    connect(btCancelar, &QPushButton::clicked, this, &TConPedVendas::btCancelarClick);
    connect(btEnviar, &QPushButton::clicked, this, &TConPedVendas::EnviarPedidoExecute);
}

void TConPedVendas::showEvent(QShowEvent* evento)
{
    TelaBase::showEvent(evento);
    // Only the first show searches. Restoring or showing the window again keeps the current
    // result.
    if (mostrada_)
        return;
    mostrada_ = true;
    // Deferred, so the search starts once the window is on screen.
    QTimer::singleShot(0, this, [this] { AbreqrGrid1(); });
}

// ---- the list ----

int TConPedVendas::linha() const
{
    // Negative when no row is current; every caller checks for that.
    return lista_->linhaAtual();
}

QString TConPedVendas::texto(const char* campo) const
{
    const int l = linha();
    // Empty when there is no current row.
    return l < 0 ? QString() : cdGrid1()->texto(l, QString::fromLatin1(campo));
}

bool TConPedVendas::dataValida(QLineEdit* campo)
{
    const std::optional<QDate> data = DataDigitada(campo->text());
    // When DataDigitada gives no date, the field passes without a message.
    if (!data)
        return true;
    if (!data->isValid()) {
        mensagens().erro(QStringLiteral("Data de ") + campo->toolTip() + QStringLiteral(" inválida!"));
        // Focus goes back on the next turn of the event loop, after the focus change that fired
        // the check has finished.
        QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
        return false;
    }
    // A valid date is rewritten as dd/MM/yyyy when it was typed some other way.
    const QString normal = data->toString(QStringLiteral("dd/MM/yyyy"));
    if (normal != campo->text())
        campo->setText(normal);
    return true;
}

std::optional<FiltroPedidos> TConPedVendas::filtroAtual(bool avisa)
{
    // The && stops at the first invalid date, so only one message is shown.
    if (avisa && !(dataValida(meEmissaoI) && dataValida(meEmissaoF)))
        return std::nullopt;
    FiltroPedidos filtro;
    filtro.codigoI = edCodigoI->text();
    filtro.codigoF = edCodigoF->text();
    filtro.emissaoI = DataDigitada(meEmissaoI->text()).value_or(QDate());
    filtro.emissaoF = DataDigitada(meEmissaoF->text()).value_or(QDate());
    filtro.status = cbStatus->currentText();
    filtro.ordem = cbOrdem->currentIndex() == 1 ? FiltroPedidos::Ordem::Cliente : FiltroPedidos::Ordem::Codigo;
    return filtro;
}

bool TConPedVendas::AbreqrGrid1()
{
    // An invalid date stops the search before the list is touched.
    if (!filtroAtual(true))
        return false;
    return lista_->pesquisa();
}

void TConPedVendas::pesquisou(bool achou)
{
    // The status box is reloaded after each search, so statuses that appeared since then can be
    // picked.
    AtualizacbStatus();
    dbGrid1->setFocusPolicy(Qt::StrongFocus);
    btAlterar->setEnabled(achou);
    btExcluir->setEnabled(achou);
    // Localizar stays enabled only when nothing was found. Cancelar and Enviar are left to
    // linhaMudou, by status.
    btLocalizar->setEnabled(!achou);
    if (!achou) {
        btCancelar->setEnabled(false);
        btEnviar->setEnabled(false);
        return;
    }
    // The first row became current before the search ended; its status has the last word.
    linhaMudou(linha());
}

void TConPedVendas::recarrega()
{
    // Saved before the list reopens, because moving the current row runs linhaMudou and replaces
    // CodigoID.
    const int atual = CodigoID;
    lista_->reabre();
    auto procura = [&] {
        for (int l = 0; l < cdGrid1()->quantidade(); ++l) {
            if (cdGrid1()->valor(l, CampoID).toInt() == atual) {
                // Keeps the grid's current column, or column 0 when there is none.
                dbGrid1->setCurrentIndex(dbGrid1->model()->index(l, qMax(dbGrid1->currentIndex().column(), 0)));
                return true;
            }
        }
        return false;
    };
    // The order may sit in a part of the list not loaded yet, so the full load is awaited and the
    // search runs once more.
    if (!procura() && lista_->carregando()) {
        lista_->aguardaCompleta();
        procura();
    }
    // Refreshes the commands and the codes even when the order is gone and the current row is
    // wherever reopening left it.
    linhaMudou(linha());
}

void TConPedVendas::AtualizacbStatus()
{
    ConsultaMontada consulta;
    consulta.linhas = {QStringLiteral("SELECT STATUS"), QStringLiteral("  FROM PEDIDOS"),
                       QStringLiteral(" WHERE STATUS IS NOT NULL"), QStringLiteral(" GROUP BY 1")};
    // Each request gets a new number; the reply handler drops any reply whose number is not the
    // latest.
    cargaStatus_->carrega(consulta, {}, ++pedidoStatus_);
}

void TConPedVendas::aguardaStatus()
{
    cargaStatus_->aguarda();
}

void TConPedVendas::preencheStatus(const ConjuntoDados& status)
{
    // The previous selection is kept by text. If that status no longer exists, findText gives -1
    // and the box is left with no current item.
    const QString atual = cbStatus->currentText();
    // Refilling the list is not a change of the filter.
    const QSignalBlocker bloqueio(cbStatus);
    cbStatus->clear();
    // The blank first item is how the user picks no status.
    cbStatus->addItem(QStringLiteral("  "));
    for (int i = 0; i < status.quantidade(); ++i)
        cbStatus->addItem(status.texto(i, QStringLiteral("STATUS")));
    cbStatus->setCurrentIndex(cbStatus->findText(atual));
}

void TConPedVendas::linhaMudou(int l)
{
    if (l < 0) {
        // An emptied list (its last order deleted) leaves nothing to act on.
        for (QPushButton* comando : {btAlterar, btExcluir, btCancelar, btEnviar})
            comando->setEnabled(false);
        Codigo.clear();
        CodigoID = 0;
        return;
    }
    Codigo = texto("COD_PEDIDO");
    CodigoID = cdGrid1()->valor(l, CampoID).toInt();
    const AcoesStatusPedido acoes = AcoesDoStatus(texto("STATUS"));
    // AcoesDoStatus gives an empty optional for a command the status says nothing about, and that
    // button keeps its state. btAlterar is set only by pesquisou.
    if (acoes.excluir)
        btExcluir->setEnabled(*acoes.excluir);
    if (acoes.cancelar)
        btCancelar->setEnabled(*acoes.cancelar);
    if (acoes.enviar)
        btEnviar->setEnabled(*acoes.enviar);
}

void TConPedVendas::resultadoFechado()
{
    // With click focus only, Tab skips the grid while there is no result.
    dbGrid1->setFocusPolicy(Qt::ClickFocus);
    btAlterar->setEnabled(false);
    btExcluir->setEnabled(false);
    btCancelar->setEnabled(false);
    btEnviar->setEnabled(false);
    btLocalizar->setEnabled(true);
    Codigo.clear();
    CodigoID = 0;
}

// ---- keys ----

bool TConPedVendas::teclaPrevia(QKeyEvent* evento)
{
    // The keypad flag is dropped, so keypad keys count as plain keys.
    const Qt::KeyboardModifiers modificadores = evento->modifiers() & ~Qt::KeypadModifier;
    QWidget* foco = focusWidget();
    const bool naGrade = foco == dbGrid1;
    if (modificadores == Qt::NoModifier) {
        switch (evento->key()) {
        case Qt::Key_F4:
            // F4 is consumed in every case, but it calls NovoPedido only when FormAberto returns
            // false for the entry screen.
            if (!FormAberto(NomesFormularios::IncAltPedVendas))
                NovoPedido();
            return true;
        case Qt::Key_F5:
            // F5 is consumed even when no product hook is set.
            if (ligacoesPedido().abreProdutos)
                ligacoesPedido().abreProdutos(this);
            return true;
        case Qt::Key_PageDown:
            // Inside the grid, PageDown keeps its paging; anywhere else it searches.
            if (naGrade)
                return false;
            AbreqrGrid1();
            return true;
        default:
            return false;
        }
    }
    // Only Ctrl on its own is handled here; Ctrl+Shift and other combinations pass on.
    if (modificadores != Qt::ControlModifier)
        return false;
    switch (evento->key()) {
    case Qt::Key_I: NovoPedido(); return true;
    case Qt::Key_L:
        if (btLocalizar->isEnabled())
            AbreqrGrid1();
        return true;
    case Qt::Key_C:
        if (btCancelar->isEnabled())
            btCancelarClick();
        return true;
    case Qt::Key_E:
        if (naGrade && btExcluir->isEnabled())
            btExcluirClick();
        return true;
    // These act whatever has the focus; semLinha deals with an empty list.
    case Qt::Key_P: Imprime(); return true;
    case Qt::Key_V: Visualiza(); return true;
    default: return false;
    }
}

bool TConPedVendas::eventFilter(QObject* objeto, QEvent* evento)
{
    // A double-click on the ordering box shows the two id columns.
    if (objeto == cbOrdem && evento->type() == QEvent::MouseButtonDblClick) {
        // The double-click is consumed and only unhides the two id columns; it hides nothing.
        for (const char* campo : {"PEDIDO", "PEDIDO_SRV"})
            dbGrid1->setColumnHidden(lista_->modelo()->colunaDoCampo(QString::fromLatin1(campo)), false);
        return true;
    }
    return TelaBase::eventFilter(objeto, evento);
}

// ---- new order and change ----

void TConPedVendas::btIncluiPedidoClick()
{
    PedeAtualizacaoCadastro pede(mensagens());
    // The wrapper rewrites the price-age message into a request for a full update.
    switch (VerificaPrecos(c_, plataforma(), pede)) {
    case SituacaoPrecos::Interrompida:
        return;
    case SituacaoPrecos::Vencidos:
        // If the update screen already exists, it is brought forward and no order is started.
        if (FormExiste(NomeAtualizacaoCadastro)) {
            FormAberto(NomeAtualizacaoCadastro);
            return;
        }
        // Otherwise the update screen opens, and the new order still follows.
        TIncAltGeraBaseDados::Abre(c_, parentWidget());
        break;
    case SituacaoPrecos::Atualizados:
        break;
    }
    NovoPedido();
}

bool TConPedVendas::entradaAberta()
{
    // Only one entry screen may exist at a time. If one does, the user is told twice, that screen
    // is brought forward, and true is returned.
    if (!FormExiste(NomesFormularios::IncAltPedVendas))
        return false;
    mensagens().informacao(QStringLiteral("Permitido somente 1 tela de Inclusão/Alteração de Pedido"));
    mensagens().informacao(QStringLiteral("Salvar e fechar tela de Inclusão/Alteração de Pedido em aberto"));
    FormAberto(NomesFormularios::IncAltPedVendas);
    return true;
}

void TConPedVendas::abreEntrada(TIncAltPedVendas* tela, bool inclusao)
{
    if (!tela)
        return;
    // JanelasInc and JanelasAlt count the entry screens that are open, by kind.
    int& janelas = inclusao ? JanelasInc : JanelasAlt;
    ++janelas;
    // The entry screen is not this list's child (it outlives it); its end is counted here.
    connect(tela, &QObject::destroyed, this, [this, inclusao] {
        int& contador = inclusao ? JanelasInc : JanelasAlt;
        // Clamped at zero. The connection's context is this list, so the count stops being kept
        // once the list is destroyed.
        contador = qMax(0, contador - 1);
    });
}

void TConPedVendas::NovoPedido()
{
    // IncAlt is set before the check, so it changes even when the screen is refused.
    IncAlt = QStringLiteral("Inc");
    if (entradaAberta())
        return;
    abreEntrada(AbreNovoPedido(c_, parentWidget()), true);
}

void TConPedVendas::AlteraPedido()
{
    // Needs a current row with a code that is not blank; the screen opens the order by its id.
    if (linha() < 0 || texto("COD_PEDIDO").trimmed().isEmpty())
        return;
    IncAlt = QStringLiteral("Alt");
    if (entradaAberta())
        return;
    abreEntrada(AbrePedido(c_, CodigoID, parentWidget()), false);
}

void TConPedVendas::RepetePedido()
{
    if (semLinha())
        return;
    IncAlt = QStringLiteral("Alt");
    TIncAltPedVendas* tela = AbreRepeticaoPedido(c_, CodigoID, parentWidget());
    if (!tela)
        return;
    abreEntrada(tela, false);
    // Reopens the list while keeping the current order selected.
    recarrega();
}

// ---- cancel and delete ----

void TConPedVendas::btCancelarClick()
{
    if (linha() < 0)
        return;
    if (!mensagens().pergunta(QStringLiteral("Confirma Cancelamento do Pedido No. ") + Codigo))
        return;
    // A dismissed reason box gives an empty reason, and the cancellation still goes ahead.
    const QString motivo =
        mensagens().entrada(QStringLiteral("Cancelamento"), QStringLiteral("Motivo do Cancelamento:"), QString()).value_or(QString());
    // The list is reloaded only when executa reports that the update went through.
    const bool gravado = ListaPesquisa::executa([&] {
        fb::Transacao transacao(c_.dbCorvanta);
        fb::TransacaoGuarda guarda(transacao);
        fb::Comando q(c_.dbCorvanta);
        q.adiciona(QStringLiteral("UPDATE PEDIDOS SET MOTIVO_CANCEL = :Motivo, USUARIO_CAN = :Usuario,"));
        q.adiciona(QStringLiteral(" CANCELADO = :Cancelado, ALTERACAO = :Alteracao, STATUS = 'Cancelado'"));
        q.adiciona(QStringLiteral(" WHERE PEDIDO = :Pedido"));
        // The column holds 80 characters; a longer reason is kept as far as it fits.
        q.parametro(QStringLiteral("Motivo"), motivo.left(80));
        q.parametro(QStringLiteral("Usuario"), Globais::atual().CodCliente);
        // The cancellation date is stored at midnight, while the change time keeps the full clock.
        q.parametro(QStringLiteral("Cancelado"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        q.parametro(QStringLiteral("Alteracao"), QDateTime::currentDateTime());
        q.parametro(QStringLiteral("Pedido"), CodigoID);
        q.executa(transacao);
        guarda.confirma();
    });
    if (!gravado)
        return;
    recarrega();
    // Set after recarrega, so these override whatever linhaMudou enabled for the row's status.
    btCancelar->setEnabled(false);
    btEnviar->setEnabled(false);
    mensagens().informacao(QStringLiteral("Operação executada com sucesso!"));
}

void TConPedVendas::btExcluirClick()
{
    if (linha() < 0)
        return;
    // Copied before deleting, because recarrega replaces Codigo while the message still needs it.
    const QString codigo = Codigo;
    // The list drops the row before the user reads the outcome.
    switch (ExcluiPedido({CodigoID, codigo}, c_.dbCorvanta, Globais::atual().CaminhoSistema, mensagens())) {
    case ResultadoExclusao::Excluido:
        recarrega();
        mensagens().informacao(QStringLiteral("Operação executada com sucesso!"));
        break;
    case ResultadoExclusao::NaoEncontrado:
        recarrega();
        mensagens().aviso(TextoPedidoNaoEncontrado(codigo));
        break;
    // Any other outcome does nothing here.
    default:
        break;
    }
}

// ---- send, mail, print ----

bool TConPedVendas::semLinha()
{
    // With no row, the user is told, the focus goes to the first code field, and the command
    // stops.
    if (linha() >= 0)
        return false;
    mensagens().informacao(QStringLiteral("Nenhum registro localizado"));
    edCodigoI->setFocus();
    return true;
}

void TConPedVendas::EnviarPedidoExecute()
{
    if (semLinha())
        return;
    ResultadoEnvioPedido resultado;
    {
        // Scoped so the screen is released before the follow-up, which may open the entry screen
        // or reload the list.
        AndamentoTela andamento(this);
        resultado = ExecutaEnvioPedido(
            c_, EntradaEnvioPedido::deGlobais(CodigoID, EntradaEnvioPedido::Variante::Unica));
    }
    switch (resultado.situacao) {
    case ResultadoEnvioPedido::Situacao::PrecosDiferentes:
        // When prices differ, the order opens for change.
        AlteraPedido();
        break;
    case ResultadoEnvioPedido::Situacao::Enviado:
        recarrega();
        break;
    default:
        break;
    }
}

void TConPedVendas::EnviaEmail()
{
    std::optional<PedidoEmail> pedido;
    // With no current row, no order is passed; EnviaEmailPedido then reports NenhumRegistro.
    if (linha() >= 0) {
        pedido = PedidoEmail{CodigoID,
                             Codigo,
                             texto("COMPLEMENTO"),
                             texto("COTACAO"),
                             texto("EMAIL"),
                             texto("EMAIL_ENVIADO"),
                             texto("RAZAOCLIENTE"),
                             texto("RAZAOREPRESENTANTE")};
    }
    const Globais& globais = Globais::atual();
    const ContaSmtp conta = ContaSmtpAtual(globais, Configuracoes());
    ResultadoEmailPedido resultado;
    {
        ProgressoNaBarra progresso(barraStatus());
        // The address box and the PDF come first; the screen is held only while the mail goes.
        std::unique_ptr<AndamentoTela> andamento;
        resultado = EnviaEmailPedido(
            pedido, globais, conta,
            [&](int codigoID) {
                const QString arquivo = GeraPdfEmailPedido(c_.dbCorvanta, codigoID);
                if (!arquivo.isEmpty())
                    andamento = std::make_unique<AndamentoTela>(this);
                return arquivo;
            },
            c_.dbCorvanta, mensagens(), progresso);
    }
    // The percentage is cleared from the bar's third field, when the bar exists.
    if (barraStatus())
        barraStatus()->defineTexto(2, QString());
    if (resultado.situacao == ResultadoEmailPedido::Situacao::NenhumRegistro)
        edCodigoI->setFocus();
    else if (resultado.marcado)
        recarrega();
}

void TConPedVendas::Imprime()
{
    if (semLinha())
        return;
    // Prints the current order by its id; semLinha stops the command first when there is no row.
    ImprimePedido(c_.dbCorvanta, CodigoID, this);
}

void TConPedVendas::Visualiza()
{
    if (semLinha())
        return;
    VisualizaPedido(c_.dbCorvanta, CodigoID, this);
}
