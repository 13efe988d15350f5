/*
 * Runs a search screen's result list: builds the grid, model, optional type-ahead and title
 * ordering, and ties the filter and result panels to search, back and close. A search builds the
 * statement from the definition, reads all rows or only the first linhasIniciais in one
 * transaction and swaps them in; a partial read has CargaConjunto fetch the rest in the
 * background. pedido_ numbers each load, so results for rows already replaced or closed are
 * dropped. instala keeps the cursor, scroll and column layout across every swap.
 */
#include "ui/ListaPesquisa.h"

#include "data/ConjuntoDados.h"
#include "data/ConsultaPorChaves.h"
#include "data/Mensagens.h"
#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"
#include "ui/BuscaDigitada.h"
#include "ui/DelegadoGrade.h"
#include "ui/Grade.h"
#include "ui/OrdenacaoGrade.h"
#include "ui/ParAtalho.h"
#include "ui/TelaBase.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

std::function<ConsultaMontada()> ConsultaDosFiltros(QStringList linhasBase,
                                                    std::function<QList<CondicaoFiltro>()> condicoes,
                                                    QString linhaOrdem, QString alias)
{
    // The conditions are read each time the returned function runs, so the statement follows the
    // filter fields at search time; without a source it uses none.
    return [=] { return MontaFiltro(linhasBase, condicoes ? condicoes() : QList<CondicaoFiltro>{}, linhaOrdem, alias); };
}

ListaPesquisa::ListaPesquisa(TelaBase* tela, fb::Conexao& banco, QWidget* painelFiltro, QWidget* painelResultado,
                             DefinicaoLista definicao)
    : QObject(tela), tela_(tela), banco_(banco), def_(std::move(definicao)), conjunto_(new ConjuntoDados(this))
{
    grade_ = new QTableView(painelResultado);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grade_->setWordWrap(false);
    // A definition may supply its own model; otherwise the generic dataset model is used.
    modelo_ = def_.criaModelo ? def_.criaModelo(conjunto_, def_.colunas, this)
                              : new ModeloConjunto(conjunto_, def_.colunas, this);
    delegado_ = ConfiguraGrade(grade_, modelo_, def_.tituloColorido);

    if (!def_.campoBusca.isEmpty()) {
        busca_ = new BuscaDigitada(grade_, conjunto_, def_.campoBusca, this);
        busca_->defineSoNaGrade(def_.buscaSoNaGrade);
        tela_->usaBuscaDigitada(busca_);
    }
    // busca_ is null here when the definition names no search field.
    ordenacao_ = new OrdenacaoGrade(grade_, def_.classeTela, [this](const QString& linha) { return ordenaPor(linha); }, busca_);
    // Maps a grid column to the field to order by, through campoOrdem when given; a column out of
    // range gives an empty name.
    ordenacao_->defineCampoDaColuna([this](int coluna) -> QString {
        if (coluna < 0 || coluna >= modelo_->columnCount())
            return {};
        const QString campo = modelo_->coluna(coluna).campo;
        return def_.campoOrdem ? def_.campoOrdem(campo) : campo;
    });

    paineis_ = new PaineisPesquisa(painelFiltro, painelResultado, grade_, def_.modo, this);
    // Any filter change discards the rows shown and tells the screen.
    connect(paineis_, &PaineisPesquisa::filtroAlterado, this, [this] {
        fecha();
        Q_EMIT resultadoFechado();
    });
    connect(paineis_, &PaineisPesquisa::pesquisaPedida, this, &ListaPesquisa::pesquisa);

    connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        // trocando_ silences this signal while instala swaps rows, since instala emits the row
        // itself once.
        if (!trocando_)
            Q_EMIT linhaMudou(atual.row());
    });
    connect(grade_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& indice) {
        if (indice.isValid())
            Q_EMIT selecionado(indice.row());
    });
    // Background loading exists only for lists read in parts; otherwise carga_ stays null, which
    // every later use checks.
    if (def_.linhasIniciais > 0) {
        carga_ = new CargaConjunto(banco_.parametros(), this);
        connect(carga_, &CargaConjunto::carregada, this, &ListaPesquisa::restoCarregado);
        connect(carga_, &CargaConjunto::falhou, this, [this](int pedido, const QString& texto) {
            // A failure belonging to a load already replaced or closed is ignored.
            if (pedido != pedido_)
                return;
            Q_EMIT quantidadeMudou();
            mensagens().erro(texto);
        });
    }
    tela_->adicionaPrevia([this](QKeyEvent* evento, QWidget* foco) { return previa(evento, foco); });
    atualizaPares();
}

