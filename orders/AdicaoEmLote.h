#pragma once

#include "orders/EntradaRapida.h"
#include "orders/RegrasPreco.h"

#include <QList>
#include <QString>

class ConjuntoDados;
class Mensagens;
class PedidoLocal;

// A line of the list as it ended.
struct LinhaProcessada
{
    LinhaEntrada entrada;
    bool adicionada = false;
    QString quantidade; // the quantity that went in, after rounding to the package
    QString motivo;     // why it was refused
};

struct ResumoEntradaRapida
{
    QList<LinhaProcessada> linhas;
    int adicionadas() const;
    int recusadas() const { return int(linhas.size()) - adicionadas(); }
};

// The order a list is added to, as the entry screen holds it.
struct PedidoDoLote
{
    int codigoID = 0;
    int codigoIDSrv = 0;
    QString codFat;
    ContextoPreco precos; // its cash discount follows the products loaded, as on the screen
};

// Each line through the entry screen's product, quantity and add steps, without the screen:
// the product read among the released ones, its prices loaded, the quantity (one package when
// none was given) rounded to the package, then the add step's checks against the order's lines
// and those added before it. What a step would have shown becomes the line's reason; the
// out-of-line question is put to `usuario` once, for every line that needs it. The lines that
// pass are appended to `linhas`, not written.
ResumoEntradaRapida AcrescentaLote(PedidoLocal& pedido, ConjuntoDados& linhas, const QList<LinhaEntrada>& lista,
                                   PedidoDoLote& destino, Mensagens& usuario);
