/*
 * The order entry screen, used both to create an order (Inc) and to change a stored one (Alt).
 * montaTela builds and wires the header, the panel for an unregistered customer, the line entry
 * group, the lines grid, the payment row and the commands; showEvent fills them once, through
 * mostraInc or mostraAlt. On focus loss the event filter runs each field's exit step, which checks
 * that field against the registers in cadastros_ or against the typed-line state in digitacao_.
 * Lines live in the data set linhas_, shown through modelo_. Every add, delete, re-price or
 * line-editor write ends in GravaPedido, which stores the header, payment and lines through
 * pedido_ and refreshes the totals. Saving also checks the prices of a new order, may offer to
 * send it and prepares the next one. podeFechar picks the closing action from the mode, the lines
 * and the status.
 */
#include "orders/IncAltPedVendas_f.h"

#include "catalogue/FaixaEstoque.h"
#include "catalogue/FotoProduto.h"
#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Funcoes_f.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Progresso.h"
#include "data/Texto.h"
#include "data/fb/ErroBanco.h"
#include "orders/AdicaoLinha.h"
#include "orders/ComandosPedido.h"
#include "orders/ConferenciaPrecos.h"
#include "orders/EntradaRapida_f.h"
#include "orders/IncAltPedVendasPrecos_f.h"
#include "orders/LigacoesPedido.h"
#include "orders/PassosCabecalho.h"
#include "orders/PrazosPedido.h"
#include "orders/TotaisPedido.h"
#include "ui/AndamentoTela.h"
#include "ui/Globo.h"
#include "ui/DelegadoGrade.h"
#include "ui/FiltroTeclas.h"
#include "ui/Formularios.h"
#include "ui/Grade.h"
#include "ui/ModeloConjunto.h"
#include "ui/ParAtalho.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The status of an order still being typed. Only in this status does the refresh-prices button
// act, and only in it does linhaDiverge compare the full prices.
const QString Digitado = QStringLiteral("Digitado");

// A limit of zero or less leaves Qt's default maximum length.
QLineEdit* campo(const QString& nome, int limite, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (limite > 0)
        e->setMaxLength(limite);
    return e;
}

QLabel* rotulo(const QString& texto, QWidget* pai, bool vermelho = false)
{
    auto* l = new QLabel(texto, pai);
    if (vermelho)
        l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

// The progress of the re-pricing, on the screen's bar and label.
class ProgressoTela : public Progresso
{
public:
    ProgressoTela(QProgressBar* barra, QLabel* rotulo) : barra_(barra), rotulo_(rotulo) {}
    void texto(const QString& texto) override { rotulo_->setText(texto); }
    // The screen has only a bar and a label, so appended progress text is dropped.
    void acrescenta(const QString&) override {}
    void maximo(int maximo) override { barra_->setMaximum(maximo); }
    void posicao(int posicao) override { barra_->setValue(posicao); }

private:
    QProgressBar* barra_;
    QLabel* rotulo_;
};

// Flags are kept as "T"/"F" text. mostraAlt reads them back by comparing with "T".
QString textoSimNao(bool v)
{
    return v ? QStringLiteral("T") : QStringLiteral("F");
}

// A list that fills itself when it is dropped down.
class ListaAoAbrir : public QComboBox
{
public:
    ListaAoAbrir(std::function<void()> aoAbrir, QWidget* pai) : QComboBox(pai), aoAbrir_(std::move(aoAbrir)) {}

    void showPopup() override
    {
        // The callback runs before the popup opens, so the list shows what it has just loaded.
        aoAbrir_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> aoAbrir_;
};

// The shared painting, with every cell of a line whose price left the product's table in red,
// selected or not.
class DelegadoLinhasPedido : public DelegadoGrade
{
public:
    // Keeps a reference to the screen. The delegate is parented to dbGrid1, a child of that
    // screen, so it goes away with the screen.
    DelegadoLinhasPedido(const TIncAltPedVendas& tela, QObject* pai) : DelegadoGrade(pai), tela_(tela) {}

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        DelegadoGrade::initStyleOption(opcao, indice);
        if (!tela_.linhaDiverge(indice.row()))
            return;
        static const QColor vermelho(0xFF, 0x80, 0x80);
        opcao->backgroundBrush = vermelho;
        opcao->palette.setColor(QPalette::Highlight, vermelho);
        // The text is forced to black so it stays readable on the red highlight.
        opcao->palette.setColor(QPalette::HighlightedText, Qt::black);
    }

private:
    const TIncAltPedVendas& tela_;
};

} // namespace

// pedido_ and cadastros_ are both built on the same shared connections as the screen.
TIncAltPedVendas::TIncAltPedVendas(Compartilhados& compartilhados, ModoPedido modo, int codigoID, QWidget* parent)
    : TelaBase(parent), c_(compartilhados), modo_(modo), pedido_(std::make_unique<PedidoLocal>(compartilhados)),
      cadastros_(compartilhados)
{
    setObjectName(NomeForm);
    NumeraTela(this);
    IncAlt = modo == ModoPedido::Inc ? QStringLiteral("Inc") : QStringLiteral("Alt");
    CodigoID = codigoID;
    // linhas_ and its declared fields must exist before montaTela, which hands the data set to the
    // grid model.
    linhas_ = new ConjuntoDados(this);
    PedidoLocal::DeclaraLinhas(*linhas_);
    montaTela();
    // For one fixed shop name the instalment counts and the first terms are disabled from the
    // start. edNParcelasChange and chbAVistaClick keep them that way.
    if (Globais::atual().EmpresaNome == QLatin1String("GALDREN")) {
        edNParcelas->setEnabled(false);
        EdNParcelasOS->setEnabled(false);
        edPrazo[0]->setEnabled(false);
        edPrazoOS[0]->setEnabled(false);
    }
}

TIncAltPedVendas::~TIncAltPedVendas()
{
    // Releases the reservation for whatever CodigoID the screen holds last, whether or not that
    // order was saved.
    PedidoLocal::LiberaReserva(CodigoID);
}

