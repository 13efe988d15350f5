#pragma once

#include "sync/RegrasDownload.h"

#include <QStringList>

#include <array>

namespace fb { class Comando; }

// Turns the current row of the server's product query into the local product row and binds
// it onto a local statement by parameter name. The columns are looked up once per query,
// so a loop over many thousand rows pays no name search.
class LeituraProduto
{
public:
    LeituraProduto(const fb::Comando& consulta, const QStringList& colunasMeses, const RegrasEmpresa& regras);

    // Sets PRODUTO .. ESTCON and ORIGINAL of the sign-in insert from the current server row.
    void ligaLinhaAtual(fb::Comando& destino) const;

private:
    const fb::Comando& consulta_;
    RegrasEmpresa regras_;

    int produto_, codPro_, descri_, uniPro_, embalagem_, preco_, preco3_;
    int qtd1_, qtd2_, qtd3_;
    int descri2_, similar_, original_, nomeImagem_, status_, liberado_, aplicacao_, pagCat_;
    int nomFor_, mostraSisCli_, estConSisCli_, grupo_, peso_, sairLista_, codLinFor_, descAv_, cadastro_;
    std::array<int, 7> descontosMaximos_{};
    std::array<int, 3> meses_{};
};
