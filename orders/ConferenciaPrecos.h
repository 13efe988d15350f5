#pragma once

#include <QString>

class Compartilhados;
class Mensagens;

// A line's stored price and table beside its product's current prices.
struct PrecoLinha
{
    double preco = 0;      // PEDIDOS_ITENS.PRECO
    QString tabela;        // "1" normal, "3" promotion
    double prPreco = 0;    // PRODUTOS.PRECO
    double prPreco3 = 0;   // PRODUTOS.PROMOCAO; above 0 means in promotion
};

// The line still follows its product's current table: one-sided (a line priced higher matches),
// tolerance 0.1 in extended precision on the stored values. With comparaPreco false only the
// table counts (the grid of an order no longer "Digitado").
bool LinhaConfere(const PrecoLinha& linha, bool comparaPreco = true);

// Refreshes PRODUTOS.PRECO and PROMOCAO of the order's products from the server's CADPRO, in a
// few round trips whatever the number of lines. Products the server lacks keep their prices.
// Runs on the connections it is given; a database error propagates.
void BuscaPrecosServidor(Compartilhados& c, int pedido);

// True when every line of the order matches; otherwise shows the two messages of the first
// line that does not and returns false.
bool ConferePrecos(Compartilhados& c, Mensagens& mensagens, int pedido);