void TIncAltPedVendas::montaTela()
{
    resize(1023, 747);
    auto* raiz = new QVBoxLayout(corpo());

    // ---- header ----
    auto* cab = new QGridLayout;
    raiz->addLayout(cab);
    // The code is set only by NovoCodigoPedido or from the stored order; it cannot be typed.
    edCodigo = campo(QStringLiteral("edCodigo"), 10, this);
    edCodigo->setReadOnly(true);
    meEmissao = campo(QStringLiteral("meEmissao"), 0, this);
    // With this mask an untouched date reads back as "//", and CtrlSSalvar tests for exactly that
    // text.
    meEmissao->setInputMask(QStringLiteral("99/99/9999; "));
    meEmissao->setToolTip(QStringLiteral("Emissão"));
    lbCliente = rotulo(QStringLiteral("Cliente:"), this, true);
    lbCliente->setCursor(Qt::PointingHandCursor);
    // A click on this label opens the customer register for the typed code (see eventFilter).
    lbCliente->installEventFilter(this);
    cbCli = new QComboBox(this);
    cbCli->setObjectName(QStringLiteral("cbCli"));
    edCli = campo(QStringLiteral("edCli"), 10, this);
    edCli->hide();
    chbCotacao = new QCheckBox(QStringLiteral("Cotação"), this);
    chbEmailEnviado = new QCheckBox(QStringLiteral("E-mail Enviado"), this);
    chbEmailEnviado->setEnabled(false);
    lb3dStatus = new QLabel(this);
    lb3dStatus->setObjectName(QStringLiteral("lb3dStatus"));
    lb3dStatus->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    lb3dStatus->setAlignment(Qt::AlignCenter);
    sbCep = new QWidget(this);
    auto* cep = new QHBoxLayout(sbCep);
    cep->setContentsMargins(0, 0, 0, 0);
    cep->addWidget(new QLabel(QStringLiteral("CEP:"), sbCep));
    edCodFat = campo(QStringLiteral("edCodFat"), 5, sbCep);
    // Digits, and the double quote the field has always let through.
    AceitaDigitos(edCodFat, QStringLiteral("\""));
    cep->addWidget(edCodFat);
    edTra = campo(QStringLiteral("edTra"), 10, this);
    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setText(QStringLiteral("..."));
    SpeedButton4->setToolTip(QStringLiteral("Filtragem de Transportadoras"));
    SpeedButton4->setFocusPolicy(Qt::NoFocus);
    cbTra = new QComboBox(this);
    cbRep = new QComboBox(this);
    // Filled after the first show; the status shown on stored orders must not squeeze the name.
    cbRep->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbFrete = new QComboBox(this);
    cbFrete->setObjectName(QStringLiteral("cbFrete"));
    chbComplemento = new QCheckBox(QStringLiteral("Complemento"), this);
    chbComplemento->setToolTip(QStringLiteral("Pedido Complemento"));
    chbRetira = new QCheckBox(QStringLiteral("Retira"), this);
    chbPicado = new QCheckBox(QStringLiteral("Picado"), this);
    mmObservacao = new QPlainTextEdit(this);
    mmObservacao->setObjectName(QStringLiteral("mmObservacao"));
    mmObservacao->setMaximumHeight(50);

    cab->addWidget(rotulo(QStringLiteral("Pedido:"), this, true), 0, 0);
    cab->addWidget(edCodigo, 0, 1);
    cab->addWidget(rotulo(QStringLiteral("Emissão:"), this, true), 0, 2);
    cab->addWidget(meEmissao, 0, 3);
    lbStatus = new QLabel(QStringLiteral("Status:"), this);
    cab->addWidget(lbStatus, 0, 4);
    cab->addWidget(lb3dStatus, 0, 5);
    cab->addWidget(chbEmailEnviado, 0, 6);
    cab->addWidget(lbCliente, 1, 0);
    cab->addWidget(cbCli, 1, 1, 1, 3);
    cab->addWidget(edCli, 1, 4);
    cab->addWidget(sbCep, 1, 5);
    cab->addWidget(chbCotacao, 1, 6);
    cab->addWidget(new QLabel(QStringLiteral("Transportadora:"), this), 2, 0);
    cab->addWidget(edTra, 2, 1);
    cab->addWidget(SpeedButton4, 2, 2);
    cab->addWidget(cbTra, 2, 3);
    cab->addWidget(new QLabel(QStringLiteral("Representante:"), this), 2, 4);
    cab->addWidget(cbRep, 2, 5, 1, 2);
    cab->addWidget(new QLabel(QStringLiteral("Frete:"), this), 3, 0);
    cab->addWidget(cbFrete, 3, 1);
    cab->addWidget(chbComplemento, 3, 2);
    cab->addWidget(chbRetira, 3, 3);
    cab->addWidget(chbPicado, 3, 4);
    cab->addWidget(new QLabel(QStringLiteral("Observações:"), this), 4, 0);
    cab->addWidget(mmObservacao, 4, 1, 1, 6);

    // ---- unregistered customer ----
    sbCliente = new QWidget(this);
    sbCliente->setObjectName(QStringLiteral("sbCliente"));
    auto* cn = new QGridLayout(sbCliente);
    edRazao = campo(QStringLiteral("edRazao"), 55, sbCliente);
    cbFisJur = new QComboBox(sbCliente);
    cbFisJur->addItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    // Starts on Jurídica before trocaFisJur is connected, so the company fields show and the
    // personal panel is hidden by hand below.
    cbFisJur->setCurrentIndex(1);
    edEndereco = campo(QStringLiteral("edEndereco"), 55, sbCliente);
    edNumero = campo(QStringLiteral("edNumero"), 10, sbCliente);
    edBairro = campo(QStringLiteral("edBairro"), 20, sbCliente);
    meCep = campo(QStringLiteral("meCep"), 0, sbCliente);
    meCep->setInputMask(QStringLiteral("99999-999; "));
    edCidade = campo(QStringLiteral("edCidade"), 30, sbCliente);
    edUF = campo(QStringLiteral("edUF"), 2, sbCliente);
    cbUF = new QComboBox(sbCliente);
    meFone1 = campo(QStringLiteral("meFone1"), 0, sbCliente);
    meFone1->setInputMask(QStringLiteral("(9999)9999-9999; "));
    meFax = campo(QStringLiteral("meFax"), 0, sbCliente);
    meFax->setInputMask(QStringLiteral("(9999)9999-9999; "));
    edEmail = campo(QStringLiteral("edEmail"), 50, sbCliente);
    edHomePage = campo(QStringLiteral("edHomePage"), 40, sbCliente);
    pJuridica = new QWidget(sbCliente);
    auto* pj = new QHBoxLayout(pJuridica);
    meCNPJ = campo(QStringLiteral("meCNPJ"), 0, pJuridica);
    meCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99; "));
    edInsc_Estadual = campo(QStringLiteral("edInsc_Estadual"), 20, pJuridica);
    pj->addWidget(new QLabel(QStringLiteral("CNPJ:"), pJuridica));
    pj->addWidget(meCNPJ);
    pj->addWidget(new QLabel(QStringLiteral("Inscrição:"), pJuridica));
    pj->addWidget(edInsc_Estadual);
    pFisica = new QWidget(sbCliente);
    auto* pf = new QHBoxLayout(pFisica);
    edRG = campo(QStringLiteral("edRG"), 20, pFisica);
    meCPF = campo(QStringLiteral("meCPF"), 0, pFisica);
    meCPF->setInputMask(QStringLiteral("999.999.999-99; "));
    pf->addWidget(new QLabel(QStringLiteral("RG:"), pFisica));
    pf->addWidget(edRG);
    pf->addWidget(new QLabel(QStringLiteral("CPF:"), pFisica));
    pf->addWidget(meCPF);
    // The two panels share one grid cell and trocaFisJur shows only one of them. Here pFisica
    // starts hidden.
    pFisica->hide();
    cn->addWidget(rotulo(QStringLiteral("Razão Social:"), sbCliente, true), 0, 0);
    cn->addWidget(edRazao, 0, 1, 1, 3);
    cn->addWidget(new QLabel(QStringLiteral("Física/Jurídica:"), sbCliente), 0, 4);
    cn->addWidget(cbFisJur, 0, 5);
    cn->addWidget(new QLabel(QStringLiteral("Endereço:"), sbCliente), 1, 0);
    cn->addWidget(edEndereco, 1, 1, 1, 3);
    cn->addWidget(new QLabel(QStringLiteral("No.:"), sbCliente), 1, 4);
    cn->addWidget(edNumero, 1, 5);
    cn->addWidget(new QLabel(QStringLiteral("Bairro:"), sbCliente), 2, 0);
    cn->addWidget(edBairro, 2, 1);
    cn->addWidget(new QLabel(QStringLiteral("CEP:"), sbCliente), 2, 2);
    cn->addWidget(meCep, 2, 3);
    cn->addWidget(new QLabel(QStringLiteral("Cidade:"), sbCliente), 2, 4);
    cn->addWidget(edCidade, 2, 5);
    cn->addWidget(new QLabel(QStringLiteral("UF:"), sbCliente), 3, 0);
    cn->addWidget(edUF, 3, 1);
    cn->addWidget(cbUF, 3, 2);
    cn->addWidget(new QLabel(QStringLiteral("Fone:"), sbCliente), 3, 3);
    cn->addWidget(meFone1, 3, 4);
    cn->addWidget(new QLabel(QStringLiteral("Fax:"), sbCliente), 3, 5);
    cn->addWidget(meFax, 3, 6);
    cn->addWidget(new QLabel(QStringLiteral("E-mail:"), sbCliente), 4, 0);
    cn->addWidget(edEmail, 4, 1, 1, 2);
    cn->addWidget(new QLabel(QStringLiteral("Home Page:"), sbCliente), 4, 3);
    cn->addWidget(edHomePage, 4, 4, 1, 2);
    cn->addWidget(pJuridica, 5, 0, 1, 4);
    cn->addWidget(pFisica, 5, 0, 1, 4);
    raiz->addWidget(sbCliente);
    // Starts collapsed and disabled; edCliExit or mostraAlt opens it for an unregistered customer.
    abreClienteNovo(false);

    // ---- line entry ----
    auto* entrada = new QGroupBox(QStringLiteral("Incluir >>>"), this);
    auto* le = new QGridLayout(entrada);
    edProInicial = campo(QStringLiteral("edProInicial"), 10, entrada);
    edProInicial->setToolTip(QStringLiteral("Produto"));
    cbProInicial = new QComboBox(entrada);
    SpeedButton1 = new QToolButton(entrada);
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Filtragem de Produtos"));
    // Speed buttons never take the focus: Enter goes from the code straight to the quantity.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    aeQtde = campo(QStringLiteral("aeQtde"), 20, entrada);
    aeQtde->setAlignment(Qt::AlignRight);
    aeQtde->setText(QStringLiteral("1"));
    aeQtde->setToolTip(QStringLiteral("Qtde"));
    AceitaDigitos(aeQtde, QStringLiteral(" \".,"));
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), entrada);
    // Stays disabled until HabilitaAdicionar allows an add.
    btnAdicionar->setEnabled(false);
    aePrecoLiq = campo(QStringLiteral("aePrecoLiq"), 20, entrada);
    aePrecoLiq->setReadOnly(true);
    aePrecoLiq->setEnabled(false);
    aePrecoLiq->setAlignment(Qt::AlignRight);
    aePreco = campo(QStringLiteral("aePreco"), 20, entrada);
    // Hidden; it only holds the gross price text that mostraPrecos writes.
    aePreco->hide();
    edEmbalagem = campo(QStringLiteral("edEmbalagem"), 0, entrada);
    edEmbalagem->setEnabled(false);
    edUnidade = campo(QStringLiteral("edUnidade"), 0, entrada);
    edUnidade->setEnabled(false);
    cbSimilar = new QComboBox(entrada);
    imgProduto = new QLabel(entrada);
    imgProduto->setToolTip(QStringLiteral("Foto Produto"));
    imgProduto->setFixedSize(140, 100);
    imgProduto->setAlignment(Qt::AlignCenter);
    imgProduto->setStyleSheet(QStringLiteral("background: white;"));
    lbDisponivel = new QLabel(entrada);
    lbDisponivel->setObjectName(QStringLiteral("lbDisponivel"));
    lbDisponivel->setAlignment(Qt::AlignRight);
    // Wide enough for the longest stock text, so a change of text does not resize the row.
    lbDisponivel->setMinimumWidth(lbDisponivel->fontMetrics().horizontalAdvance(QStringLiteral("Estoque Abaixo de 10 Peças")) + 8);
    le->addWidget(new QLabel(QStringLiteral("Produto:"), entrada), 0, 0);
    le->addWidget(edProInicial, 0, 1);
    le->addWidget(SpeedButton1, 0, 2);
    le->addWidget(cbProInicial, 0, 3, 1, 3);
    le->addWidget(imgProduto, 0, 6, 3, 1);
    le->addWidget(new QLabel(QStringLiteral("Qtde.:"), entrada), 1, 0);
    le->addWidget(aeQtde, 1, 1);
    le->addWidget(btnAdicionar, 1, 2);
    le->addWidget(new QLabel(QStringLiteral("Preço Líquido.:"), entrada), 1, 3);
    le->addWidget(aePrecoLiq, 1, 4);
    le->addWidget(lbDisponivel, 1, 5);
    le->addWidget(new QLabel(QStringLiteral("Embalagem:"), entrada), 2, 0);
    le->addWidget(edEmbalagem, 2, 1);
    le->addWidget(new QLabel(QStringLiteral("Unidade:"), entrada), 2, 2);
    le->addWidget(edUnidade, 2, 3);
    le->addWidget(new QLabel(QStringLiteral("Similar:"), entrada), 2, 4);
    le->addWidget(cbSimilar, 2, 5);
    raiz->addWidget(entrada);
    // Tab goes from the code to the quantity, then to Adicionar, then to the description list.
    setTabOrder(edProInicial, aeQtde);
    setTabOrder(aeQtde, btnAdicionar);
    setTabOrder(btnAdicionar, cbProInicial);

    // ---- lines ----
    auto* totais = new QHBoxLayout;
    lbQtde = new QLabel(QStringLiteral("0"), this);
    lbQtde->setObjectName(QStringLiteral("lbQtde"));
    DBText1 = new QLabel(this);
    DBText4 = new QLabel(this);
    DBText2 = new QLabel(this);
    pbAcertaPreco = new QProgressBar(this);
    // The bar and its label show only while RecalculaItens runs.
    pbAcertaPreco->hide();
    lbAcertaPreco = new QLabel(this);
    lbAcertaPreco->hide();
    totais->addWidget(new QLabel(QStringLiteral("Ítens Adicionados:"), this));
    totais->addWidget(lbQtde);
    totais->addWidget(new QLabel(QStringLiteral("Total:"), this));
    totais->addWidget(DBText1);
    totais->addWidget(new QLabel(QStringLiteral("Qtde.:"), this));
    totais->addWidget(DBText4);
    totais->addWidget(new QLabel(QStringLiteral("Peso:"), this));
    totais->addWidget(DBText2);
    totais->addStretch();
    totais->addWidget(lbAcertaPreco);
    totais->addWidget(pbAcertaPreco);
    anConferencia = CriaGlobo(this, QStringLiteral("anConferencia"));
    anConferencia->hide();
    raiz->addLayout(totais);
    dbGrid1 = new QTableView(this);
    dbGrid1->setObjectName(QStringLiteral("dbGrid1"));
    // Each column maps a header to a field of linhas_, with a format, an alignment and a width in
    // pixels.
    modelo_ = new ModeloConjunto(linhas_,
                                 {{QStringLiteral("Produto"), QStringLiteral("PRODUTOGRID"), Formato::Texto, Qt::AlignLeft, 330},
                                  {QStringLiteral("Preço"), QStringLiteral("PRECO_LIQUIDO"), Formato::Dinheiro, Qt::AlignRight, 90},
                                  {QStringLiteral("Tabela"), QStringLiteral("TABELA"), Formato::Texto, Qt::AlignCenter, 50},
                                  {QStringLiteral("Qtde."), QStringLiteral("QTDE"), Formato::Quantidade, Qt::AlignRight, 70},
                                  {QStringLiteral("Total"), QStringLiteral("TOTAL"), Formato::Dinheiro, Qt::AlignRight, 100},
                                  {QStringLiteral("Promoção"), QStringLiteral("PROMOCAOGRID"), Formato::Marcador, Qt::AlignCenter, 70},
                                  {QStringLiteral("Peso"), QStringLiteral("PESOTEXTO"), Formato::Texto, Qt::AlignRight, 70},
                                  {QStringLiteral("Peso Total"), QStringLiteral("PESOGRIDTEXTO"), Formato::Texto, Qt::AlignRight, 80}},
                                 this);
    ConfiguraGrade(dbGrid1, modelo_, true);
    // Owned by the grid. It asks linhaDiverge for every cell it paints.
    delegado_ = new DelegadoLinhasPedido(*this, dbGrid1);
    dbGrid1->setItemDelegate(delegado_);
    // Moving to another row shows that line's product picture.
    connect(dbGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostraFotoDaLinha(); });
    // Enter (the toolkit's activated) and a double click open the line editor.
    connect(dbGrid1, &QTableView::activated, this, [this] { TIncAltPedVendasPrecos::AbrePrecos(*this); });
    connect(dbGrid1, &QTableView::doubleClicked, this, [this] { TIncAltPedVendasPrecos::AbrePrecos(*this); });
    // Several rows can be selected, but the delete acts only on the current row.
    dbGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    raiz->addWidget(dbGrid1, 1);

    // ---- payment ----
    auto* pgto = new QHBoxLayout;
    edNParcelas = campo(QStringLiteral("edNParcelas"), 2, this);
    edNParcelas->setText(QStringLiteral("1"));
    edNParcelas->setMaximumWidth(40);
    pgto->addWidget(new QLabel(QStringLiteral("No. de Parcelas:"), this));
    pgto->addWidget(edNParcelas);
    pgto->addWidget(new QLabel(QStringLiteral("Prazos:"), this));
    // Only the first term starts visible and enabled. edNParcelasChange then shows as many terms
    // as PrazosMostrados gives.
    for (int n = 1; n <= PrazosPagamento; ++n) {
        QLineEdit* e = campo(QStringLiteral("edPrazo%1").arg(n), 3, this);
        e->setText(QStringLiteral("0"));
        e->setMaximumWidth(40);
        e->setVisible(n == 1);
        e->setEnabled(n == 1);
        edPrazo << e;
        pgto->addWidget(e);
        // The event filter runs each term field's check through passoSaida when the field loses
        // the focus.
        e->installEventFilter(this);
    }
    EdNParcelasOS = campo(QStringLiteral("EdNParcelasOS"), 2, this);
    EdNParcelasOS->setText(QStringLiteral("1"));
    EdNParcelasOS->hide();
    // The second (OS) set is never shown. mostraAlt fills it from the stored order,
    // umaParcelaAVista resets it, and pagamento passes it on.
    for (int n = 1; n <= PrazosPagamento; ++n) {
        QLineEdit* e = campo(QStringLiteral("edPrazoOS%1").arg(n), 3, this);
        e->setText(QStringLiteral("0"));
        e->hide();
        edPrazoOS << e;
    }
    chbAVista = new QCheckBox(QStringLiteral("À Vista"), this);
    lbPrazo = new QLabel(QStringLiteral("Prazo:"), this);
    lbPrazo->hide();
    // The term list loads from the register only when dropped down, and only after chbAVistaClick
    // has set recarregaPrazos_.
    cbPrazos = new ListaAoAbrir([this] { preenchePrazosAVista(); }, this);
    cbPrazos->setObjectName(QStringLiteral("cbPrazos"));
    cbPrazos->hide();
    lbDesconto = new QLabel(QStringLiteral("Desconto"), this);
    lbDesconto->hide();
    pgto->addStretch();
    pgto->addWidget(chbAVista);
    pgto->addWidget(lbPrazo);
    pgto->addWidget(cbPrazos);
    pgto->addWidget(lbDesconto);
    raiz->addLayout(pgto);

    // ---- commands ----
    auto* comandos = new QHBoxLayout;
    btIncluiPedido = new QPushButton(QStringLiteral("Salvar"), this);
    BTExcluirItem = new QPushButton(QStringLiteral("Excluir Ítem"), this);
    btAtuPre = new QPushButton(QStringLiteral("Atualizar Preços"), this);
    // The own colour would hide that the button is off while the screen is held.
    btAtuPre->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; color: #5587B9; }"
                                           " QPushButton:disabled { color: palette(mid); }"));
    lbCtrlS = new ParAtalho(QStringLiteral("Ctrl + S "), QStringLiteral(" Salvar"), this);
    lbCtrlI = new ParAtalho(QStringLiteral("Crtl + I  "), QStringLiteral(" Incluir Ítem"), this);
    lbCtrlE = new ParAtalho(QStringLiteral("Crtl + E "), QStringLiteral(" Excluir Ítem"), this);
    lbCtrlA = new ParAtalho(QStringLiteral("Ctrl + A  "), QStringLiteral(" Ativar"), this);
    // The shortcut pairs start hidden and disabled. Their enabled state mirrors the commands, and
    // teclaPrevia tests it before acting on the keys.
    for (ParAtalho* par : {lbCtrlS, lbCtrlI, lbCtrlE, lbCtrlA}) {
        par->hide();
        par->setEnabled(false);
    }
    comandos->addWidget(btIncluiPedido);
    comandos->addWidget(BTExcluirItem);
    comandos->addWidget(btAtuPre);
    comandos->addStretch();
    raiz->addLayout(comandos);
    criaBarraStatus();
    BTExcluirItem->setEnabled(false);
    montaMenu();

    // ---- wiring ----
    for (QWidget* w : {static_cast<QWidget*>(edProInicial), static_cast<QWidget*>(aeQtde), static_cast<QWidget*>(edCli),
                       static_cast<QWidget*>(edTra), static_cast<QWidget*>(edCodFat), static_cast<QWidget*>(edUF),
                       static_cast<QWidget*>(edNParcelas), static_cast<QWidget*>(meEmissao)})
        w->installEventFilter(this);
    // Any text change in any line edit, including the hidden ones and those of the unregistered
    // customer panel, re-checks the save and add controls.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, [this] { mudanca(); });
    connect(cbFrete, &QComboBox::currentTextChanged, this, [this] { mudanca(); });
    connect(cbCli, &QComboBox::currentTextChanged, this, [this] { mudanca(); });
    connect(edNParcelas, &QLineEdit::textEdited, this, [this] { edNParcelasChange(); });
    // The address turns blue once it contains '@'.
    connect(edEmail, &QLineEdit::textChanged, this, [this](const QString& t) {
        edEmail->setStyleSheet(t.contains(QLatin1Char('@')) ? QStringLiteral("color: blue;") : QStringLiteral("color: black;"));
    });
    connect(cbFisJur, &QComboBox::currentIndexChanged, this, [this] { trocaFisJur(); });
    // Picking a state in the list writes its code into edUF.
    connect(cbUF, &QComboBox::activated, this, [this] { edUF->setText(cadastros_.CodigoUF(cbUF->currentText())); });
    // A blank entry is ignored. Otherwise the similar product goes through the same step as a
    // typed code.
    connect(cbSimilar, &QComboBox::activated, this, [this] {
        if (cbSimilar->currentText().trimmed().isEmpty())
            return;
        edProInicial->setText(cbSimilar->currentText());
        edProInicialExit();
    });
    // Each box keeps its "T"/"F" text in a member, and cabecalho() saves that member rather than
    // reading the box.
    auto flag = [this](QCheckBox* caixa, QString* valor) {
        connect(caixa, &QCheckBox::toggled, this, [this, valor](bool marcado) {
            *valor = textoSimNao(marcado);
            mudanca();
        });
    };
    flag(chbCotacao, &xchbCotacao);
    flag(chbRetira, &xchbRetira);
    flag(chbPicado, &xchbPicado);
    flag(chbComplemento, &xchbComplemento);
    connect(chbAVista, &QCheckBox::clicked, this, [this] { chbAVistaClick(); });
    connect(cbPrazos, &QComboBox::activated, this, [this] { cbPrazosEscolhe(); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    connect(lbCtrlI, &ParAtalho::acionado, this, [this] { btnAdicionarClick(); });
    connect(BTExcluirItem, &QPushButton::clicked, this, [this] { lbCtrlEClick(); });
    connect(lbCtrlE, &ParAtalho::acionado, this, [this] { lbCtrlEClick(); });
    connect(btIncluiPedido, &QPushButton::clicked, this, [this] { lbCtrlSClick(); });
    connect(lbCtrlS, &ParAtalho::acionado, this, [this] { lbCtrlSClick(); });
    connect(lbCtrlA, &ParAtalho::acionado, this, [this] { Ativar(); });
    // Acts only for an order still being typed. It re-prices every line and then saves just as
    // Ctrl+S would.
    connect(btAtuPre, &QPushButton::clicked, this, [this] {
        if (status_ != Digitado)
            return;
        RecalculaItens();
        lbCtrlSClick();
    });
    connect(cbProInicial, &QComboBox::activated, this, [this] { cbProInicialEscolhe(); });
    // F5 or the button works as a toggle: it closes any open product browser window, and otherwise
    // asks the hook to open one.
    auto abreProdutos = [this] {
        if (FormExiste(QStringLiteral("ConProdutos"))) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName().compare(QStringLiteral("ConProdutos"), Qt::CaseInsensitive) == 0)
                    w->close();
            }
        } else if (ligacoesPedido().abreProdutos) {
            ligacoesPedido().abreProdutos(this);
        }
    };
    connect(SpeedButton1, &QToolButton::clicked, this, abreProdutos);
    connect(SpeedButton4, &QToolButton::clicked, this, [this] {
        if (ligacoesPedido().abreTransportadoras)
            ligacoesPedido().abreTransportadoras(this, edTra, [tela = QPointer<TIncAltPedVendas>(this)](const QString& codigo) {
                if (tela)
                    tela->escolheTransportadora(codigo);
            });
    });
    registraAtalho(QLatin1Char('S'), lbCtrlS);
    registraAtalho(QLatin1Char('I'), lbCtrlI);
    registraAtalho(QLatin1Char('A'), lbCtrlA);
}

