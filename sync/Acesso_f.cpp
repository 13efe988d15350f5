/*
 * Sign-in dialog with user and password fields, a status strip with a progress bar, and a chain of
 * single-shot timers that closes it. On first show it centres itself and posts FormActivate,
 * which, when USUARIOS holds a stored user, refills both fields from it, clears INICIAL and
 * presses OK at once. btOkClick runs the server sign-in through ExecutaAcessoServidor when Globais
 * has no customer code or the user carries the -INICIAL suffix, then checks the user and encoded
 * password against USUARIOS. A match starts Timer1, and the chain ends with Timer4 setting the
 * caller's flag and accepting; ocupado_ and concluido_ stop a second check and keep the window
 * open while one runs.
 */
#include "sync/Acesso_f.h"

#include "sync/ExecutaAcessoServidor.h"

#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Plataforma.h"
#include "data/Compartilhados.h"
#include "data/fb/ErroBanco.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QValidator>

namespace {

// A user ending in this suffix forces the server sign-in; FormActivate adds it when INICIAL is
// 'T', and btOkClick strips it before use.
const QString SufixoInicial = QStringLiteral("-INICIAL");
constexpr int TamanhoSenha = 5;

// Upper-cases what is typed and, with a limit, refuses typing past it; a
// longer text put in by the program stays and can still be shortened.
class ValidadorMaiusculas : public QValidator
{
public:
    // The textChanged connection records the current length, so validate can tell typing that
    // lengthens the text from an edit that shortens a longer text set by the program.
    ValidadorMaiusculas(QLineEdit* campo, int maximo)
        : QValidator(campo), maximo_(maximo)
    {
        connect(campo, &QLineEdit::textChanged, this,
                [this](const QString& texto) { tamanhoAtual_ = texto.size(); });
    }

    State validate(QString& texto, int&) const override
    {
        // The text is upper-cased in place, so "abc" shows and is kept as "ABC", the password
        // included.
        texto = texto.toUpper();
        // A maximum of 0 means no limit. With a limit of 5, typing into "ABCDE" gives 6 characters
        // against a current 5 and is refused, while deleting one from a program-set "ABCDEFG"
        // gives 6 against 7 and is accepted.
        if (maximo_ > 0 && texto.size() > maximo_ && texto.size() > tamanhoAtual_)
            return Invalid;
        return Acceptable;
    }

private:
    int maximo_;
    qsizetype tamanhoAtual_ = 0;
};

// The label is parented to pai, which owns and deletes it.
QLabel* rotulo(const QString& texto, QWidget* pai, const QRect& lugar)
{
    auto* r = new QLabel(texto, pai);
    r->setGeometry(lugar);
    return r;
}

} // namespace

// montaTela must run first: it creates the timers, buttons and corner labels that the lines below
// configure and connect.
TAcesso::TAcesso(Compartilhados& compartilhados, bool& acessou, QWidget* parent)
    : TelaBase(parent)
    , c_(compartilhados)
    , acessou_(acessou)
    , qrAux1(compartilhados.dbCorvanta)
{
    montaTela();
    for (QTimer* t : {Timer1, Timer2, Timer3, Timer4}) {
        // Each timer starts the next one, so with 1 ms single shots every status text and the
        // final accept happen on separate turns of the event loop.
        t->setInterval(1);
        t->setSingleShot(true);
    }
    connect(Timer1, &QTimer::timeout, this, &TAcesso::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TAcesso::Timer2Timer);
    connect(Timer3, &QTimer::timeout, this, &TAcesso::Timer3Timer);
    connect(Timer4, &QTimer::timeout, this, &TAcesso::Timer4Timer);
    connect(btOk, &QPushButton::clicked, this, &TAcesso::btOkClick);
    connect(BtCancelar, &QPushButton::clicked, this, &TAcesso::BtCancelarClick);
    // Both corner labels route their double-clicks through eventFilter.
    Label2->installEventFilter(this);
    Label3->installEventFilter(this);
}

TAcesso::~TAcesso() = default;

