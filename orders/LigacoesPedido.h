#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// What the order entry screen asks of the screens other parts of the program own. The shell sets
// these once at start; an unset hook skips its step (nothing opens, nothing is sent), so the
// screen works on its own.
struct LigacoesPedido
{
    // The PDF of a new order, written from the stored order when an "Inc" screen with lines
    // closes (GeraPdfPedido).
    std::function<void(int codigoID)> geraPdf;
    // Offers the saved new order for sending (EnviaPedidoAtual).
    std::function<void(QWidget* tela, int codigoID)> enviaPedido;
    // Refreshes the order's prices from the server and checks its lines; false when it found
    // differences (it has shown its messages).
    std::function<bool(QWidget* tela, int codigoID)> conferePrecos;
    // The customer picker: placed under the field, it writes its choice into it and hands the
    // focus back, so leaving the field runs its exit step.
    std::function<void(QWidget* tela, QLineEdit* campo)> abreClientes;
    // The carrier picker, placed under the field; the code chosen goes to `escolhido`, which
    // the screen runs its carrier step with at once.
    std::function<void(QWidget* tela, QLineEdit* campo, std::function<void(const QString& codigo)> escolhido)>
        abreTransportadoras;
    // The payment-term picker for the order total; the terms chosen ("30/60/90"), empty when none.
    std::function<QString(QWidget* tela, double total)> escolhePrazos;
    // The overdue bills of a customer ("Títulos em atraso").
    std::function<void(QWidget* tela, int cliente)> abreTitulos;
    // The customer record of a code.
    std::function<void(QWidget* tela, const QString& codCliente)> abreCadastroCliente;
    // The order list: reloaded after a save when it shows its grid.
    std::function<void()> recarregaListaPedidos;
    // Ctrl+P: prints the order.
    std::function<void(int codigoID)> imprime;
    // The product browser: opened (or closed when open), and opened on a typed code.
    std::function<void(QWidget* tela)> abreProdutos;
    std::function<void(QWidget* tela, const QString& codProduto)> abreProdutosPesquisando;
};

LigacoesPedido& ligacoesPedido();
