#pragma once

#include "catalogue/PrecoLiquido.h"

#include <QString>

#include <optional>

// How the distributor prices an order line: a list price reduced by the NF chain of seven
// discounts, split between the NF and OS parts by the shop's billing code, the OS part priced by
// its own chain. Nothing here reads widgets or the database.

// Whole-number rounding with halves away from zero, as the quantity split wants it.
double ArredondaInteiro(double valor);

// A shown number read back: thousands points dropped, decimal comma. Nothing when not a number.
std::optional<double> LeNumeroTela(const QString& texto);

// A billing code is five digits, its first 0 or 1, and its two shares add up to 100; "10000"
// (all NF) and "00000" (all OS) are the two special codes.
bool CodigoFaturamentoValido(const QString& codigo);

// The two parts of a priced line and its net unit price (their quantity-weighted mean).
struct PartesPreco
{
    double vlrNf = 0;
    double qtdNf = 0;
    double vlrOs = 0;
    double qtdOs = 0;
    double vlrLiq = 0;
    bool operator==(const PartesPreco&) const = default;
};

// Prices a line of quantity q from list price P. With quantidadeInteira the quantity split takes
// q as a whole number (the re-pricing of stored lines does).
PartesPreco CalculaPreco(double preco, double quantidade, const QString& codFat, const Descontos7& nf,
                         const Descontos7& os, bool quantidadeInteira = false);

// Product of (100 - d) / 100 over the positive discounts of the first `posicoes` positions.
double FatorCadeia(const Descontos7& cadeia, int posicoes = 7);

// Both chains give at least the price the maximum chain (and the cash discount) allows. The line
// editor counts the seventh positions only for the company "GALDREN".
bool DescontoDentroDoMaximo(const Descontos7& nf, const Descontos7& os, const Descontos7& maximo,
                            double descontoAVista, bool contaSetima = true);

// A product's price columns, as the product step reads them.
struct PrecosProduto
{
    double preco = 0;
    double promocao = 0;
    Descontos7 descontos{};
    Descontos7 maximos{};
    QString descontoAVista; // "S" allows the cash discount on this product
};

// The shop-wide pricing context of the order screen.
struct ContextoPreco
{
    QString empresaNome;
    bool descontoMaxAuto = false;
    double descontoAVista = 0; // xDesconto: the cash discount of the chosen cash term
};

// What loading a product leaves in the working state.
struct PrecoCarregado
{
    bool promocao = false;
    double preco = 0;       // the list price the line starts from, in cents
    Descontos7 nf{};
    Descontos7 os{};
    Descontos7 maximos{};
    double descontoAVista = 0; // the cash discount after loading ("GALDREN." may drop it)
};

PrecoCarregado CarregaPrecoProduto(const PrecosProduto& produto, const ContextoPreco& contexto);

// The stored columns of a line that pricing sets (the position table of the line).
struct ColunasDesconto
{
    // DESCONTO column number of each NF and OS chain position.
    static constexpr int Nf[7] = {1, 2, 3, 7, 8, 9, 13};
    static constexpr int Os[7] = {4, 5, 6, 10, 11, 12, 17};
};
QString NomeColunaDesconto(int numero); // "DESCONTO09"

// A stored line re-priced from its product's current prices.
struct LinhaParaRecalcular
{
    double precoProduto = 0;    // PR_PRECO
    double promocaoProduto = 0; // PR_PRECO3
    Descontos7 descontosProduto{}; // DESCONTOPRO01..07
    int linhaProduto = 0;       // LINHA
    QString descontoAVista;     // the line's DESCONTO_AVISTA
    double quantidade = 0;
};

struct LinhaRecalculada
{
    double preco = 0;
    QString tabela;
    QString promocao;
    Descontos7 nf{};
    Descontos7 os{};
    PartesPreco partes;
};

// The sixth position of both chains follows the rule of loading a product for every company but
// "GALDREN" (whose lines 220 and 806 never get the cash discount and the others always do).
LinhaRecalculada RecalculaLinha(const LinhaParaRecalcular& linha, const ContextoPreco& contexto, const QString& codFat);

// A quantity rounded to whole packages: at least one package, a remainder of half a package or
// more rounds up; packages of 1 or less keep the quantity.
qint64 ArredondaEmbalagem(qint64 quantidade, qint64 embalagem);

// The quantity step of the entry screen and of the line editor: the typed text read, checked and
// rounded to the package (a package that is not whole leaves it as typed). On failure
// `mensagem` holds the text to show and the field gets "1".
struct QuantidadeDigitada
{
    QString texto;
    QString mensagem;
    bool valida() const { return mensagem.isEmpty(); }
};
QuantidadeDigitada LeQuantidade(const QString& texto, double embalagem);

// Number of instalments typed: a whole number from 1 to 12.
struct ParcelasDigitadas
{
    int valor = 1;
    QString mensagem;
};
ParcelasDigitadas LeParcelas(const QString& texto);

// A term in days: a whole number, "0" with a message otherwise.
struct PrazoDigitado
{
    int valor = 0;
    QString mensagem;
};
PrazoDigitado LePrazo(const QString& texto);

// The additional discount of the line editor for the company "TALMOR" (sixth position of both
// chains). On success the observations may have gained the product's note.
struct DescontoAdicional
{
    QString mensagem;           // empty when accepted
    QString observacoes;        // the order's observations afterwards
    QString nf;                 // the two texts afterwards ("0,00" when refused)
    QString os;
};
DescontoAdicional ValidaDescontoAdicional(const QString& nf, const QString& os, bool linhaPromocao,
                                          const QString& codProduto, const QString& observacoes);

// Money and discounts with thousands points and two decimals ("1.250,75").
QString TextoDuasCasas(double valor);
// Two decimals without thousands points ("1250,75").
QString TextoDuasCasasSemMilhar(double valor);
// A package size as the screens show it and read it back: decimal comma, no thousands point,
// only the decimals it has ("2,5", "12").
QString TextoEmbalagem(double embalagem);
// A quantity with thousands points and no decimals.
QString TextoQuantidade(double valor);
