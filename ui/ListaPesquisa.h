#pragma once

#include "data/CargaConjunto.h"
#include "data/Filtro.h"
#include "ui/ModeloConjunto.h"
#include "ui/PaineisPesquisa.h"

#include <QObject>
#include <QPointer>

#include <functional>

class BuscaDigitada;
class DelegadoGrade;
class OrdenacaoGrade;
class ParAtalho;
class QKeyEvent;
class QTableView;
class TelaBase;
namespace fb { class Conexao; }

// What a list screen tells the list component.
struct DefinicaoLista
{
    using CriaModelo = std::function<ModeloConjunto*(ConjuntoDados*, QList<ColunaGrade>, QObject*)>;

    // Keeps the grid's sort for the screen class (for the whole run).
    QString classeTela;
    QList<ColunaGrade> colunas;
    // The statement of a new search: base lines, bound filter conditions, initial ORDER BY line
    // (ConsultaDosFiltros builds the usual one).
    std::function<ConsultaMontada()> consulta;
    // The field a column title orders by, from the column's field; by default the field itself;
    // "" leaves the click without effect.
    std::function<QString(const QString& campoGrade)> campoOrdem;
    // The column type-ahead searches (sCampo); empty: no type-ahead.
    QString campoBusca;
    bool buscaSoNaGrade = false;
    QString nenhumEncontrado = QStringLiteral("Nenhum registro encontrado");
    PaineisPesquisa::Modo modo = PaineisPesquisa::Modo::Alternando;
    bool tituloColorido = false;
    // Computed columns and their per-row computation: asked for on this thread at each load,
    // with the values of that moment; what it returns runs on the loading thread, so it holds
    // copies of everything it reads.
    std::function<CargaConjunto::Preparo()> preparo;
    // Above 0, that many rows are shown at once and the rest loads on a connection of its own;
    // the row at hand, found by campoChave, stays current when the rest arrives.
    int linhasIniciais = 0;
    QString campoChave;
    // With linhasIniciais, a list that may run long: the rest of a result is read as the keys of
    // its rows, in order, and each row's values in blocks as the grid reaches them, so it costs
    // the memory of its keys. colunasDaLista is what that read selects: the key (campoChave)
    // first, then the type-ahead column and any alias the ORDER BY line may name; chaveSql is
    // the key as the statement names it.
    QString colunasDaLista;
    QString chaveSql;
    // That list read faster for some statements (as last run, ORDER BY line included): the key
    // column and the type-ahead column, in the statement's order; an empty function reads it
    // through colunasDaLista.
    std::function<CargaConjunto::Leitura(const ConsultaMontada& consulta)> leituraLista;
    // Page Down outside the grid runs the search.
    bool pageDownPesquisa = false;
    // The search pair stays enabled while results are shown (a new search over them).
    bool localizarSempre = false;
    CriaModelo criaModelo;
};

// The usual statement: base lines, one bound line per filled condition, the ORDER BY line.
std::function<ConsultaMontada()> ConsultaDosFiltros(QStringList linhasBase,
                                                    std::function<QList<CondicaoFiltro>()> condicoes,
                                                    QString linhaOrdem, QString alias = {});

// The result grid of a list or picker screen and all that goes with it: the dataset and its
// model (one of each for the screen's life: a new load swaps the rows in place), the shared
// painting, title sorting with its arrow (reset by a new search), type-ahead, the filter and
// result panels, the shortcut pairs and their enabling, the "none found" answer, Enter and a
// double-click on a row, and a database failure shown with the engine's own text.
//
//   lista = new ListaPesquisa(this, c.dbCorvanta, painelFiltro, painelResultado, definicao);
//   layoutResultado->addWidget(lista->grade());
//   layoutFiltro->addWidget(lista->criaPar(ListaPesquisa::Acao::Localizar, "Ctrl + L ", " Localizar", painelFiltro));
//   connect(lista, &ListaPesquisa::selecionado, this, &TFilX::seleciona);
class ListaPesquisa : public QObject
{
    Q_OBJECT

public:
    enum class Acao { Localizar, Voltar, Selecionar, Fechar };

    ListaPesquisa(TelaBase* tela, fb::Conexao& banco, QWidget* painelFiltro, QWidget* painelResultado,
                  DefinicaoLista definicao);
    ~ListaPesquisa() override;

    QTableView* grade() const { return grade_; }
    ConjuntoDados* conjunto() const { return conjunto_; }
    ModeloConjunto* modelo() const { return modelo_; }
    DelegadoGrade* delegado() const { return delegado_; }
    PaineisPesquisa* paineis() const { return paineis_; }
    BuscaDigitada* busca() const { return busca_; }
    // The statement as it last ran.
    const ConsultaMontada& consulta() const { return consulta_; }
    int linhaAtual() const;

    // A shortcut pair for an action: "Ctrl + X " keys register their letter on the screen;
    // the pair is enabled by the list's state.
    ParAtalho* criaPar(Acao acao, const QString& tecla, const QString& texto, QWidget* pai);

    // Builds the statement, loads it and shows the result, or the "none found" answer.
    bool pesquisa();
    // Reloads the current statement (the same filters).
    void reabre();
    void volta();
    // Closes the rows (the results are no longer valid).
    void fecha();

    bool carregando() const;
    // Waits until the whole of the last result is in the list.
    void aguardaCompleta();

    // Runs a step; a database failure is shown with the engine's own text and ends the step.
    static bool executa(const std::function<void()>& passo);

Q_SIGNALS:
    void linhaMudou(int linha);
    void selecionado(int linha);
    void pesquisou(bool achou);
    // A filter change closed the results (both-panels mode).
    void resultadoFechado();
    // The rows shown changed in number, or the rest of them started or stopped loading.
    void quantidadeMudou();

private:
    void carrega();
    void instala(const std::function<void()>& troca, bool mantemPosicao);
    ConjuntoDados::LeitorLinhas leitorDeBlocos() const;
    void restoCarregado(int pedido, ConjuntoDados* conjunto);
    bool ordenaPor(const QString& linhaOrdem);
    int primeiraColunaVisivel() const;
    void atualizaPares();
    bool previa(QKeyEvent* evento, QWidget* foco);

    TelaBase* tela_;
    fb::Conexao& banco_;
    DefinicaoLista def_;
    ConjuntoDados* conjunto_;
    ModeloConjunto* modelo_ = nullptr;
    QTableView* grade_ = nullptr;
    DelegadoGrade* delegado_ = nullptr;
    OrdenacaoGrade* ordenacao_ = nullptr;
    BuscaDigitada* busca_ = nullptr;
    PaineisPesquisa* paineis_ = nullptr;
    CargaConjunto* carga_ = nullptr;
    QList<QPair<Acao, QPointer<ParAtalho>>> pares_;
    ConsultaMontada consulta_;
    CargaConjunto::Preparo preparo_;
    int pedido_ = 0;
    bool ocupado_ = false;
    bool trocando_ = false;
};
