#pragma once

#include "ui/TelaBase.h"
#include "data/fb/Comando.h"

class Compartilhados;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The sign-in screen between start-up and the main screen. Every start checks
// the user and password against the local USUARIOS row; an installation not yet
// registered (or a user name with "-INICIAL") goes to the server first. The
// outcome goes into the flag given by the main screen (its Acessou). Like every
// screen it frees itself when closed.
class TAcesso : public TelaBase
{
    Q_OBJECT

public:
    TAcesso(Compartilhados& compartilhados, bool& acessou, QWidget* parent = nullptr);
    ~TAcesso() override;

    QComboBox* cbUsuario;
    QLineEdit* edSenha;
    QPushButton* btOk;
    QPushButton* BtCancelar;
    QFrame* pAcesso;
    QLabel* lbAcesso;
    QProgressBar* pbProgresso;
    QLabel* Label2;
    QLabel* Label3;
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* Timer3;
    QTimer* Timer4;

    // Local checks made on this screen, failed or not.
    int tentou = 0;
    // True from the start of a server sign-in until it has been committed.
    bool xErro = false;

public Q_SLOTS:
    void FormActivate();
    void btOkClick();
    void BtCancelarClick();
    void Label2DblClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The server sign-in and the first download.
    void ConectaServidor();
    bool podeFechar() override;
    void verificaUsuarioLocal();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void montaTela();

    Compartilhados& c_;
    bool& acessou_;
    fb::Comando qrAux1;
    bool ativado_ = false;
    // Set while the OK handler runs and once the sign-in has succeeded, so a
    // second click or key never starts another check.
    bool ocupado_ = false;
    bool concluido_ = false;
};
