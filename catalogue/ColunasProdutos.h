#pragma once

#include "ui/ModeloConjunto.h"

// The columns of the browser's main grid (DBGrid1) and of the similar products (dbGrid2).
QList<ColunaGrade> ColunasGradeProdutos();
QList<ColunaGrade> ColunasGradeSimilares();

// The grids of the product browser over their lists: the resale column shows nothing while the
// shop has no margin, and its title is sky blue and bold.
class ModeloProdutos : public ModeloConjunto
{
    Q_OBJECT

public:
    using ModeloConjunto::ModeloConjunto;

    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
};
