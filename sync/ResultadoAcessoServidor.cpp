/*
 * Copies a sign-in's client, user and representative values into the global state, one field to
 * one global, and does so only for a concluded sign-in.
 */
#include "sync/ResultadoAcessoServidor.h"

#include "data/Globais.h"

void ResultadoAcessoServidor::aplicaEm(Globais& g) const
{
    // Otherwise every global keeps the value it had before.
    if (!concluido)
        return;
    g.CodCliente = CodCliente;
    g.UsuarioAcesso = UsuarioAcesso;
    g.RazaoCliente = RazaoCliente;
    g.SenhaUsuario = SenhaUsuario;
    g.MsgVendasRep = MsgVendasRep;
    g.Representante = Representante;
    g.NomeRepresentante = NomeRepresentante;
    g.EmailRepresentante = EmailRepresentante;
    g.CodFat = CodFat;
    g.DescMax = DescMax;
    g.EmpresaNome = EmpresaNome;
    g.DiasAtrasoTitulo = DiasAtrasoTitulo;
}
