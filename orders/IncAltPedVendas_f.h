#pragma once

#include "catalogue/PedidoEmDigitacao.h"
#include "orders/CadastrosPedido.h"
#include "orders/DigitacaoLinha.h"
#include "orders/PedidoLocal.h"
#include "ui/TelaBase.h"

#include <QPointer>
#include <QVector>

#include <memory>

class AndamentoTela;
class Compartilhados;
class ConjuntoDados;
class DelegadoGrade;
class ModeloConjunto;
class ParAtalho;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

// The order entry screen: the header, the lines priced by the distributor's tables, the payment
// terms, and the save. "Inc" builds new orders (one after another in the same window), "Alt"
// changes a stored one. The product browser adds lines through PedidoEmDigitacao.
class TIncAltPedVendas : public TelaBase, public PedidoEmDigitacao
{
    Q_OBJECT

public:
    static inline const QString NomeForm = QStringLiteral("IncAltPedVendas");

    TIncAltPedVendas(Compartilhados& compartilhados, ModoPedido modo, int codigoID = 0, QWidget* parent = nullptr);
    ~TIncAltPedVendas() override;

    // PedidoEmDigitacao
    bool cepVazio() const override;
    void focaCep() override;
    void adicionaProduto(const QString& codProduto, const QString& quantidade) override;

    // The steps other screens and the tests run.
    void edProInicialExit();
    void aeQtdeExit();
    void btnAdicionarClick();
    void lbCtrlEClick();
    // Ctrl+L: a pasted, scanned or opened list of codes and quantities.
    void abreEntradaRapida();
    void edCliExit();
    void edTraExit();
    // A carrier chosen in the picker: into the field, and its step at once.
    void escolheTransportadora(const QString& codigo);
    void edCodFatExit();
    void lbCtrlSClick();
    void CtrlSSalvar();
    void HabilitaAdicionar();
    void RecalculaItens();
    bool GravaPedido();
    // The add step's end for the lines just appended to the list: the order written with them in
    // one transaction, then the list reloaded on the line of `produto`. False when the save
    // failed (shown); the list is then back as stored.
    bool gravaLinhasNovas(int produto);
    // The pricing of the product being entered: the company, maximum-discount pricing, the cash
    // discount.
    ContextoPreco contextoPreco() const;

    // Screen state.
    QString IncAlt;
    int CodigoID = 0;
    int CodigoIDSrv = 0;
    int Cliente = 0;
    int Representante = 0;
    int Transportadora = 0;
    int TipoPgto = 0;
    int CondicaoPgto = 0;
    int PlanoConta = 0;
    QString xEmailCliente;
    bool xClienteNovo = false;
    QString xchbCotacao = QStringLiteral("F");
    QString xchbRetira = QStringLiteral("F");
    QString xchbPicado = QStringLiteral("F");
    QString xchbComplemento = QStringLiteral("F");
    bool xTagAVISTA = true;
    bool xDescontoMaxAuto = false;
    bool xOnClose = false;
    int Item = 0;
    QString xPrazos;
    double xDesconto = 0;
    // The product being entered.
    const DigitacaoLinha& digitacao() const { return digitacao_; }