// ---- show ----

void TIncAltPedVendas::showEvent(QShowEvent* evento)
{
    TelaBase::showEvent(evento);
    // The property makes the setup below run only on the first show. A later show after a hide
    // keeps the screen as it is.
    if (property("mostrada").toBool())
        return;
    setProperty("mostrada", true);
    Globais& g = Globais::atual();
    // Cleared so that saves made before any close attempt still send the order and prepare the
    // next one.
    xOnClose = false;
    limpaProduto();
    chbCotacao->hide();
    edCodFat->setText(g.CodFat);
    // A shop without a billing code types it here; with one the box stays out of the way.
    sbCep->setVisible(g.CodFat.trimmed().isEmpty());
    // DescMax "S" turns the automatic maximum discount on. Ctrl+D switches it afterwards.
    xDescontoMaxAuto = g.DescMax == QLatin1String("S");
    cbFrete->clear();
    cbFrete->addItems({QStringLiteral("CIF"), QStringLiteral("FOB")});
    cbFrete->setCurrentIndex(0);
    chbRetira->hide();
    chbPicado->hide();
    if (modo_ == ModoPedido::Inc)
        mostraInc();
    else
        mostraAlt();
    // The loading above fires textChanged and may already have enabled saving. It is turned off
    // again, so only a change made after the show enables it.
    for (QWidget* w : {static_cast<QWidget*>(btIncluiPedido), static_cast<QWidget*>(lbCtrlS)})
        w->setEnabled(false);
    edCodigo->setFocus();
}

