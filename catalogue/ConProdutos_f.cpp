#include "catalogue/ConProdutos_f.h"

#include "ui/Formularios.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "ui/BuscaDigitada.h"
#include "data/ConjuntoDados.h"
#include "ui/DelegadoGrade.h"
#include "data/FormatoValor.h"
#include "ui/Grade.h"
#include "ui/OrdenacaoGrade.h"
#include "ui/PaineisPesquisa.h"
#include "ui/ParAtalho.h"
#include "catalogue/CargaProdutos.h"
#include "catalogue/ColunasProdutos.h"
#include "catalogue/ConsultaProdutos.h"
#include "catalogue/FaixaEstoque.h"
#include "catalogue/FotoProduto.h"
#include "catalogue/ParametrosCatalogo.h"
#include "catalogue/PedidoEmDigitacao.h"
#include "catalogue/PrecoLiquido.h"
#include "catalogue/QuantidadePedido.h"
#include "data/Compartilhados.h"
#include "data/fb/ErroBanco.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

QPointer<TConProdutos> ConProdutos;

namespace {

const QString NenhumRegistro = QStringLiteral("Nenhum registro encontrado");
const QColor Marinho(0x00, 0x00, 0x80);
const QColor Vermelho(0xFF, 0x00, 0x00);

// The code and words field is typed in upper case.
class Maiusculas : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

QLineEdit* campo(const QString& nome, int maximo, QWidget* pai)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    c->setMaxLength(maximo);
    return c;
}

QLineEdit* campoData(const QString& nome, QWidget* pai)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    c->setInputMask(QStringLiteral("00/00/0000; "));
    c->setFixedWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    c->setEnabled(false);
    return c;
}

QCheckBox* marca(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    return c;
}

QLabel* rotulo(const QString& texto, QWidget* pai)
{
    auto* r = new QLabel(texto, pai);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

QLabel* valor(const QString& nome, QWidget* pai)
{
    auto* v = new QLabel(pai);
    v->setObjectName(nome);
    QFont fonte = v->font();
    fonte.setBold(true);
    v->setFont(fonte);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->setMinimumWidth(40);
    return v;
}

void pintaTexto(QLabel* rotulo, const QColor& cor)
{
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::WindowText, cor.isValid() ? cor : QApplication::palette().color(QPalette::WindowText));
    rotulo->setPalette(paleta);
}

QColor corDaFaixa(FaixaEstoque::Cor cor)
{
    switch (cor) {
    case FaixaEstoque::Cor::Vermelho: return Vermelho;
    case FaixaEstoque::Cor::Marinho: return Marinho;
    case FaixaEstoque::Cor::Texto: break;
    }
    return {};
}

// A title band over a part of the screen.
QLabel* faixa(const QString& texto, QWidget* pai)
{
    auto* f = new QLabel(texto, pai);
    QFont fonte = f->font();
    fonte.setBold(true);
    f->setFont(fonte);
    f->setAutoFillBackground(true);
    QPalette paleta = f->palette();
    paleta.setColor(QPalette::Window, Globais::atual().CorTitulo);
    paleta.setColor(QPalette::WindowText, Qt::white);
    f->setPalette(paleta);
    f->setContentsMargins(6, 3, 6, 3);
    return f;
}

QTableView* grade(const QString& nome, QWidget* pai)
{
    auto* g = new QTableView(pai);
    g->setObjectName(nome);
    g->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    g->setWordWrap(false);
    return g;
}

} // namespace

// ---- opening ----

TConProdutos* TConProdutos::Abre(Compartilhados& compartilhados, QWidget* dono)
{
    if (FormAberto(NomeForm) && ConProdutos)
        return ConProdutos;
    auto* tela = new TConProdutos(compartilhados, dono);
    tela->show();
    return tela;
}

TConProdutos* TConProdutos::AbrePromocoes(Compartilhados& compartilhados, QWidget* dono)
{
    TConProdutos* tela = Abre(compartilhados, dono);
    if (Globais::atual().Empresa == QLatin1String("castova"))
        tela->chbLancamento->setChecked(true);
    else
        tela->chbPromocao->setChecked(true);
    tela->lbCtrlLClick();
    tela->show();
    return tela;
}

TConProdutos* TConProdutos::AbreLancamentos(Compartilhados& compartilhados, QWidget* dono)
{
    return AbrePesquisando(compartilhados, dono, [](TConProdutos& tela) { tela.chbLancamento->setChecked(true); });
}

