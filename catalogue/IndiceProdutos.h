#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the browser's code field asks for: one word (the code from its start, the four texts
// anywhere) or several (each anywhere in the five columns; an empty one between two spaces too).
struct PesquisaCodigo
{
    bool porPalavras = false;
    QStringList palavras; // trimmed; none when the field is blank
};

PesquisaCodigo PesquisaDoCodigo(const QString& codigo);

// The products a code search can match, found by the index.
struct CandidatosPesquisa
{
    std::vector<int> chaves; // ascending
    // The keys of the first and the last of them in the grid's order (DESCRICAO), when none
    // has an empty description: every match lies between those two descriptions.
    std::optional<std::pair<int, int>> faixaDescricao;
    // Exactly the products the code field matches (no word holds a LIKE wildcard), not a wider set.
    bool exatos = false;
};

// The words of the catalogue's searched columns held in memory, to find the products a code
// search can match without reading the catalogue. A word that the browser sends to LIKE as
// '%W%' has no space, so it lies inside one space-separated piece of a column: the distinct
// pieces are searched, not the rows. Codes are kept whole, for the search from their start.
class IndiceProdutos
{
public:
    // One product as the index reads it; texts in UTF-8 as the database compares them.
    struct Produto
    {
        int chave = 0;
        QByteArray codigo;
        bool semCodigo = false;
        // Searched anywhere: DESCRICAO, DESCRICAO2, INFOCOMPLEMENTAR, APLICACAO.
        std::vector<QByteArray> textos;
        bool semDescricao = false;
        bool liberado = false; // LIBERADO = 'S'
        bool emLinha = false;  // STATUS <> 'F', which a null status is not
    };
    // Products come in the database's order of DESCRICAO.
    void adiciona(const Produto& produto);
    // Ready for searching; nothing is added afterwards.
    void conclui();

    // The keys, ascending, of every product the search can match, and exactly those when no
    // word holds a LIKE wildcard ("%", "_"); with one, a wider set that still holds every
    // match. None when the search restricts nothing (a blank field, words of wildcards only).
    std::optional<CandidatosPesquisa> candidatos(const PesquisaCodigo& pesquisa) const;

    int produtos() const { return int(chaves_.size()); }
    // The product's place in the grid's order (DESCRICAO); none for a key the index does not hold.
    std::optional<uint32_t> posicao(int produto) const;
    int chave(uint32_t posicao) const { return chaves_[posicao]; }
    // The description of the product at a place, in UTF-8; none when it is null.
    std::optional<std::string_view> descricao(uint32_t posicao) const;
    // The places, in order, of the products the browser's statement keeps when its filter holds
    // only the code field and the out-of-line mark: with a code, one of `candidatos` (the
    // exact ones, keys ascending); released, with a code, and in line when `soEmLinha`.
    std::vector<uint32_t> lista(const std::vector<int>* candidatos, bool soEmLinha) const;
    // Memory held by the index, in bytes.
    size_t tamanho() const;

private:
    // What the statement's fixed conditions need of a product.
    enum Situacao : uint8_t { Listavel = 1, EmLinha = 2 }; // released with a code; in line

    // Distinct pieces of text, each with the positions of the products it came from.
    class Vocabulario
    {
    public:
        void adiciona(std::string_view peca, uint32_t produto);
        void conclui();
        // Moves every product holding `fragmento` inside one piece (only at a piece's start
        // with `soInicio`) from mark `de` to mark `de + 1`.
        void marca(std::string_view fragmento, bool soInicio, std::vector<uint8_t>& marcas, uint8_t de) const;
        size_t tamanho() const;

    private:
        std::string textos_;                    // the pieces one after the other
        std::vector<uint32_t> inicios_{0};      // where each piece starts in textos_, then the end
        std::vector<uint32_t> inicioProdutos_;  // where each piece's products start in produtos_
        std::vector<uint32_t> produtos_;        // product positions, piece by piece, ascending
        // While adding.
        std::unordered_map<std::string, uint32_t> numeros_;
        std::vector<std::pair<uint32_t, uint32_t>> pares_; // piece, product
        std::vector<uint32_t> ultimoProduto_;              // per piece, to add a product once
    };

    std::vector<int> chaves_; // product key by position, the position following DESCRICAO
    std::vector<uint32_t> posicoesPorChave_; // the positions in ascending order of their keys
    std::vector<bool> semDescricao_;
    std::string descricoes_;                    // one after the other, by place
    std::vector<uint32_t> inicioDescricoes_{0}; // where each starts in descricoes_, then the end
    std::vector<uint8_t> situacoes_;            // per place: Listavel, EmLinha
    Vocabulario textos_;
    Vocabulario codigos_;
};