void TIncAltPedVendas::mostraInc()
{
    setWindowTitle(QStringLiteral("Inclui Pedido"));
    status_ = Digitado;
    lb3dStatus->setText(Digitado);
    lb3dStatus->hide();
    lbStatus->hide();
    // true lets chbAVistaClick reset the instalments when cash is ticked.
    xTagAVISTA = true;
    // A new code and ID are made before the lines load, so carregaLinhas reads the lines stored
    // under the new ID.
    NovoCodigoPedido();
    carregaLinhas();
    meEmissao->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    xchbCotacao = xchbRetira = xchbPicado = xchbComplemento = QStringLiteral("F");
    chbEmailEnviado->hide();
    abreClienteNovo(false);

    // The shop's own customer, when registered, is preselected together with its freight mode (1
    // gives CIF at index 0, anything else FOB) and its carrier.
    const std::optional<ClientePedido> loja = cadastros_.ClienteDaLoja();
    if (loja) {
        Cliente = loja->cliente;
        cbCli->clear();
        cbCli->addItem(loja->razao);
        cbCli->setCurrentIndex(0);
        cbFrete->setCurrentIndex(loja->modFrete == 1 ? 0 : 1);
    }
    // When no carrier is found, Transportadora stays 0 and the list stays empty.
    Transportadora = 0;
    cbTra->clear();
    if (const auto t = cadastros_.TransportadoraPorNumero(loja ? loja->transportadora : 0)) {
        Transportadora = t->transportadora;
        edTra->setText(t->codigo);
        cbTra->addItem(t->razao);
        cbTra->setCurrentIndex(0);
    }
    cbRep->clear();
    if (const auto r = cadastros_.Representante()) {
        Representante = r->representante;
        cbRep->addItem(r->razao);
        cbRep->setCurrentIndex(0);
    }
}

void TIncAltPedVendas::mostraAlt()
{
    setWindowTitle(QStringLiteral("Altera Pedido"));
    const std::optional<PedidoGravado> g = pedido_->CarregaPedido(CodigoID);
    // An order that cannot be loaded leaves the screen empty apart from its title.
    if (!g)
        return;
    carregaLinhas();
    // A stored order's billing code cannot be edited.
    sbCep->setEnabled(false);
    BTExcluirItem->setEnabled(!linhas_->vazio());
    lbCtrlE->setEnabled(!linhas_->vazio());
    const CabecalhoPedido& cab = g->cabecalho;
    chbCotacao->setChecked(cab.cotacao == QLatin1String("T"));
    chbRetira->setChecked(cab.retira == QLatin1String("T"));
    chbPicado->setChecked(cab.picado == QLatin1String("T"));
    chbComplemento->setChecked(cab.complemento == QLatin1String("T"));
    chbEmailEnviado->setChecked(g->emailEnviado == QLatin1String("T"));
    edCodFat->setText(cab.cep);
    Cliente = cab.cliente;
    edCodigo->setText(cab.codPedido);
    Representante = cab.representante;
    Transportadora = cab.transportadora;
    PlanoConta = g->planoConta;
    CodigoIDSrv = g->pedidoSrv;
    xEmailCliente = cab.email;

    // false while restoring, so chbAVistaClick below keeps the instalments just loaded. It is set
    // to true again afterwards.
    xTagAVISTA = false;
    TipoPgto = g->pagamento.tipoPgto;
    // At least one instalment, so a stored 0 shows as 1.
    edNParcelas->setText(QString::number(qMax(1, g->pagamento.nParcelas)));
    // Must run before the terms are filled: it resets every term to 0 and shows as many as the
    // count asks for.
    edNParcelasChange();
    for (int n = 0; n < PrazosPagamento; ++n) {
        edPrazo[n]->setText(QString::number(g->pagamento.prazos[size_t(n)]));
        edPrazoOS[n]->setText(QString::number(g->pagamento.prazosOs[size_t(n)]));
    }
    if (cab.aVista) {
        chbAVista->setChecked(true);
        // chbAVistaClick clears xDesconto, so the stored discount is set only after it.
        chbAVistaClick();
        xDesconto = cab.descontoAVista;
        lbDesconto->setText(TextoDescontoAVista(xDesconto));
        lbDesconto->show();
        cbPrazos->clear();
        // Until the list is dropped down it holds only the stored term. preenchePrazosAVista then
        // loads the full list and keeps this choice when it finds it there.
        cbPrazos->addItem(PrazoAVistaGravado(cab.prazoAVista, g->pagamento.prazos[0]));
        cbPrazos->setCurrentIndex(0);
    }
    xTagAVISTA = true;
    status_ = g->status;
    lb3dStatus->setText(status_);
    lb3dStatus->show();
    lbStatus->show();
    // Reactivating (Ctrl+A) is offered only for a cancelled order.
    lbCtrlA->setEnabled(status_ == QLatin1String("Cancelado"));

    meEmissao->setText(cab.emissao.toString(QStringLiteral("dd/MM/yyyy")));
    edCli->setText(g->codCliente);
    cbCli->clear();
    cbCli->addItem(g->razaoCliente);
    cbRep->clear();
    cbRep->addItem(g->razaoRepresentante);
    edTra->setText(g->codTransportadora);
    cbTra->clear();
    cbTra->addItem(g->razaoTransportadora);
    // An unknown freight type gives −1, which leaves no freight selected.
    cbFrete->setCurrentIndex(cbFrete->findText(cab.tipoFrete));
    mmObservacao->setPlainText(cab.obs);
    if (cab.clienteNovo) {
        abreClienteNovo(true);
        const ClienteNovoPedido& n = cab.cn;
        edRazao->setText(n.razao);
        edEndereco->setText(n.endereco);
        edNumero->setText(n.numero);
        edBairro->setText(n.bairro);
        meCep->setText(n.cep);
        cbFisJur->setCurrentIndex(n.fisJur == QLatin1String("F") ? 0 : 1);
        if (n.fisJur == QLatin1String("F")) {
            edRG->setText(n.rg);
            meCPF->setText(n.cpf);
        } else {
            meCNPJ->setText(n.cnpj);
            edInsc_Estadual->setText(n.inscEstadual);
        }
        meFone1->setText(n.fone1);
        meFax->setText(n.fax);
        edCidade->setText(n.cidade);
        edUF->setText(n.uf);
        edEmail->setText(n.email);
        edHomePage->setText(n.homePage);
    } else {
        abreClienteNovo(false);
    }
    xClienteNovo = cab.clienteNovo;
}

void TIncAltPedVendas::NovoCodigoPedido()
{
    const std::optional<PedidoLocal::CodigoNovo> novo = pedido_->NovoCodigoPedido(Globais::atual().MascaraPedido);
    // When no code can be made, the previous code and IDs stay as they were.
    if (!novo)
        return;
    edCodigo->setText(novo->codigo);
    CodigoID = novo->codigoID;
    CodigoIDSrv = novo->codigoIDSrv;
}

