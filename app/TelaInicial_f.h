#pragma once

#include <QWidget>

class BarraStatus;
class BotaoImagem;
class Compartilhados;
class Configuracoes;
class QAction;
class QLabel;
class QProgressBar;

// The main screen: the start-up runs when it is created, then the sign-in;
// afterwards it is the hub whose picture buttons and function keys open the
// other screens. It owns the shared objects for the whole run.
class TTelaInicial : public QWidget
{
    Q_OBJECT

public:
    explicit TTelaInicial(Compartilhados& compartilhados, QWidget* parent = nullptr);
    ~TTelaInicial() override;

    // The start-up and the sign-in; false when the program must end (the user
    // has been told why, or gave up signing in).
    bool FormCreate(const Configuracoes& configuracoes, const QString& pastaPrograma);

    Compartilhados& compartilhados() const { return c_; }

    // Set by the sign-in screen when the user signed in.
    bool Acessou = false;
    // Size of the archive at hand during the photo update.
    int bytesToTransfer = 0;

    QLabel* imgTelaInicial;
    QLabel* anTerra;
    QLabel* lbAcesso;
    QProgressBar* pbProgresso;
    BarraStatus* StatusBar1;
    BotaoImagem* sbIncluiPedido;
    BotaoImagem* sbConsultaProduto;
    BotaoImagem* sbPrincipaisMarcas;
    BotaoImagem* sbConsultaPedido;
    BotaoImagem* sbPromocoes;
    BotaoImagem* sbGarantia;
    BotaoImagem* sbAtualizarFotos;
    BotaoImagem* sbAtualizacao;
    BotaoImagem* sbDuplicatasPendentes;
    // Right-click menu of the screen: the overdue-bills report and the distributor's invoices.
    QAction* acTitulosAtraso;
    QAction* acPedidosFaturados;

    // Opening handlers, reached from the buttons and function keys.
    void sbConsultaProdutoClick();
    void sbPromocoesClick();
    void sbLancamentosClick();
    void sbPrincipaisMarcasClick();
    void sbIncluiPedidoClick();
    void sbConsultaPedidoClick();
    void sbDuplicatasPendentesClick();
    void sbGarantiaClick();
    void sbAtualizarFotosClick();
    void sbAtualizacaoClick();
    void acTitulosAtrasoExecute();
    void acPedidosFaturadosExecute();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool precosEmDia();
    void montaTela();
    void ligaOperacoes();
    void FormShow();
    void FormKeyPress(QKeyEvent* evento);
    void FormKeyDown(QKeyEvent* evento);
    void CarregaImagemFundo();
    void executaOperacao(void (TTelaInicial::*operacao)());
    void atualizacaoMudou(bool emAndamento);

    Compartilhados& c_;
    bool ocupado_ = false;
    bool ocupadoAntesDaAtualizacao_ = false;
};

// The one main screen of the run, for the screens it opens.
extern TTelaInicial* TelaInicial;
