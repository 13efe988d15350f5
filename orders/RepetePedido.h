#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Compartilhados;
class Mensagens;

// Who repeats, and the shop's pricing settings of the moment.
struct ContextoRepeticao
{
    QString empresaNome;
    QString descMax;        // "S": the maximum discounts load by themselves, as on the entry screen
    QString mascaraPedido;
    int usuario = 0;        // CodCliente
    QString nomeComputador;
    QDateTime agora;
};

// A line of the old order that the new one does not carry, and why.
struct LinhaDeixada
{
    QString codigo;
    QString descricao;
    QString motivo;
};

struct ResultadoRepeticao
{
    bool gravado = false;
    int codigoID = 0;       // the new order's internal key
    QString codPedido;
    int linhas = 0;
    QList<LinhaDeixada> deixadas;
};

// A new "Digitado" order with the customer, carrier, flags, observation and terms of the stored
// order `codigoID`, dated today, and its lines at the same quantities priced at today's tables
// by the rules of typed entry (package rounding, the maximum discount). Lines whose product is
// gone, no longer released, out of line or priced at nothing are left out and listed. The
// header, lines and terms are written in one local transaction; on a failure the error is shown
// and nothing of the new order stays.
ResultadoRepeticao RepetePedido(Compartilhados& compartilhados, int codigoID, const ContextoRepeticao& contexto,
                                Mensagens& mensagens);
