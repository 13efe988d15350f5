#pragma once

#include "data/ConjuntoDados.h"
#include "data/FormatoValor.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

// One column of a result grid: its title, the dataset field it shows, alignment and format.
struct ColunaGrade
{
    QString titulo;
    QString campo;
    Formato formato = Formato::Texto;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    int largura = 0;      // 0 leaves the view's default
    bool visivel = true;
};

// A read-only table model over a ConjuntoDados: one model column per ColunaGrade, rows in the
// dataset's current order. Follows every load, sort, insert, deletion and change of the dataset.
class ModeloConjunto : public QAbstractTableModel
{
    Q_OBJECT

public:
    ModeloConjunto(ConjuntoDados* conjunto, QList<ColunaGrade> colunas, QObject* parent = nullptr);

    ConjuntoDados* conjunto() const { return conjunto_; }
    const QList<ColunaGrade>& colunas() const { return colunas_; }
    const ColunaGrade& coluna(int indice) const { return colunas_.at(indice); }
    // The model column showing a field; -1 when none.
    int colunaDoCampo(const QString& campo) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    void resolveCampos();

    QPointer<ConjuntoDados> conjunto_;
    QList<ColunaGrade> colunas_;
    QList<int> indicesCampos_; // dataset column of each grid column, resolved at each load
};
