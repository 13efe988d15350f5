#pragma once

#include "data/Filtro.h"
#include "ui/NomesFormularios.h"
#include "ui/TelaBase.h"
#include "catalogue/CalculoProdutos.h"
#include "catalogue/ConsultaProdutos.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class Compartilhados;
class ConjuntoDados;
class DelegadoGrade;
class DetalheProduto;
class ListaPesquisa;
class ModeloConjunto;
class ParAtalho;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
struct FotoProduto;

// The product browser: searches the local catalogue, shows net prices, stock bands, the shop's
// resale price, photo, details and similar products, and adds the current product to the open
// order. One instance at a time, on top of the other screens.
class TConProdutos : public TelaBase
{
    Q_OBJECT

public:
    static inline const QString& NomeForm = NomesFormularios::ConProdutos;
    // Rows shown at once; a larger result goes on loading behind them.
    static constexpr int LinhasIniciais = 60;

    // The main screen's products button (F5): the open browser, or a new one.
    static TConProdutos* Abre(Compartilhados& compartilhados, QWidget* dono);
    // The promotions button (F7): as Abre, then "Lançamento" ticked for castova, "Promoção" for
    // every other company, and the search run.
    static TConProdutos* AbrePromocoes(Compartilhados& compartilhados, QWidget* dono);
    // F6: an open browser only comes forward; a new one opens on the launches.
    static TConProdutos* AbreLancamentos(Compartilhados& compartilhados, QWidget* dono);
    // A brand's logo: an open browser only comes forward; a new one opens searching the supplier.
    static TConProdutos* AbreFornecedor(Compartilhados& compartilhados, QWidget* dono, const QString& fornecedor);
    // An open browser only comes forward; a new one gets its filters from `filtra`, searches and
    // shows (the order entry screen opens it so on a typed code).
    static TConProdutos* AbrePesquisando(Compartilhados& compartilhados, QWidget* dono,
                                         const std::function<void(TConProdutos&)>& filtra);

    TConProdutos(Compartilhados& compartilhados, QWidget* parent = nullptr);
    ~TConProdutos() override;

    // Filters.
    QLineEdit* meCodigo;
    QLineEdit* edNumOriginal;
    QComboBox* cbGrupo;
    QLineEdit* edRazao_For;
    QLineEdit* edCod_Produto_For;
    QCheckBox* chbPromocao;
    QCheckBox* chbLancamento;
    QCheckBox* chbCatalogo;
    QCheckBox* chbDisponivel;
    QCheckBox* chbIgnorarForaLinha;
    QLineEdit* meLancI;
    QLineEdit* meLancF;
    QLineEdit* edPercentualPreco;
    ParAtalho* lbCtrlL;
    ParAtalho* lbCtrlC;
    ParAtalho* lbCtrlE;

    // Lists.
    QTableView* DBGrid1;
    QTableView* dbGrid2;
    ConjuntoDados* cdGrid1() const;
    ConjuntoDados* cdGrid2() const { return cdGrid2_; }

    // Details of the current product.
    QLabel* lbCodigo;
    QLabel* lbEmb;
    QLabel* lbUnidade;
    QLabel* lbPrecoL;
    QLabel* lbPromocao;
    QLabel* lbCod_Original;
    QLabel* lbDescricao;
    QLabel* lbDescricao2;
    QLabel* lbAplicacao;
    QLabel* lbGrupo;
    QLabel* lbCod_Produto_For;
    QLabel* lbRazao_For;
    QLabel* lbDisponivel;
    QLabel* imgProduto;
    QLabel* lbUltimaAtualizacao;

    QString xNomeImagem;
    const QString sCampo = QStringLiteral("DESCRICAO");

    // The search (Ctrl+L): the list, then the grid, photo and details, or "Nenhum registro encontrado".
    void lbCtrlLClick();
    void CarregaImagem();
    // Adds the current product to the open order (Enter, double-click).
    void AdicionaItemPedido();
    // Ctrl+E: the whole current result into a spreadsheet file the user names.
    void ExportaCatalogo();
    // Asks where to save the export; an empty answer cancels. Tests replace it.
    static std::function<QString(QWidget* dono, const QString& sugestao)> EscolheArquivoExportacao;
    // The statement of the main list as it last ran.
    const ConsultaMontada& consultaAtual() const;
    // Waits until the whole of the last result is in the main list.
    void aguardaListaCompleta();
    // True while the rest of a large result is still loading.
    bool carregandoLista() const;

protected:
    bool teclaPrevia(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void montaFiltros(QWidget* painel);
    QWidget* montaResultado(QWidget* painel);
    QWidget* montaSimilares(QWidget* pai);
    // The stock cell of a list is red while it reads "Não Disponível".
    static void pintaEstoque(DelegadoGrade* delegado, const ModeloConjunto* modelo, const ConjuntoDados* lista);
    void leParametros();
    FiltroProdutos filtroAtual() const;
    ConsultaMontada consultaDosFiltros();

    void linhaPrincipalMudou(int linha);
    void linhaSimilarMudou(int linha);
    void abreSimilaresDaLinha();
    void mostraProduto(const ConjuntoDados& conjunto, int linha);
    void exibeFoto(const FotoProduto& foto);

    void duploCliquePrincipal();
    void lancamentoMarcado(bool marcado);
    void gravaPercentual();

    Compartilhados& c_;
    ListaPesquisa* lista_ = nullptr;
    DetalheProduto* detalhe_ = nullptr;
    ConjuntoDados* cdGrid2_ = nullptr;
    QTimer* tmSimilares_ = nullptr;
    QString percentualGravado_;
    // What the last search found in the catalogue's index, for reading its whole result only
    // when the first rows were not all of it; no index when it was not current.
    struct BuscaIndexada
    {
        FiltroProdutos filtro;
        std::shared_ptr<const IndiceProdutos> indice;
        std::optional<CandidatosPesquisa> candidatos;
    };
    BuscaIndexada buscaIndexada_;
};

// The product browser last created; empty once it is freed.
extern QPointer<TConProdutos> ConProdutos;
