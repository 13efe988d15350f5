/*
 * Implements the common screen dialog. One application-wide event filter sends each key pressed in
 * a TelaBase window to previaTecla before the focused control sees it, and it repaints edit fields
 * as they gain or lose focus. previaTecla tries teclaPrevia, then the helper callbacks, then Esc,
 * Enter and Space, then the Ctrl shortcuts and the type-ahead, and it stops at the first one that
 * consumes the key. Closing asks podeFechar, stops the child timers and marks the screen as
 * closed.
 */
#include "ui/TelaBase.h"

#include "ui/Formularios.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "ui/BuscaDigitada.h"
#include "ui/ParAtalho.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Null when the widget's top-level window is not a TelaBase, which keeps the filter out of other
// windows.
TelaBase* telaDe(QWidget* widget)
{
    return qobject_cast<TelaBase*>(widget->window());
}

// The edit fields whose colour follows the focus.
bool ehCampo(QWidget* w)
{
    // A line edit inside a combo box or spin box is that control's inner editor; the outer control
    // is painted instead, so the inner one is skipped.
    if (auto* campo = qobject_cast<QLineEdit*>(w)) {
        QWidget* pai = campo->parentWidget();
        return !qobject_cast<QComboBox*>(pai) && !qobject_cast<QAbstractSpinBox*>(pai);
    }
    return qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w)
        || qobject_cast<QTextEdit*>(w);
}

// Controls where Enter keeps its own meaning instead of moving on.
bool enterFicaNoControle(QWidget* foco)
{
    // Any grid ancestor up to the window counts, so focus on a grid's viewport or on a cell editor
    // also keeps Enter.
    for (QWidget* w = foco; w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(w))
            return true;
        if (w->isWindow())
            break;
    }
    if (auto* notas = qobject_cast<QPlainTextEdit*>(foco))
        return !notas->isReadOnly();
    if (auto* notas = qobject_cast<QTextEdit*>(foco))
        return !notas->isReadOnly();
    // On a button Enter stays so that the button acts on it; read-only texts move on like other
    // fields.
    return qobject_cast<QPushButton*>(foco) != nullptr;
}

} // namespace

// One filter on the application routes the keys and focus changes of every screen to it
// before its controls see them.
class FiltroTelas : public QObject
{
public:
    static void instala()
    {
        // A function-local static, so the filter is created and installed only when the first
        // screen is built; qApp owns it.
        static FiltroTelas* filtro = nullptr;
        if (!filtro) {
            filtro = new FiltroTelas(qApp);
            qApp->installEventFilter(filtro);
        }
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress:
            return objeto->isWidgetType() && tecla(static_cast<QWidget*>(objeto), static_cast<QKeyEvent*>(evento));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (objeto->isWidgetType())
                foco(static_cast<QWidget*>(objeto), static_cast<QFocusEvent*>(evento));
            return false;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    static bool tecla(QWidget* alvo, QKeyEvent* evento)
    {
        QWidget* janela = alvo->window();
        // Popup windows such as a combo's drop-down list are not screens; the only key handled
        // there is Space on a list that belongs to a screen's combo.
        if (janela->windowType() == Qt::Popup) {
            // Space in the open list of a screen's combo box closes it again.
            auto* lista = qobject_cast<QComboBox*>(janela->parentWidget());
            if (lista && telaDe(lista) && evento->key() == Qt::Key_Space && evento->modifiers() == Qt::NoModifier) {
                lista->hidePopup();
                return true;
            }
            return false;
        }
        TelaBase* tela = telaDe(alvo);
        if (!tela)
            return false;
        // A key ignored by a control travels up to its parents; only its first receiver counts.
        QWidget* foco = tela->focusWidget();
        // With no focus widget, the key counts only when it is delivered to the screen itself.
        if (alvo != (foco ? foco : tela))
            return false;
        return tela->previaTecla(evento, foco);
    }

    static void foco(QWidget* campo, QFocusEvent* evento)
    {
        TelaBase* tela = telaDe(campo);
        if (!tela || !ehCampo(campo))
            return;
        // Another window or a drop-down list taking the focus is not leaving the field.
        if (evento->type() == QEvent::FocusOut
            && (evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason))
            return;
        tela->pintaCampo(campo, evento->type() == QEvent::FocusIn);
    }
};

TelaBase::TelaBase(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint),
      corpo_(new QWidget(this)), corFoco_(Globais::atual().CorFoco), corSaida_(Globais::atual().CorNormal)
{
    FiltroTelas::instala();
    NumeraTela(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Globais::atual().CorFundo);
    setPalette(paleta);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The body takes all the stretch; a status bar that criaBarraStatus adds later sits below it
    // at its own height.
    layout->addWidget(corpo_, 1);
}

TelaBase::~TelaBase() = default;

void TelaBase::ocupaTela()
{
    setGeometry(0, 0, Globais::atual().LarguraTela, Globais::atual().AlturaTela);
}

BarraStatus* TelaBase::criaBarraStatus(BarraStatus::Estilo estilo)
{
    // Repeated calls return the first bar, and any later estilo is ignored.
    if (!barra_) {
        barra_ = new BarraStatus(estilo, this);
        layout()->addWidget(barra_);
    }
    return barra_;
}

void TelaBase::defineCoresCampos(const QColor& foco, const QColor& saida)
{
    corFoco_ = foco;
    corSaida_ = saida;
}

void TelaBase::pintaCampo(QWidget* campo, bool comFoco) const
{
    const QColor cor = comFoco ? corFoco_ : corSaida_;
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, cor);
    if (auto* lista = qobject_cast<QComboBox*>(campo); lista && !lista->isEditable())
        paleta.setColor(QPalette::Button, cor);
    campo->setPalette(paleta);
}

