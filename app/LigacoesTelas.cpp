/*
 * Fills the order screen's hooks in ligacoesPedido() with lambdas that forward to the screens and
 * documents of the other parts. Each lambda captures the Compartilhados by reference, so that
 * object must outlive every later call of a hook. Calling this again assigns every hook anew.
 */
#include "app/LigacoesTelas.h"

#include "catalogue/ConProdutos_f.h"
#include "customers/ConClientes_f.h"
#include "customers/FilClientes_f.h"
#include "data/Compartilhados.h"
#include "finance/ConPrazos_f.h"
#include "finance/ConTitulos_f.h"
#include "finance/FilTransportadoras_f.h"
#include "orders/ConPedVendas_f.h"
#include "orders/ExecutaConferenciaPrecos.h"
#include "orders/ExecutaEnvioPedido.h"
#include "orders/LigacoesPedido.h"
#include "reports/DocumentoPedido.h"

#include <QLineEdit>
#include <QPointer>

namespace {

// A picker writes its choice into the field and hands the focus back, so leaving the field runs
// its exit step as for a typed code.
TelaFiltragem::Escolha escreveNoCampo(QLineEdit* campo)
{
    // The QPointer becomes null once the field is destroyed, so a picker that answers after its
    // screen has closed writes nothing.
    return [alvo = QPointer<QLineEdit>(campo)](const QString& codigo) {
        if (!alvo)
            return;
        alvo->setText(codigo);
        alvo->setFocus();
    };
}

} // namespace

void LigaTelasDoPedido(Compartilhados& c)
{
    LigacoesPedido& l = ligacoesPedido();
    l.geraPdf = [&c](int codigoID) { GeraPdfPedido(c.dbCorvanta, codigoID); };
    l.imprime = [&c](int codigoID) { ImprimePedido(c.dbCorvanta, codigoID, nullptr); };
    // A client pick goes straight into the field, while the transport picker is given the caller's
    // own callback instead.
    l.abreClientes = [&c](QWidget*, QLineEdit* campo) { AbreFilClientes(c, campo, escreveNoCampo(campo)); };
    l.abreTransportadoras = [&c](QWidget*, QLineEdit* campo, TelaFiltragem::Escolha escolhido) {
        AbreFilTransportadoras(c, campo, std::move(escolhido));
    };
    l.escolhePrazos = [&c](QWidget* tela, double total) { return EscolhePrazo(c, total, tela); };
    l.enviaPedido = [&c](QWidget* tela, int codigoID) { EnviaPedidoAtual(c, tela, codigoID); };
    l.recarregaListaPedidos = [] { RecarregaListaPedidos(); };
    l.conferePrecos = [&c](QWidget*, int codigoID) { return ExecutaConferenciaPrecos(c, codigoID); };
    l.abreCadastroCliente = [&c](QWidget* tela, const QString& codCliente) {
        AbreCadastroCliente(c, tela, codCliente);
    };
    // The int argument is dropped; only the shared data and the screen reach
    // AbreDuplicatasPendentes.
    l.abreTitulos = [&c](QWidget* tela, int) { AbreDuplicatasPendentes(c, tela); };
    l.abreProdutos = [&c](QWidget* tela) { TConProdutos::Abre(c, tela); };
    l.abreProdutosPesquisando = [&c](QWidget* tela, const QString& codigo) {
        // codigo is captured by value, so the code still reaches the browser's code field when the
        // callback runs later.
        TConProdutos::AbrePesquisando(c, tela, [codigo](TConProdutos& navegador) { navegador.meCodigo->setText(codigo); });
    };
}
