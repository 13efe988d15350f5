/*
 * Adjusts each cell's style option before the standard painting: background by row parity, bold
 * when selected, and a text colour from the screen's callback whenever it returns a valid one.
 */
#include "ui/DelegadoGrade.h"

DelegadoGrade::DelegadoGrade(QObject* parent) : QStyledItemDelegate(parent) {}

void DelegadoGrade::defineBandas(const QColor& registroImpar, const QColor& registroPar)
{
    impar_ = registroImpar;
    par_ = registroPar;
}

QColor DelegadoGrade::corDeFundo(int linha) const
{
    // Row 0 is record 1, odd, so it takes impar_; row 1 is record 2 and takes par_.
    return (linha + 1) % 2 == 1 ? impar_ : par_;
}

void DelegadoGrade::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const
{
    QStyledItemDelegate::initStyleOption(opcao, indice);
    opcao->backgroundBrush = corDeFundo(indice.row());
    if (opcao->state & QStyle::State_Selected)
        opcao->font.setBold(true);
    if (corTexto_) {
        const QColor cor = corTexto_(indice.row(), indice.column());
        if (cor.isValid())
            opcao->palette.setColor(QPalette::Text, cor);
    }
}
