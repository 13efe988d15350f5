/*
 * Runs the product browser: a filter panel, a main grid fed by `ListaPesquisa`, a product detail
 * area with photo, and a grid of similar products. `consultaDosFiltros` turns the filters into a
 * query, using the catalogue index when one is current and keeping what it found in
 * `buscaIndexada_` for the list reader. Every loaded row gets its computed columns from
 * `CalculoProdutos`, priced with the margin typed at search time. A change of main row shows the
 * product and, through a zero-interval timer, loads that row's similar products into `cdGrid2_`.
 * Double-click or Enter adds a row to the open order.
 */
#include "catalogue/ConProdutos_f.h"

#include "catalogue/ColunasProdutos.h"
#include "catalogue/DetalheProduto.h"
#include "catalogue/ExportaCatalogo.h"
#include "catalogue/FaixaEstoque.h"
#include "catalogue/FotoProduto.h"
#include "catalogue/IndiceCatalogo.h"
#include "catalogue/ListaProdutos.h"
#include "catalogue/ParametrosCatalogo.h"
#include "catalogue/PedidoEmDigitacao.h"
#include "catalogue/PrecoLiquido.h"
#include "catalogue/QuantidadePedido.h"
#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "reports/QrpListaPreco01_f.h"
#include "ui/AoSairDoCampo.h"
#include "ui/CamposFormulario.h"
#include "ui/Cores.h"
#include "ui/FiltroTeclas.h"
#include "ui/DelegadoGrade.h"
#include "ui/Formularios.h"
#include "ui/Grade.h"
#include "ui/ListaPesquisa.h"
#include "ui/ParAtalho.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// Set in the constructor; being a `QPointer`, it becomes null once the browser is destroyed.
QPointer<TConProdutos> ConProdutos;

// A replaceable function chooses the export file; by default it is Qt's save dialog restricted to
// CSV. An empty return, as from a cancelled dialog, stops the export.
std::function<QString(QWidget*, const QString&)> TConProdutos::EscolheArquivoExportacao =
    [](QWidget* dono, const QString& sugestao) {
        return QFileDialog::getSaveFileName(dono, QStringLiteral("Exportar Catálogo"), sugestao,
                                            QStringLiteral("Planilha CSV (*.csv)"));
    };

namespace {

// How many products a search found, once they are all known.
QString TextoQuantidade(const ListaPesquisa& lista)
{
    // While rows are still loading, the count is not final. Once loaded, zero gives empty text,
    // one gives the singular, and more are grouped in Brazilian style, e.g. 1234 becomes "1.234
    // produtos".
    if (lista.carregando())
        return QStringLiteral("Carregando...");
    const int produtos = lista.conjunto()->quantidade();
    if (produtos <= 1)
        return produtos == 0 ? QString() : QStringLiteral("1 produto");
    return QStringLiteral("%1 produtos").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(produtos));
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

// The closure holds its own copy of the `CalculoProdutos`. It first declares the computed columns
// and then installs the per-row computation on the set being loaded, so the columns exist before
// any row is computed.
CargaConjunto::Preparo preparoDe(const CalculoProdutos& calculo)
{
    return [calculo](ConjuntoDados& conjunto) {
        calculo.declara(conjunto);
        conjunto.defineCalculo(calculo.calculo());
    };
}

} // namespace

// ---- opening ----

TConProdutos* TConProdutos::Abre(Compartilhados& compartilhados, QWidget* dono)
{
    return AbreUnica<TConProdutos>([&] { return new TConProdutos(compartilhados, dono); });
}

TConProdutos* TConProdutos::AbrePromocoes(Compartilhados& compartilhados, QWidget* dono)
{
    TConProdutos* tela = Abre(compartilhados, dono);
    // For the one company name compared here, the launches box is ticked in place of promotions.
    if (Globais::atual().Empresa == QLatin1String("castova"))
        tela->chbLancamento->setChecked(true);
    else
        tela->chbPromocao->setChecked(true);
    // `Abre` may return a browser that is already open; the search runs in either case, with the
    // box just ticked added to whatever filters it already had.
    tela->lbCtrlLClick();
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
    // The second callable applies the caller's filter before `lbCtrlLClick`, so the query is built
    // from the filter just set.
    return AbreUnica<TConProdutos>([&] { return new TConProdutos(compartilhados, dono); },
                                   [&](TConProdutos& tela) {
                                       filtra(tela);
                                       tela.lbCtrlLClick();
                                   });
}

