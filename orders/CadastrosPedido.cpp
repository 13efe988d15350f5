/*
 * Looks up header data for orders in the local database and releases cancelled orders. Each lookup
 * opens an fb::Comando on c_.dbCorvanta in the local transaction, reads at most the first row and
 * closes the command. A missing row gives an empty optional, an empty string or zero. Libera alone
 * uses its own transaction.
 */
#include "orders/CadastrosPedido.h"

#include "data/Compartilhados.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"

CadastrosPedido::CadastrosPedido(Compartilhados& compartilhados) : c_(compartilhados) {}

// Column 0 of every row, as text, in the order the statement returns the rows.
QStringList CadastrosPedido::primeiraColuna(const QString& sql)
{
    QStringList valores;
    fb::Comando q(c_.dbCorvanta, sql);
    for (q.abre(c_.transacaoLocal()); !q.fim(); q.proximo())
        valores << q.campo(0).texto();
    q.fecha();
    return valores;
}

// Binds a single named parameter and reads column 0 of the first row only.
QString CadastrosPedido::primeiroValor(const QString& sql, const QString& parametro, const QString& valor)
{
    fb::Comando q(c_.dbCorvanta, sql);
    q.parametro(parametro, valor);
    q.abre(c_.transacaoLocal());
    const QString primeiro = q.fim() ? QString() : q.campo(0).texto();
    q.fecha();
    return primeiro;
}

// The statement has no WHERE clause, so the result is whatever row the database returns first. The
// email field is left empty.
std::optional<ClientePedido> CadastrosPedido::ClienteDaLoja()
{
    fb::Comando q(c_.dbCorvanta, QStringLiteral(
        "SELECT c.CLIENTE, c.COD_CLIENTE, c.RAZAO, c.UF, c.Transportadora, c.ModFrete  FROM CLIENTES c"));
    q.abre(c_.transacaoLocal());
    std::optional<ClientePedido> r;
    if (!q.fim()) {
        r.emplace();
        r->cliente = q.campo(QStringLiteral("CLIENTE")).inteiro();
        r->razao = q.campo(QStringLiteral("RAZAO")).texto();
        r->transportadora = q.campo(QStringLiteral("TRANSPORTADORA")).inteiro();
        r->modFrete = q.campo(QStringLiteral("MODFRETE")).inteiro();
    }
    q.fecha();
    return r;
}

// Looks up a customer by code. A code that matches nothing gives an empty optional, and modFrete
// stays 0.
std::optional<ClientePedido> CadastrosPedido::Cliente(const QString& codCliente)
{
    fb::Comando q(c_.dbCorvanta, QStringLiteral(
        "SELECT CLIENTE, RAZAO, CONTATO, EMAIL, FONE1, TRANSPORTADORA  FROM CLIENTES WHERE COD_CLIENTE = :COD_CLIENTE"));
    q.parametro(QStringLiteral("COD_CLIENTE"), codCliente);
    q.abre(c_.transacaoLocal());
    std::optional<ClientePedido> r;
    if (!q.fim()) {
        r.emplace();
        r->cliente = q.campo(QStringLiteral("CLIENTE")).inteiro();
        r->razao = q.campo(QStringLiteral("RAZAO")).texto();
        r->email = q.campo(QStringLiteral("EMAIL")).texto();
        r->transportadora = q.campo(QStringLiteral("TRANSPORTADORA")).inteiro();
    }
    q.fecha();
    return r;
}

// True as soon as one document row exists for the customer. The rows are not counted.
bool CadastrosPedido::TemDocumentos(int cliente)
{
    fb::Comando d(c_.dbCorvanta, QStringLiteral("SELECT COD_DOCUMENTO  FROM DOCUMENTOS WHERE CLIENTE = :Cliente"));
    d.parametro(QStringLiteral("Cliente"), cliente);
    d.abre(c_.transacaoLocal());
    const bool tem = !d.fim();
    d.fecha();
    return tem;
}

