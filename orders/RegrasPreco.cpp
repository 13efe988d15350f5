/*
 * Prices an order line and reads or writes the pricing fields of the order screens.
 * CarregaPrecoProduto (a product being typed) or RecalculaLinha (a stored line) fill the NF and OS
 * discount chains, whose sixth position holds the cash discount. CalculaPreco then splits the line
 * between its NF and OS parts by the billing code, reading the second share from the code's last
 * two digits, the shape CodigoFaturamentoValido checks. DescontoDentroDoMaximo compares chains by
 * their combined factors. The Le* functions turn typed text into a value or a message to show.
 */
#include "orders/RegrasPreco.h"

#include "data/FormatoValor.h"
#include "data/Texto.h"

#include <QLocale>

#include <cmath>

namespace {

const QString Empresa_GALDREN = QStringLiteral("GALDREN");
const QString Empresa_GALDREN_PONTO = QStringLiteral("GALDREN.");

double CadeiaOs(double valor, const Descontos7& os)
{
    return PrecoLiquidoGrid(valor, os);
}

bool LinhaSemDescontoAVista(int linha)
{
    return linha == 220 || linha == 806;
}

} // namespace

// Rounding to cents first makes the whole-number rounding act on the value as shown in cents;
// std::round then sends halves away from zero (2.5 gives 3, -2.5 gives -3).
double ArredondaInteiro(double valor)
{
    return std::round(ArredondaCentavos(valor));
}

