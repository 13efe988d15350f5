#pragma once

#include "sync/ResultadoAcessoServidor.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class Compartilhados;
class Mensagens;
class ProgressoAcesso;

// What the sign-in screen hands to the server sign-in.
struct EntradaAcessoServidor
{
    QString usuario;               // the user name typed, without the "-INICIAL" suffix
    QString senha;                 // the password typed, in clear
    QString versao;                // program version, for the access log
    QString nomeComputador;        // for the access log
    QString mascaraTransportadora; // carrier code mask of the download
};

// The server half of the sign-in: authenticates the shop on the distributor's database,
// downloads the distributor's data, registers user, customer and representative locally,
// logs the event on the server and commits local then server. It runs on the connections it
// is given (a worker's own, never the user-interface thread's) and writes no global state.
class AcessoServidor
{
public:
    AcessoServidor(Compartilhados& conexoes, ProgressoAcesso& progresso, Mensagens& mensagens);

    ResultadoAcessoServidor ConectaServidor(const EntradaAcessoServidor& entrada);

private:
    void autenticaEBaixa();
    bool autentica();
    void ajustaGeradores();
    void apagaPorOrdemDoServidor();
    void RegistraCliente();
    void registraLojaEmClientes();
    void insereAcessoNoServidor(const QString& obs);

    Compartilhados& c_;
    ProgressoAcesso& progresso_;
    Mensagens& mensagens_;

    EntradaAcessoServidor entrada_;
    ResultadoAcessoServidor resultado_;
    QDateTime xDataServer;
    QDateTime xDataServerProdutos;
    bool apagaInformacoes_ = false;
    QVariant pedidoSrv_;
    QVariant pedidoItemSrv_;
    QVariant clienteRegistrado_;
};
