#pragma once

#include "orders/AdicaoEmLote.h"
#include "ui/TelaBase.h"

#include <QPointer>

#include <functional>

class Mensagens;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TIncAltPedVendas;

// The list added to the entry screen's order: each line through the typed steps (see
// AcrescentaLote), then the order written once, in one transaction, with every line that passed.
// A save that fails is shown and leaves the order as it was: no line counts as added.
ResumoEntradaRapida AdicionaEntradaRapida(TIncAltPedVendas& pedido, const QList<LinhaEntrada>& linhas,
                                          Mensagens& usuario);

// The quick entry of an order: a list pasted, typed, scanned (code + Enter) or opened from a CSV
// file, added with Ctrl+I, and a summary of what went in and what was refused, and why.
class TEntradaRapida : public TelaBase
{
    Q_OBJECT

public:
    static inline const QString NomeForm = QStringLiteral("EntradaRapida");

    explicit TEntradaRapida(TIncAltPedVendas* pedido, QWidget* parent = nullptr);

    QPlainTextEdit* mmLista;
    QPushButton* btAbrirArquivo;
    QPushButton* btAdicionar;
    QLabel* lbResumo;
    QTableWidget* grResultado;

    void btAdicionarClick();
    void btAbrirArquivoClick();
    // Asks for the list file; an empty answer cancels. Tests replace it.
    static std::function<QString(QWidget* dono)> EscolheArquivo;

private:
    void mostraResumo(const ResumoEntradaRapida& resumo);

    QPointer<TIncAltPedVendas> pedido_;
};

// The entry screen's quick-entry command: the dialog over the order being entered.
TEntradaRapida* AbreEntradaRapida(TIncAltPedVendas* pedido);