std::optional<double> LeNumeroTela(const QString& texto)
{
    // Thousands points go before the comma becomes a point: "1.250,75" becomes "1250,75", then
    // "1250.75", read as 1250.75.
    QString limpo = RemovePontos(texto).trimmed();
    limpo.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = limpo.toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

bool CodigoFaturamentoValido(const QString& codigo)
{
    if (codigo.size() != 5)
        return false;
    for (const QChar c : codigo) {
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    }
    // The special codes are tested first because "10000" would fail the sum below (00 + 00 is 0).
    if (codigo == QLatin1String("10000") || codigo == QLatin1String("00000"))
        return true;
    if (codigo[0] != QLatin1Char('0') && codigo[0] != QLatin1Char('1'))
        return false;
    // "13070" passes (30 + 70); "12050" fails (20 + 50).
    return codigo.mid(1, 2).toInt() + codigo.mid(3, 2).toInt() == 100;
}

PartesPreco CalculaPreco(double preco, double quantidade, const QString& codFat, const Descontos7& nf,
                         const Descontos7& os, bool quantidadeInteira)
{
    PartesPreco r;
    const double v = PrecoLiquidoGrid(preco, nf);
    if (codFat == QLatin1String("00000")) {
        r.qtdOs = quantidade;
        r.vlrOs = CadeiaOs(preco, os);
    } else if (codFat == QLatin1String("10000")) {
        r.qtdNf = quantidade;
        r.vlrNf = ArredondaCentavos(v);
    } else {
        const int s = codFat.mid(3, 2).toInt();
        if (codFat.startsWith(QLatin1Char('1'))) {
            // First digit 1 splits the price: both parts carry the whole quantity, the NF part at
            // (100 − s)% of v and the OS part at the rest of the list price through the OS chain.
            // For "17030", price 100 and v 90, vlrNf = 0.70 × 90 = 63.00 and the OS base is 100 −
            // 70.00 = 30.
            r.vlrNf = ArredondaCentavos((100.0 - s) / 100.0 * v);
            r.vlrOs = CadeiaOs(preco - ArredondaCentavos(preco * (100.0 - s) / 100.0), os);
            r.qtdNf = r.qtdOs = quantidade;
        } else {
            // First digit 0 splits the quantity instead: for "03070" and quantity 10 the NF part
            // gets round(10 × 30 / 100) = 3 units at v and the OS part the other 7. qtdOs comes
            // from the untruncated quantity, so with quantidadeInteira any fraction stays on the
            // OS part.
            const double q = quantidadeInteira ? std::trunc(quantidade) : quantidade;
            r.vlrOs = CadeiaOs(preco, os);
            r.qtdNf = ArredondaInteiro(q * (100.0 - s) / 100.0);
            r.vlrNf = ArredondaCentavos(v);
            r.qtdOs = quantidade - r.qtdNf;
        }
    }
    // The net price is the quantity-weighted mean of both parts, and 0 for a zero quantity so
    // there is no division by it.
    r.vlrLiq = quantidade != 0 ? (r.qtdNf * r.vlrNf + r.qtdOs * r.vlrOs) / quantidade : 0;
    return r;
}

double FatorCadeia(const Descontos7& cadeia, int posicoes)
{
    double fator = 1;
    for (int k = 0; k < posicoes; ++k) {
        if (cadeia[size_t(k)] > 0)
            fator *= (100.0 - cadeia[size_t(k)]) / 100.0;
    }
    return fator;
}

bool DescontoDentroDoMaximo(const Descontos7& nf, const Descontos7& os, const Descontos7& maximo,
                            double descontoAVista, bool contaSetima)
{
    const int posicoes = contaSetima ? 7 : 6;
    // e is the smallest factor allowed. A higher factor means a smaller discount, so each chain
    // passes when its factor is at least e: a maximum chain {10} with cash discount 5 gives e =
    // 0.855, which the NF chain {10, 5} meets exactly.
    double e = FatorCadeia(maximo, posicoes);
    if (descontoAVista > 0)
        e *= (100.0 - descontoAVista) / 100.0;
    // The products of factors meet in double precision: equal chains must pass.
    const double folga = 1e-12;
    return FatorCadeia(nf, posicoes) + folga >= e && FatorCadeia(os, posicoes) + folga >= e;
}

PrecoCarregado CarregaPrecoProduto(const PrecosProduto& produto, const ContextoPreco& contexto)
{
    PrecoCarregado r;
    r.descontoAVista = contexto.descontoAVista;
    // The line starts from the list price as the screen shows it, in cents.
    const bool aVista = produto.descontoAVista == QLatin1String("S") && contexto.descontoAVista > 0;
    // A promotion price carries no discounts except under Empresa_GALDREN_PONTO. There the first
    // six maxima load, and the first five positions of both chains take either the maxima or the
    // product's discounts. Without a cash discount the kept cash discount becomes 0.
    if (produto.promocao > 0) {
        r.promocao = true;
        r.preco = ArredondaCentavos(produto.promocao);
        if (contexto.empresaNome == Empresa_GALDREN_PONTO) {
            for (int k = 0; k < 6; ++k)
                r.maximos[size_t(k)] = produto.maximos[size_t(k)];
            const Descontos7& base = contexto.descontoMaxAuto ? r.maximos : produto.descontos;
            for (int k = 0; k < 5; ++k)
                r.nf[size_t(k)] = r.os[size_t(k)] = base[size_t(k)];
            if (!aVista)
                r.descontoAVista = 0;
        }
        if (aVista)
            r.nf[5] = r.os[5] = contexto.descontoAVista;
        return r;
    }
    r.preco = ArredondaCentavos(produto.preco);
    // With automatic maximum discounts the chains take only the first six maxima, leaving the
    // seventh at zero; otherwise they copy all seven product discounts.
    if (contexto.descontoMaxAuto) {
        for (int k = 0; k < 6; ++k)
            r.nf[size_t(k)] = r.os[size_t(k)] = produto.maximos[size_t(k)];
    } else {
        r.nf = r.os = produto.descontos;
    }
    r.maximos = produto.maximos;
    if (aVista)
        r.nf[5] = r.os[5] = contexto.descontoAVista;
    return r;
}

QString NomeColunaDesconto(int numero)
{
    return QStringLiteral("DESCONTO%1").arg(numero, 2, 10, QLatin1Char('0'));
}

LinhaRecalculada RecalculaLinha(const LinhaParaRecalcular& linha, const ContextoPreco& contexto, const QString& codFat)
{
    LinhaRecalculada r;
    const bool galdren = contexto.empresaNome == Empresa_GALDREN;
    // A regular line goes back to table "1" with the product's discounts; a promotion line goes to
    // table "3" at the promotion price with both chains at zero.
    if (linha.promocaoProduto <= 0) {
        r.preco = linha.precoProduto;
        r.tabela = QStringLiteral("1");
        r.promocao = QStringLiteral("F");
        r.nf = r.os = linha.descontosProduto;
    } else {
        r.preco = linha.promocaoProduto;
        r.tabela = QStringLiteral("3");
        r.promocao = QStringLiteral("T");
    }
    double sexta = r.nf[5];
    // Under Empresa_GALDREN only the product line decides, whatever the line's flag; other
    // companies need the flag "S" and a positive discount, otherwise the product's own sixth
    // discount (0 on promotion) stays.
    if (galdren)
        sexta = LinhaSemDescontoAVista(linha.linhaProduto) ? 0 : contexto.descontoAVista;
    else if (linha.descontoAVista == QLatin1String("S") && contexto.descontoAVista > 0)
        sexta = contexto.descontoAVista;
    r.nf[5] = r.os[5] = sexta;
    r.partes = CalculaPreco(r.preco, linha.quantidade, codFat, r.nf, r.os, true);
    return r;
}

qint64 ArredondaEmbalagem(qint64 quantidade, qint64 embalagem)
{
    if (embalagem >= quantidade)
        return embalagem;
    if (embalagem <= 1)
        return quantidade;
    // The quantity rounds to the nearest multiple, with half rounding up: 25 with package 12 gives
    // 24 (remainder 1/12), and 30 gives 36 (remainder 6/12 = 0.5).
    qint64 q = (quantidade / embalagem) * embalagem;
    if (double(quantidade % embalagem) / double(embalagem) >= 0.5)
        q += embalagem;
    return q;
}

QuantidadeDigitada LeQuantidade(const QString& texto, double embalagem)
{
    QuantidadeDigitada r;
    const std::optional<double> numero = LeNumeroTela(texto);
    // Beyond 1e15 the value would not fit the qint64 conversion below, so it is refused like
    // non-numeric text.
    if (!numero || std::fabs(*numero) > 1e15) {
        r.texto = QStringLiteral("1");
        r.mensagem = QStringLiteral("Qtde. inválida");
        return r;
    }
    const qint64 q = qint64(ArredondaInteiro(*numero));
    if (q == 0) {
        r.texto = QStringLiteral("1");
        r.mensagem = QStringLiteral("Qtde. Inválida");
        return r;
    }
    // A package that is not a whole number cannot round: the quantity stays as typed.
    qint64 pacote = 0;
    // A package that is not a positive whole number leaves pacote at 0: "25" with package 12 gives
    // "24", and with 2.5 it stays "25".
    if (std::isfinite(embalagem) && embalagem == std::trunc(embalagem) && std::fabs(embalagem) < 1e15)
        pacote = qint64(embalagem);
    r.texto = QString::number(pacote > 0 ? ArredondaEmbalagem(q, pacote) : q);
    return r;
}

ParcelasDigitadas LeParcelas(const QString& texto)
{
    ParcelasDigitadas r;
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok) {
        r.mensagem = QStringLiteral("No. Parcelas inválida");
        return r;
    }
    r.valor = n;
    // Out-of-range counts are clamped and reported: "0" gives 1 and "15" gives 12, each with the
    // message. Non-numeric text keeps the default 1.
    if (n < 1 || n > 12) {
        r.mensagem = QStringLiteral("Pagamento mínimo 1 e no máximo até 12 parcelas");
        r.valor = n < 1 ? 1 : 12;
    }
    return r;
}

