#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class ConjuntoDados;

// One product of the browser's result as it goes into the exported file.
struct ProdutoExportado
{
    QString codigo;
    QString descricao;
    double embalagem = 0;
    QString unidade;
    double precoLiquido = 0;
    double promocao = 0;
    std::optional<double> precoRevenda;
    QString estoque; // the band, never the figure
    QString paginaCatalogo;
    QString codOriginal;
    QString codProdutoFor;
    QString fornecedor;
};

// The rows of the browser's main list, in the order shown, with the prices and bands it computed.
QList<ProdutoExportado> ProdutosDoResultado(const ConjuntoDados& lista);

// The catalogue as a file that spreadsheets set to Brazilian Portuguese open in columns, with
// accents and numbers intact: UTF-8 with a byte-order mark (without it Excel reads the file as
// Windows-1252), ";" between fields (the list separator where the decimal mark is the comma),
// decimal comma without thousands points (so the cells are numbers), CRLF line ends, and fields
// quoted only when they hold a separator, quote or line break. Text that a spreadsheet would run
// as a formula (=, +, -, @ first) gets a leading apostrophe: the texts come from the distributor.
QByteArray CsvCatalogo(const QList<ProdutoExportado>& produtos, std::optional<int> margem);

// Writes the file whole or not at all (an earlier file of that name stays as it was on failure).
// Returns the error text, empty on success.
QString GravaCatalogo(const QString& arquivo, const QByteArray& conteudo);
