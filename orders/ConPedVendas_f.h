#pragma once

#include "orders/RegrasListaPedidos.h"
#include "ui/NomesFormularios.h"
#include "ui/TelaBase.h"

#include <QPointer>

class CargaConjunto;
class Compartilhados;
class ConjuntoDados;
class ListaPesquisa;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TIncAltPedVendas;

// The shop's orders ("Pedidos"): filters, the list, and from it a new order, change, cancel,
// delete, send to the distributor, mail, print and preview. One instance at a time.
class TConPedVendas : public TelaBase
{
    Q_OBJECT

public:
    static inline const QString& NomeForm = NomesFormularios::ConPedVendas;
    // Rows shown at once; the rest of a long list loads behind them.
    static constexpr int LinhasIniciais = 60;

    // The main screen's order-list button and F3: the open list, or a new one that searches at once.
    static TConPedVendas* Abre(Compartilhados& compartilhados, QWidget* dono);

    explicit TConPedVendas(Compartilhados& compartilhados, QWidget* parent = nullptr);
    ~TConPedVendas() override;

    // Filters.
    QLineEdit* edCodigoI;
    QLineEdit* edCodigoF;
    QLineEdit* meEmissaoI;
    QLineEdit* meEmissaoF;
    QComboBox* cbStatus;
    QComboBox* cbOrdem;
    // Commands.
    QPushButton* btIncluiPedido;
    QPushButton* btAlterar;
    QPushButton* btExcluir;
    QPushButton* btLocalizar;
    QPushButton* btCancelar;
    QPushButton* btEnviar;
    QAction* EnviarEmail;
    QAction* EnviarPedido;
    QAction* RepetirPedido;
    QAction* Imprimir;
    QAction* Visualizar;
    QAction* Fechar;

    QTableView* dbGrid1;
    ConjuntoDados* cdGrid1() const;

    // Screen state the order screens read.
    QString IncAlt;
    QString Codigo;  // COD_PEDIDO of the current row
    int CodigoID = 0; // PEDIDO of the current row
    const QString Tabela = QStringLiteral("PEDIDOS");
    const QString Campo = QStringLiteral("COD_PEDIDO");
    const QString CampoID = QStringLiteral("PEDIDO");
    const QString NomeRelatorio = QStringLiteral("Pedidos Venda");

    // The search with the current filters ("Localizar", Ctrl+L, Page Down, on showing).
    bool AbreqrGrid1();
    // The same search again, back on the order that was current (after a save, send or mail).
    void recarrega();
    // Refills the status picker, on a connection of its own: the statuses come from every
    // order, which takes a while on a long list, and the rows do not wait for them.
    void AtualizacbStatus();
    // Waits until the status picker holds its last refill.
    void aguardaStatus();

    // "Comprar": the internet and the age of the data checked first, then a new order.
    void btIncluiPedidoClick();
    // Ctrl+I: a new order, unless an entry screen is open.
    void NovoPedido();
    // Enter, double-click, "Enter Alterar": the current order in the entry screen.
    void AlteraPedido();
    void btCancelarClick();
    void btExcluirClick();
    void EnviarPedidoExecute();
    // The current order again as a new typed order at today's prices, opened for change.
    void RepetePedido();
    void EnviaEmail();
    void Imprime();
    void Visualiza();

    // The filters as typed; nullopt (after telling the user) when a date is not one.
    std::optional<FiltroPedidos> filtroAtual(bool avisa);

protected:
    bool teclaPrevia(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void montaFiltros(QWidget* painel);
    void montaComandos(QWidget* painel);
    void linhaMudou(int linha);
    void resultadoFechado();
    void pesquisou(bool achou);
    bool dataValida(QLineEdit* campo);
    void abreEntrada(TIncAltPedVendas* tela, bool inclusao);
    bool entradaAberta();
    QString texto(const char* campo) const;
    int linha() const;
    // True, after telling the user, when the list has no current row.
    bool semLinha();
    void preencheStatus(const ConjuntoDados& status);

    Compartilhados& c_;
    ListaPesquisa* lista_ = nullptr;
    CargaConjunto* cargaStatus_ = nullptr;
    int pedidoStatus_ = 0;
    bool mostrada_ = false;
};

// The order list last created; empty once it is freed.
extern QPointer<TConPedVendas> ConPedVendas;

// The opener for the main screen's order-list button and F3.
TConPedVendas* AbreConPedVendas(Compartilhados& compartilhados, QWidget* dono);
// For LigacoesPedido::recarregaListaPedidos: an open list that shows its rows reloads them.
void RecarregaListaPedidos();