void TIncAltPedVendas::carregaLinhas()
{
    // The current row is kept across the reload when it still exists. Item caches the line count.
    const int atual = dbGrid1->currentIndex().row();
    pedido_->CarregaLinhas(*linhas_, CodigoID);
    Item = linhas_->quantidade();
    if (atual >= 0 && atual < Item)
        dbGrid1->setCurrentIndex(modelo_->index(atual, 0));
    atualizaTotais();
}

void TIncAltPedVendas::atualizaTotais()
{
    const TotaisPedido t = Totais(*linhas_);
    lbQtde->setText(t.linhas);
    DBText1->setText(t.total);
    DBText4->setText(t.quantidade);
    DBText2->setText(t.peso);
}

// ---- exit steps and the common change step ----

bool TIncAltPedVendas::eventFilter(QObject* objeto, QEvent* evento)
{
    // executandoSaida_ stops a focus-out caused by a step's own message box or setFocus from
    // starting another step while one is running.
    if (evento->type() == QEvent::FocusOut && !executandoSaida_)
        passoSaida(objeto);
    // Acts only when a customer code is typed and the hook is set.
    if (objeto == lbCliente && evento->type() == QEvent::MouseButtonRelease && !edCli->text().trimmed().isEmpty() &&
        ligacoesPedido().abreCadastroCliente)
        ligacoesPedido().abreCadastroCliente(this, edCli->text());
    return TelaBase::eventFilter(objeto, evento);
}

void TIncAltPedVendas::passoSaida(QObject* campo)
{
    // Exactly one step runs per call, chosen by which field lost the focus.
    executandoSaida_ = true;
    if (campo == edProInicial)
        edProInicialExit();
    else if (campo == aeQtde)
        aeQtdeExit();
    else if (campo == edCli)
        edCliExit();
    else if (campo == edTra)
        edTraExit();
    else if (campo == edCodFat)
        edCodFatExit();
    else if (campo == edUF)
        edUFExit();
    else if (campo == edNParcelas)
        edNParcelasExit();
    else if (campo == meEmissao)
        dataEmissaoValida(true);
    else if (const int n = int(edPrazo.indexOf(static_cast<QLineEdit*>(campo))); n >= 0) {
        // A bad term shows its message and takes the focus back. Either way the field is rewritten
        // with the value LePrazo returned.
        const PrazoDigitado p = LePrazo(edPrazo[n]->text());
        if (!p.mensagem.isEmpty()) {
            mensagens().informacao(p.mensagem);
            edPrazo[n]->setFocus();
        }
        edPrazo[n]->setText(QString::number(p.valor));
    }
    executandoSaida_ = false;
}

void TIncAltPedVendas::mudanca()
{
    CtrlSSalvar();
    HabilitaAdicionar();
}

bool TIncAltPedVendas::dataEmissaoValida(bool avisa)
{
    const QDate d = QDate::fromString(meEmissao->text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid() && avisa) {
        mensagens().erro(QStringLiteral("Data de ") + meEmissao->toolTip() + QStringLiteral(" inválida!"));
        meEmissao->setFocus();
    }
    return d.isValid();
}

void TIncAltPedVendas::CtrlSSalvar()
{
    // An untouched emission date reads as "//" (the slashes with no digits), and that comparison
    // is passed as the empty-date flag.
    const bool podeSalvar = PodeSalvar({status_, !linhas_->vazio(), edCodigo->text(), cbCli->currentText(),
                                         edCodFat->text(), cbFrete->currentText(),
                                         meEmissao->text() == QLatin1String("//")});
    btIncluiPedido->setEnabled(podeSalvar);
    lbCtrlS->setEnabled(podeSalvar);
}

void TIncAltPedVendas::HabilitaAdicionar()
{
    // nullopt leaves both add controls as they were.
    const std::optional<bool> pode = PodeAdicionar(status_, edProInicial->text(), edCodFat->text(), aeQtde->text());
    if (!pode)
        return;
    btnAdicionar->setEnabled(*pode);
    lbCtrlI->setEnabled(*pode);
}

void TIncAltPedVendas::edCodFatExit()
{
    if (!CodigoFaturamentoValido(edCodFat->text())) {
        mensagens().informacao(QStringLiteral("Codigo inválido"));
        edCodFat->setFocus();
        return;
    }
    // A valid code locks the box. focaCep unlocks it when a product or quantity needs it.
    sbCep->setEnabled(false);
}

bool TIncAltPedVendas::cepVazio() const
{
    return edCodFat->text().isEmpty();
}

void TIncAltPedVendas::focaCep()
{
    sbCep->show();
    sbCep->setEnabled(true);
    // The window is brought forward before the field takes the focus, since the call can come
    // while another window is active, such as the product browser.
    activateWindow();
    edCodFat->setFocus();
}

void TIncAltPedVendas::edCliExit()
{
    const Globais& g = Globais::atual();
    const PassoCliente passo = PassoDoCliente(cadastros_, edCli->text(), g.MascaraCliente, g.MascaraTransportadora);
    // A blank code clears the customer without a message.
    if (passo.resultado == PassoCliente::Resultado::Vazio) {
        cbCli->setCurrentIndex(-1);
        Cliente = 0;
        return;
    }
    // The field is rewritten with the code as the step returned it, even when no customer was
    // found.
    edCli->setText(passo.codigo);
    if (passo.resultado == PassoCliente::Resultado::NaoEncontrado) {
        mensagens().informacao(QStringLiteral("Cliente não encontrado."));
        Cliente = 0;
        xEmailCliente.clear();
        cbCli->setCurrentIndex(-1);
        edCli->setFocus();
        return;
    }
    Cliente = passo.cliente.cliente;
    xEmailCliente = passo.cliente.email;
    cbCli->clear();
    cbCli->addItem(passo.cliente.razao);
    cbCli->setCurrentIndex(0);
    // A customer with its own carrier sets that carrier and runs the carrier step at once.
    if (!passo.codTransportadora.isEmpty()) {
        edTra->setText(passo.codTransportadora);
        edTraExit();
    }
    // A customer with documents opens the titles window through its hook.
    if (passo.temDocumentos && ligacoesPedido().abreTitulos)
        ligacoesPedido().abreTitulos(this, Cliente);
    // The unregistered customer panel opens only for such a customer. Otherwise its fields are
    // cleared, so nothing typed earlier lingers there.
    abreClienteNovo(passo.clienteNovo);
    if (!passo.clienteNovo)
        limpaClienteNovo();
    xClienteNovo = passo.clienteNovo;
}

void TIncAltPedVendas::escolheTransportadora(const QString& codigo)
{
    // The carrier counts as soon as it is chosen: the order may be closed without leaving the field.
    edTra->setText(codigo);
    // The flag keeps focus-outs raised inside the carrier step, such as from its message box, from
    // starting other steps.
    executandoSaida_ = true;
    edTraExit();
    executandoSaida_ = false;
    edTra->setFocus();
}

void TIncAltPedVendas::edTraExit()
{
    const PassoTransportadora passo =
        PassoDaTransportadora(cadastros_, edTra->text(), Globais::atual().MascaraTransportadora);
    // A blank code clears the carrier without a message. A code that is not found keeps the focus
    // in the field.
    if (passo.resultado == PassoTransportadora::Resultado::Vazio) {
        cbTra->setCurrentIndex(-1);
        Transportadora = 0;
        return;
    }
    edTra->setText(passo.codigo);
    if (passo.resultado == PassoTransportadora::Resultado::NaoEncontrada) {
        mensagens().informacao(QStringLiteral("Transportadora não encontrada."));
        Transportadora = 0;
        cbTra->setCurrentIndex(-1);
        edTra->setFocus();
        return;
    }
    Transportadora = passo.transportadora.transportadora;
    cbTra->clear();
    cbTra->addItem(passo.transportadora.razao);
    cbTra->setCurrentIndex(0);
}

void TIncAltPedVendas::abreClienteNovo(bool aberto)
{
    sbCliente->setEnabled(aberto);
    // Collapsed to one pixel rather than hidden. Being disabled, its fields cannot take the focus
    // while collapsed.
    sbCliente->setMaximumHeight(aberto ? 137 : 1);
    sbCliente->setMinimumHeight(aberto ? 137 : 1);
}

void TIncAltPedVendas::limpaClienteNovo()
{
    for (QLineEdit* e : sbCliente->findChildren<QLineEdit*>())
        e->clear();
}

void TIncAltPedVendas::trocaFisJur()
{
    const bool fisica = cbFisJur->currentIndex() == 0;
    pFisica->setVisible(fisica);
    pFisica->setEnabled(fisica);
    pJuridica->setVisible(!fisica);
    pJuridica->setEnabled(!fisica);
    // The fields of the kind not chosen are cleared, so their numbers are blank when cabecalho
    // reads them.
    if (fisica) {
        meCNPJ->clear();
        edInsc_Estadual->clear();
    } else {
        edRG->clear();
        meCPF->clear();
    }
}

void TIncAltPedVendas::preencheUFs()
{
    // Loaded only once, on the first UF exit. The first entry is blank, so an empty UF selects it.
    if (ufsCarregadas_)
        return;
    ufsCarregadas_ = true;
    cbUF->clear();
    cbUF->addItem(QStringLiteral("   "));
    cbUF->addItems(cadastros_.UFs());
}

void TIncAltPedVendas::edUFExit()
{
    preencheUFs();
    edUF->setStyleSheet(QStringLiteral("background: #F2F2F2;"));
    if (edUF->text().trimmed().isEmpty()) {
        cbUF->setCurrentIndex(0);
        return;
    }
    // The code is looked up in upper case. An unknown code shows a message and keeps the focus in
    // the field.
    const QString descricao = cadastros_.DescricaoUF(edUF->text().toUpper());
    if (descricao.isEmpty()) {
        mensagens().informacao(QStringLiteral("UF inválido."));
        edUF->setFocus();
        return;
    }
    cbUF->setCurrentIndex(cbUF->findText(descricao));
}

// ---- lines ----

ContextoPreco TIncAltPedVendas::contextoPreco() const
{
    // Prices depend on the shop name, the automatic maximum discount switch and the current cash
    // discount.
    return ContextoPreco{Globais::atual().EmpresaNome, xDescontoMaxAuto, xDesconto};
}