// Keeps the number it was given. The code and the name come from the first and second columns.
std::optional<TransportadoraPedido> CadastrosPedido::TransportadoraPorNumero(int transportadora)
{
    fb::Comando q(c_.dbCorvanta, QStringLiteral(
        "SELECT COD_TRANSPORTADORA, RAZAO  FROM TRANSPORTADORAS WHERE TRANSPORTADORA = :Transportadora"));
    q.parametro(QStringLiteral("Transportadora"), transportadora);
    q.abre(c_.transacaoLocal());
    std::optional<TransportadoraPedido> r;
    if (!q.fim())
        r = TransportadoraPedido{transportadora, q.campo(0).texto(), q.campo(1).texto()};
    q.fecha();
    return r;
}

// Keeps the code it was given. The number comes from column 0 and the name from column 1.
std::optional<TransportadoraPedido> CadastrosPedido::Transportadora(const QString& codTransportadora)
{
    fb::Comando q(c_.dbCorvanta, QStringLiteral(
        "SELECT TRANSPORTADORA, RAZAO, CONTATO, EMAIL, FONE1  FROM TRANSPORTADORAS"
        " WHERE COD_TRANSPORTADORA = :COD_TRANSPORTADORA"));
    q.parametro(QStringLiteral("COD_TRANSPORTADORA"), codTransportadora);
    q.abre(c_.transacaoLocal());
    std::optional<TransportadoraPedido> r;
    if (!q.fim())
        r = TransportadoraPedido{q.campo(0).inteiro(), codTransportadora, q.campo(1).texto()};
    q.fecha();
    return r;
}

// Reads the name from column 2, skipping the code in column 1. With no representative at all, the
// optional is empty.
std::optional<RepresentantePedido> CadastrosPedido::Representante()
{
    fb::Comando q(c_.dbCorvanta, QStringLiteral(
        "SELECT r.REPRESENTANTE, r.COD_REPRESENTANTE, r.RAZAO  FROM REPRESENTANTES r"));
    q.abre(c_.transacaoLocal());
    std::optional<RepresentantePedido> r;
    if (!q.fim())
        r = RepresentantePedido{q.campo(0).inteiro(), q.campo(2).texto()};
    q.fecha();
    return r;
}

QStringList CadastrosPedido::UFs()
{
    return primeiraColuna(QStringLiteral("SELECT DESCRICAO FROM UFS"));
}

QString CadastrosPedido::DescricaoUF(const QString& codUF)
{
    return primeiroValor(QStringLiteral("SELECT DESCRICAO FROM UFS WHERE COD_UF = :COD_UF"), QStringLiteral("COD_UF"),
                         codUF);
}

// The reverse of DescricaoUF. When two states share a description, the first row returned wins.
QString CadastrosPedido::CodigoUF(const QString& descricao)
{
    return primeiroValor(QStringLiteral("SELECT COD_UF FROM UFS WHERE DESCRICAO = :DESCRICAO"),
                         QStringLiteral("DESCRICAO"), descricao);
}

QStringList CadastrosPedido::PrazosAVista()
{
    return primeiraColuna(QStringLiteral("SELECT PRAZO FROM DESCONTOS_AVISTA ORDER BY PRAZO"));
}

// The value comes from the second selected column, DESCONTO. A term with no row gives 0, so an
// unknown term applies no discount.
double CadastrosPedido::DescontoAVista(const QString& prazo)
{
    fb::Comando q(c_.dbCorvanta, QStringLiteral("SELECT DESCONTO_AVISTA, DESCONTO FROM DESCONTOS_AVISTA WHERE PRAZO = :PRAZO"));
    q.parametro(QStringLiteral("PRAZO"), prazo);
    q.abre(c_.transacaoLocal());
    const double desconto = q.fim() ? 0 : q.campo(1).real();
    q.fecha();
    return desconto;
}

// Clears all three cancellation fields and sets the status to 'Liberado'. This runs in a
// transaction of its own, and the guard is confirmed only after the update returns.
void CadastrosPedido::Libera(int pedido)
{
    fb::Transacao t(c_.dbCorvanta);
    fb::TransacaoGuarda guarda(t);
    fb::Comando q(c_.dbCorvanta, QStringLiteral(
        "UPDATE PEDIDOS SET MOTIVO_CANCEL = NULL, USUARIO_CAN = NULL, CANCELADO = NULL, STATUS = 'Liberado'"
        " WHERE PEDIDO = :PEDIDO"));
    q.parametro(QStringLiteral("PEDIDO"), pedido);
    q.executa(t);
    guarda.confirma();
}
