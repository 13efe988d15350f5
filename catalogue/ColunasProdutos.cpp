/*
 * Builds the column layouts of the two product grids and the model that draws them. One list
 * serves both grids: a few titles change for the similar products, and their resale column is
 * dropped. `ModeloProdutos` then blanks null resale cells and gives that column's header its own
 * colour and bold font. It leaves every other cell, role and section to `ModeloConjunto`.
 */
#include "catalogue/ColunasProdutos.h"

#include "data/ConjuntoDados.h"

#include <QColor>
#include <QFont>

namespace {

// The column list, `data` and `headerData` all find the resale column by this field name rather
// than by position, so the model works for both grids even though the column sits at different
// indexes in each.
const QString CampoPrecoCliente = QStringLiteral("PrecoCliente");

constexpr Qt::Alignment Direita = Qt::AlignRight;

QList<ColunaGrade> colunas(bool similares)
{
    QList<ColunaGrade> c = {
        {QStringLiteral("Código"), QStringLiteral("COD_PRODUTO"), Formato::Texto, Qt::AlignLeft, 95},
        {QStringLiteral("Emb."), QStringLiteral("EMBALAGEM"), Formato::Quantidade, Direita, 42},
        {similares ? QStringLiteral("Unid.:") : QStringLiteral("Unid."), QStringLiteral("UNIDADE"), Formato::Texto, Qt::AlignLeft, 42},
        {QStringLiteral("Preço B."), QStringLiteral("PRECO"), Formato::Dinheiro, Direita, 75, false},
        {QStringLiteral("Preço L."), QStringLiteral("PrecoLiquidoGrid"), Formato::Dinheiro, Direita, 75},
        {QStringLiteral("Promoção"), QStringLiteral("PROMOCAO"), Formato::Dinheiro, Direita, 75},
        {QStringLiteral("Estoque"), QStringLiteral("DisponivelGrid"), Formato::Texto, Qt::AlignLeft, 105},
        {QStringLiteral("% Preço"), CampoPrecoCliente, Formato::Dinheiro, Direita, 70},
        {QStringLiteral("Lançamento"), QStringLiteral("CADASTRO"), Formato::Data, Qt::AlignLeft, 88},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), Formato::Texto, Qt::AlignLeft, 300},
        {QStringLiteral("Montadora"), QStringLiteral("MONTADORA"), Formato::Texto, Qt::AlignLeft, 120},
        {QStringLiteral("Descricao2"), QStringLiteral("DESCRICAO2"), Formato::Texto, Qt::AlignLeft, 220},
        {QStringLiteral("Aplicação"), QStringLiteral("APLICACAO"), Formato::Texto, Qt::AlignLeft, 220},
        {QStringLiteral("Grupo"), QStringLiteral("DESCRICAOGRUPO"), Formato::Texto, Qt::AlignLeft, 130},
        {QStringLiteral("Cod. Original"), QStringLiteral("COD_ORIGINAL"), Formato::Texto, Qt::AlignLeft, 110},
        {similares ? QStringLiteral("Cod. Produto") : QStringLiteral("Cod. Produto For."), QStringLiteral("COD_PRODUTO_FOR"),
         Formato::Texto, Qt::AlignLeft, 120},
        {QStringLiteral("Fornecedor"), QStringLiteral("RAZAO_FOR"), Formato::Texto, Qt::AlignLeft, 160},
        {QStringLiteral("Pág. Catálogo"), QStringLiteral("PAGINA_CATALOGO"), Formato::Texto, Qt::AlignLeft, 90},
    };
    // Index 7, counted from zero, is the "% Preço" entry. Adding or removing a column before it
    // would make this remove the wrong one. The similar list is computed without PrecoCliente, so
    // the column would have nothing to show there.
    if (similares)
        c.removeAt(7);
    return c;
}

} // namespace

QList<ColunaGrade> ColunasGradeProdutos()
{
    return colunas(false);
}

QList<ColunaGrade> ColunasGradeSimilares()
{
    return colunas(true);
}

QVariant ModeloProdutos::data(const QModelIndex& indice, int papel) const
{
    // Only the display role of a resale cell whose value is null returns an empty string. Every
    // other role, column and non-null value goes to the base model.
    if (papel == Qt::DisplayRole && indice.isValid()
        && coluna(indice.column()).campo == CampoPrecoCliente
        && conjunto()->valor(indice.row(), CampoPrecoCliente).isNull())
        return QString();
    return ModeloConjunto::data(indice, papel);
}

QVariant ModeloProdutos::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // The section is range-checked first, so `coluna()` is only asked about a horizontal section
    // that exists; vertical headers and out-of-range sections fall through to the base.
    const bool revenda = orientacao == Qt::Horizontal && secao >= 0 && secao < columnCount()
                         && coluna(secao).campo == CampoPrecoCliente;
    if (revenda && papel == Qt::ForegroundRole)
        return QColor(0xA6, 0xCA, 0xF0);
    if (revenda && papel == Qt::FontRole) {
        QFont fonte;
        fonte.setBold(true);
        return fonte;
    }
    return ModeloConjunto::headerData(secao, orientacao, papel);
}
