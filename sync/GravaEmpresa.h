#pragma once

#include <QString>

#include <optional>

class Compartilhados;

// What the shop's company row takes from the customer's own row besides the distributor's CONTROLE.
struct DadosEmpresaCliente {
    QString MsgVendasRep;
    QString CodFat;
    // The full update also stores the overdue-bill days; the sign-in stores them on its own.
    std::optional<int> DiasAtrasoTitulo;
    // Only the update asks whether the launcher must be fetched afterwards.
    bool leAtualizaAcessoCliente = false;
};

// Copies the distributor's company data (CONTROLE, on TransacaoServidor) into the shop's
// PARAMETROS (on TransacaoLocal), the SMTP password encrypted. Returns CT_ATUALIZA_ACESSO_CLIENTE
// when asked for, empty otherwise.
QString gravaEmpresa(Compartilhados& c, const DadosEmpresaCliente& dados);
