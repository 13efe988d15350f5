#pragma once

#include <QString>

class QWidget;
namespace fb { class Conexao; }

// The calls the order screens make for an order's document. Each reads the order (header, lines,
// payment terms) from the local database through `local`, so the order must be saved first.

// The kind word of documents, mail subjects and file names: "Complemento" when COMPLEMENTO is
// "T", else "Cotação" when COTACAO is "T", else "Pedido".
QString EspeciePedido(const QString& complemento, const QString& cotacao);

// Every PDF carries the contact address of the settings (documentos/contato) in its document
// information.

// The PDF of a new order, written when its screen closes: "<EmpresaNome> - <kind> No. <code> -
// <key>.pdf" in the folder "PDF" of the program folder, made with its parents when missing
// ("Não foi possível criar a pasta para os pdfs. Verifique suas permissões." when it cannot be).
// Returns the file written; empty when none was (the message was shown) or the order is missing.
QString GeraPdfPedido(fb::Conexao& local, int pedido);

// The PDF attached to the order's e-mail: "<EmpresaNome> - <kind> No. <code>.pdf" in a temporary
// folder of this run, overwriting an older one. Returns the file; empty when none was written
// (the message was shown).
QString GeraPdfEmailPedido(fb::Conexao& local, int pedido);

// The order list's Ctrl+P: the printer dialog, then the document titled
// kind + " Venda No. " + code. Nothing happens for a missing order.
void ImprimePedido(fb::Conexao& local, int pedido, QWidget* pai);

// The order list's Ctrl+V: the modal preview titled kind + " de Compra No. " + code.
void VisualizaPedido(fb::Conexao& local, int pedido, QWidget* pai);
