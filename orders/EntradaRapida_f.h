#pragma once

#include "orders/EntradaRapida.h"
#include "ui/TelaBase.h"

#include <QPointer>

#include <functional>

class Mensagens;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TIncAltPedVendas;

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

// Feeds each line through the entry screen's own product, quantity and add steps, as if typed:
// release, package rounding, the maximum discount and duplicates are the screen's. What the steps
// would show for a line becomes that line's reason instead of a message box; the out-of-line
// question is put to `usuario` once, for all the lines that need it. The product browser that
// the product step may open for a product out of stock does not open.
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