TConProdutos* TConProdutos::AbreFornecedor(Compartilhados& compartilhados, QWidget* dono, const QString& fornecedor)
{
    return AbrePesquisando(compartilhados, dono, [&](TConProdutos& tela) { tela.edRazao_For->setText(fornecedor); });
}

TConProdutos* TConProdutos::AbrePesquisando(Compartilhados& compartilhados, QWidget* dono,
                                            const std::function<void(TConProdutos&)>& filtra)
{
    if (FormAberto(NomeForm) && ConProdutos)
        return ConProdutos;
    auto* tela = new TConProdutos(compartilhados, dono);
    filtra(*tela);
    tela->lbCtrlLClick();
    tela->show();
    return tela;
}

// ---- construction ----

TConProdutos::TConProdutos(Compartilhados& compartilhados, QWidget* parent)
    : TelaBase(parent), c_(compartilhados)
{
    ConProdutos = this;
    setObjectName(NomeForm);
    setWindowTitle(QStringLiteral("Produtos"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(1180, 820);

    cdGrid1_ = new ConjuntoDados(this);
    cdGrid2_ = new ConjuntoDados(this);
    carga_ = new CargaProdutos(c_.dbCorvanta.parametros(), this);
    tmSimilares_ = new QTimer(this);
    tmSimilares_->setSingleShot(true);
    tmSimilares_->setInterval(0);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 8, 8, 4);
    layout->setSpacing(6);

    painelFiltro_ = new QGroupBox(QStringLiteral("Pesquisa"), corpo());
    montaFiltros(painelFiltro_);
    layout->addWidget(painelFiltro_);

    painelResultado_ = new QWidget(corpo());
    auto* resultado = new QVBoxLayout(painelResultado_);
    resultado->setContentsMargins(0, 0, 0, 0);
    resultado->setSpacing(6);
    DBGrid1 = grade(QStringLiteral("DBGrid1"), painelResultado_);
    modelo1_ = new ModeloProdutos(cdGrid1_, ColunasGradeProdutos(), this);
    DelegadoGrade* delegado1 = ConfiguraGrade(DBGrid1, modelo1_, true);
    resultado->addWidget(DBGrid1, 3);

    auto* inferior = new QHBoxLayout;
    inferior->setSpacing(8);
    auto* detalhe = new QGroupBox(QStringLiteral("Produto"), painelResultado_);
    montaDetalhe(detalhe);
    inferior->addWidget(detalhe, 1);
    auto* foto = new QVBoxLayout;
    imgProduto = new QLabel(painelResultado_);
    imgProduto->setObjectName(QStringLiteral("imgProduto"));
    imgProduto->setFixedSize(280, 210);
    imgProduto->setAlignment(Qt::AlignCenter);
    imgProduto->setFrameShape(QFrame::StyledPanel);
    imgProduto->setAutoFillBackground(true);
    QPalette fundoFoto = imgProduto->palette();
    fundoFoto.setColor(QPalette::Window, Qt::white);
    imgProduto->setPalette(fundoFoto);
    foto->addWidget(imgProduto);
    lbUltimaAtualizacao = new QLabel(painelResultado_);
    lbUltimaAtualizacao->setObjectName(QStringLiteral("lbUltimaAtualizacao"));
    lbUltimaAtualizacao->setAlignment(Qt::AlignCenter);
    foto->addWidget(lbUltimaAtualizacao);
    inferior->addLayout(foto);
    resultado->addLayout(inferior);
    resultado->addWidget(montaSimilares());
    layout->addWidget(painelResultado_, 1);
    criaBarraStatus();

    pintaEstoque(delegado1, modelo1_, &TConProdutos::cdGrid1_);
    busca_ = new BuscaDigitada(DBGrid1, cdGrid1_, sCampo, this);

    auto* ordenacao = new OrdenacaoGrade(DBGrid1, QStringLiteral("TConProdutos"),
                                         [this](const QString& linha) { ordenaPor(linha); });
    ordenacao->defineCampoDaColuna([this](int coluna) {
        const QList<ColunaGrade>& colunas = modelo1_->colunas();
        return coluna >= 0 && coluna < colunas.size() ? CampoOrdemProdutos(colunas.at(coluna).campo) : QString();
    });

    paineis_ = new PaineisPesquisa(painelFiltro_, painelResultado_, DBGrid1, PaineisPesquisa::Modo::Ambos, this);
    paineis_->observaFiltros({meCodigo, edNumOriginal, cbGrupo, edRazao_For, edCod_Produto_For, chbPromocao,
                              chbLancamento, chbCatalogo, chbDisponivel, chbIgnorarForaLinha, meLancI, meLancF,
                              edPercentualPreco});
    camposPesquisa_ = {meCodigo, edNumOriginal, cbGrupo, edRazao_For, edCod_Produto_For, meLancI, meLancF};
    ligaEventos();

    // The settings go in before any search, so a browser opened already searching (launches,
    // promotions, a brand) prices with the stored margin and shows its first photo.
    const bool talmor = Globais::atual().EmpresaNome == QLatin1String("TALMOR");
    DBGrid1->setColumnHidden(modelo1_->colunaDoCampo(QStringLiteral("MONTADORA")), !talmor);
    dbGrid2->setColumnHidden(modelo2_->colunaDoCampo(QStringLiteral("MONTADORA")), !talmor);
    exibeFoto(FotoPadrao(Globais::atual().CaminhoSistema));
    executa([this] { leParametros(); });
    meCodigo->setFocus();
}

TConProdutos::~TConProdutos() = default;

void TConProdutos::montaFiltros(QWidget* painel)
{
    auto* grade = new QGridLayout(painel);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(6);

    meCodigo = campo(QStringLiteral("meCodigo"), 100, painel);
    meCodigo->setValidator(new Maiusculas(meCodigo));
    edNumOriginal = campo(QStringLiteral("edNumOriginal"), 30, painel);
    cbGrupo = new QComboBox(painel);
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
    cbGrupo->setMinimumWidth(180);
    edRazao_For = campo(QStringLiteral("edRazao_For"), 60, painel);
    edCod_Produto_For = campo(QStringLiteral("edCod_Produto_For"), 20, painel);
    edPercentualPreco = campo(QStringLiteral("edPercentualPreco"), 3, painel);
    edPercentualPreco->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 \"]*")), edPercentualPreco));
    edPercentualPreco->setToolTip(
        QStringLiteral("Campo reservado para o cliente digitar a margem. Resultado na coluna % Preço(ao lado da Descrição)"));
    edPercentualPreco->setFixedWidth(edPercentualPreco->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    edPercentualPreco->setAlignment(Qt::AlignRight);

    grade->addWidget(rotulo(QStringLiteral("Cód./Descrição:"), painel), 0, 0);
    grade->addWidget(meCodigo, 0, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Nº Original:"), painel), 0, 4);
    grade->addWidget(edNumOriginal, 0, 5);
    grade->addWidget(rotulo(QStringLiteral("Grupo:"), painel), 0, 6);
    grade->addWidget(cbGrupo, 0, 7, 1, 2);

    grade->addWidget(rotulo(QStringLiteral("Fornecedor:"), painel), 1, 0);
    grade->addWidget(edRazao_For, 1, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Cód. Produto For.:"), painel), 1, 4);
    grade->addWidget(edCod_Produto_For, 1, 5);
    grade->addWidget(rotulo(QStringLiteral("% Preço:"), painel), 1, 6);
    grade->addWidget(edPercentualPreco, 1, 7, Qt::AlignLeft);

    chbPromocao = marca(QStringLiteral("chbPromocao"), QStringLiteral("Promoção"), painel);
    chbLancamento = marca(QStringLiteral("chbLancamento"), QStringLiteral("Lançamento"), painel);
    chbCatalogo = marca(QStringLiteral("chbCatalogo"), QStringLiteral("Catálogo"), painel);
    chbDisponivel = marca(QStringLiteral("chbDisponivel"), QStringLiteral("Disponível"), painel);
    chbIgnorarForaLinha = marca(QStringLiteral("chbIgnorarForaLinha"), QStringLiteral("Ignorar fora de linha"), painel);
    chbIgnorarForaLinha->setChecked(true);
    meLancI = campoData(QStringLiteral("meLancI"), painel);
    meLancF = campoData(QStringLiteral("meLancF"), painel);

    auto* marcas = new QHBoxLayout;
    marcas->setSpacing(10);
    marcas->addWidget(chbPromocao);
    marcas->addWidget(chbLancamento);
    marcas->addWidget(meLancI);
    marcas->addWidget(new QLabel(QStringLiteral("a"), painel));
    marcas->addWidget(meLancF);
    marcas->addSpacing(8);
    marcas->addWidget(chbCatalogo);
    marcas->addWidget(chbDisponivel);
    marcas->addWidget(chbIgnorarForaLinha);
    marcas->addStretch(1);
    lbCtrlL = new ParAtalho(QStringLiteral("Ctrl + L "), QStringLiteral(" Localizar"), painel);
    lbCtrlL->setObjectName(QStringLiteral("lbCtrlL"));
    lbCtrlC = new ParAtalho(QStringLiteral("Ctrl + C "), QStringLiteral(" Cancelar"), painel);
    lbCtrlC->setObjectName(QStringLiteral("lbCtrlC"));
    marcas->addWidget(lbCtrlL);
    marcas->addSpacing(14);
    marcas->addWidget(lbCtrlC);
    grade->addLayout(marcas, 2, 0, 1, 9);
    grade->setColumnStretch(1, 2);
    grade->setColumnStretch(5, 1);
    grade->setColumnStretch(8, 1);

    registraAtalho(QLatin1Char('L'), lbCtrlL);
    registraAtalho(QLatin1Char('C'), lbCtrlC);
}

void TConProdutos::montaDetalhe(QWidget* painel)
{
    auto* grade = new QGridLayout(painel);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(2);
    grade->setContentsMargins(10, 6, 10, 6);
    lbCodigo = valor(QStringLiteral("lbCodigo"), painel);
    lbEmb = valor(QStringLiteral("lbEmb"), painel);
    lbUnidade = valor(QStringLiteral("lbUnidade"), painel);
    lbPrecoL = valor(QStringLiteral("lbPrecoL"), painel);
    lbPromocao = valor(QStringLiteral("lbPromocao"), painel);
    lbCod_Original = valor(QStringLiteral("lbCod_Original"), painel);
    lbDescricao = valor(QStringLiteral("lbDescricao"), painel);
    lbDescricao2 = valor(QStringLiteral("lbDescricao2"), painel);
    lbAplicacao = valor(QStringLiteral("lbAplicacao"), painel);
    lbGrupo = valor(QStringLiteral("lbGrupo"), painel);
    lbCod_Produto_For = valor(QStringLiteral("lbCod_Produto_For"), painel);
    lbRazao_For = valor(QStringLiteral("lbRazao_For"), painel);
    lbDisponivel = valor(QStringLiteral("lbDisponivel"), painel);
    QFont grande = lbDisponivel->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.2);
    lbDisponivel->setFont(grande);

    const auto linha = [&](int l, const QString& a, QLabel* va, const QString& b, QLabel* vb) {
        grade->addWidget(rotulo(a, painel), l, 0);
        grade->addWidget(va, l, 1);
        if (vb) {
            grade->addWidget(rotulo(b, painel), l, 2);
            grade->addWidget(vb, l, 3);
        }
    };
    linha(0, QStringLiteral("Código:"), lbCodigo, QStringLiteral("Cód. Original:"), lbCod_Original);
    linha(1, QStringLiteral("Emb.:"), lbEmb, QStringLiteral("Unid.:"), lbUnidade);
    linha(2, QStringLiteral("Preço L.:"), lbPrecoL, QStringLiteral("Promoção:"), lbPromocao);
    grade->addWidget(rotulo(QStringLiteral("Descrição:"), painel), 3, 0);
    grade->addWidget(lbDescricao, 3, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Descrição 2:"), painel), 4, 0);
    grade->addWidget(lbDescricao2, 4, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Aplicação:"), painel), 5, 0);
    grade->addWidget(lbAplicacao, 5, 1, 1, 3);
    linha(6, QStringLiteral("Grupo:"), lbGrupo, QStringLiteral("Cód. Produto For.:"), lbCod_Produto_For);
    grade->addWidget(rotulo(QStringLiteral("Fornecedor:"), painel), 7, 0);
    grade->addWidget(lbRazao_For, 7, 1, 1, 3);
    grade->addWidget(lbDisponivel, 8, 0, 1, 4, Qt::AlignCenter);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    grade->setRowStretch(8, 1);
}

QWidget* TConProdutos::montaSimilares()
{
    auto* painel = new QWidget(painelResultado_);
    auto* layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(faixa(QStringLiteral("Produto Similar"), painel));
    dbGrid2 = grade(QStringLiteral("dbGrid2"), painel);
    dbGrid2->setFixedHeight(112);
    CalculoProdutos{QString(), std::nullopt, false}.declara(*cdGrid2_);
    modelo2_ = new ModeloProdutos(cdGrid2_, ColunasGradeSimilares(), this);
    DelegadoGrade* delegado = ConfiguraGrade(dbGrid2, modelo2_, true);
    pintaEstoque(delegado, modelo2_, &TConProdutos::cdGrid2_);
    layout->addWidget(dbGrid2);
    return painel;
}

void TConProdutos::pintaEstoque(DelegadoGrade* delegado, const ModeloConjunto* modelo, ConjuntoDados* TConProdutos::*lista)
{
    // The band was worked out when the row loaded; painting only reads it.
    static const QString SemEstoque = FaixaDoEstoque(0, QString()).grade;
    const int coluna = modelo->colunaDoCampo(QStringLiteral("DisponivelGrid"));
    delegado->defineCorTexto([this, lista, coluna](int linha, int c) {
        return c == coluna && (this->*lista)->texto(linha, QStringLiteral("DisponivelGrid")) == SemEstoque ? Vermelho : QColor();
    });
}

void TConProdutos::ligaEventos()
{
    connect(lbCtrlL, &ParAtalho::acionado, this, &TConProdutos::lbCtrlLClick);
    connect(lbCtrlC, &ParAtalho::acionado, this, &QWidget::close);
    connect(paineis_, &PaineisPesquisa::filtroAlterado, this, [this] {
        fechaListas();
        limpaDetalhe();
    });
    connect(chbLancamento, &QCheckBox::toggled, this, &TConProdutos::lancamentoMarcado);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { linhaPrincipalMudou(atual.row()); });
    connect(dbGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { linhaSimilarMudou(atual.row()); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TConProdutos::duploCliquePrincipal);
    connect(dbGrid2, &QAbstractItemView::doubleClicked, this, &TConProdutos::duploCliqueSimilar);
    connect(qApp, &QApplication::focusChanged, this, &TConProdutos::focoMudou);
    connect(carga_, &CargaProdutos::carregada, this, &TConProdutos::listaCarregada);
    connect(tmSimilares_, &QTimer::timeout, this, &TConProdutos::abreSimilaresDaLinha);
    connect(carga_, &CargaProdutos::falhou, this, [this](int pedido, const QString& texto) {
        if (pedido == pedido_)
            mensagens().erro(texto);
    });
}

void TConProdutos::leParametros()
{
    ParametrosCatalogo parametros(c_.dbCorvanta, c_.transacaoLocal());
    cbGrupo->addItem(QString());
    cbGrupo->addItems(parametros.grupos());
    cbGrupo->setCurrentIndex(0);
    const ParametrosCatalogo::Valores valores = parametros.le();
    edPercentualPreco->setText(valores.percentual ? QString::number(*valores.percentual) : QString());
    percentualGravado_ = edPercentualPreco->text();
    lbUltimaAtualizacao->setText(TextoUltimaAtualizacao(valores.atualizacao));
}

// ---- search ----

FiltroProdutos TConProdutos::filtroAtual() const
{
    FiltroProdutos f;
    f.codigo = meCodigo->text();
    f.numOriginal = edNumOriginal->text();
    f.lancamentoInicial = meLancI->displayText();
    f.lancamentoFinal = meLancF->displayText();
    f.grupo = cbGrupo->currentText();
    f.lancamento = chbLancamento->isChecked();
    f.promocao = chbPromocao->isChecked();
    f.catalogo = chbCatalogo->isChecked();
    f.disponivel = chbDisponivel->isChecked();
    f.ignorarForaLinha = chbIgnorarForaLinha->isChecked();
    f.razaoFor = edRazao_For->text();
    f.codProdutoFor = edCod_Produto_For->text();
    return f;
}

CalculoProdutos TConProdutos::calculoAtual() const
{
    return {Globais::atual().DescMax, LeMargem(edPercentualPreco->text()), true};
}

void TConProdutos::AbreqrGrid1()
{
    consulta_ = MontaConsultaProdutos(filtroAtual());
    carregaLista();
}

void TConProdutos::lbCtrlLClick()
{
    if (ocupado_)
        return;
    ocupado_ = true;
    executa([this] {
        if (paineis_->pesquisa([this] { AbreqrGrid1(); return cdGrid1_->quantidade(); }, NenhumRegistro)) {
            mostraFoto(0, *cdGrid1_);
            MostraDetalhe(*cdGrid1_, 0);
        }
    });
    ocupado_ = false;
}

void TConProdutos::carregaLista()
{
    ++pedido_;
    carga_->descarta();
    const CalculoProdutos calculo = calculoAtual();
    auto primeiras = std::make_unique<ConjuntoDados>();
    calculo.declara(*primeiras);
    primeiras->defineCalculo(calculo.calculo());
    fb::Comando comando(c_.dbCorvanta);
    ComPrimeiras(consulta_, LinhasIniciais).aplicaEm(comando);
    primeiras->carrega(comando, c_.transacaoLocal());
    const bool incompleta = primeiras->quantidade() >= LinhasIniciais;
    instalaLista(primeiras.release(), false);
    if (incompleta)
        carga_->carrega(consulta_, calculo, pedido_);
}

void TConProdutos::listaCarregada(int pedido, ConjuntoDados* conjunto)
{
    if (pedido != pedido_ || !cdGrid1_->aberto()) {
        delete conjunto;
        return;
    }
    instalaLista(conjunto, true);
}

void TConProdutos::instalaLista(ConjuntoDados* conjunto, bool mantemPosicao)
{
    const QModelIndex atual = DBGrid1->currentIndex();
    const QVariant produto = atual.isValid() ? cdGrid1_->valor(atual.row(), QStringLiteral("PRODUTO")) : QVariant();
    const int rolagem = DBGrid1->verticalScrollBar()->value();
    const QByteArray cabecalho = DBGrid1->horizontalHeader()->saveState();

    conjunto->setParent(this);
    auto* modelo = new ModeloProdutos(conjunto, ColunasGradeProdutos(), this);
    QItemSelectionModel* selecaoAntiga = DBGrid1->selectionModel();
    ConjuntoDados* antigo = cdGrid1_;
    ModeloProdutos* modeloAntigo = modelo1_;
    cdGrid1_ = conjunto;
    modelo1_ = modelo;

    trocandoLista_ = true;
    DBGrid1->setModel(modelo);
    DBGrid1->horizontalHeader()->restoreState(cabecalho);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& linha) { linhaPrincipalMudou(linha.row()); });
    delete busca_;
    busca_ = new BuscaDigitada(DBGrid1, cdGrid1_, sCampo, this);
    int linha = 0;
    if (mantemPosicao && produto.isValid()) {
        for (int i = 0; i < qMin(cdGrid1_->quantidade(), atual.row() + LinhasIniciais); ++i) {
            if (cdGrid1_->valor(i, QStringLiteral("PRODUTO")) == produto) {
                linha = i;
                break;
            }
        }
    }
    if (!cdGrid1_->vazio())
        DBGrid1->setCurrentIndex(modelo->index(linha, qMax(atual.column(), 0)));
    if (mantemPosicao)
        DBGrid1->verticalScrollBar()->setValue(rolagem);
    trocandoLista_ = false;

    delete selecaoAntiga;
    delete modeloAntigo;
    delete antigo;
    if (!mantemPosicao || cdGrid1_->valor(linha, QStringLiteral("PRODUTO")) != produto)
        linhaPrincipalMudou(cdGrid1_->vazio() ? -1 : linha);
}

void TConProdutos::fechaListas()
{
    ++pedido_;
    carga_->descarta();
    tmSimilares_->stop();
    cdGrid1_->fecha();
    cdGrid2_->fecha();
}

void TConProdutos::ordenaPor(const QString& linhaOrdem)
{
    if (consulta_.linhas.isEmpty())
        return;
    consulta_.trocaOrdem(linhaOrdem);
    executa([this] { carregaLista(); });
}

bool TConProdutos::carregandoLista() const
{
    return carga_->ocupada();
}

void TConProdutos::aguardaListaCompleta()
{
    carga_->aguarda();
}

// ---- current row ----

void TConProdutos::linhaPrincipalMudou(int linha)
{
    if (trocandoLista_)
        return;
    // The similar products load once the row has settled, so the rows are shown (and the
    // arrow keys answer) without waiting for that query.
    cdGrid2_->fecha();
    tmSimilares_->start();
    if (linha >= 0 && DBGrid1->hasFocus()) {
        mostraFoto(linha, *cdGrid1_);
        MostraDetalhe(*cdGrid1_, linha);
    }
}

void TConProdutos::abreSimilaresDaLinha()
{
    const int linha = DBGrid1->currentIndex().row();
    if (linha >= 0 && cdGrid1_->aberto())
        executa([this, linha] { abreSimilares(cdGrid1_->texto(linha, QStringLiteral("PR_SIMILAR"))); });
}

void TConProdutos::linhaSimilarMudou(int linha)
{
    if (linha < 0 || !dbGrid2->hasFocus())
        return;
    mostraFoto(linha, *cdGrid2_);
    MostraDetalhe(*cdGrid2_, linha);
}

void TConProdutos::abreSimilares(const QString& prSimilar)
{
    if (prSimilar.isEmpty())
        return;
    fb::Comando comando(c_.dbCorvanta);
    MontaConsultaSimilares(prSimilar).aplicaEm(comando);
    cdGrid2_->defineCalculo(CalculoProdutos{Globais::atual().DescMax, std::nullopt, false}.calculo());
    cdGrid2_->carrega(comando, c_.transacaoLocal());
}

void TConProdutos::mostraFoto(int linha, const ConjuntoDados& conjunto)
{
    xNomeImagem = conjunto.texto(linha, QStringLiteral("NOME_IMAGEM"));
    CarregaImagem();
}

void TConProdutos::CarregaImagem()
{
    const Globais& g = Globais::atual();
    exibeFoto(CarregaFotoProduto(g.CaminhoImagens, xNomeImagem, g.CaminhoSistema));
}

void TConProdutos::exibeFoto(const FotoProduto& foto)
{
    // A photo fills the frame; the placeholder keeps its size unless it does not fit.
    const QSize quadro = imgProduto->contentsRect().size();
    const bool grande = foto.imagem.width() > quadro.width() || foto.imagem.height() > quadro.height();
    if (!foto.imagem.isNull() && (foto.ajusta || grande))
        imgProduto->setPixmap(foto.imagem.scaled(quadro, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        imgProduto->setPixmap(foto.imagem);
}

void TConProdutos::MostraDetalhe(const ConjuntoDados& conjunto, int linha)
{
    const auto texto = [&](const char* coluna) { return conjunto.texto(linha, QLatin1String(coluna)); };
    const auto formatado = [&](const char* coluna, Formato formato) {
        return FormataValor(conjunto.valor(linha, QLatin1String(coluna)), formato);
    };
    lbCodigo->setText(texto("COD_PRODUTO"));
    lbEmb->setText(formatado("EMBALAGEM", Formato::Quantidade));
    lbUnidade->setText(texto("UNIDADE"));
    lbPrecoL->setText(formatado("PrecoLiquidoGrid", Formato::Dinheiro));
    lbPromocao->setText(formatado("PROMOCAO", Formato::Dinheiro));
    lbCod_Original->setText(texto("COD_ORIGINAL"));
    lbDescricao->setText(texto("DESCRICAO"));
    lbDescricao2->setText(texto("DESCRICAO2"));
    lbAplicacao->setText(texto("APLICACAO"));
    lbGrupo->setText(texto("DESCRICAOGRUPO"));
    lbCod_Produto_For->setText(texto("COD_PRODUTO_FOR"));
    lbRazao_For->setText(texto("RAZAO_FOR"));
    const FaixaEstoque faixa = FaixaDoEstoque(conjunto.valor(linha, QStringLiteral("ESTOQUE")).toDouble(), texto("ESTCON"));
    lbDisponivel->setText(faixa.detalhe);
    pintaTexto(lbDisponivel, corDaFaixa(faixa.corDetalhe));
}

void TConProdutos::limpaDetalhe()
{
    for (QLabel* l : {lbCodigo, lbEmb, lbUnidade, lbPrecoL, lbPromocao, lbCod_Original, lbDescricao, lbDescricao2,
                      lbAplicacao, lbGrupo, lbCod_Produto_For, lbRazao_For, lbDisponivel})
        l->clear();
}

// ---- adding to the order ----

void TConProdutos::duploCliquePrincipal()
{
    const QModelIndex atual = DBGrid1->currentIndex();
    if (!atual.isValid() || cdGrid1_->texto(atual.row(), QStringLiteral("COD_PRODUTO")).trimmed().isEmpty())
        return;
    if (cdGrid1_->valor(atual.row(), QStringLiteral("PrecoLiquidoGrid")).toDouble() <= 0) {
        mensagens().informacao(QStringLiteral("Produto não liberado para a venda."));
        return;
    }
    if (!cdGrid1_->vazio())
        AdicionaItemPedido();
}

void TConProdutos::duploCliqueSimilar()
{
    if (!cdGrid2_->vazio())
        AdicionaItemPedido();
}

void TConProdutos::AdicionaItemPedido()
{
    PedidoEmDigitacao* pedido = PedidoAberto();
    if (!pedido)
        return;
    if (pedido->cepVazio()) {
        mensagens().informacao(QStringLiteral("Digitar o CEP antes de adicionar o Produto"));
        pedido->focaCep();
        return;
    }
    QTableView* origem = dbGrid2->hasFocus() ? dbGrid2 : DBGrid1;
    ConjuntoDados* lista = origem == dbGrid2 ? cdGrid2_ : cdGrid1_;
    const int linha = origem->currentIndex().row();
    if (linha < 0)
        return;
    const QString codigo = lista->texto(linha, QStringLiteral("COD_PRODUTO"));
    const std::optional<QString> resposta =
        mensagens().entrada(lista->texto(linha, QStringLiteral("DESCRICAO")), QStringLiteral("Digitar a Qtde."), QString());
    if (!resposta)
        return;
    const std::optional<QString> quantidade = QuantidadeValida(*resposta);
    if (!quantidade) {
        mensagens().informacao(QStringLiteral("Qtde. inválida"));
        return;
    }
    if (linha + 1 < lista->quantidade())
        origem->setCurrentIndex(origem->model()->index(linha + 1, qMax(origem->currentIndex().column(), 0)));
    pedido->adicionaProduto(codigo, *quantidade);
    show();
    raise();
    activateWindow();
}

// ---- filters ----

void TConProdutos::lancamentoMarcado(bool marcado)
{
    meLancI->setEnabled(marcado);
    meLancF->setEnabled(marcado);
    if (!marcado) {
        meLancI->clear();
        meLancF->clear();
    }
}

void TConProdutos::focoMudou(QWidget* anterior, QWidget* atual)
{
    // Only a move inside this screen leaves a field; another window taking the focus does not.
    if (!anterior || !atual || atual->window() != this || ocupado_)
        return;
    if (anterior == edPercentualPreco) {
        executa([this] { gravaPercentual(); });
        return;
    }
    if (!camposPesquisa_.contains(anterior) || pesquisaPendente_)
        return;
    // After the move, so the search's own focus change comes last.
    pesquisaPendente_ = true;
    QTimer::singleShot(0, this, [this] {
        pesquisaPendente_ = false;
        lbCtrlLClick();
    });
}

void TConProdutos::gravaPercentual()
{
    ParametrosCatalogo(c_.dbCorvanta, c_.transacaoLocal()).gravaPercentual(LeMargem(edPercentualPreco->text()));
    percentualGravado_ = edPercentualPreco->text();
}

// ---- keys and closing ----

bool TConProdutos::teclaPrevia(QKeyEvent* evento)
{
    QWidget* foco = focusWidget();
    const bool naGrade = foco == DBGrid1 || foco == dbGrid2;
    const Qt::KeyboardModifiers modificadores = evento->modifiers() & ~Qt::KeypadModifier;
    if (modificadores != Qt::NoModifier)
        return false;
    switch (evento->key()) {
    case Qt::Key_F5:
        close();
        return true;
    case Qt::Key_PageDown:
        if (naGrade)
            return false;
        lbCtrlLClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!naGrade)
            return false;
        duploCliquePrincipal();
        return true;
    default:
        return foco == DBGrid1 && busca_->tecla(evento, foco);
    }
}

void TConProdutos::closeEvent(QCloseEvent* evento)
{
    TelaBase::closeEvent(evento);
    if (!evento->isAccepted())
        return;
    if (edPercentualPreco->text() != percentualGravado_)
        executa([this] { gravaPercentual(); });
    ++pedido_;
    carga_->descarta();
    if (!FormAberto(QStringLiteral("IncAltPedVendas")))
        FormAberto(QStringLiteral("ConPrincipaisMarcas"));
}

void TConProdutos::executa(const std::function<void()>& passo)
{
    try {
        passo();
    } catch (const fb::ErroBanco& erro) {
        mensagens().erro(erro.texto());
    }
}
