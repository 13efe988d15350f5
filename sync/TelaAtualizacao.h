#pragma once

#include "sync/Atualizacao.h"
#include "ui/TelaBase.h"

class Compartilhados;
class ParAtalho;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

// The layout and the run shared by the two update screens (full update and price update):
// the log memo, the row bar, the status line with its gauge, the globe, the hidden update and
// order buttons, the status bar. The update runs on a worker with its own connections; the
// screen keeps painting and its log and bars move. A committed update closes the screen; a
// failed one leaves it open with its log.
class TelaAtualizacao : public TelaBase, public ProgressoAtualizacao
{
    Q_OBJECT

public:
    // Replaces the launcher fetch every update runs after its commit when the server asks for
    // it; unset, the installation's own (LancadorDaInstalacao) is used.
    static void defineAtualizaLancador(AtualizaLancador lancador);
    // A launcher refused for its signature is told to the user once per run; this starts over.
    static void esqueceAvisoLancador();

    QMenuBar* menu;
    QPlainTextEdit* Memo1;
    QLabel* Label1;
    QLabel* lbInformacao;
    QProgressBar* pbProgresso;
    QProgressBar* Gauge1;
    QToolButton* sbAtualiza;
    QToolButton* sbEnviaPedidos;
    ParAtalho* parAtualizar; // lbCtrlA + lbAtualizar
    QLabel* anTerra;

    // Runs the update (the hidden update button's handler). True when it was committed.
    bool sbAtualizaClick();
    bool emAndamento() const { return emAndamento_; }
    const ResultadoAtualizacao& resultado() const { return resultado_; }

    // ProgressoAtualizacao, on the user-interface thread.
    void texto(const QString& texto) override;
    void acrescenta(const QString& sufixo) override;
    void maximo(int maximo) override;
    void posicao(int posicao) override;
    void cliente(const QString& razao) override;
    Progresso& informacao() override;

protected:
    TelaAtualizacao(Compartilhados& compartilhados, TipoAtualizacao tipo, const QString& nomeFormulario,
                    QWidget* parent);
    ~TelaAtualizacao() override;

    bool podeFechar() override;
    void showEvent(QShowEvent* evento) override;

private:
    void montaTela();
    void FormShow();
    void Atualiza();

    class Informacao;

    Compartilhados& c_;
    TipoAtualizacao tipo_;
    std::unique_ptr<Informacao> informacao_;
    ResultadoAtualizacao resultado_;
    bool emAndamento_ = false;
};
