#pragma once

#include <span>

// The fixed material of the demo distributor: brands, product families, vehicles, carriers and
// representatives of a Brazilian auto-parts wholesaler. The generator draws from these lists.
namespace catalogoDemo {

struct Marca
{
    int codigo;
    const char* nome;
    const char* mostraNoCliente;   // FR_MOSTRASISCLI
    const char* estoqueConsultado; // FR_ESTCONSISCLI
    const char* prefixoCodigo;     // the brand's own product codes
};

struct Grupo
{
    int codigo;
    const char* descricao;
};

// A kind of part: its group, brand, unit, package, price band and the words of its descriptions.
struct Familia
{
    const char* prefixo;
    const char* descricao;  // upper case, the start of PR_DESCRI
    const char* detalhe;    // second description
    int grupo;
    int marca;
    const char* unidade;
    int embalagem;
    double precoMinimo;
    double precoMaximo;
    double pesoKg;
    const char* const* variantes; // position or size words, null-terminated
};

struct Linha
{
    const char* codigo;
    int marca;
    double padrao[5];
    double maximo[5];
    const char* descontoAvista; // LI_DESCAV
};

struct Transportadora
{
    const char* codigo; // null: a row without key, never downloaded
    const char* razao;
    const char* fantasia;
    const char* bairro;
    const char* cidade;
    const char* uf;
    const char* fone;
};

struct Representante
{
    int codigo;
    int codigoVenda;
    const char* nome;
    const char* email;
};

std::span<const Marca> marcas();
std::span<const Grupo> grupos();
std::span<const Familia> familias();
std::span<const Linha> linhas();
std::span<const char* const> veiculos();
std::span<const Transportadora> transportadoras();
std::span<const Representante> representantes();
std::span<const char* const> lojas(); // company names of the other customers

} // namespace catalogoDemo
