/*
 * Drives the filter and result panels of a search screen. In Alternando mode one panel is visible
 * at a time and pesquisa and volta switch between them. In Ambos mode both stay up, and a filter
 * edit while results are open emits filtroAlterado once. pesquisa runs the caller's count and
 * shows the none-found message on zero. pesquisaAoSair queues a search when a field is left,
 * guarded by pesquisando_ and pesquisaPendente_ so the search's own focus moves don't trigger
 * another one.
 */
#include "ui/PaineisPesquisa.h"

#include "data/Mensagens.h"
#include "ui/AoSairDoCampo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopedValueRollback>
#include <QTimer>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSpinBox>

PaineisPesquisa::PaineisPesquisa(QWidget* filtro, QWidget* resultado, QAbstractItemView* grade, Modo modo,
                                 QObject* parent)
    : QObject(parent), filtro_(filtro), resultado_(resultado), grade_(grade), modo_(modo)
{
    if (modo_ == Modo::Alternando)
        mostra(filtro_, resultado_);
}

void PaineisPesquisa::mostra(QWidget* painel, QWidget* outro)
{
    // The hidden panel is also disabled so its fields take no focus, and it gives up its expanding
    // policy so the shown panel takes the space.
    outro->hide();
    outro->setEnabled(false);
    outro->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    painel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    painel->setEnabled(true);
    painel->show();
}

bool PaineisPesquisa::pesquisa(const std::function<int()>& busca, const QString& nenhumEncontrado)
{
    // The search's own focus moves leave no field.
    const QScopedValueRollback<bool> pesquisando(pesquisando_, true);
    // Only a count above zero is a find. resultadoAberto_ records the outcome for
    // alteracaoDeFiltro.
    const bool achou = busca() > 0;
    resultadoAberto_ = achou;
    if (!achou) {
        mensagens().informacao(nenhumEncontrado);
        return false;
    }
    if (modo_ == Modo::Alternando)
        mostra(resultado_, filtro_);
    // Focus goes to the grid in both modes.
    grade_->setFocus();
    return true;
}

void PaineisPesquisa::volta()
{
    resultadoAberto_ = false;
    if (modo_ == Modo::Alternando)
        mostra(filtro_, resultado_);
    // Walks the focus chain from the filter panel and focuses its first descendant that is
    // tabbable, enabled and visible. The walk stops when the chain comes back to the panel, so a
    // panel with no such field leaves focus where it was.
    for (QWidget* w = filtro_->nextInFocusChain(); w && w != filtro_; w = w->nextInFocusChain()) {
        if (filtro_->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

void PaineisPesquisa::alteracaoDeFiltro()
{
    // Acts only in Ambos mode with results open. resultadoAberto_ is cleared first, so further
    // edits emit nothing until a search finds rows again.
    if (modo_ != Modo::Ambos || !resultadoAberto_)
        return;
    resultadoAberto_ = false;
    Q_EMIT filtroAlterado();
}

void PaineisPesquisa::observaFiltros(const QList<QWidget*>& controles)
{
    for (QWidget* controle : controles) {
        // Each control type connects its own change signal; controls of any other type are not
        // watched.
        if (auto* campo = qobject_cast<QLineEdit*>(controle))
            connect(campo, &QLineEdit::textChanged, this, &PaineisPesquisa::alteracaoDeFiltro);
        else if (auto* lista = qobject_cast<QComboBox*>(controle))
            connect(lista, &QComboBox::currentTextChanged, this, &PaineisPesquisa::alteracaoDeFiltro);
        else if (auto* botao = qobject_cast<QAbstractButton*>(controle))
            connect(botao, &QAbstractButton::toggled, this, &PaineisPesquisa::alteracaoDeFiltro);
        else if (auto* data = qobject_cast<QDateTimeEdit*>(controle))
            connect(data, &QDateTimeEdit::dateTimeChanged, this, &PaineisPesquisa::alteracaoDeFiltro);
        else if (auto* numero = qobject_cast<QSpinBox*>(controle))
            connect(numero, &QSpinBox::valueChanged, this, &PaineisPesquisa::alteracaoDeFiltro);
    }
}

void PaineisPesquisa::pesquisaAoSair(const QList<QWidget*>& campos)
{
    for (QWidget* campo : campos) {
        AoSairDoCampo(campo, [this] {
            // Allows one pending search at a time, and none while pesquisa itself is moving focus.
            if (pesquisaPendente_ || pesquisando_)
                return;
            pesquisaPendente_ = true;
            // After the move, so the search's own focus change comes last.
            QTimer::singleShot(0, this, [this] {
                pesquisaPendente_ = false;
                QWidget* foco = QApplication::focusWidget();
                // The search is asked for only if focus is still in the screen's window, so
                // leaving for another window asks for nothing.
                if (foco && foco->window() == filtro_->window())
                    Q_EMIT pesquisaPedida();
            });
        });
    }
}
