#pragma once

#include "sync/RegrasDownload.h"

#include <QStringList>

#include <array>

namespace fb { class Comando; }

// Which product query is read and which local statement it feeds.
enum class FormaProduto
{
    Acesso,              // the sign-in insert
    AtualizacaoCompleta, // the full update's upsert: supplier code and brand only under FR_MOSTRASISCLI
    PrecosInteira,       // a product new to the price update: supplier code and brand always
    PrecosCurta,         // a known product in the price update: prices, stock, discounts, line (no availability)
};

// Turns the current row of a server product query into the local product row and binds it
// onto a local statement by parameter name. The columns are looked up once per query,
// so a loop over many thousand rows pays no name search.
class LeituraProduto
{
public:
    LeituraProduto(const fb::Comando& consulta, const QStringList& colunasMeses, const RegrasEmpresa& regras,
                   FormaProduto forma = FormaProduto::Acesso);

    // Sets the local product columns that this form of the query carries.
    void ligaLinhaAtual(fb::Comando& destino) const;
    // The stock of the current row under the company rules.
    double estoque() const;
    // The product line of the current row (LINHA).
    int linha() const;

private:
    const fb::Comando& consulta_;
    RegrasEmpresa regras_;
    FormaProduto forma_;

    // -1: the column is not in this form of the query.
    int produto_, codPro_, descri_, uniPro_, embalagem_, preco_, preco3_;
    int qtd1_, qtd2_, qtd3_;
    int descri2_, similar_, original_, nomeImagem_, status_, liberado_, aplicacao_, pagCat_;
    int nomFor_, forCod_, mostraSisCli_, estConSisCli_, grupo_, peso_, sairLista_, codLinFor_, descAv_, cadastro_;
    int infoComplementar_;
    std::array<int, 7> descontosMaximos_{};
    std::array<int, 3> meses_{};
};
