/*
 * Keeps the typed prefix in procura_ and restarts a one-shot timer on each accepted key; the
 * timeout calls limpa. After every change localiza asks the dataset for the first matching row and
 * moves the grid's current index there, keeping the current column.
 */
#include "ui/BuscaDigitada.h"

#include "data/ConjuntoDados.h"

#include <QAbstractItemView>
#include <QKeyEvent>

BuscaDigitada::BuscaDigitada(QAbstractItemView* grade, ConjuntoDados* conjunto, const QString& campo, QObject* parent)
    : QObject(parent), sCampo(campo), grade_(grade), conjunto_(conjunto)
{
    temporizador_.setSingleShot(true);
    temporizador_.setInterval(Intervalo);
    connect(&temporizador_, &QTimer::timeout, this, &BuscaDigitada::limpa);
}

bool BuscaDigitada::tecla(QKeyEvent* evento, QWidget* foco)
{
    const bool naGrade = foco == grade_ || (foco && grade_->isAncestorOf(foco));
    // An empty dataset, a hidden grid, or a key outside the grid while limited to it leaves both
    // the key and the buffer alone.
    if (conjunto_->vazio() || !grade_->isVisible() || (soNaGrade_ && !naGrade))
        return false;
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (evento->key() == Qt::Key_Backspace) {
        procura_.chop(1);
    } else {
        const QString texto = evento->text();
        if (texto.isEmpty() || !texto.at(0).isPrint())
            return false;
        procura_ += texto;
    }
    temporizador_.start();
    localiza();
    // Keys typed in other controls still search but return false, so they also reach the focused
    // control.
    return naGrade;
}

void BuscaDigitada::limpa()
{
    temporizador_.stop();
    procura_.clear();
}

void BuscaDigitada::localiza()
{
    // A negative row (no match) or a grid without a model leaves the cursor where it was; a buffer
    // of " ab" searches "AB".
    const int linha = conjunto_->localiza(sCampo, procura_.trimmed().toUpper());
    if (linha < 0 || !grade_->model())
        return;
    const int coluna = grade_->currentIndex().isValid() ? grade_->currentIndex().column() : 0;
    const QModelIndex alvo = grade_->model()->index(linha, coluna);
    grade_->setCurrentIndex(alvo);
    grade_->scrollTo(alvo);
}
