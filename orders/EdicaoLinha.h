#pragma once

#include "orders/RegrasPreco.h"

#include <QString>

#include <array>

class ConjuntoDados;

// A stored line of the order as the line editor opens it.
struct LinhaGravada
{
    QString produtoGrid;  // "code - description"
    QString codProduto;
    double preco = 0;
    double precoLiquido = 0;
    double quantidade = 0;
    double embalagem = 0;
    QString unidade;
    bool promocao = false;
    Descontos7 nf{};
    Descontos7 os{};
    Descontos7 maximos{};
};

// The line `linha` of the entry screen's line list.
LinhaGravada LeLinhaGravada(const ConjuntoDados& linhas, int linha);

// The line editor's fields as the clerk sees and types them.
struct CamposLinha
{
    QString produto;
    QString preco;        // hidden: the list price in cents, thousands points
    QString precoLiquido; // two decimals, no thousands points
    QString quantidade;
    QString embalagem;
    QString unidade;
    std::array<QString, 7> nf;
    std::array<QString, 7> os;
};

// What writing the line came to.
struct GravacaoLinha
{
    enum class Resultado { NadaMudou, Recusada, Grava };
    enum class Campo { Nenhum, Quantidade, SextoDesconto };
    Resultado resultado = Resultado::NadaMudou;
    QString mensagem;    // the refusal to show; empty when it was told already
    Campo foco = Campo::Nenhum; // where the clerk corrects a refusal
    QString observacoes; // the order's observations afterwards (the additional-discount note)
    double preco = 0;
    double quantidade = 0;
    PartesPreco partes;
    Descontos7 nf{};
    Descontos7 os{};
};

// A written line back into the line list, pending until the order is saved: the prices, the
// quantities and the first six positions of both chains (the seventh stay as stored).
void EscreveLinhaGravada(ConjuntoDados& linhas, int linha, const GravacaoLinha& gravacao);

// The pricing of the order the line belongs to.
struct RegrasEdicao
{
    QString empresaNome;
    QString codFat;
    double descontoAVista = 0; // xDesconto of the entry screen
};

// The line editor's working state and steps, without widgets: the line it was opened on, its
// fields, the quantity step and the write. The screen shows `campos()` and hands back what the
// clerk types.
class EdicaoLinha
{
public:
    EdicaoLinha(const LinhaGravada& linha, RegrasEdicao regras);

    const CamposLinha& campos() const { return campos_; }
    // The fields as the screen holds them now.
    void atualiza(const CamposLinha& campos);
    // The clerk typed in the quantity: a refused one no longer holds the write back.
    void quantidadeDigitada() { quantidadeRecusada_ = false; }

    // The quantity step: read, rounded to the package and priced. Returns the message to show,
    // empty when the quantity passed; a refused one leaves "1" in the field and nothing written
    // until another quantity is typed.
    QString passoQuantidade();
    // The sixth OS discount normalised before the next line; false when it was not a number.
    bool normalizaSextoOs();

    // The write of the line: nothing when it is as loaded; refused after a refused quantity, by
    // the additional-discount rules of "TALMOR" or by the maximum chain (the fields then go back
    // to the stored line); otherwise the values to store, the list price in cents.
    GravacaoLinha grava(const QString& observacoes);

private:
    void carregaCampos();
    bool alterada() const;

    LinhaGravada linha_;
    RegrasEdicao regras_;
    CamposLinha campos_;
    CamposLinha carregados_;
    Descontos7 nf_{};
    Descontos7 os_{};
    PartesPreco partes_;
    bool quantidadeRecusada_ = false;
};