ListaPesquisa::~ListaPesquisa() = default;

int ListaPesquisa::linhaAtual() const
{
    // An empty set reports -1 even if the grid still holds an index.
    return conjunto_->vazio() ? -1 : grade_->currentIndex().row();
}

bool ListaPesquisa::executa(const std::function<void()>& passo)
{
    // Database errors become an error message and false; other exceptions pass through.
    try {
        passo();
        return true;
    } catch (const fb::ErroBanco& erro) {
        mensagens().erro(erro.texto());
        return false;
    }
}

ParAtalho* ListaPesquisa::criaPar(Acao acao, const QString& tecla, const QString& texto, QWidget* pai)
{
    auto* par = new ParAtalho(tecla, texto, pai);
    static const QString Ctrl = QStringLiteral("Ctrl + ");
    // "Ctrl + L" registers 'L' with the screen; a bare "Ctrl + " registers nothing.
    if (tecla.startsWith(Ctrl) && tecla.size() > Ctrl.size())
        tela_->registraAtalho(tecla.at(Ctrl.size()), par);
    connect(par, &ParAtalho::acionado, this, [this, acao] {
        switch (acao) {
        case Acao::Localizar: pesquisa(); break;
        case Acao::Voltar: volta(); break;
        case Acao::Selecionar:
            if (linhaAtual() >= 0)
                Q_EMIT selecionado(linhaAtual());
            break;
        case Acao::Fechar: tela_->close(); break;
        }
    });
    pares_.append({acao, par});
    atualizaPares();
    return par;
}

void ListaPesquisa::atualizaPares()
{
    const bool aberto = paineis_->resultadoAberto();
    for (const auto& [acao, par] : pares_) {
        if (!par)
            continue;
        switch (acao) {
        // Localizar stays on with results open only when localizarSempre is set; Voltar needs
        // results open; Selecionar also needs a row.
        case Acao::Localizar: par->setEnabled(def_.localizarSempre || !aberto); break;
        case Acao::Voltar: par->setEnabled(aberto); break;
        case Acao::Selecionar: par->setEnabled(aberto && !conjunto_->vazio()); break;
        case Acao::Fechar: break;
        }
    }
}

bool ListaPesquisa::pesquisa()
{
    // A search already running makes a second call return false without starting another.
    if (ocupado_)
        return false;
    ocupado_ = true;
    bool achou = false;
    executa([this, &achou] {
        // The panels run the loader, which returns the row count, and show nenhumEncontrado when
        // appropriate; achou is their answer.
        achou = paineis_->pesquisa([this] {
            consulta_ = def_.consulta();
            // A new search orders as its statement says: the arrow of the last title click goes.
            ordenacao_->redefine({});
            carrega();
            return conjunto_->quantidade();
        }, def_.nenhumEncontrado);
    });
    // Cleared once the load ends, whether it succeeded or a database error was reported.
    ocupado_ = false;
    atualizaPares();
    Q_EMIT pesquisou(achou);
    return achou;
}

void ListaPesquisa::reabre()
{
    // With no statement built yet there is nothing to reload.
    if (!consulta_.linhas.isEmpty())
        executa([this] { carrega(); });
    atualizaPares();
}

void ListaPesquisa::volta()
{
    paineis_->volta();
    atualizaPares();
}

