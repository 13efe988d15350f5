#pragma once

#include "orders/LogExclusao.h"

#include <QDateTime>
#include <QString>

class Mensagens;
namespace fb { class Conexao; }

// The order list's current row, as far as deleting it needs.
struct PedidoExclusao
{
    int pedido = 0; // PEDIDO, the local id
    PedidoLogExclusao log;
};

enum class ResultadoExclusao {
    Desistiu,       // the user answered No: nothing written, nothing deleted
    FalhaLog,       // the log folder or file could not be written: nothing deleted
    FalhaExclusao,  // the database refused: the log is written, the order is still there
    Excluido,
};

// Deletes a local order after asking, leaving its record in <caminhoSistema>/log/logsis########
// first: the file is written whole and flushed to the disk before anything is deleted, then the
// lines, the payment row and the order go in one transaction. The record carries every line,
// also a line whose product has left the catalogue (its internal number stands for the code).
// On success the caller refreshes its list first and then tells the user.
ResultadoExclusao ExcluiPedido(const PedidoExclusao& pedido, fb::Conexao& local, const QString& caminhoSistema,
                               Mensagens& mensagens, const QDateTime& agora = QDateTime::currentDateTime());