void TAcesso::montaTela()
{
    setObjectName(QStringLiteral("Acesso"));
    setWindowTitle(QStringLiteral("Conectar-se a Corvanta Network"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(312, 291);
    setAutoFillBackground(true);
    QPalette cores = palette();
    cores.setColor(QPalette::Window, QColor(0xD5, 0xE9, 0xF3));
    setPalette(cores);

    QWidget* tela = corpo();
    auto* cabecalho = new QFrame(tela);
    cabecalho->setGeometry(0, 0, 312, 72);
    cabecalho->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #6C9DCD, stop:1 #2F5F8F);"));
    auto* marca = new QLabel(cabecalho);
    marca->setGeometry(16, 8, 56, 56);
    marca->setPixmap(QPixmap(QStringLiteral(":/imagens/icone_64.png"))
                         .scaled(56, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    marca->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* titulo = rotulo(QStringLiteral("Corvanta Network"), cabecalho, QRect(84, 14, 220, 26));
    titulo->setStyleSheet(QStringLiteral(
        "background: transparent; color: white; font-weight: bold; font-size: 13pt;"));
    auto* subtitulo = rotulo(QStringLiteral("Acesso ao sistema de pedidos"), cabecalho,
                             QRect(85, 40, 220, 18));
    subtitulo->setStyleSheet(QStringLiteral("background: transparent; color: #EEF4FA;"));

    rotulo(QStringLiteral("Usuário:"), tela, QRect(30, 86, 252, 18));
    cbUsuario = new QComboBox(tela);
    cbUsuario->setObjectName(QStringLiteral("cbUsuario"));
    cbUsuario->setGeometry(30, 104, 252, 24);
    cbUsuario->setEditable(true);
    // NoInsert keeps Enter from adding the typed user to the list; the validator only upper-cases,
    // with no length limit.
    cbUsuario->setInsertPolicy(QComboBox::NoInsert);
    cbUsuario->setValidator(new ValidadorMaiusculas(cbUsuario->lineEdit(), 0));

    rotulo(QStringLiteral("Senha:"), tela, QRect(30, 138, 252, 18));
    edSenha = new QLineEdit(tela);
    edSenha->setObjectName(QStringLiteral("edSenha"));
    edSenha->setGeometry(30, 156, 120, 24);
    edSenha->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "*", whatever the style's own bullet.
    edSenha->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    edSenha->setValidator(new ValidadorMaiusculas(edSenha, TamanhoSenha));

    btOk = new QPushButton(QStringLiteral("OK"), tela);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setGeometry(112, 198, 80, 28);
    BtCancelar = new QPushButton(QStringLiteral("Cancelar"), tela);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    BtCancelar->setGeometry(202, 198, 80, 28);

    pAcesso = new QFrame(tela);
    pAcesso->setObjectName(QStringLiteral("pAcesso"));
    pAcesso->setGeometry(0, 243, 312, 48);
    pAcesso->setStyleSheet(QStringLiteral("QFrame#pAcesso { background: #2F5F8F; }"));
    lbAcesso = rotulo(QStringLiteral("Seja Bem Vindo !"), pAcesso, QRect(12, 5, 288, 20));
    lbAcesso->setObjectName(QStringLiteral("lbAcesso"));
    lbAcesso->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    pbProgresso = new QProgressBar(pAcesso);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setGeometry(12, 28, 288, 12);
    pbProgresso->setTextVisible(false);
    pbProgresso->hide();

    // Hidden hot spots over the corners of the header.
    Label2 = rotulo(QString(), tela, QRect(0, 0, 16, 16));
    Label3 = rotulo(QString(), tela, QRect(296, 0, 16, 16));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    // Translucent backgrounds keep the corner hot spots invisible over the header.
    Label2->setAttribute(Qt::WA_TranslucentBackground);
    Label3->setAttribute(Qt::WA_TranslucentBackground);

    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    Timer3 = new QTimer(this);
    Timer4 = new QTimer(this);

    setTabOrder(cbUsuario, edSenha);
    setTabOrder(edSenha, btOk);
    setTabOrder(btOk, BtCancelar);
}

// ativado_ makes the centring and the automatic sign-in happen on the first show only, not when
// the window is shown again.
void TAcesso::showEvent(QShowEvent* evento)
{
    TelaBase::showEvent(evento);
    if (ativado_)
        return;
    ativado_ = true;
    // Centred on the screen: the main screen behind it is not shown yet.
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    // After the screen is up, so the user sees it while the stored user signs in.
    QTimer::singleShot(0, this, &TAcesso::FormActivate);
}

// The first query only asks whether a non-empty USUARIO_ACESSO exists; without one the user types
// the fields. Otherwise it rereads user, encoded password and INICIAL, decodes the password into
// edSenha, clears INICIAL and presses OK. A database error shows its message and skips the
// automatic sign-in.
void TAcesso::FormActivate()
{
    try {
        qrAux1.limpa();
        qrAux1.adiciona(QStringLiteral("SELECT USUARIO_ACESSO"));
        qrAux1.adiciona(QStringLiteral("  FROM USUARIOS"));
        qrAux1.abre(c_.transacaoLocal());
        const bool registrado = !qrAux1.fim() && !qrAux1.campo(0).texto().isEmpty();
        qrAux1.fecha();
        if (!registrado)
            return;

        qrAux1.limpa();
        qrAux1.adiciona(QStringLiteral("SELECT USUARIO_ACESSO, SENHA, INICIAL"));
        qrAux1.adiciona(QStringLiteral("  FROM USUARIOS"));
        qrAux1.abre(c_.transacaoLocal());
        // The first query already found a row, so these fields are read without checking fim.
        const QString usuario = qrAux1.campo(QStringLiteral("USUARIO_ACESSO")).texto();
        const QString senha = qrAux1.campo(QStringLiteral("SENHA")).texto();
        const bool inicial = qrAux1.campo(QStringLiteral("INICIAL")).texto() == QLatin1String("T");
        qrAux1.fecha();

        // With INICIAL 'T' the suffix is added, so btOkClick will force a server sign-in for this
        // start.
        cbUsuario->setEditText(inicial ? usuario + SufixoInicial : usuario);
        c_.Cripto.SetCriptoHex(senha);
        edSenha->setText(c_.Cripto.Text());

        qrAux1.limpa();
        qrAux1.adiciona(QStringLiteral("UPDATE USUARIOS"));
        qrAux1.adiciona(QStringLiteral("   SET INICIAL = 'F'"));
        // Every row gets 'F', so the forced server sign-in is not requested again once this change
        // is kept.
        qrAux1.executa(c_.transacaoLocal());
    } catch (const fb::ErroBanco& e) {
        qrAux1.fecha();
        mensagens().erro(e.texto());
        return;
    }
    btOkClick();
}

void TAcesso::btOkClick()
{
    if (ocupado_ || concluido_)
        return;
    // The rollback puts ocupado_ back to false on every return below, including the early ones.
    QScopedValueRollback<bool> emAndamento(ocupado_, true);
    Globais& g = Globais::atual();

    // When a window with this title already exists, the dialog is rejected with the caller's flag
    // false.
    if (plataforma().janelaExiste(QStringLiteral("Corvanta Network Sistemas"))) {
        mensagens().informacao(QStringLiteral("O aplicativo já está aberto!"));
        acessou_ = false;
        reject();
        return;
    }
    QString usuario = cbUsuario->currentText();
    // "LOJA1-INICIAL" becomes "LOJA1" in the field, and zeroing CodCliente sends this sign-in to
    // the server.
    if (usuario.endsWith(SufixoInicial)) {
        usuario.chop(SufixoInicial.size());
        cbUsuario->setEditText(usuario);
        g.CodCliente = 0;
    }
    // xErro is set before the call and only cleared by ConectaServidor on a concluded result, so
    // any other outcome resets the status strip and leaves the dialog open without the local
    // check.
    if (g.CodCliente <= 0) {
        xErro = true;
        ConectaServidor();
        if (xErro) {
            lbAcesso->setText(QStringLiteral("Seja Bem Vindo!"));
            pbProgresso->hide();
            return;
        }
    }
    verificaUsuarioLocal();
}

void TAcesso::verificaUsuarioLocal()
{
    Globais& g = Globais::atual();
    // The encoded password is stored in Globais before the check, so it stays there even when the
    // check fails.
    c_.Cripto.SetText(edSenha->text());
    g.SenhaUsuario = c_.Cripto.CriptoHex();

    fb::Comando& q = c_.ConsultaLocal;
    bool achou = false;
    try {
        q.limpa();
        q.adiciona(QStringLiteral("SELECT USUARIO, USUARIO_ACESSO, NOME, SENHA, SENHA_NET, SEXO"));
        q.adiciona(QStringLiteral("  FROM USUARIOS"));
        q.adiciona(QStringLiteral(" WHERE USUARIO_ACESSO = :Usuario_Acesso"));
        q.adiciona(QStringLiteral("   and SENHA = :Senha"));
        q.parametro(QStringLiteral("Usuario_Acesso"), cbUsuario->currentText());
        q.parametro(QStringLiteral("Senha"), g.SenhaUsuario);
        q.abre(c_.transacaoLocal());
        // Only a query that opened counts as an attempt; a database error returns before the
        // counter and leaves it unchanged.
        ++tentou;
        achou = !q.fim();
        if (achou) {
            g.Sexo = q.campo(QStringLiteral("SEXO")).texto();
            g.SenhaNet = q.campo(QStringLiteral("SENHA_NET")).texto();
            g.CodCliente = q.campo(QStringLiteral("USUARIO")).inteiro();
            g.RazaoCliente = q.campo(QStringLiteral("NOME")).texto();
        }
        q.fecha();
    } catch (const fb::ErroBanco& e) {
        q.fecha();
        mensagens().erro(e.texto());
        return;
    }

    if (achou) {
        pAcesso->show();
        lbAcesso->setText(QStringLiteral("Verificando Usuário..."));
        g.UsuarioAcesso = cbUsuario->currentText();
        // Signed in: nothing may start another check while the screen closes.
        concluido_ = true;
        btOk->setEnabled(false);
        Timer1->start();
        return;
    }
    // After a failed check the fields are cleared and focus returns to the user; the failure that
    // takes tentou past 2 warns and cancels the dialog.
    if (tentou <= 2) {
        mensagens().erro(QStringLiteral("Usuário ou Senha inválido"));
        cbUsuario->setFocus();
        cbUsuario->setEditText(QString());
        edSenha->clear();
        return;
    }
    mensagens().aviso(QStringLiteral("Limite de tentativas de acesso esgotadas"));
    BtCancelarClick();
}

void TAcesso::ConectaServidor()
{
    // OK stays disabled during the server sign-in and is enabled again whatever the result.
    btOk->setEnabled(false);
    const ResultadoAcessoServidor resultado =
        ExecutaAcessoServidor(lbAcesso, pbProgresso, cbUsuario->currentText(), edSenha->text(), c_);
    btOk->setEnabled(true);
    // Globais receives the server data only when the sign-in concluded, which is also the only
    // case that clears xErro.
    if (resultado.concluido) {
        resultado.aplicaEm(Globais::atual());
        xErro = false;
    }
}

bool TAcesso::podeFechar()
{
    // The server sign-in holds both databases until it ends.
    return !ocupado_ && TelaBase::podeFechar();
}

void TAcesso::Timer1Timer()
{
    Timer2->start();
}

void TAcesso::Timer2Timer()
{
    lbAcesso->setText(QStringLiteral("Verificando Acesso..."));
    // repaint draws the new text at once instead of waiting for the next paint event, before the
    // next timer fires.
    lbAcesso->repaint();
    Timer3->start();
}

void TAcesso::Timer3Timer()
{
    lbAcesso->setText(QStringLiteral("Inicializando Sistema..."));
    lbAcesso->repaint();
    Timer4->start();
}

void TAcesso::Timer4Timer()
{
    // Only the end of the timer chain reports a successful sign-in to the caller.
    acessou_ = true;
    accept();
}

void TAcesso::BtCancelarClick()
{
    acessou_ = false;
    reject();
}

// Fills the user field with a fixed name and clears the password, leaving OK to the user.
void TAcesso::Label2DblClick()
{
    cbUsuario->setEditText(QStringLiteral("CORVANTA"));
    edSenha->clear();
}

bool TAcesso::eventFilter(QObject* objeto, QEvent* evento)
{
    // A double-click on either corner label is consumed here; every other event goes to the base
    // class.
    if ((objeto == Label2 || objeto == Label3) && evento->type() == QEvent::MouseButtonDblClick) {
        Label2DblClick();
        return true;
    }
    return TelaBase::eventFilter(objeto, evento);
}