void TIncAltPedVendas::CarregaImagem(const QString& nomeImagem)
{
    const Globais& g = Globais::atual();
    const FotoProduto foto = CarregaFotoProduto(g.CaminhoImagens, nomeImagem, g.CaminhoSistema);
    // Proportional and centred; a picture larger than the box is shrunk to fit it.
    const bool maior = foto.imagem.width() > imgProduto->width() || foto.imagem.height() > imgProduto->height();
    // foto.ajusta asks for scaling even when the picture already fits.
    imgProduto->setPixmap(foto.ajusta || maior ? foto.imagem.scaled(imgProduto->size(), Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation)
                                               : foto.imagem);
}

void TIncAltPedVendas::edProInicialExit()
{
    // The product is priced with the billing code, so the code is asked for first.
    if (edCodFat->text().isEmpty()) {
        mensagens().informacao(QStringLiteral("Digitar o CEP antes de adicionar o Produto"));
        focaCep();
        return;
    }
    // Codes are matched trimmed and in upper case.
    const QString codigo = edProInicial->text().trimmed().toUpper();
    if (codigo.isEmpty()) {
        cbProInicial->setCurrentIndex(-1);
        digitacao_.limpa();
        return;
    }
    const std::optional<ProdutoPedido> lido = pedido_->LeProduto(codigo);
    if (!lido) {
        digitacao_.limpa();
        mensagens().informacao(QStringLiteral("Produto não encontrado."));
        edProInicial->clear();
        cbProInicial->setCurrentIndex(-1);
        edProInicial->setFocus();
        return;
    }
    // The typed-line state is loaded before the fields show its quantity and prices.
    digitacao_.carrega(*lido, contextoPreco(), edCodFat->text());
    const ProdutoPedido& p = *lido;
    cbProInicial->clear();
    cbProInicial->addItem(p.descricao);
    cbProInicial->setCurrentIndex(0);
    edEmbalagem->setText(TextoEmbalagem(p.embalagem));
    // Shows the quantity as the state now holds it, which carrega may have set.
    aeQtde->setText(digitacao_.quantidade());
    edUnidade->setText(p.unidade);
    CarregaImagem(p.nomeImagem);
    const FaixaEstoque faixa = FaixaDoEstoque(p.estoque, p.estcon);
    if (!faixa.detalhe.isEmpty()) {
        lbDisponivel->setText(faixa.detalhe);
        lbDisponivel->setStyleSheet(faixa.corDetalhe == FaixaEstoque::Cor::Vermelho ? QStringLiteral("color: red;")
                                    : faixa.corDetalhe == FaixaEstoque::Cor::Marinho ? QStringLiteral("color: navy;")
                                                                                       : QString());
    }
    // The cash discount follows the loaded product's price.
    xDesconto = digitacao_.preco().descontoAVista;
    mostraPrecos();

    const QStringList similares = pedido_->Similares(p.similar);
    // A product with no stock (estoque below 1) that has similar products also opens the product
    // browser, searching for this code.
    if (!similares.isEmpty() && p.estoque < 1 && ligacoesPedido().abreProdutosPesquisando)
        ligacoesPedido().abreProdutosPesquisando(this, codigo);
    cbSimilar->clear();
    cbSimilar->addItems(similares);
    if (!similares.isEmpty())
        cbSimilar->setCurrentIndex(0);
}

void TIncAltPedVendas::cbProInicialEscolhe()
{
    // Only the code is filled in. Its step runs when the code field is left.
    const std::optional<QString> codigo = pedido_->CodigoPorDescricao(cbProInicial->currentText());
    if (codigo)
        edProInicial->setText(*codigo);
}

void TIncAltPedVendas::mostraFotoDaLinha()
{
    const int linha = dbGrid1->currentIndex().row();
    if (linha < 0 || linha >= linhas_->quantidade())
        return;
    const int produto = linhas_->valor(linha, QStringLiteral("PRODUTO")).toInt();
    // A product id of 0 or less keeps the current picture.
    if (produto > 0)
        CarregaImagem(pedido_->NomeImagem(produto));
}

bool TIncAltPedVendas::linhaDiverge(int linha) const
{
    // Called by the delegate for every painted cell, so it reads only the loaded data set and
    // never the database.
    if (linha < 0 || linha >= linhas_->quantidade())
        return false;
    const ConjuntoDados& l = *linhas_;
    const PrecoLinha precos{PedidoLocal::Numero(l, linha, QStringLiteral("PRECO")),
                            l.texto(linha, QStringLiteral("TABELA")).trimmed(),
                            PedidoLocal::Numero(l, linha, QStringLiteral("PR_PRECO")),
                            PedidoLocal::Numero(l, linha, QStringLiteral("PR_PRECO3"))};
    // Once the order left the shop only a change of table still shows.
    return !LinhaConfere(precos, status_ == Digitado);
}

void TIncAltPedVendas::mostraPrecos()
{
    aePreco->setText(TextoDuasCasas(digitacao_.preco().preco));
    aePrecoLiq->setText(TextoDuasCasasSemMilhar(digitacao_.partes().vlrLiq));
}

void TIncAltPedVendas::aeQtdeExit()
{
    if (edCodFat->text().isEmpty()) {
        mensagens().informacao(QStringLiteral("Digitar o CEP antes de adicionar a Qtde."));
        focaCep();
        return;
    }
    // The step may adjust the quantity. The field always shows the state's value, also after a
    // refusal.
    const QString recusa = digitacao_.passoQuantidade(aeQtde->text(), edCodFat->text());
    aeQtde->setText(digitacao_.quantidade());
    if (!recusa.isEmpty()) {
        mensagens().informacao(recusa);
        aeQtde->setFocus();
        return;
    }
    // Prices show only once a product is loaded.
    if (digitacao_.produto())
        mostraPrecos();
}

void TIncAltPedVendas::btnAdicionarClick()
{
    // RecusaLinhas says whether lines may be changed at all, for this status and shop.
    if (const QString recusa = RecusaLinhas(status_, Globais::atual().EmpresaNome); !recusa.isEmpty()) {
        mensagens().informacao(recusa);
        return;
    }
    if (!digitacao_.produto())
        return;
    const ProdutoPedido& p = *digitacao_.produto();
    // verifica gets whether the product is already a line and the cash discount, plus a callback
    // it may use to ask the off-line question.
    const RecusaAdicao recusa = digitacao_.verifica(PedidoLocal::LinhaDoProduto(*linhas_, p.produto) >= 0, xDesconto,
                                                    [] { return mensagens().pergunta(PerguntaForaDeLinha); });
    if (recusa != RecusaAdicao::Nenhuma) {
        if (const QString texto = TextoRecusa(recusa); !texto.isEmpty())
            mensagens().informacao(texto);
        // A product already added sends the focus back to where the code came from. A product not
        // released, or a discount above the maximum, sends it to the code field.
        if (recusa == RecusaAdicao::JaAdicionado)
            devolveFoco();
        else if (recusa == RecusaAdicao::NaoLiberado || recusa == RecusaAdicao::DescontoAcimaDoMaximo)
            edProInicial->setFocus();
        return;
    }
    // The line is appended to the data set, and then the whole order is saved.
    PedidoLocal::AcrescentaLinha(*linhas_, digitacao_.linhaNova(CodigoID, CodigoIDSrv, edCodFat->text()));
    gravaLinhasNovas(p.produto);
}

bool TIncAltPedVendas::gravaLinhasNovas(int produto)
{
    // Clears the status bar field where Ctrl+D shows the maximum discount notice.
    barraStatus()->defineTexto(1, QString());
    // When the save fails the lines are not reloaded, and only the save controls are re-checked.
    if (!GravaPedido()) {
        CtrlSSalvar();
        return false;
    }
    devolveFoco();
    // The reload replaces the in-memory lines with the stored ones. The new line is then found by
    // product and made current.
    carregaLinhas();
    const int linha = PedidoLocal::LinhaDoProduto(*linhas_, produto);
    if (linha >= 0)
        dbGrid1->setCurrentIndex(modelo_->index(linha, 0));
    CtrlSSalvar();
    BTExcluirItem->setEnabled(true);
    lbCtrlE->setEnabled(true);
    return true;
}

void TIncAltPedVendas::devolveFoco()
{
    if (focoExterno_) {
        focoExterno_->setFocus();
        return;
    }
    // The next code is typed over the last one.
    edProInicial->setFocus();
    edProInicial->selectAll();
}

void TIncAltPedVendas::adicionaProduto(const QString& codProduto, const QString& quantidade)
{
    // The browser stays usable while the prices are checked; the order does not change meanwhile.
    if (andamento_)
        return;
    // The browser keeps its focus: the grid it added from gets it back after the add.
    QWidget* foco = QApplication::focusWidget();
    // Only a widget in another window counts. Focus inside this screen leaves devolveFoco to its
    // default.
    focoExterno_ = foco && foco->window() != this ? foco : nullptr;
    edProInicial->setText(codProduto);
    edProInicialExit();
    // A code that is not found stops here, with no quantity step and no add.
    if (digitacao_.produto()) {
        aeQtde->setText(quantidade);
        aeQtdeExit();
        // The add controls follow the new code and quantity before the add runs.
        HabilitaAdicionar();
        btnAdicionarClick();
    }
    focoExterno_ = nullptr;
}

void TIncAltPedVendas::lbCtrlEClick()
{
    if (const QString recusa = RecusaLinhas(status_, Globais::atual().EmpresaNome); !recusa.isEmpty()) {
        mensagens().informacao(recusa);
        return;
    }
    // Only the current row is deleted, even when several rows are selected.
    const int linha = dbGrid1->currentIndex().row();
    if (linha < 0 || linha >= linhas_->quantidade())
        return;
    if (!mensagens().pergunta(QStringLiteral("Exclui Ítem ") + linhas_->texto(linha, QStringLiteral("PRODUTOGRID"))))
        return;
    // The line leaves the data set, and then the order is saved without it.
    linhas_->exclui(linha);
    GravaPedido();
    Item = linhas_->quantidade();
    atualizaTotais();
    const bool temLinhas = !linhas_->vazio();
    BTExcluirItem->setEnabled(temLinhas);
    lbCtrlE->setEnabled(temLinhas);
    CtrlSSalvar();
}

