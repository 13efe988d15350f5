#pragma once

#include <QString>

class Globais;

// What the server sign-in hands back to the sign-in screen. The screen copies it into the
// global state on the user-interface thread, so no worker ever writes Globais.
struct ResultadoAcessoServidor
{
    // The sign-in was committed (the screen's xErro is cleared).
    bool concluido = false;

    int CodCliente = 0;
    QString UsuarioAcesso;
    QString RazaoCliente;
    QString SenhaUsuario; // enciphered hexadecimal form, as the server holds it
    QString MsgVendasRep;
    int Representante = 0;
    QString NomeRepresentante;
    QString EmailRepresentante;
    QString CodFat;
    QString DescMax;
    QString EmpresaNome;
    int DiasAtrasoTitulo = 0;

    // Writes the values above into the global state; only a concluded sign-in has any.
    void aplicaEm(Globais& globais) const;
};