    // Header.
    QLineEdit* edCodigo;
    QLineEdit* meEmissao;
    QLabel* lbCliente;
    QComboBox* cbCli;
    QLineEdit* edCli;
    QCheckBox* chbCotacao;
    QCheckBox* chbEmailEnviado;
    QLabel* lbStatus;
    QLabel* lb3dStatus;
    QWidget* sbCep;
    QLineEdit* edCodFat;
    QLineEdit* edTra;
    QToolButton* SpeedButton4;
    QComboBox* cbTra;
    QComboBox* cbRep;
    QComboBox* cbFrete;
    QCheckBox* chbComplemento;
    QCheckBox* chbRetira;
    QCheckBox* chbPicado;
    QPlainTextEdit* mmObservacao;
    // Unregistered customer.
    QWidget* sbCliente;
    QLineEdit* edRazao;
    QComboBox* cbFisJur;
    QLineEdit* edEndereco;
    QLineEdit* edNumero;
    QLineEdit* edBairro;
    QLineEdit* meCep;
    QLineEdit* edCidade;
    QLineEdit* edUF;
    QComboBox* cbUF;
    QLineEdit* meFone1;
    QLineEdit* meFax;
    QLineEdit* edEmail;
    QLineEdit* edHomePage;
    QWidget* pJuridica;
    QLineEdit* meCNPJ;
    QLineEdit* edInsc_Estadual;
    QWidget* pFisica;
    QLineEdit* edRG;
    QLineEdit* meCPF;
    // Lines.
    QLineEdit* edProInicial;
    QComboBox* cbProInicial;
    QToolButton* SpeedButton1;
    QLineEdit* aeQtde;
    QPushButton* btnAdicionar;
    QLineEdit* aePrecoLiq;
    QLineEdit* aePreco;
    QLineEdit* edEmbalagem;
    QLineEdit* edUnidade;
    QComboBox* cbSimilar;
    QLabel* imgProduto;
    QLabel* lbDisponivel;
    QLabel* lbQtde;
    QLabel* DBText1;
    QLabel* DBText4;
    QLabel* DBText2;
    QTableView* dbGrid1;
    QProgressBar* pbAcertaPreco;
    QLabel* lbAcertaPreco;
    // Turns while the prices are checked against the server.
    QLabel* anConferencia;
    // Payment.
    QLineEdit* edNParcelas;
    QVector<QLineEdit*> edPrazo; // edPrazo1 .. edPrazo20
    QLineEdit* EdNParcelasOS;
    QVector<QLineEdit*> edPrazoOS;
    QCheckBox* chbAVista;
    QLabel* lbPrazo;
    QComboBox* cbPrazos;
    QLabel* lbDesconto;
    // Commands.
    QPushButton* btIncluiPedido;
    QPushButton* BTExcluirItem;
    QPushButton* btAtuPre;
    ParAtalho* lbCtrlS;
    ParAtalho* lbCtrlI;
    ParAtalho* lbCtrlE;
    ParAtalho* lbCtrlA;
    QMenuBar* menuPrincipal;

    ConjuntoDados* cdGrid1() const { return linhas_; }
    QString status() const { return status_; }
    // The line no longer follows its product's current table (painted red).
    bool linhaDiverge(int linha) const;
    // The price check of the saved order (server prices, then the lines), with the animation
    // turning and the screen's commands shut until it ends. True when every line matches.
    bool conferePrecos();
    PedidoLocal& pedido() { return *pedido_; }

protected:
    bool teclaPrevia(QKeyEvent* evento) override;
    bool podeFechar() override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaTela();
    void mostraInc();
    void mostraAlt();
    void NovoCodigoPedido();
    void carregaLinhas();
    void atualizaTotais();
    void mudanca();
    void passoSaida(QObject* campo);
    void edUFExit();
    void edNParcelasChange();
    void edNParcelasExit();
    void chbAVistaClick();
    void umaParcelaAVista();
    void cbPrazosEscolhe();
    void preencheUFs();
    void preenchePrazosAVista();
    void cbProInicialEscolhe();
    void mostraFotoDaLinha();
    void montaMenu();
    void trocaFisJur();
    void limpaClienteNovo();
    void abreClienteNovo(bool aberto);
    void Ativar();
    void preparaProximoPedido();
    void limpaProduto();
    void devolveFoco();
    bool dataEmissaoValida(bool avisa);
    void CarregaImagem(const QString& nomeImagem);
    void mostraPrecos();
    CabecalhoPedido cabecalho() const;
    PagamentoPedido pagamento() const;

    Compartilhados& c_;
    ModoPedido modo_;
    std::unique_ptr<PedidoLocal> pedido_;
    CadastrosPedido cadastros_;
    DigitacaoLinha digitacao_;
    ConjuntoDados* linhas_;
    ModeloConjunto* modelo_;
    DelegadoGrade* delegado_;
    QString status_;
    bool executandoSaida_ = false;
    bool ufsCarregadas_ = false;
    bool recarregaPrazos_ = false;
    AndamentoTela* andamento_ = nullptr; // while the saved order's prices are checked
    QPointer<QWidget> focoExterno_;
};

// The main screen's new-order command (button and F4): the open entry screen comes forward, or a
// new one opens in "Inc" mode.
TIncAltPedVendas* AbreNovoPedido(Compartilhados& compartilhados, QWidget* dono = nullptr);
// The order list's "Alterar": the stored order opens in "Alt" mode.
TIncAltPedVendas* AbrePedido(Compartilhados& compartilhados, int codigoID, QWidget* dono = nullptr);
