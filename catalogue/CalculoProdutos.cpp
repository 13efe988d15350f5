/*
 * Fills the computed columns of a product list row by row. `declara` registers the column names on
 * the `ConjuntoDados`, and `calculo` returns a closure that works out each row's values. For each
 * row, the closure derives the net price from the list price and seven discount columns, and the
 * stock band from ESTOQUE and ESTCON. When enabled, it also derives the resale price from the net
 * price and the margin. The closure captures copies of `descMax`, `margem` and `comPrecoCliente`,
 * so changing the struct afterwards does not alter a computation already handed out.
 */
#include "catalogue/CalculoProdutos.h"

#include "catalogue/FaixaEstoque.h"
#include "catalogue/PrecoLiquido.h"

namespace {

const QString Normais[7] = {
    QStringLiteral("DESCONTO01"), QStringLiteral("DESCONTO02"), QStringLiteral("DESCONTO03"), QStringLiteral("DESCONTO04"),
    QStringLiteral("DESCONTO05"), QStringLiteral("DESCONTO06"), QStringLiteral("DESCONTO07"),
};
const QString Maximos[7] = {
    QStringLiteral("DESCONTO_MAX01"), QStringLiteral("DESCONTO_MAX02"), QStringLiteral("DESCONTO_MAX03"),
    QStringLiteral("DESCONTO_MAX04"), QStringLiteral("DESCONTO_MAX05"), QStringLiteral("DESCONTO_MAX06"),
    QStringLiteral("DESCONTO_MAX07"),
};

// Reads the row's number under each given column name in order, so entry i of the result is the
// value of `colunas[i]`.
Descontos7 descontos(const ConjuntoDados::Linha& linha, const QString (&colunas)[7])
{
    Descontos7 d{};
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = linha.numero(colunas[i]);
    return d;
}

// Rounds the list price to cents before discounting. It picks the DESCONTO_MAX columns when
// `UsaDescontosMaximos` accepts `descMax`, and the plain DESCONTO columns otherwise.
double precoLiquidoDaLinha(const ConjuntoDados::Linha& linha, const QString& descMax)
{
    // From the list price in cents, as the order prices the product.
    return PrecoLiquidoGrid(ArredondaCentavos(linha.numero(QStringLiteral("PRECO"))),
                            descontos(linha, UsaDescontosMaximos(descMax) ? Maximos : Normais));
}

} // namespace

void CalculoProdutos::declara(ConjuntoDados& conjunto) const
{
    conjunto.adicionaCalculado(QStringLiteral("PrecoLiquidoGrid"));
    conjunto.adicionaCalculado(QStringLiteral("DisponivelGrid"));
    // `calculo` defines PrecoCliente under the same flag, so a list built without the resale
    // column never receives a value for it.
    if (comPrecoCliente)
        conjunto.adicionaCalculado(QStringLiteral("PrecoCliente"));
}

ConjuntoDados::Calculo CalculoProdutos::calculo() const
{
    return [descMax = descMax, margem = margem, comPrecoCliente = comPrecoCliente](ConjuntoDados::Linha& linha) {
        const double liquido = precoLiquidoDaLinha(linha, descMax);
        linha.define(QStringLiteral("PrecoLiquidoGrid"), liquido);
        linha.define(QStringLiteral("DisponivelGrid"),
                     FaixaDoEstoque(linha.numero(QStringLiteral("ESTOQUE")), linha.texto(QStringLiteral("ESTCON"))).grade);
        if (comPrecoCliente) {
            const std::optional<double> revenda = PrecoCliente(liquido, margem);
            // When `PrecoCliente` yields no value, the cell holds a null `QVariant`, which
            // `ModeloProdutos` then displays as empty text.
            linha.define(QStringLiteral("PrecoCliente"), revenda ? QVariant(*revenda) : QVariant());
        }
    };
}