void TelaBase::registraAtalho(QChar letra, ParAtalho* par)
{
    // Maps the letter to its Qt key code by its offset from Key_A: 'l' becomes 'L', 11 past 'A',
    // so the key is Key_A + 11 = Key_L. A second pair for the same letter replaces the first.
    atalhos_.insert(Qt::Key_A + (letra.toUpper().unicode() - u'A'), par);
}

void TelaBase::usaBuscaDigitada(BuscaDigitada* busca)
{
    busca_ = busca;
}

void TelaBase::adicionaPrevia(PreviaTecla previa)
{
    previas_.push_back(std::move(previa));
}

bool TelaBase::teclaPrevia(QKeyEvent*)
{
    return false;
}

bool TelaBase::previaTecla(QKeyEvent* evento, QWidget* foco)
{
    if (teclaPrevia(evento))
        return true;
    for (const PreviaTecla& previa : previas_) {
        if (previa(evento, foco))
            return true;
    }
    // The keypad flag is dropped so that Enter on the numeric keypad counts as plain Enter.
    const Qt::KeyboardModifiers modificadores = evento->modifiers() & ~Qt::KeypadModifier;
    switch (evento->key()) {
    case Qt::Key_Escape:
        if (modificadores == Qt::NoModifier) {
            close();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modificadores == Qt::NoModifier && !enterFicaNoControle(foco)) {
            focusNextChild();
            return true;
        }
        return false;
    case Qt::Key_Space:
        if (auto* lista = qobject_cast<QComboBox*>(foco); lista && !lista->isEditable() && modificadores == Qt::NoModifier) {
            lista->showPopup();
            return true;
        }
        break;
    default:
        break;
    }
    if (modificadores == Qt::ControlModifier) {
        // A QPointer entry becomes null once its pair is deleted, so a destroyed pair is skipped.
        // executa refuses when the pair is disabled, and the key then goes on to the type-ahead.
        const QPointer<ParAtalho> par = atalhos_.value(evento->key());
        if (par && par->executa())
            return true;
    }
    // Last resort: typed characters reach the type-ahead search only when one is set and still
    // alive.
    return busca_ && busca_->tecla(evento, foco);
}

void TelaBase::keyPressEvent(QKeyEvent* evento)
{
    // Enter and Esc were dealt with before the controls; a grid's Enter must not reach the
    // dialog's default button.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TelaBase::podeFechar()
{
    // When both counters are at zero or below, the screen closes without asking; otherwise the
    // user's answer decides.
    if (JanelasInc <= 0 && JanelasAlt <= 0)
        return true;
    return mensagens().pergunta(PerguntaJanelasAbertas);
}

void TelaBase::closeEvent(QCloseEvent* evento)
{
    if (!podeFechar()) {
        evento->ignore();
        return;
    }
    // Timers are stopped so that none fires into the screen while it is being torn down.
    for (QTimer* temporizador : findChildren<QTimer*>())
        temporizador->stop();
    // The property lets FechaFiltragemAberta skip a screen that is already closed but not yet
    // deleted.
    if (testAttribute(Qt::WA_DeleteOnClose))
        setProperty(PropriedadeEncerrada, true);
    QDialog::closeEvent(evento);
}
