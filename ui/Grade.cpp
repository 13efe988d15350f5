/*
 * Sets up a table view for a dataset model: a title header, a delegate owned by the grid, single
 * whole-row selection without editing, fixed row heights with no row header, and each column's
 * width and visibility from the model's definitions.
 */
#include "ui/Grade.h"

#include "data/Globais.h"
#include "ui/CabecalhoGrade.h"
#include "ui/DelegadoGrade.h"
#include "ui/ModeloConjunto.h"

#include <QTableView>

DelegadoGrade* ConfiguraGrade(QTableView* grade, ModeloConjunto* modelo, bool tituloColorido)
{
    auto* cabecalho = new CabecalhoGrade(grade);
    if (tituloColorido)
        cabecalho->defineCorTitulo(Globais::atual().CorTitulo);
    grade->setHorizontalHeader(cabecalho);
    grade->setModel(modelo);
    auto* delegado = new DelegadoGrade(grade);
    grade->setItemDelegate(delegado);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Alternating colours stay off, so only the delegate's bands colour the rows.
    grade->setAlternatingRowColors(false);
    // Row height is the font height plus 4 px, fixed so rows cannot be resized.
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 4);
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grade->verticalHeader()->hide();
    for (int i = 0; i < modelo->columnCount(); ++i) {
        const ColunaGrade& coluna = modelo->coluna(i);
        // A width of 0 or less keeps the view's default width for that column.
        if (coluna.largura > 0)
            grade->setColumnWidth(i, coluna.largura);
        grade->setColumnHidden(i, !coluna.visivel);
    }
    return delegado;
}
