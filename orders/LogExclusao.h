#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The record a deletion leaves of an order: the file "logsis" + the order's local id in eight
// digits, in the "log" folder of the program. Line 1 holds the order, each further line one order
// line; fields are left-aligned and padded to their width, never cut, so a long value pushes the
// rest to the right. Windows-1252 text, lines ended by CR LF.

struct PedidoLogExclusao
{
    QString codPedido;    // COD_PEDIDO, width 10
    QString razaoCliente; // RAZAOCLIENTE, width 40
    QString cep;          // CEP, width 10
    std::optional<double> total; // V_PRODUTOS, width 15 (null writes nothing)
    QDateTime emissao;    // EMISSAO, width 15
};

struct ItemLogExclusao
{
    QString codigo;       // COD_PRODUTO, or the internal product number when it left the catalogue
    std::optional<double> quantidade;   // QTDE
    std::optional<double> precoLiquido; // PRECO_LIQUIDO
};

QString NomeArquivoLogExclusao(int pedido);

// A number as the system writes it plainly: up to 15 significant digits, decimal comma, no
// thousands separator ("987,5", "12", "0,3333333333").
QString TextoNumeroSimples(std::optional<double> valor);
// A moment in the short date form, with the time when it is not midnight.
QString TextoDataHoraSimples(const QDateTime& valor);

QString LinhaPedidoLog(const PedidoLogExclusao& pedido, const QDateTime& exclusao);
QString LinhaItemLog(const ItemLogExclusao& item);

// The whole file.
QByteArray TextoLogExclusao(const PedidoLogExclusao& pedido, const QList<ItemLogExclusao>& itens,
                            const QDateTime& exclusao);
