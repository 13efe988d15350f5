#pragma once

#include <QString>
#include <QStringList>

// What a round must leave behind, read after every shop process has ended: each shop's orders
// all "Enviado" locally, no transaction left in limbo, and on the server exactly one header of
// each, with as many lines as the local order, and nothing else from that shop's computer.
// Returns the faults found, empty when there is none.
QStringList confereRodada(const QString& pastaRodada, const QString& servidor, const QString& senha, int primeiraLoja,
                          int lojas, int pedidos);
