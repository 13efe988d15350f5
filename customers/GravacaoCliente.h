#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantHash>

class Compartilhados;

// The columns of CLIENTES the customer record writes back besides the notes and the change stamp.
const QStringList& ColunasCadastroCliente();

enum class GravacaoCliente { Gravada, CodigoJaCadastrado, ClienteNaoEncontrado };

// Writes a customer's record back with its notes, the change date and the user who changed it,
// all in one local transaction. `valores` holds the columns of ColunasCadastroCliente as they were
// read: the record shows them read-only, and writing them from their masked fields would turn an
// empty CNPJ into mask punctuation or reshape a phone that does not fit the mask.
// A database failure throws fb::ErroBanco and writes nothing.
GravacaoCliente GravaCadastroCliente(Compartilhados& c, int cliente, const QVariantHash& valores,
                                     const QString& observacao, const QDateTime& alteracao, int usuario);
