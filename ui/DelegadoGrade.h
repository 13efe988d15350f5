#pragma once

#include "ui/Cores.h"

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

// The painting every result grid shares: rows banded by record number (record 1, 3, 5... on
// DEDEDE, the others white), the selected cells bold in the grid's selection colours, and an
// optional text colour per cell chosen by the screen (red rows, a red stock cell).
class DelegadoGrade : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // An invalid colour keeps the normal text colour.
    using CorTexto = std::function<QColor(int linha, int coluna)>;

    static inline const QColor& CorBanda = Cores::Banda;

    explicit DelegadoGrade(QObject* parent = nullptr);

    void defineCorTexto(CorTexto corTexto) { corTexto_ = std::move(corTexto); }
    // For the grids whose odd records are white and even ones banded.
    void defineBandas(const QColor& registroImpar, const QColor& registroPar);

    // The background of a row by its position (record number = position + 1).
    QColor corDeFundo(int linha) const;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override;

private:
    QColor impar_ = CorBanda;
    QColor par_ = Qt::white;
    CorTexto corTexto_;
};
