/*
 * Reads an order line from the line list into the line editor, runs the editor's steps and writes
 * the result back. EdicaoLinha keeps the stored line, the fields as typed, a snapshot of the
 * fields as loaded, and the discount chains read as numbers. atualiza keeps those numbers in step
 * with the fields, passoQuantidade prices the line, and grava chains the checks and fills a
 * GravacaoLinha that EscreveLinhaGravada puts back in the list.
 */
#include "orders/EdicaoLinha.h"

#include "data/ConjuntoDados.h"
#include "orders/PedidoLocal.h"

LinhaGravada LeLinhaGravada(const ConjuntoDados& linhas, int linha)
{
    LinhaGravada l;
    l.produtoGrid = linhas.texto(linha, QStringLiteral("PRODUTOGRID"));
    l.codProduto = linhas.texto(linha, QStringLiteral("COD_PRODUTO"));
    l.preco = PedidoLocal::Numero(linhas, linha, QStringLiteral("PRECO"));
    l.precoLiquido = PedidoLocal::Numero(linhas, linha, QStringLiteral("PRECO_LIQUIDO"));
    l.quantidade = PedidoLocal::Numero(linhas, linha, QStringLiteral("QTDE"));
    l.embalagem = PedidoLocal::Numero(linhas, linha, QStringLiteral("EMBALAGEM"));
    l.unidade = linhas.texto(linha, QStringLiteral("UNIDADE"));
    l.promocao = linhas.texto(linha, QStringLiteral("PROMOCAO")) == QLatin1String("T");
    // All seven positions of both chains and the maximums DESCONTO_MAX01 to DESCONTO_MAX07 are
    // read, though only six are written back.
    for (int k = 0; k < 7; ++k) {
        l.nf[size_t(k)] = PedidoLocal::Numero(linhas, linha, NomeColunaDesconto(ColunasDesconto::Nf[k]));
        l.os[size_t(k)] = PedidoLocal::Numero(linhas, linha, NomeColunaDesconto(ColunasDesconto::Os[k]));
        l.maximos[size_t(k)] = PedidoLocal::Numero(linhas, linha, QStringLiteral("DESCONTO_MAX0%1").arg(k + 1));
    }
    return l;
}

void EscreveLinhaGravada(ConjuntoDados& linhas, int linha, const GravacaoLinha& r)
{
    linhas.define(linha, QStringLiteral("PRECO"), r.preco);
    linhas.define(linha, QStringLiteral("PRECO_LIQUIDO"), r.partes.vlrLiq);
    linhas.define(linha, QStringLiteral("QTDE"), r.quantidade);
    linhas.define(linha, QStringLiteral("PRECOOS"), r.partes.vlrOs);
    linhas.define(linha, QStringLiteral("QTDEOS"), r.partes.qtdOs);
    linhas.define(linha, QStringLiteral("PRECONF"), r.partes.vlrNf);
    linhas.define(linha, QStringLiteral("QTDENF"), r.partes.qtdNf);
    // Only positions 0 to 5 are written; the seventh of each chain keeps the value already in the
    // list.
    for (int k = 0; k < 6; ++k) {
        linhas.define(linha, NomeColunaDesconto(ColunasDesconto::Nf[k]), r.nf[size_t(k)]);
        linhas.define(linha, NomeColunaDesconto(ColunasDesconto::Os[k]), r.os[size_t(k)]);
    }
}

EdicaoLinha::EdicaoLinha(const LinhaGravada& linha, RegrasEdicao regras) : linha_(linha), regras_(std::move(regras))
{
    carregaCampos();
}

void EdicaoLinha::carregaCampos()
{
    CamposLinha& c = campos_;
    c.produto = linha_.produtoGrid;
    c.preco = TextoDuasCasas(linha_.preco);
    c.precoLiquido = TextoDuasCasasSemMilhar(linha_.precoLiquido);
    // The quantity shows as a whole number: a stored 12.0 reads "12", and 2.7 is cut to "2".
    c.quantidade = QString::number(qint64(linha_.quantidade));
    c.embalagem = TextoEmbalagem(linha_.embalagem);
    c.unidade = linha_.unidade;
    for (size_t k = 0; k < 7; ++k) {
        c.nf[k] = TextoDuasCasas(linha_.nf[k]);
        c.os[k] = TextoDuasCasas(linha_.os[k]);
    }
    // This is the snapshot alterada compares against; loading also clears a refused quantity and
    // recomputes the numeric chains.
    carregados_ = campos_;
    quantidadeRecusada_ = false;
    atualiza(campos_);
}