PrazoDigitado LePrazo(const QString& texto)
{
    PrazoDigitado r;
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        r.mensagem = QStringLiteral("Prazo inválido");
    else
        r.valor = n;
    return r;
}

DescontoAdicional ValidaDescontoAdicional(const QString& nf, const QString& os, bool linhaPromocao,
                                          const QString& codProduto, const QString& observacoes)
{
    DescontoAdicional r;
    r.observacoes = observacoes;
    const QString zero = QStringLiteral("0,00");
    const std::optional<double> vNf = LeNumeroTela(nf);
    const std::optional<double> vOs = LeNumeroTela(os);
    auto recusa = [&](const QString& mensagem) {
        r.mensagem = mensagem;
        r.nf = r.os = zero;
        return r;
    };
    if (!vNf || !vOs)
        return recusa(QStringLiteral("Desconto adicional inválido"));
    r.nf = TextoDuasCasas(*vNf);
    r.os = TextoDuasCasas(*vOs);
    const bool algum = r.nf != zero || r.os != zero;
    if (linhaPromocao && algum)
        return recusa(QStringLiteral("Desconto não permitido, ítem em Promoção"));
    // The limit is checked on the parsed numbers, so 4,001 is refused although it shows as "4,00".
    if (*vNf > 4 || *vOs > 4)
        return recusa(QStringLiteral("Desconto máximo permitido 4,00%"));
    // The note is added once per product, and only for a nonzero discount. Blank observations are
    // replaced by the heading. The note records the NF text only.
    if (algum && !observacoes.contains(codProduto)) {
        if (r.observacoes.trimmed().isEmpty())
            r.observacoes = QStringLiteral("Adicionar descontos: ");
        r.observacoes += r.nf + QStringLiteral("% ") + codProduto + QStringLiteral(" -- ");
    }
    return r;
}

QString TextoDuasCasas(double valor)
{
    return FormataValor(ArredondaCentavos(valor), Formato::Dinheiro);
}

QString TextoDuasCasasSemMilhar(double valor)
{
    return QString::number(ArredondaCentavos(valor), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TextoEmbalagem(double embalagem)
{
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    brasil.setNumberOptions(QLocale::OmitGroupSeparator);
    return brasil.toString(embalagem, 'f', QLocale::FloatingPointShortest);
}

QString TextoQuantidade(double valor)
{
    return FormataValor(ArredondaInteiro(valor), Formato::Quantidade);
}