void ListaPesquisa::fecha()
{
    // Raising pedido_ makes any background result still on its way for the old rows be dropped.
    ++pedido_;
    if (carga_)
        carga_->descarta();
    conjunto_->fecha();
    atualizaPares();
    Q_EMIT quantidadeMudou();
}

bool ListaPesquisa::ordenaPor(const QString& linhaOrdem)
{
    // Ordering needs a statement and open rows; otherwise the header is told false.
    if (consulta_.linhas.isEmpty() || !conjunto_->aberto())
        return false;
    // The ordering is the statement's last line; it is saved so a failed reload can put it back.
    const QString anterior = consulta_.linhas.last();
    consulta_.trocaOrdem(linhaOrdem);
    if (executa([this] { carrega(); }))
        return true;
    // The rows shown keep their ordering, so every later reload runs as before.
    consulta_.trocaOrdem(anterior);
    return false;
}

void ListaPesquisa::carrega()
{
    const bool emPartes = def_.linhasIniciais > 0;
    const CargaConjunto::Preparo preparo = def_.preparo ? def_.preparo() : CargaConjunto::Preparo();
    const bool porChaves = !def_.colunasDaLista.isEmpty();
    // Rows load into a separate set, so a failing statement leaves the rows shown untouched.
    ConjuntoDados novo;
    if (preparo)
        preparo(novo);
    {
        fb::Transacao transacao(banco_);
        fb::TransacaoGuarda guarda(transacao);
        fb::Comando comando(banco_);
        (emPartes ? ComPrimeiras(consulta_, def_.linhasIniciais) : consulta_).aplicaEm(comando);
        novo.carrega(comando, transacao);
        // confirma runs only after every row is read, so an exception skips it.
        guarda.confirma();
    }
    // Only a statement that ran replaces the rows, and the rest still loading for them.
    ++pedido_;
    if (carga_)
        carga_->descarta();
    // As many rows as asked for means more may exist: 50 asked and 50 read loads the rest, 30 read
    // is complete.
    const bool incompleta = emPartes && novo.quantidade() >= def_.linhasIniciais;
    // Kept for leitorDeBlocos, so later blocks are prepared the same way as this search.
    preparo_ = preparo;
    instala([&] { conjunto_->substitui(novo); }, false);
    // With list columns the background reads only those columns (or the definition's own reader)
    // ordered without index, and full rows are fetched later by key.
    if (incompleta && porChaves) {
        CargaConjunto::Leitura leitura = def_.leituraLista ? def_.leituraLista(consulta_) : nullptr;
        if (leitura)
            carga_->carrega(std::move(leitura), pedido_);
        else
            carga_->carrega(OrdenadaSemIndice(ComColunas(consulta_, def_.colunasDaLista)), {}, pedido_);
    }
    else if (incompleta)
        carga_->carrega(consulta_, preparo, pedido_);
    Q_EMIT quantidadeMudou();
}

void ListaPesquisa::restoCarregado(int pedido, ConjuntoDados* conjunto)
{
    // Owns the delivered set from here, so it is freed on every return path.
    std::unique_ptr<ConjuntoDados> resto(conjunto);
    if (pedido != pedido_ || !conjunto_->aberto())
        return;
    // Without list columns the full set replaces the rows; with them, pagina merges by campoChave
    // and fetches full rows through leitorDeBlocos.
    if (def_.colunasDaLista.isEmpty())
        instala([&] { conjunto_->substitui(*resto); }, true);
    else
        instala([&] { conjunto_->pagina(*resto, def_.campoChave, leitorDeBlocos()); }, true);
    Q_EMIT quantidadeMudou();
}

ConjuntoDados::LeitorLinhas ListaPesquisa::leitorDeBlocos() const
{
    // The rows as the search's own statement reads them now, priced as that search was.
    return [&banco = banco_, consulta = consulta_, preparo = preparo_, chave = def_.chaveSql](
               const QVariantList& chaves, ConjuntoDados& destino) {
        if (preparo)
            preparo(destino);
        fb::Transacao transacao(banco);
        fb::TransacaoGuarda guarda(transacao);
        fb::Comando comando(banco);
        // The statement is narrowed to the rows of the given keys.
        ComChaves(consulta, chave, chaves).aplicaEm(comando);
        destino.carrega(comando, transacao);
        guarda.confirma();
    };
}

