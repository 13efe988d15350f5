/*
 * Turns the browser's result rows into export records, writes them as semicolon-separated UTF-8
 * text with one title line, and saves that text to disk. ProdutosDoResultado copies named columns
 * of each ConjuntoDados row into a ProdutoExportado. CsvCatalogo formats every field through one
 * of three helpers: campoTexto for text, campoNumero for prices and campoQuantidade for packing.
 * GravaCatalogo then stores the bytes through QSaveFile, so the calls run in that order: read the
 * rows, build the text, save it.
 */
#include "catalogue/ExportaCatalogo.h"

#include "data/ConjuntoDados.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace {

const QChar Separador = QLatin1Char(';');

QString campoTexto(const QString& texto)
{
    QString valor = texto;
    // The apostrophe goes in before the quoting check, so when both apply it ends up inside the
    // quotes: -A;B becomes '-A;B and then "'-A;B".
    if (!valor.isEmpty() && QStringLiteral("=+-@\t\r").contains(valor.front()))
        valor.prepend(QLatin1Char('\''));
    if (valor.contains(Separador) || valor.contains(QLatin1Char('"')) || valor.contains(QLatin1Char('\n'))
        || valor.contains(QLatin1Char('\r'))) {
        // Quotes are doubled before the field is wrapped, so 5"x gives "5""x".
        valor.replace(QLatin1String("\""), QLatin1String("\"\""));
        valor = QLatin1Char('"') + valor + QLatin1Char('"');
    }
    return valor;
}

QString campoNumero(double valor, int casas)
{
    // -0.00 would read as a negative zero in some spreadsheets
    if (qAbs(valor) < 0.5 * std::pow(10.0, -casas))
        valor = 0;
    // The 'f' format never groups thousands, so only the point needs swapping: 1234.5 with two
    // places gives 1234,50.
    return QString::number(valor, 'f', casas).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString campoQuantidade(double valor)
{
    // Whole values print without decimals (12.0 gives 12). Fractional ones get three places with
    // trailing zeros cut, so 1.5 gives 1,500 and then 1,5.
    const bool inteira = valor == std::floor(valor);
    return inteira ? QString::number(qint64(valor)) : campoNumero(valor, 3).remove(QRegularExpression(QStringLiteral("0+$")));
}

} // namespace

QList<ProdutoExportado> ProdutosDoResultado(const ConjuntoDados& lista)
{
    QList<ProdutoExportado> produtos;
    produtos.reserve(lista.quantidade());
    for (int i = 0; i < lista.quantidade(); ++i) {
        ProdutoExportado p;
        p.codigo = lista.texto(i, QStringLiteral("COD_PRODUTO"));
        p.descricao = lista.texto(i, QStringLiteral("DESCRICAO"));
        p.embalagem = lista.valor(i, QStringLiteral("EMBALAGEM")).toDouble();
        p.unidade = lista.texto(i, QStringLiteral("UNIDADE"));
        p.precoLiquido = lista.valor(i, QStringLiteral("PrecoLiquidoGrid")).toDouble();
        p.promocao = lista.valor(i, QStringLiteral("PROMOCAO")).toDouble();
        // A null PrecoCliente leaves precoRevenda empty, so the cell stays blank instead of
        // showing 0,00.
        const QVariant revenda = lista.valor(i, QStringLiteral("PrecoCliente"));
        if (!revenda.isNull())
            p.precoRevenda = revenda.toDouble();
        p.estoque = lista.texto(i, QStringLiteral("DisponivelGrid"));
        p.paginaCatalogo = lista.texto(i, QStringLiteral("PAGINA_CATALOGO"));
        p.codOriginal = lista.texto(i, QStringLiteral("COD_ORIGINAL"));
        p.codProdutoFor = lista.texto(i, QStringLiteral("COD_PRODUTO_FOR"));
        p.fornecedor = lista.texto(i, QStringLiteral("RAZAO_FOR"));
        produtos.append(std::move(p));
    }
    return produtos;
}

QByteArray CsvCatalogo(const QList<ProdutoExportado>& produtos, std::optional<int> margem)
{
    // The margin, when given, goes into the column title: margem 30 gives "Preço Revenda (30%)".
    const QString revenda = margem ? QStringLiteral("Preço Revenda (%1%)").arg(*margem) : QStringLiteral("Preço Revenda");
    const QStringList titulos = {
        QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Emb."), QStringLiteral("Unid."),
        QStringLiteral("Preço L."), QStringLiteral("Promoção"), revenda, QStringLiteral("Estoque"),
        QStringLiteral("Pág. Catálogo"), QStringLiteral("Cód. Original"), QStringLiteral("Cód. Produto For."),
        QStringLiteral("Fornecedor"),
    };
    QString texto;
    texto.reserve(160 * (produtos.size() + 1));
    texto += titulos.join(Separador) + QLatin1String("\r\n");
    for (const ProdutoExportado& p : produtos) {
        // Numeric cells skip campoTexto, so they are never quoted or given an apostrophe. A
        // promotion of zero or below, and an absent resale price, leave their cells empty.
        const QStringList campos = {
            campoTexto(p.codigo),
            campoTexto(p.descricao),
            campoQuantidade(p.embalagem),
            campoTexto(p.unidade),
            campoNumero(p.precoLiquido, 2),
            p.promocao > 0 ? campoNumero(p.promocao, 2) : QString(),
            p.precoRevenda ? campoNumero(*p.precoRevenda, 2) : QString(),
            campoTexto(p.estoque),
            campoTexto(p.paginaCatalogo),
            campoTexto(p.codOriginal),
            campoTexto(p.codProdutoFor),
            campoTexto(p.fornecedor),
        };
        texto += campos.join(Separador) + QLatin1String("\r\n");
    }
    // The byte-order mark goes before the UTF-8 text, ahead of the title line.
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

QString GravaCatalogo(const QString& arquivo, const QByteArray& conteudo)
{
    QSaveFile saida(arquivo);
    // The checks short-circuit. A failed open skips the write, and a short write skips commit, so
    // QSaveFile discards its temporary file and any existing file is left untouched. Either way
    // the error text is returned.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(conteudo) != conteudo.size() || !saida.commit())
        return saida.errorString();
    return {};
}