void EdicaoLinha::atualiza(const CamposLinha& campos)
{
    campos_ = campos;
    for (size_t k = 0; k < 7; ++k) {
        // A discount field that does not read as a number counts as 0.
        nf_[k] = LeNumeroTela(campos_.nf[k]).value_or(0);
        os_[k] = LeNumeroTela(campos_.os[k]).value_or(0);
    }
}

bool EdicaoLinha::alterada() const
{
    // Only the quantity and the two chains count as changes; a different price field alone leaves
    // the line unchanged.
    return campos_.quantidade != carregados_.quantidade || campos_.nf != carregados_.nf || campos_.os != carregados_.os;
}

QString EdicaoLinha::passoQuantidade()
{
    const QuantidadeDigitada q = LeQuantidade(campos_.quantidade, linha_.embalagem);
    campos_.quantidade = q.texto;
    if (!q.valida()) {
        quantidadeRecusada_ = true;
        return q.mensagem;
    }
    atualiza(campos_);
    // The line is priced from the hidden list-price field, with the quantity as the step rounded
    // it.
    partes_ = CalculaPreco(LeNumeroTela(campos_.preco).value_or(0), q.texto.toDouble(), regras_.codFat, nf_, os_);
    campos_.precoLiquido = TextoDuasCasasSemMilhar(partes_.vlrLiq);
    return {};
}

bool EdicaoLinha::normalizaSextoOs()
{
    const std::optional<double> desconto = LeNumeroTela(campos_.os[5]);
    // The sixth OS discount is index 5: a number is rewritten with two decimals, and anything else
    // becomes "0,00".
    campos_.os[5] = desconto ? TextoDuasCasas(*desconto) : QStringLiteral("0,00");
    atualiza(campos_);
    return desconto.has_value();
}

GravacaoLinha EdicaoLinha::grava(const QString& observacoes)
{
    using Resultado = GravacaoLinha::Resultado;
    GravacaoLinha r;
    r.observacoes = observacoes;
    // The "1" a refused quantity leaves in the field is no quantity the clerk gave.
    if (quantidadeRecusada_) {
        r.resultado = Resultado::Recusada;
        r.foco = GravacaoLinha::Campo::Quantidade;
        return r;
    }
    // An unchanged line returns the default result, NadaMudou, and nothing is written.
    if (!alterada())
        return r;
    // From here every early return is a refusal; only the end switches to Grava.
    r.resultado = Resultado::Recusada;
    if (regras_.empresaNome == QLatin1String("TALMOR")) {
        const DescontoAdicional a =
            ValidaDescontoAdicional(campos_.nf[5], campos_.os[5], linha_.promocao, linha_.codProduto, observacoes);
        campos_.nf[5] = a.nf;
        campos_.os[5] = a.os;
        atualiza(campos_);
        // The observations returned carry the rule's note even when a later check refuses the
        // line.
        r.observacoes = a.observacoes;
        if (!a.mensagem.isEmpty()) {
            r.mensagem = a.mensagem;
            r.foco = GravacaoLinha::Campo::SextoDesconto;
            return r;
        }
    }
    r.mensagem = passoQuantidade();
    if (!r.mensagem.isEmpty()) {
        r.foco = GravacaoLinha::Campo::Quantidade;
        return r;
    }
    if (!DescontoDentroDoMaximo(nf_, os_, linha_.maximos, regras_.descontoAVista,
                                regras_.empresaNome == QLatin1String("GALDREN"))) {
        r.mensagem = QStringLiteral("Desconto maior que o permitido");
        // Over the maximum, the typed quantity and discounts are dropped: the fields go back to
        // the stored line, and the message is returned with no focus.
        carregaCampos();
        return r;
    }
    r.resultado = Resultado::Grava;
    r.preco = LeNumeroTela(campos_.preco).value_or(0);
    r.quantidade = LeNumeroTela(campos_.quantidade).value_or(0);
    r.partes = partes_;
    r.nf = nf_;
    r.os = os_;
    return r;
}
