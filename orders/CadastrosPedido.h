#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Compartilhados;

// A customer as the order header takes it.
struct ClientePedido
{
    int cliente = 0;
    QString razao;
    QString email;
    int transportadora = 0;
    int modFrete = 0;
};

struct TransportadoraPedido
{
    int transportadora = 0;
    QString codigo;
    QString razao;
};

struct RepresentantePedido
{
    int representante = 0;
    QString razao;
};

// What the order entry screen looks up in the local database for its header and terms, and the
// release of a cancelled order. Nothing here touches widgets.
class CadastrosPedido
{
public:
    explicit CadastrosPedido(Compartilhados& compartilhados);

    // The shop itself: the first row of CLIENTES.
    std::optional<ClientePedido> ClienteDaLoja();
    std::optional<ClientePedido> Cliente(const QString& codCliente);
    bool TemDocumentos(int cliente);
    std::optional<TransportadoraPedido> TransportadoraPorNumero(int transportadora);
    std::optional<TransportadoraPedido> Transportadora(const QString& codTransportadora);
    // The first representative.
    std::optional<RepresentantePedido> Representante();

    QStringList UFs();
    // Empty when the state is unknown.
    QString DescricaoUF(const QString& codUF);
    QString CodigoUF(const QString& descricao);

    QStringList PrazosAVista();
    // The cash discount of a cash term; 0 when the term is unknown.
    double DescontoAVista(const QString& prazo);

    // A cancelled order made active again ("Liberado").
    void Libera(int pedido);

private:
    QStringList primeiraColuna(const QString& sql);
    // Empty when the statement finds no row.
    QString primeiroValor(const QString& sql, const QString& parametro, const QString& valor);

    Compartilhados& c_;
};
