#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The statement texts that more than one download step, variant or benchmark spells out, each
// written once. Lines are kept as the engine sends them.
namespace TextosDownload {

// The lines joined as one statement.
QString texto(const QStringList& linhas);

// The product queries' FROM and JOIN lines (preferred supplier, its brand, the product line).
const QStringList& juncoesProduto();
// "SELECT COUNT(Produto) as Qtde" / "  FROM CADPRO".
const QStringList& contagemProdutos();
// The update variants' filter: products changed after :Alteracao.
const QString& filtroProdutosAlterados();

// The product queries of the sign-in, of the full update and of the price update (the short one,
// and the full row of a product the price update meets for the first time, by :PR_CODPRO).
QStringList consultaProdutosAcesso(const QDateTime& dataServidor);
QStringList consultaProdutosAlterados(const QDateTime& dataServidor);
QStringList consultaPrecosAlterados();
QStringList leituraInteiraPorCodigo(const QDateTime& dataServidor);

// The full update's product update and insert, and the price update's.
const QStringList& atualizacaoCompletaProduto();
const QStringList& insercaoCompletaProduto();
const QStringList& atualizacaoPrecoProduto();
const QStringList& insercaoPrecoProduto();

// The supplier codes: the filter of both variants and the insert.
const QString& filtroCodigosFornecedor();
const QStringList& insercaoCodigoFornecedor();

} // namespace TextosDownload