void TIncAltPedVendas::RecalculaItens()
{
    // An empty order is left alone.
    if (linhas_->vazio())
        return;
    pbAcertaPreco->setValue(0);
    pbAcertaPreco->show();
    lbAcertaPreco->show();
    ProgressoTela progresso(pbAcertaPreco, lbAcertaPreco);
    // pedido_ re-prices every line with the current discount context and billing code, reporting
    // through the bar and label, and may show messages.
    pedido_->RecalculaItens(*linhas_, CodigoID, contextoPreco(), edCodFat->text(), progresso, mensagens());
    Item = linhas_->quantidade();
    atualizaTotais();
    pbAcertaPreco->hide();
    lbAcertaPreco->hide();
}

// ---- payment ----

void TIncAltPedVendas::edNParcelasChange()
{
    // An emptied count becomes 1 at once and is selected, so the next digit typed replaces it.
    if (edNParcelas->text().isEmpty()) {
        edNParcelas->setText(QStringLiteral("1"));
        edNParcelas->selectAll();
    }
    const bool galdren = Globais::atual().EmpresaNome == QLatin1String("GALDREN");
    // Every term is reset to 0 and hidden, so changing the count discards the terms already typed.
    for (QLineEdit* e : edPrazo) {
        e->setText(QStringLiteral("0"));
        e->hide();
        e->setEnabled(false);
    }
    // PrazosMostrados decides from the typed count how many term fields show.
    for (int k = 0; k < PrazosMostrados(edNParcelas->text()); ++k) {
        edPrazo[k]->show();
        edPrazo[k]->setEnabled(!galdren);
    }
    CtrlSSalvar();
}

void TIncAltPedVendas::edNParcelasExit()
{
    const ParcelasDigitadas p = LeParcelas(edNParcelas->text());
    // A refused count is replaced by the value LeParcelas returned, and the terms are rebuilt for
    // it.
    if (!p.mensagem.isEmpty()) {
        mensagens().informacao(p.mensagem);
        edNParcelas->setText(QString::number(p.valor));
        edNParcelasChange();
        edNParcelas->setFocus();
        return;
    }
    edNParcelas->setText(QString::number(p.valor));
}

void TIncAltPedVendas::chbAVistaClick()
{
    const bool marcado = chbAVista->isChecked();
    const bool galdren = Globais::atual().EmpresaNome == QLatin1String("GALDREN");
    // Every click clears the cash discount. Choosing a term in cbPrazosEscolhe sets it again.
    xDesconto = 0;
    if (marcado) {
        lbPrazo->show();
        cbPrazos->show();
        lbDesconto->show();
        cbPrazos->clear();
        // The term list is reloaded from the register the next time it is dropped down.
        recarregaPrazos_ = true;
        // Skipped while mostraAlt restores a stored order, so the stored instalments stay.
        if (xTagAVISTA)
            umaParcelaAVista();
        edNParcelas->setEnabled(false);
        EdNParcelasOS->setEnabled(false);
        edPrazo[0]->setEnabled(false);
        edPrazoOS[0]->setEnabled(false);
        return;
    }
    // Unticking outside a restore hides the term list, goes back to one instalment due at once,
    // and re-prices the lines without the discount.
    if (xTagAVISTA) {
        lbPrazo->hide();
        cbPrazos->clear();
        cbPrazos->hide();
        lbDesconto->clear();
        lbDesconto->hide();
        umaParcelaAVista();
        for (QWidget* w : {static_cast<QWidget*>(edNParcelas), static_cast<QWidget*>(EdNParcelasOS),
                           static_cast<QWidget*>(edPrazo[0]), static_cast<QWidget*>(edPrazoOS[0])})
            w->setEnabled(!galdren);
        RecalculaItens();
    }
}

// Both sets of instalments back to one, due at once (the OS set is stored for "TALMOR").
void TIncAltPedVendas::umaParcelaAVista()
{
    edNParcelas->setText(QStringLiteral("1"));
    edNParcelasChange();
    edPrazo[0]->setText(QStringLiteral("0"));
    EdNParcelasOS->setText(QStringLiteral("1"));
    edPrazoOS[0]->setText(QStringLiteral("0"));
}

void TIncAltPedVendas::preenchePrazosAVista()
{
    if (!recarregaPrazos_)
        return;
    // The current choice is kept when it is in the fresh list; otherwise findText gives −1 and
    // nothing is selected.
    const QString atual = cbPrazos->currentText();
    cbPrazos->clear();
    cbPrazos->addItems(cadastros_.PrazosAVista());
    cbPrazos->setCurrentIndex(cbPrazos->findText(atual));
    recarregaPrazos_ = false;
}

void TIncAltPedVendas::cbPrazosEscolhe()
{
    // The chosen term sets one instalment due after DiasPrazoAVista days and that term's discount.
    // Every line is then re-priced, and the save and add controls are re-checked.
    const QString prazo = cbPrazos->currentText().trimmed();
    edNParcelas->setText(QStringLiteral("1"));
    edNParcelasChange();
    edPrazo[0]->setText(QString::number(DiasPrazoAVista(prazo)));
    xDesconto = cadastros_.DescontoAVista(prazo);
    lbDesconto->setText(TextoDescontoAVista(xDesconto));
    lbDesconto->show();
    RecalculaItens();
    mudanca();
}

// ---- save ----

CabecalhoPedido TIncAltPedVendas::cabecalho() const
{
    CabecalhoPedido cab;
    cab.codPedido = edCodigo->text();
    cab.cliente = Cliente;
    cab.condicaoPgto = CondicaoPgto;
    cab.cotacao = xchbCotacao;
    cab.retira = xchbRetira;
    cab.picado = xchbPicado;
    cab.complemento = xchbComplemento;
    cab.obs = mmObservacao->toPlainText();
    cab.emissao = QDate::fromString(meEmissao->text(), QStringLiteral("dd/MM/yyyy"));
    cab.representante = Representante;
    // A blank carrier code is stored as carrier 1, whatever Transportadora holds.
    cab.transportadora = edTra->text().trimmed().isEmpty() ? 1 : Transportadora;
    cab.cep = edCodFat->text();
    cab.aVista = chbAVista->isChecked();
    cab.prazoAVista = cbPrazos->currentText();
    cab.descontoAVista = xDesconto;
    cab.email = xEmailCliente;
    cab.nomeComputador = Globais::atual().NomeComputador;
    cab.tipoFrete = cbFrete->currentText();
    cab.clienteNovo = xClienteNovo;
    if (xClienteNovo) {
        ClienteNovoPedido& n = cab.cn;
        n.razao = edRazao->text();
        n.endereco = edEndereco->text();
        n.bairro = edBairro->text();
        // Masked fields are read with displayText, so the mask's separators and blank characters
        // are kept.
        n.cep = meCep->displayText();
        n.numero = edNumero->text();
        // Only the first letter of the choice is stored.
        n.fisJur = cbFisJur->currentText().left(1);
        n.cnpj = meCNPJ->displayText();
        n.cpf = meCPF->displayText();
        n.rg = edRG->text();
        n.inscEstadual = edInsc_Estadual->text();
        n.fone1 = meFone1->displayText();
        n.fax = meFax->displayText();
        n.cidade = edCidade->text();
        n.uf = edUF->text();
        n.email = edEmail->text();
        n.homePage = edHomePage->text();
    }
    return cab;
}

PagamentoPedido TIncAltPedVendas::pagamento() const
{
    QStringList prazos, prazosOs;
    // All term fields are passed, the hidden ones included. PagamentoDigitado reads the
    // instalments from these texts.
    for (int n = 0; n < PrazosPagamento; ++n) {
        prazos << edPrazo[n]->text();
        prazosOs << edPrazoOS[n]->text();
    }
    return PagamentoDigitado(TipoPgto, edNParcelas->text(), EdNParcelasOS->text(), prazos, prazosOs);
}

bool TIncAltPedVendas::GravaPedido()
{
    // The member also becomes 1 for a blank carrier code, matching what cabecalho stores.
    if (edTra->text().trimmed().isEmpty())
        Transportadora = 1;
    const Globais& g = Globais::atual();
    // The header, payment and lines are always written together, stamped with the current time.
    const bool ok = pedido_->GravaPedido(*linhas_, cabecalho(), pagamento(),
                                         {modo_, CodigoID, g.EmpresaNome, g.CodCliente, QDateTime::currentDateTime()},
                                         mensagens());
    // The line editor writes through here too: the totals follow either way.
    Item = linhas_->quantidade();
    atualizaTotais();
    // The repaint makes the delegate ask linhaDiverge again for every row.
    dbGrid1->viewport()->update();
    return ok;
}

void TIncAltPedVendas::lbCtrlSClick()
{
    // The focused field's step runs first, so a value typed and never left is still checked when
    // saving with Ctrl+S.
    if (QWidget* foco = focusWidget())
        passoSaida(foco);
    // The code is checked against PEDIDOS.COD_PEDIDO with this order's ID passed along. "T" means
    // the code is taken, and then nothing is saved.
    if (CodigoExiste(c_, QStringLiteral("PEDIDOS"), QStringLiteral("COD_PEDIDO"), edCodigo->text(), CodigoID) ==
        QLatin1String("T")) {
        mensagens().informacao(QStringLiteral("Código já cadastrado."));
        edCodigo->setFocus();
        return;
    }
    // These are warnings only: the save goes on after them.
    for (const QString& aviso : AvisosGravacao(cbCli->currentText(), xClienteNovo, edRazao->text()))
        mensagens().informacao(aviso);
    const double total = linhas_->soma(QStringLiteral("TOTAL"));
    // The term picker's choice fills the terms.
    if (PedePrazos(Globais::atual().EmpresaNome, chbAVista->isChecked(), total) && ligacoesPedido().escolhePrazos) {
        xPrazos = ligacoesPedido().escolhePrazos(this, total);
        // Choosing terms unticks cash payment.
        chbAVista->setChecked(false);
        if (!xPrazos.trimmed().isEmpty()) {
            const QList<int> dias = LePrazosEscolhidos(xPrazos);
            edNParcelas->setText(QString::number(dias.size()));
            edNParcelasChange();
            // Days beyond the available term fields are dropped.
            for (int k = 0; k < qMin(int(dias.size()), int(edPrazo.size())); ++k)
                edPrazo[k]->setText(QString::number(dias[k]));
        }
    }
    // A failed save leaves the save button on for another try.
    if (!GravaPedido())
        return;
    btIncluiPedido->setEnabled(false);
    lbCtrlS->setEnabled(false);
    mensagens().informacao(QStringLiteral("Operação executada com sucesso!"));
    if (modo_ == ModoPedido::Inc) {
        // A new order is checked against the server prices first. When the check fails, the lines
        // are reloaded and repainted so the diverging ones show red, and nothing is sent or reset.
        if (!conferePrecos()) {
            carregaLinhas();
            dbGrid1->viewport()->update();
            return;
        }
        // The send is not offered while the screen is closing.
        if (!xOnClose && ligacoesPedido().enviaPedido)
            ligacoesPedido().enviaPedido(this, CodigoID);
    }
    if (ligacoesPedido().recarregaListaPedidos)
        ligacoesPedido().recarregaListaPedidos();
    // A changed order closes after saving, unless this save is itself part of the close.
    if (modo_ == ModoPedido::Alt) {
        if (!xOnClose)
            close();
        return;
    }
    preparaProximoPedido();
}

