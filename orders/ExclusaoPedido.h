#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class Mensagens;
namespace fb { class Conexao; }

// The order list's current row, as far as deleting it needs.
struct PedidoExclusao
{
    int pedido = 0;    // PEDIDO, the local id
    QString codPedido; // COD_PEDIDO, as the question names it
};

enum class ResultadoExclusao {
    Desistiu,       // the user answered No: nothing written, nothing deleted
    NaoEncontrado,  // the order was no longer there: nothing written, nothing deleted
    FalhaLog,       // the log folder or file could not be written: nothing deleted
    FalhaExclusao,  // the database refused: the log is written, the order is still there
    Excluido,
};

// What the list says, once refreshed, when the order it showed was already gone.
QString TextoPedidoNaoEncontrado(const QString& codPedido);

// Deletes a local order after asking, leaving its record in <caminhoSistema>/log/logsis########
// first. The order is read and locked in the deleting transaction, so an order already gone
// leaves an earlier record of it untouched; the record is written from that row, whole and
// flushed to the disk, then the lines, the payment row and the order go in the same
// transaction. The record carries every line, also a line whose product has left the catalogue
// (its internal number stands for the code); its time is read once the user has answered.
// On success the caller refreshes its list first and then tells the user; an order not found
// is told by the caller as well, after its refresh.
ResultadoExclusao ExcluiPedido(const PedidoExclusao& pedido, fb::Conexao& local, const QString& caminhoSistema,
                               Mensagens& mensagens,
                               const std::function<QDateTime()>& agora = &QDateTime::currentDateTime);
