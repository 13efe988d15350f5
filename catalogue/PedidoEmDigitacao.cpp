/*
 * Finds the open order entry window among the top-level widgets by its object name, compared
 * without case.
 */
#include "catalogue/PedidoEmDigitacao.h"

#include "ui/Formularios.h"
#include "ui/NomesFormularios.h"

#include <QApplication>
#include <QWidget>

PedidoEmDigitacao* PedidoAberto()
{
    const QString& Nome = NomesFormularios::IncAltPedVendas;
    if (!FormExiste(Nome))
        return nullptr;
    PedidoEmDigitacao* pedido = nullptr;
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        // Windows marked closed are skipped. The last match wins, and dynamic_cast gives null for
        // a window that does not implement PedidoEmDigitacao.
        if (janela->objectName().compare(Nome, Qt::CaseInsensitive) == 0 && !janela->property(PropriedadeEncerrada).toBool())
            pedido = dynamic_cast<PedidoEmDigitacao*>(janela);
    }
    return pedido;
}
