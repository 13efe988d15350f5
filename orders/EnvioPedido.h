#pragma once

#include <QString>

#include <functional>

class Compartilhados;
class Mensagens;

// What an upload needs besides the connections: the order and the signed-in shop.
struct EntradaEnvioPedido
{
    enum class Variante { Unica, Digitacao };

    int pedido = 0; // local PEDIDOS.PEDIDO
    Variante variante = Variante::Unica;
    // Entry variant: the customer as the order screen shows it.
    int clienteTela = 0;
    bool clienteNovoTela = false;
    QString razaoNovoTela;

    QString empresaNome;
    int codCliente = 0;
    QString senhaUsuario; // enciphered form recorded at sign-in
    QString versao;
    QString nomeComputador;
    int representante = 0;

    // The signed-in shop and this program as the global state holds them.
    static EntradaEnvioPedido deGlobais(int pedido, Variante variante);
};

struct ResultadoEnvioPedido
{
    enum class Situacao {
        Enviado,
        Recusado,         // stopped with its message; nothing written
        PrecosDiferentes, // the caller opens the order for change
        Desistiu,         // the user answered No
        Falhou            // a server step failed; both transactions rolled back
    };
    Situacao situacao = Situacao::Recusado;
    QString razaoCliente; // CL_RAZAO read back from the server, for RazaoCliente
};

// Points of the upload a test may stop a process at.
enum class EtapaEnvio { ServidorGravado, LocalPreparado, ServidorConfirmado, AmbosConfirmados };

// Sends one locally saved order into the distributor's CADPED_REP/CADITE_REP, logs it in
// CADVEN_ACESSO and stores the numbering counters in CADCLI; locally the order becomes
// "Enviado". Runs on the connections it is given (a worker's own).
//
// The pair of commits cannot leave the order "Enviado" here and absent there: the local
// transaction is prepared (two-phase) before the server commits, and committed after. A process
// killed or a link cut in between leaves the local change in limbo; its order is recorded in
// ENVIOS_PENDENTES before the prepare, and RecuperaEnviosInterrompidos resolves it by asking the
// server whether the order arrived.
class EnvioPedido
{
public:
    EnvioPedido(Compartilhados& c, Mensagens& mensagens);

    ResultadoEnvioPedido envia(const EntradaEnvioPedido& entrada);

    // Called as each point is passed; tests stop a child process there.
    std::function<void(EtapaEnvio)> aoPassar;

private:
    Compartilhados& c_;
    Mensagens& mensagens_;
};

// Ends every transaction the engine lists in limbo in the local database. One an upload left
// (its order recorded in ENVIOS_PENDENTES) is committed or rolled back by whether the server holds
// its order (a server transaction still writing it is waited for, up to the lock wait); any
// other is rolled back. Returns how many were ended. Quiet and never throws: an upload's limbo
// whose server cannot be asked stays for the next call. Asks the server only for an upload's
// limbo. Called before every upload; the program also calls it once after the sign-in.
int RecuperaEnviosInterrompidos(Compartilhados& c);

// "030/060/090" for 30, 60 and 90 days; empty for none.
QString TextoPrazos(const QList<int>& dias);