bool TIncAltPedVendas::conferePrecos()
{
    // With no hook set, the check counts as passed.
    if (!ligacoesPedido().conferePrecos)
        return true;
    // The worker reports while this thread's loop turns: nothing here may start a second save,
    // add, delete or close meanwhile.
    anConferencia->move(width() - anConferencia->width() - 12, height() - anConferencia->height() - 28);
    AndamentoTela andamento(this, anConferencia);
    // andamento_ is set only for the duration of this call; adicionaProduto refuses while it is
    // set. The scope guard clears it even when the check throws.
    andamento_ = &andamento;
    const auto solta = qScopeGuard([this] { andamento_ = nullptr; });
    return ligacoesPedido().conferePrecos(this, CodigoID);
}

void TIncAltPedVendas::montaMenu()
{
    menuPrincipal = new QMenuBar(this);
    QMenu* arquivo = menuPrincipal->addMenu(QStringLiteral("&Arquivo"));
    arquivo->addAction(QStringLiteral("&Tela Cheia"));
    arquivo->addSeparator();
    arquivo->addAction(QStringLiteral("&Configurar Página"));
    // The Ctrl+L after the tab is only shown in the menu; teclaPrevia handles the key itself.
    arquivo->addAction(QStringLiteral("Entrada &Rápida...\tCtrl+L"), this, &TIncAltPedVendas::abreEntradaRapida);
    arquivo->addAction(QStringLiteral("&Fechar"), this, &QWidget::close);
    QMenu* ajuda = menuPrincipal->addMenu(QStringLiteral("A&juda"));
    ajuda->addAction(QStringLiteral("&Conteúdo e Índice"));
    ajuda->addAction(QStringLiteral("&Dicas"));
    ajuda->addAction(QStringLiteral("&Enviar Comentários"));
    ajuda->addSeparator();
    ajuda->addAction(QStringLiteral("&Sobre"));
    layout()->setMenuBar(menuPrincipal);
}

void TIncAltPedVendas::preparaProximoPedido()
{
    // Closing the data set empties the grid before a new code is made.
    linhas_->fecha();
    Item = 0;
    const Globais& g = Globais::atual();
    sbCep->setEnabled(true);
    edCodFat->setText(g.CodFat);
    meEmissao->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    mmObservacao->clear();
    limpaProduto();
    aePreco->setText(QStringLiteral("0,00"));
    aePrecoLiq->setText(QStringLiteral("0,00"));
    aeQtde->setText(QStringLiteral("1"));
    edNParcelas->setText(QStringLiteral("1"));
    edNParcelasChange();
    BTExcluirItem->setEnabled(false);
    lbCtrlE->setEnabled(false);
    // While closing, no new code is reserved and no lines are loaded.
    if (!xOnClose) {
        NovoCodigoPedido();
        carregaLinhas();
    }
    atualizaTotais();
    edCodigo->setFocus();
}

// The next order starts with nothing of the last one's product on show.
void TIncAltPedVendas::limpaProduto()
{
    digitacao_.limpa();
    edProInicial->clear();
    cbProInicial->clear();
    edEmbalagem->clear();
    edUnidade->clear();
    cbSimilar->clear();
    lbDisponivel->clear();
    imgProduto->setPixmap(FotoPadrao(Globais::atual().CaminhoSistema).imagem.scaled(imgProduto->size(), Qt::KeepAspectRatio));
}

void TIncAltPedVendas::Ativar()
{
    // The status changes only after this confirmation. The list is then refreshed and the screen
    // closes.
    if (!mensagens().pergunta(QStringLiteral("Confirma alteração do Status 'Cancelado' p/ 'Liberado'")))
        return;
    cadastros_.Libera(CodigoID);
    status_ = QStringLiteral("Liberado");
    lb3dStatus->setText(status_);
    mensagens().informacao(QStringLiteral("Operação executada com sucesso!"));
    if (ligacoesPedido().recarregaListaPedidos)
        ligacoesPedido().recarregaListaPedidos();
    close();
}

// ---- keys and closing ----

void TIncAltPedVendas::abreEntradaRapida()
{
    // A list goes through the same steps as a typed code, so it waits where typing would.
    if (edProInicial->isEnabled())
        AbreEntradaRapida(this);
}

bool TIncAltPedVendas::teclaPrevia(QKeyEvent* evento)
{
    // Ctrl alone: Ctrl+Shift or Ctrl+Alt does not count.
    const bool soCtrl = evento->modifiers() == Qt::ControlModifier;
    switch (evento->key()) {
    case Qt::Key_F5:
        SpeedButton1->click();
        return true;
    case Qt::Key_PageDown:
        // Page Down moves to Adicionar when a code is typed and adding is allowed, and otherwise
        // to the code field.
        if (!edProInicial->text().trimmed().isEmpty() && btnAdicionar->isEnabled())
            btnAdicionar->setFocus();
        else
            edProInicial->setFocus();
        return true;
    case Qt::Key_D:
        if (!soCtrl)
            break;
        // Ctrl+D switches the automatic maximum discount and shows or clears its notice in the
        // status bar.
        xDescontoMaxAuto = !xDescontoMaxAuto;
        barraStatus()->defineTexto(1, xDescontoMaxAuto ? QStringLiteral("Desconto Máximo") : QString());
        return true;
    case Qt::Key_E:
        // Ctrl+E and Delete remove a line only while the grid has the focus, so Delete inside a
        // field still edits its text.
        if (soCtrl && dbGrid1->hasFocus() && lbCtrlE->isEnabled()) {
            lbCtrlEClick();
            return true;
        }
        break;
    case Qt::Key_Delete:
        if (dbGrid1->hasFocus() && lbCtrlE->isEnabled()) {
            lbCtrlEClick();
            return true;
        }
        break;
    case Qt::Key_I:
        // The add takes the focus first, so the field being left runs its exit step.
        if (soCtrl && lbCtrlI->isEnabled()) {
            if (QWidget* foco = focusWidget())
                passoSaida(foco);
            // Checked again, because the exit step may have disabled adding.
            if (lbCtrlI->isEnabled())
                btnAdicionarClick();
            return true;
        }
        break;
    case Qt::Key_S:
        if (soCtrl && lbCtrlS->isEnabled()) {
            lbCtrlSClick();
            return true;
        }
        break;
    case Qt::Key_L:
        if (soCtrl) {
            abreEntradaRapida();
            return true;
        }
        break;
    case Qt::Key_P:
        if (soCtrl && ligacoesPedido().imprime) {
            ligacoesPedido().imprime(CodigoID);
            return true;
        }
        break;
    default:
        break;
    }
    return TelaBase::teclaPrevia(evento);
}

bool TIncAltPedVendas::podeFechar()
{
    if (!TelaBase::podeFechar())
        return false;
    // A close requested again after closing has started passes straight through without repeating
    // the steps.
    if (xOnClose && property("fechando").toBool())
        return true;
    setProperty("fechando", true);
    // xOnClose tells lbCtrlSClick and preparaProximoPedido not to offer the send, close the screen
    // or start a new order.
    xOnClose = true;
    // AoFechar picks the closing action from the mode, whether there are lines, and the status.
    switch (AoFechar(modo_, !linhas_->vazio(), status_)) {
    case FechamentoPedido::SalvaComPdf:
        // The document reads the stored order, so it is written after the save.
        lbCtrlSClick();
        if (ligacoesPedido().geraPdf)
            ligacoesPedido().geraPdf(CodigoID);
        break;
    case FechamentoPedido::ExcluiReservado:
        try {
            pedido_->ExcluiReservado(CodigoID);
        } catch (const fb::ErroBanco&) {
            mensagens().erro(QStringLiteral("Ocorreu um erro ao deletar PEDIDO"));
            mensagens().informacao(QStringLiteral("Entre em contato com o nosso suporte."));
            // The screen is hidden, but the close is refused.
            hide();
            return false;
        }
        break;
    case FechamentoPedido::GravaCabecalho:
        GravaPedido();
        break;
    case FechamentoPedido::Nada:
        break;
    }
    return true;
}

// ---- openers ----

namespace {

TIncAltPedVendas* abreTela(Compartilhados& compartilhados, ModoPedido modo, int codigoID, QWidget* dono)
{
    // Only one entry screen at a time. An existing one not marked as ended is returned as it is,
    // whatever mode or ID was asked for.
    if (FormAberto(TIncAltPedVendas::NomeForm)) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* tela = qobject_cast<TIncAltPedVendas*>(w); tela && !tela->property(PropriedadeEncerrada).toBool())
                return tela;
        }
    }
    auto* tela = new TIncAltPedVendas(compartilhados, modo, codigoID, dono);
    // The screen stays above other windows, such as the product browser it opens.
    tela->setWindowFlag(Qt::WindowStaysOnTopHint);
    tela->show();
    return tela;
}

} // namespace

TIncAltPedVendas* AbreNovoPedido(Compartilhados& compartilhados, QWidget* dono)
{
    return abreTela(compartilhados, ModoPedido::Inc, 0, dono);
}

TIncAltPedVendas* AbrePedido(Compartilhados& compartilhados, int codigoID, QWidget* dono)
{
    return abreTela(compartilhados, ModoPedido::Alt, codigoID, dono);
}