// ---- construction ----

TConProdutos::TConProdutos(Compartilhados& compartilhados, QWidget* parent)
    : TelaBase(parent), c_(compartilhados)
{
    // Publishes this browser in the global pointer as soon as construction starts.
    ConProdutos = this;
    setObjectName(NomeForm);
    setWindowTitle(QStringLiteral("Produtos"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(1180, 820);
    // A shop's screen is often lower than that (1366 x 768): the window then opens as tall as
    // the screen leaves room for beside its title bar, so the status bar stays in sight.
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        constexpr int BarraDeTitulo = 40;
        const QRect area = tela->availableGeometry();
        // The title-bar allowance is taken off the available height. For example, an available
        // area of 1366 x 728 gives min(1180, 1366) x min(820, 688), that is 1180 x 688.
        resize(qMin(width(), area.width()), qMin(height(), area.height() - BarraDeTitulo));
    }

    cdGrid2_ = new ConjuntoDados(this);
    // The timer is single-shot with a zero interval. Each start restarts it, so a burst of row
    // changes loads the similar products only once, for the row current when the event loop comes
    // back.
    tmSimilares_ = new QTimer(this);
    tmSimilares_->setSingleShot(true);
    tmSimilares_->setInterval(0);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 8, 8, 4);
    layout->setSpacing(6);
    auto* painelFiltro = new QGroupBox(QStringLiteral("Pesquisa"), corpo());
    auto* painelResultado = new QWidget(corpo());

    DefinicaoLista definicao;
    definicao.classeTela = QStringLiteral("TConProdutos");
    definicao.colunas = ColunasGradeProdutos();
    // The query is built at search time from whatever the filters hold at that moment.
    definicao.consulta = [this] { return consultaDosFiltros(); };
    definicao.campoOrdem = CampoOrdemProdutos;
    definicao.campoBusca = sCampo;
    definicao.buscaSoNaGrade = true;
    definicao.modo = PaineisPesquisa::Modo::Ambos;
    definicao.tituloColorido = true;
    definicao.linhasIniciais = LinhasIniciais;
    definicao.campoChave = QStringLiteral("PRODUTO");
    // A whole catalogue is held as its keys and descriptions (type-ahead); the group's alias is
    // there for a click on its title.
    definicao.colunasDaLista = QStringLiteral("p.PRODUTO, p.DESCRICAO, g.DESCRICAO as DescricaoGrupo");
    definicao.chaveSql = QStringLiteral("p.PRODUTO");
    definicao.leituraLista = [this](const ConsultaMontada& consulta) {
        // This reads `buscaIndexada_` as `consultaDosFiltros` left it, so that method must already
        // have run for the same search.
        const BuscaIndexada& busca = buscaIndexada_;
        // The indexed reader is used only when an index was found and the query ends with the
        // product ordering line. Otherwise the function returns nullptr.
        return busca.indice && consulta.linhas.last() == LinhaOrdemProdutos()
                   ? LeituraListaProdutos(busca.filtro, busca.indice, busca.candidatos)
                   : nullptr;
    };
    definicao.pageDownPesquisa = true;
    definicao.localizarSempre = true;
    definicao.criaModelo = [](ConjuntoDados* conjunto, QList<ColunaGrade> colunas, QObject* pai) {
        return new ModeloProdutos(conjunto, std::move(colunas), pai);
    };
    // The margin of the moment the search runs prices the whole result, the rest included.
    definicao.preparo = [this] {
        // The struct is {DescMax, margin read from the field, with resale price}. An empty or
        // unreadable field gives whatever `LeMargem` returns for it.
        return preparoDe({Globais::atual().DescMax, LeMargem(edPercentualPreco->text()), true});
    };
    montaFiltros(painelFiltro);
    lista_ = new ListaPesquisa(this, c_.dbCorvanta, painelFiltro, painelResultado, definicao);
    DBGrid1 = lista_->grade();
    lbCtrlL = lista_->criaPar(ListaPesquisa::Acao::Localizar, QStringLiteral("Ctrl + L "), QStringLiteral(" Localizar"), painelFiltro);
    lbCtrlL->setObjectName(QStringLiteral("lbCtrlL"));
    lbCtrlC = lista_->criaPar(ListaPesquisa::Acao::Fechar, QStringLiteral("Ctrl + C "), QStringLiteral(" Cancelar"), painelFiltro);
    lbCtrlC->setObjectName(QStringLiteral("lbCtrlC"));
    lbCtrlE = new ParAtalho(QStringLiteral("Ctrl + E "), QStringLiteral(" Exportar"), painelFiltro);
    lbCtrlE->setObjectName(QStringLiteral("lbCtrlE"));
    // Ctrl+E goes to `lbCtrlE`, whose `acionado` signal runs `ExportaCatalogo`.
    registraAtalho(QLatin1Char('E'), lbCtrlE);
    connect(lbCtrlE, &ParAtalho::acionado, this, &TConProdutos::ExportaCatalogo);
    auto* pares = new QHBoxLayout;
    pares->addStretch(1);
    pares->addWidget(lbCtrlE);
    pares->addSpacing(14);
    pares->addWidget(lbCtrlL);
    pares->addSpacing(14);
    pares->addWidget(lbCtrlC);
    // `montaFiltros` installs a `QGridLayout` on this panel, so it must run before this cast. The
    // shortcut pairs take row 3, below the row of check boxes.
    static_cast<QGridLayout*>(painelFiltro->layout())->addLayout(pares, 3, 0, 1, 9);

    layout->addWidget(painelFiltro);
    layout->addWidget(montaResultado(painelResultado), 1);
    criaBarraStatus();
    // Red stock text on the main grid. The similar grid gets the same treatment in
    // `montaSimilares`.
    pintaEstoque(lista_->delegado(), lista_->modelo(), lista_->conjunto());

    lista_->paineis()->observaFiltros({meCodigo, edNumOriginal, cbGrupo, edRazao_For, edCod_Produto_For, chbPromocao,
                                       chbLancamento, chbCatalogo, chbDisponivel, chbIgnorarForaLinha, meLancI, meLancF,
                                       edPercentualPreco});
    lista_->paineis()->pesquisaAoSair({meCodigo, edNumOriginal, cbGrupo, edRazao_For, edCod_Produto_For, meLancI, meLancF});
    // A search shows its first product at once, whatever ran it.
    connect(lista_, &ListaPesquisa::pesquisou, this, [this](bool achou) {
        if (achou)
            mostraProduto(*lista_->conjunto(), 0);
    });
    // Leaving the margin field stores it at once. The search that already ran keeps the margin it
    // was priced with.
    AoSairDoCampo(edPercentualPreco, [this] { ListaPesquisa::executa([this] { gravaPercentual(); }); });
    // How many products the search found, once they are all known.
    connect(lista_, &ListaPesquisa::quantidadeMudou, this,
            [this] { barraStatus()->defineTexto(2, TextoQuantidade(*lista_)); });
    // A closed result cancels any pending similar load and clears the similar grid and the product
    // detail, so neither shows a product from the old result.
    connect(lista_, &ListaPesquisa::resultadoFechado, this, [this] {
        tmSimilares_->stop();
        cdGrid2_->fecha();
        detalhe_->limpa();
    });
    // The price list of the current result: Ctrl+P prints, Ctrl+V previews.
    adicionaPrevia([this](QKeyEvent* evento, QWidget*) {
        // Only Ctrl on its own counts, with a keypad flag allowed; for example, Ctrl+Shift+P is
        // not taken here.
        const bool soCtrl = (evento->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (!soCtrl || (evento->key() != Qt::Key_P && evento->key() != Qt::Key_V))
            return false;
        // With no rows, neither printing nor preview runs; the user is told and focus goes back to
        // the code field.
        if (lista_->conjunto()->vazio()) {
            mensagens().informacao(QStringLiteral("Nenhum registro localizado"));
            meCodigo->setFocus();
        } else if (evento->key() == Qt::Key_P) {
            ImprimeListaPreco(c_.dbCorvanta, consultaAtual(), this);
        } else {
            VisualizaListaPreco(c_.dbCorvanta, consultaAtual(), this);
            show();
        }
        return true;
    });
    connect(lista_, &ListaPesquisa::linhaMudou, this, &TConProdutos::linhaPrincipalMudou);
    connect(lista_, &ListaPesquisa::selecionado, this, &TConProdutos::duploCliquePrincipal);
    // Selection on the similar grid updates the detail through `linhaSimilarMudou`, which only
    // acts while that grid has focus.
    connect(dbGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { linhaSimilarMudou(atual.row()); });
    connect(dbGrid2, &QAbstractItemView::doubleClicked, this, [this] {
        // A double-click on an empty similar grid does nothing.
        if (!cdGrid2_->vazio())
            AdicionaItemPedido();
    });
    connect(chbLancamento, &QCheckBox::toggled, this, &TConProdutos::lancamentoMarcado);
    connect(tmSimilares_, &QTimer::timeout, this, &TConProdutos::abreSimilaresDaLinha);

    // The settings go in before any search, so a browser opened already searching (launches,
    // promotions, a brand) prices with the stored margin and shows its first photo.
    const bool talmor = Globais::atual().EmpresaNome == QLatin1String("TALMOR");
    // The MONTADORA column is visible in both grids only when EmpresaNome equals the one name
    // compared here.
    DBGrid1->setColumnHidden(lista_->modelo()->colunaDoCampo(QStringLiteral("MONTADORA")), !talmor);
    dbGrid2->setColumnHidden(static_cast<ModeloConjunto*>(dbGrid2->model())->colunaDoCampo(QStringLiteral("MONTADORA")), !talmor);
    // The default photo shows until a product is displayed.
    exibeFoto(FotoPadrao(Globais::atual().CaminhoSistema));
    // Fills the group list and the stored margin before focus goes to the code field.
    ListaPesquisa::executa([this] { leParametros(); });
    meCodigo->setFocus();
}

TConProdutos::~TConProdutos() = default;

ConjuntoDados* TConProdutos::cdGrid1() const
{
    return lista_->conjunto();
}

ConsultaMontada TConProdutos::consultaDosFiltros()
{
    // Until the catalogue's index is current (it builds off this thread) the plain statement.
    BuscaIndexada& busca = buscaIndexada_;
    // The filter, index and candidates are kept together so the list reader of the same search
    // uses exactly what built this query.
    busca.filtro = filtroAtual();
    busca.indice = IndiceCatalogo::doProcesso().atual(c_.dbCorvanta, c_.transacaoLocal());
    if (!busca.indice) {
        // With no current index, stale candidates from an earlier search are dropped and the query
        // is built from the filter alone.
        busca.candidatos.reset();
        return MontaConsultaProdutos(busca.filtro);
    }
    // The candidates come from the index for the code field's text and are handed with the index's
    // products to the query builder.
    busca.candidatos = busca.indice->candidatos(PesquisaDoCodigo(busca.filtro.codigo));
    return MontaConsultaProdutos(busca.filtro, busca.candidatos, busca.indice->produtos());
}

const ConsultaMontada& TConProdutos::consultaAtual() const
{
    return lista_->consulta();
}

void TConProdutos::montaFiltros(QWidget* painel)
{
    auto* grade = new QGridLayout(painel);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(6);

    meCodigo = Campos::Maiusculo(QStringLiteral("meCodigo"), 100, painel);
    edNumOriginal = Campos::Texto(QStringLiteral("edNumOriginal"), 30, painel);
    cbGrupo = new QComboBox(painel);
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
    cbGrupo->setMinimumWidth(180);
    edRazao_For = Campos::Texto(QStringLiteral("edRazao_For"), 60, painel);
    edCod_Produto_For = Campos::Texto(QStringLiteral("edCod_Produto_For"), 20, painel);
    edPercentualPreco = Campos::Texto(QStringLiteral("edPercentualPreco"), 3, painel);
    AceitaDigitos(edPercentualPreco, QStringLiteral(" \""));
    edPercentualPreco->setToolTip(
        QStringLiteral("Campo reservado para o cliente digitar a margem. Resultado na coluna % Preço(ao lado da Descrição)"));
    // Wide enough for five zeros plus 12 pixels of margin.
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
    // The grid has nine columns (0 to 8): rows 0 and 1 hold the fields, row 2 the check boxes and
    // dates, and row 3 the shortcut pairs added in the constructor.
    grade->addWidget(edPercentualPreco, 1, 7, Qt::AlignLeft);

    chbPromocao = marca(QStringLiteral("chbPromocao"), QStringLiteral("Promoção"), painel);
    chbLancamento = marca(QStringLiteral("chbLancamento"), QStringLiteral("Lançamento"), painel);
    chbCatalogo = marca(QStringLiteral("chbCatalogo"), QStringLiteral("Catálogo"), painel);
    chbDisponivel = marca(QStringLiteral("chbDisponivel"), QStringLiteral("Disponível"), painel);
    chbIgnorarForaLinha = marca(QStringLiteral("chbIgnorarForaLinha"), QStringLiteral("Ignorar fora de linha"), painel);
    chbIgnorarForaLinha->setChecked(true);
    meLancI = Campos::Data(QStringLiteral("meLancI"), painel);
    meLancF = Campos::Data(QStringLiteral("meLancF"), painel);
    // The launch dates stay disabled until `chbLancamento` is ticked, which `lancamentoMarcado`
    // handles.
    meLancI->setEnabled(false);
    meLancF->setEnabled(false);

    auto* marcas = new QHBoxLayout;
    marcas->setSpacing(10);
    for (QWidget* w : std::initializer_list<QWidget*>{chbPromocao, chbLancamento, meLancI, new QLabel(QStringLiteral("a"), painel),
                                                      meLancF, chbCatalogo, chbDisponivel, chbIgnorarForaLinha})
        marcas->addWidget(w);
    marcas->addStretch(1);
    grade->addLayout(marcas, 2, 0, 1, 9);
    grade->setColumnStretch(1, 2);
    grade->setColumnStretch(5, 1);
    grade->setColumnStretch(8, 1);
}

QWidget* TConProdutos::montaResultado(QWidget* painel)
{
    auto* resultado = new QVBoxLayout(painel);
    resultado->setContentsMargins(0, 0, 0, 0);
    resultado->setSpacing(6);
    resultado->addWidget(DBGrid1, 3);

    auto* inferior = new QHBoxLayout;
    inferior->setSpacing(8);
    detalhe_ = new DetalheProduto(painel);
    inferior->addWidget(detalhe_, 1);
    // The detail widget's labels are copied into the form's own members, so code that uses these
    // names reaches the labels `DetalheProduto` owns.
    lbCodigo = detalhe_->lbCodigo;
    lbEmb = detalhe_->lbEmb;
    lbUnidade = detalhe_->lbUnidade;
    lbPrecoL = detalhe_->lbPrecoL;
    lbPromocao = detalhe_->lbPromocao;
    lbCod_Original = detalhe_->lbCod_Original;
    lbDescricao = detalhe_->lbDescricao;
    lbDescricao2 = detalhe_->lbDescricao2;
    lbAplicacao = detalhe_->lbAplicacao;
    lbGrupo = detalhe_->lbGrupo;
    lbCod_Produto_For = detalhe_->lbCod_Produto_For;
    lbRazao_For = detalhe_->lbRazao_For;
    lbDisponivel = detalhe_->lbDisponivel;

    auto* foto = new QVBoxLayout;
    imgProduto = new QLabel(painel);
    imgProduto->setObjectName(QStringLiteral("imgProduto"));
    // The frame is fixed in size; `exibeFoto` measures its contents rectangle to decide whether to
    // scale.
    imgProduto->setFixedSize(280, 210);
    imgProduto->setAlignment(Qt::AlignCenter);
    imgProduto->setFrameShape(QFrame::StyledPanel);
    imgProduto->setAutoFillBackground(true);
    QPalette fundoFoto = imgProduto->palette();
    fundoFoto.setColor(QPalette::Window, Qt::white);
    imgProduto->setPalette(fundoFoto);
    foto->addWidget(imgProduto);
    lbUltimaAtualizacao = new QLabel(painel);
    lbUltimaAtualizacao->setObjectName(QStringLiteral("lbUltimaAtualizacao"));
    lbUltimaAtualizacao->setAlignment(Qt::AlignCenter);
    foto->addWidget(lbUltimaAtualizacao);
    inferior->addLayout(foto);
    resultado->addLayout(inferior);
    resultado->addWidget(montaSimilares(painel));
    return painel;
}

QWidget* TConProdutos::montaSimilares(QWidget* pai)
{
    auto* painel = new QWidget(pai);
    auto* layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(faixa(QStringLiteral("Produto Similar"), painel));
    dbGrid2 = new QTableView(painel);
    dbGrid2->setObjectName(QStringLiteral("dbGrid2"));
    dbGrid2->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    dbGrid2->setWordWrap(false);
    dbGrid2->setFixedHeight(112);
    // The similar list declares its computed columns once, here, without the resale price.
    // `abreSimilaresDaLinha` installs the matching computation before each load.
    CalculoProdutos{QString(), std::nullopt, false}.declara(*cdGrid2_);
    auto* modelo = new ModeloProdutos(cdGrid2_, ColunasGradeSimilares(), this);
    // `ConfiguraGrade` returns the grid's delegate, which `pintaEstoque` uses to colour the stock
    // band.
    pintaEstoque(ConfiguraGrade(dbGrid2, modelo, true), modelo, cdGrid2_);
    layout->addWidget(dbGrid2);
    return painel;
}

void TConProdutos::pintaEstoque(DelegadoGrade* delegado, const ModeloConjunto* modelo, const ConjuntoDados* lista)
{
    // The band was worked out when the row loaded; painting only reads it.
    static const QString SemEstoque = FaixaDoEstoque(0, QString()).grade;
    // The column index is looked up once at setup; the closure compares every painted cell's
    // column with it.
    const int coluna = modelo->colunaDoCampo(QStringLiteral("DisponivelGrid"));
    delegado->defineCorTexto([lista, coluna](int linha, int c) {
        return c == coluna && lista->texto(linha, QStringLiteral("DisponivelGrid")) == SemEstoque ? Cores::Vermelho : QColor();
    });
}

void TConProdutos::leParametros()
{
    ParametrosCatalogo parametros(c_.dbCorvanta, c_.transacaoLocal());
    // An empty first entry is selected, so the group filter starts out as empty text.
    cbGrupo->addItem(QString());
    cbGrupo->addItems(parametros.grupos());
    cbGrupo->setCurrentIndex(0);
    const ParametrosCatalogo::Valores valores = parametros.le();
    // With no stored percentage, the margin field starts empty.
    edPercentualPreco->setText(valores.percentual ? QString::number(*valores.percentual) : QString());
    // Remembers the stored text, so `closeEvent` writes the margin only when the field has changed
    // since then.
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

void TConProdutos::lbCtrlLClick()
{
    lista_->pesquisa();
}

bool TConProdutos::carregandoLista() const
{
    return lista_->carregando();
}

void TConProdutos::aguardaListaCompleta()
{
    lista_->aguardaCompleta();
}

void TConProdutos::ExportaCatalogo()
{
    // An empty result stops the export before any dialog opens; the user is told and focus goes
    // back to the code field.
    if (lista_->conjunto()->vazio()) {
        mensagens().informacao(QStringLiteral("Nenhum registro localizado"));
        meCodigo->setFocus();
        return;
    }
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString sugestao =
        QDir(pasta).filePath(QStringLiteral("Catalogo_%1.csv").arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
    QString arquivo = EscolheArquivoExportacao(this, sugestao);
    if (arquivo.isEmpty())
        return;
    // The test ignores case, so a name already ending in ".CSV" is left as it is.
    if (!arquivo.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        arquivo += QLatin1String(".csv");
    // The rows still loading behind the first ones belong to the result too.
    aguardaListaCompleta();
    // `ProdutosDoResultado` reads from the complete result, and its size is the count reported in
    // the success message.
    const QList<ProdutoExportado> produtos = ProdutosDoResultado(*lista_->conjunto());
    // The resale column was priced with the margin of the search, which a new margin would have cleared.
    const QString erro = GravaCatalogo(arquivo, CsvCatalogo(produtos, LeMargem(edPercentualPreco->text())));
    // A non-empty text from `GravaCatalogo` means failure. The message names only the file.
    if (!erro.isEmpty()) {
        mensagens().erro(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo);
        return;
    }
    mensagens().informacao(QStringLiteral("Catálogo exportado com sucesso!\n%1 produtos em %2")
                               .arg(produtos.size())
                               .arg(QDir::toNativeSeparators(arquivo)));
}

// ---- current row ----

void TConProdutos::linhaPrincipalMudou(int linha)
{
    // The similar products load once the row has settled, so the rows are shown (and the
    // arrow keys answer) without waiting for that query.
    cdGrid2_->fecha();
    // Restarting the timer here means only the row current when it fires loads its similar
    // products.
    tmSimilares_->start();
    // The detail follows the main grid only while that grid has focus. The first row of a new
    // search is shown separately by the `pesquisou` handler.
    if (linha >= 0 && DBGrid1->hasFocus())
        mostraProduto(*lista_->conjunto(), linha);
}

void TConProdutos::abreSimilaresDaLinha()
{
    const int linha = lista_->linhaAtual();
    // With no current row or an empty PR_SIMILAR, the similar grid stays closed, as
    // `linhaPrincipalMudou` left it.
    const QString prSimilar = linha >= 0 ? lista_->conjunto()->texto(linha, QStringLiteral("PR_SIMILAR")) : QString();
    if (prSimilar.isEmpty())
        return;
    ListaPesquisa::executa([&] {
        fb::Comando comando(c_.dbCorvanta);
        MontaConsultaSimilares(prSimilar).aplicaEm(comando);
        // Similar rows are priced with DescMax but no margin and no resale price, matching the
        // columns declared in `montaSimilares`.
        cdGrid2_->defineCalculo(CalculoProdutos{Globais::atual().DescMax, std::nullopt, false}.calculo());
        cdGrid2_->carrega(comando, c_.transacaoLocal());
    });
}

void TConProdutos::linhaSimilarMudou(int linha)
{
    // Without focus on the similar grid, a selection change there leaves the detail showing the
    // last product shown.
    if (linha >= 0 && dbGrid2->hasFocus())
        mostraProduto(*cdGrid2_, linha);
}

void TConProdutos::mostraProduto(const ConjuntoDados& conjunto, int linha)
{
    // The image name is kept in the member that `CarregaImagem` reads.
    xNomeImagem = conjunto.texto(linha, QStringLiteral("NOME_IMAGEM"));
    CarregaImagem();
    detalhe_->mostra(conjunto, linha);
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
    // For example, a 552 x 412 photo in a 276 x 206 contents area is larger, so it is scaled to
    // 276 x 206. A smaller photo without `ajusta` is shown at its own size.
    const bool grande = foto.imagem.width() > quadro.width() || foto.imagem.height() > quadro.height();
    if (!foto.imagem.isNull() && (foto.ajusta || grande))
        imgProduto->setPixmap(foto.imagem.scaled(quadro, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        imgProduto->setPixmap(foto.imagem);
}

// ---- adding to the order ----

void TConProdutos::duploCliquePrincipal()
{
    const int linha = lista_->linhaAtual();
    const ConjuntoDados& lista = *lista_->conjunto();
    // With no current row or a blank product code, nothing happens.
    if (linha < 0 || lista.texto(linha, QStringLiteral("COD_PRODUTO")).trimmed().isEmpty())
        return;
    // A net price of zero or less, including a null value that converts to 0, is refused.
    if (lista.valor(linha, QStringLiteral("PrecoLiquidoGrid")).toDouble() <= 0) {
        mensagens().informacao(QStringLiteral("Produto não liberado para a venda."));
        return;
    }
    AdicionaItemPedido();
}

void TConProdutos::AdicionaItemPedido()
{
    // Without an open order, nothing happens.
    PedidoEmDigitacao* pedido = PedidoAberto();
    if (!pedido)
        return;
    // The CEP must be filled in on the order first; focus goes to it.
    if (pedido->cepVazio()) {
        mensagens().informacao(QStringLiteral("Digitar o CEP antes de adicionar o Produto"));
        pedido->focaCep();
        return;
    }
    // Whichever grid has focus supplies the row; otherwise the main grid is used.
    QTableView* origem = dbGrid2->hasFocus() ? dbGrid2 : DBGrid1;
    const ConjuntoDados* lista = origem == dbGrid2 ? cdGrid2_ : lista_->conjunto();
    const int linha = origem->currentIndex().row();
    if (linha < 0)
        return;
    const QString codigo = lista->texto(linha, QStringLiteral("COD_PRODUTO"));
    const std::optional<QString> resposta =
        mensagens().entrada(lista->texto(linha, QStringLiteral("DESCRICAO")), QStringLiteral("Digitar a Qtde."), QString());
    // No answer, such as a cancelled input, adds nothing.
    if (!resposta)
        return;
    // `QuantidadeValida` yields the quantity text to add, or nothing when the input is rejected.
    const std::optional<QString> quantidade = QuantidadeValida(*resposta);
    if (!quantidade) {
        mensagens().informacao(QStringLiteral("Qtde. inválida"));
        return;
    }
    // The cursor moves to the next row before the item is added, so repeated adds walk down the
    // list; on the last row it stays put. `qMax` turns an invalid column (-1) into 0.
    if (linha + 1 < lista->quantidade())
        origem->setCurrentIndex(origem->model()->index(linha + 1, qMax(origem->currentIndex().column(), 0)));
    pedido->adicionaProduto(codigo, *quantidade);
    // The browser comes back to the front after the item goes to the order.
    show();
    raise();
    activateWindow();
}

// ---- filters ----

void TConProdutos::lancamentoMarcado(bool marcado)
{
    meLancI->setEnabled(marcado);
    meLancF->setEnabled(marcado);
    // Unticking clears both dates, so a later search does not keep a hidden launch range.
    if (!marcado) {
        meLancI->clear();
        meLancF->clear();
    }
}

void TConProdutos::gravaPercentual()
{
    // The stored value is `LeMargem`'s reading of the field; the raw text is then remembered as
    // the new baseline for `closeEvent`.
    ParametrosCatalogo(c_.dbCorvanta, c_.transacaoLocal()).gravaPercentual(LeMargem(edPercentualPreco->text()));
    percentualGravado_ = edPercentualPreco->text();
}

// ---- keys and closing ----

bool TConProdutos::teclaPrevia(QKeyEvent* evento)
{
    // Only keys without modifiers are handled here; a keypad flag is allowed.
    if ((evento->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (evento->key()) {
    case Qt::Key_F5:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The similar products add through the main row's release test, as a double-click does.
        if (focusWidget() != dbGrid2)
            return false;
        // `duploCliquePrincipal` checks the main grid's current row; `AdicionaItemPedido` then
        // takes the similar grid's row, because that grid has focus.
        duploCliquePrincipal();
        return true;
    default:
        return false;
    }
}

void TConProdutos::closeEvent(QCloseEvent* evento)
{
    // The base decides first. If it rejects the close, the margin is not saved and the list stays
    // open.
    TelaBase::closeEvent(evento);
    if (!evento->isAccepted())
        return;
    // The margin is written only when the field differs from what was last read or stored.
    if (edPercentualPreco->text() != percentualGravado_)
        ListaPesquisa::executa([this] { gravaPercentual(); });
    lista_->fecha();
    // The brands form is asked about only when the order entry form is not open.
    if (!FormAberto(NomesFormularios::IncAltPedVendas))
        FormAberto(NomesFormularios::ConPrincipaisMarcas);
}