void ListaPesquisa::instala(const std::function<void()>& troca, bool mantemPosicao)
{
    const QModelIndex atual = grade_->currentIndex();
    // The row is kept by key only for a background completion with a current row and a defined key
    // field.
    const bool comChave = mantemPosicao && atual.isValid() && !def_.campoChave.isEmpty();
    const QVariant chave = comChave ? conjunto_->valor(atual.row(), def_.campoChave) : QVariant();
    const int rolagem = grade_->verticalScrollBar()->value();
    // Saved and restored around the swap so column widths, order and hidden columns stay as the
    // user left them.
    const QByteArray cabecalho = grade_->horizontalHeader()->saveState();

    trocando_ = true;
    troca();
    grade_->horizontalHeader()->restoreState(cabecalho);
    int linha = 0;
    if (chave.isValid()) {
        // The rest keeps the order of the first rows, so the row is near where it was.
        const int limite = qMin(conjunto_->quantidade(), atual.row() + qMax(def_.linhasIniciais, 1));
        for (int i = 0; i < limite; ++i) {
            if (conjunto_->valor(i, def_.campoChave) == chave) {
                linha = i;
                break;
            }
        }
    }
    // On a shown column: the arrow keys move nowhere from a hidden one.
    const int coluna = atual.column() >= 0 && !grade_->isColumnHidden(atual.column()) ? atual.column()
                                                                                       : primeiraColunaVisivel();
    if (!conjunto_->vazio())
        grade_->setCurrentIndex(modelo_->index(linha, coluna));
    if (mantemPosicao)
        grade_->verticalScrollBar()->setValue(rolagem);
    trocando_ = false;
    // The old type-ahead buffer no longer matches the swapped rows.
    if (busca_)
        busca_->limpa();
    atualizaPares();

    // Emits whenever the row may differ: always after a fresh load, and after a completion only
    // when the saved record is not at its row; -1 for an empty set.
    if (!chave.isValid() || conjunto_->vazio() || conjunto_->valor(linha, def_.campoChave) != chave)
        Q_EMIT linhaMudou(conjunto_->vazio() ? -1 : linha);
}

int ListaPesquisa::primeiraColunaVisivel() const
{
    const QHeaderView* cabecalho = grade_->horizontalHeader();
    // Walks visual order so a moved column counts where it shows; 0 when every column is hidden.
    for (int visual = 0; visual < cabecalho->count(); ++visual) {
        const int coluna = cabecalho->logicalIndex(visual);
        if (!cabecalho->isSectionHidden(coluna))
            return coluna;
    }
    return 0;
}

bool ListaPesquisa::carregando() const
{
    return carga_ && carga_->ocupada();
}

void ListaPesquisa::aguardaCompleta()
{
    if (carga_)
        carga_->aguarda();
}

bool ListaPesquisa::previa(QKeyEvent* evento, QWidget* foco)
{
    // Only unmodified keys count; the keypad flag is ignored, so keypad Enter behaves like Return.
    if ((evento->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const bool naGrade = foco == grade_ || (foco && grade_->isAncestorOf(foco));
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter typed outside the grid is left to the focused control.
        if (!naGrade)
            return false;
        if (linhaAtual() >= 0)
            Q_EMIT selecionado(linhaAtual());
        // Enter in the grid is consumed even when there is no row to select.
        return true;
    case Qt::Key_PageDown:
        // PageDown searches only from outside the grid and only when the definition asks; inside
        // the grid it still pages.
        if (naGrade || !def_.pageDownPesquisa)
            return false;
        pesquisa();
        return true;
    default:
        return false;
    }
}
