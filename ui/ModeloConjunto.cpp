/*
 * Adapts a ConjuntoDados to Qt's item views by relaying each dataset signal to the matching model
 * notification. A structure change becomes a model reset, single-row inserts and removals become
 * begin/end pairs, and a value change repaints the whole row. Grid columns are mapped to dataset
 * columns by field name in indicesCampos_, which is rebuilt on construction and at every structure
 * change, so data() reads by index rather than by name.
 */
#include "ui/ModeloConjunto.h"

#include "data/ConjuntoDados.h"

ModeloConjunto::ModeloConjunto(ConjuntoDados* conjunto, QList<ColunaGrade> colunas, QObject* parent)
    : QAbstractTableModel(parent), conjunto_(conjunto), colunas_(std::move(colunas))
{
    resolveCampos();
    connect(conjunto, &ConjuntoDados::estruturaMudando, this, &ModeloConjunto::beginResetModel);
    // resolveCampos runs between the begin and the end of the reset, so views never read old
    // indices against the new structure.
    connect(conjunto, &ConjuntoDados::estruturaMudou, this, [this] {
        resolveCampos();
        endResetModel();
    });
    // Each dataset announcement names one row, so the range is that row alone.
    connect(conjunto, &ConjuntoDados::linhaInserindo, this, [this](int linha) { beginInsertRows({}, linha, linha); });
    connect(conjunto, &ConjuntoDados::linhaInserida, this, &ModeloConjunto::endInsertRows);
    connect(conjunto, &ConjuntoDados::linhaExcluindo, this, [this](int linha) { beginRemoveRows({}, linha, linha); });
    connect(conjunto, &ConjuntoDados::linhaExcluida, this, &ModeloConjunto::endRemoveRows);
    // A change notice carries no column, so the whole row from column 0 to the last is marked
    // changed.
    connect(conjunto, &ConjuntoDados::valorAlterado, this, [this](int linha) {
        Q_EMIT dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    });
}

void ModeloConjunto::resolveCampos()
{
    indicesCampos_.clear();
    for (const ColunaGrade& c : colunas_)
        indicesCampos_ << (conjunto_ ? conjunto_->indiceColuna(c.campo) : -1);
}

int ModeloConjunto::colunaDoCampo(const QString& campo) const
{
    for (int i = 0; i < colunas_.size(); ++i) {
        // Case-insensitive; when two columns show the same field, the first one wins.
        if (colunas_.at(i).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ModeloConjunto::rowCount(const QModelIndex& pai) const
{
    // Flat table: a valid parent has no children. A dataset already destroyed leaves the QPointer
    // null and the grid empty.
    return pai.isValid() || !conjunto_ ? 0 : conjunto_->quantidade();
}

int ModeloConjunto::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(colunas_.size());
}

QVariant ModeloConjunto::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || !conjunto_)
        return {};
    const ColunaGrade& coluna = colunas_.at(indice.column());
    switch (papel) {
    case Qt::DisplayRole:
        // DisplayRole formats the value with the column's Formato; EditRole below hands back the
        // raw value.
        return FormataValor(conjunto_->valor(indice.row(), indicesCampos_.at(indice.column())), coluna.formato);
    case Qt::EditRole:
        return conjunto_->valor(indice.row(), indicesCampos_.at(indice.column()));
    case Qt::CheckStateRole:
        if (coluna.formato != Formato::Marcador)
            return {};
        // Marker columns compare the stored text: exactly "T" is checked, and anything else, null
        // included, is unchecked.
        return conjunto_->valor(indice.row(), indicesCampos_.at(indice.column())).toString() == QLatin1String("T")
            ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return int(coluna.alinhamento | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeloConjunto::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Only horizontal display titles come from the columns; row headers and other roles fall back
    // to the base class.
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < colunas_.size())
        return colunas_.at(secao).titulo;
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}
