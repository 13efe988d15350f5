#pragma once

#include "ui/NomesFormularios.h"
#include "ui/TelaBase.h"

#include <QDateTime>
#include <QVariantHash>

class Compartilhados;
class ConjuntoDados;
class ListaPesquisa;
class ParAtalho;
class QComboBox;
class QLineEdit;
class QTableView;
class TIncAltClientes;

// The list of the local customers: filters, the result grid with type-ahead and title sorting,
// the bills of the current customer, and the record screen of the current row. The order screen
// uses it to find a customer by code and open the record.
class TConClientes : public TelaBase
{
    Q_OBJECT

public:
    static inline const QString& NomeForm = NomesFormularios::ConClientes;
    static inline const QString NenhumLocalizado = QStringLiteral("Nenhum registro localizado.");
    // Rows shown at once; a larger list goes on loading behind them.
    static constexpr int LinhasIniciais = 60;

    TConClientes(Compartilhados& compartilhados, QWidget* parent = nullptr);
    ~TConClientes() override;

    // Table, key and code columns, from the caption "Clientes".
    const QString Tabela;
    const QString CampoID;
    const QString Campo;
    const QString sCampo = QStringLiteral("RAZAO");
    const QString NomeRelatorio;
    QString IncAlt;
    int CodigoID = 0;
    QString Codigo;
    QDateTime xData;
    int PosicaoGrid1 = -1;

    QLineEdit* edCliInicial;
    QLineEdit* edCliFinal;
    QLineEdit* edRazaoCliInicial;
    QLineEdit* edRazaoCliFinal;
    QLineEdit* edFantasia;
    QLineEdit* meCNPJ;
    QLineEdit* edInsc_Estadual;
    QLineEdit* edRG;
    QLineEdit* meCPF;
    QComboBox* cbFisJur;
    QComboBox* cbOrdem;
    ParAtalho* lbCtrlL;
    ParAtalho* lbEnter;
    QTableView* DBGrid1;
    QTableView* dbGrid2;

    ConjuntoDados* cdGrid1() const;
    ConjuntoDados* cdGrid2() const { return cdGrid2_; }
    ListaPesquisa* lista() const { return lista_; }
    // The current row's columns (names in upper case); empty without a current row.
    QVariantHash linhaAtual() const;

    // Reads the database clock, then searches with the filters as they are (done once when the
    // screen is first shown).
    void FormShow();
    // Ctrl+L: searches and shows the result, or "Nenhum registro localizado.".
    bool lbCtrlLClick();
    // Enter or a double-click on the grid: the record screen of the current row, in view mode
    // (above every window when asked).
    TIncAltClientes* dbGrid1DblClick(bool sobreTodas = false);
    // The record screen saved: the search again, back on the row that was current.
    void RecarregaNaPosicao();
    // A record screen opened from here has closed.
    void RegistroFechado();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QWidget* montaFiltros(QWidget* painel);
    void montaResultado(QWidget* painel);
    void linhaMudou(int linha);
    void abreDocumentos();

    Compartilhados& c_;
    ListaPesquisa* lista_ = nullptr;
    ConjuntoDados* cdGrid2_ = nullptr;
    bool mostrada_ = false;
};

// The order screen's "Cliente:" label: a new customer list finds the code typed in the order,
// opens the record screen of the first customer found on top of every window and goes away
// (it stays hidden while that record screen is open). Returns the record screen.
TIncAltClientes* AbreCadastroCliente(Compartilhados& compartilhados, QWidget* tela, const QString& codCliente);
