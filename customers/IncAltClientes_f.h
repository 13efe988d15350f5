#pragma once

#include "ui/NomesFormularios.h"
#include "ui/TelaBase.h"

#include <QPointer>
#include <QVariantHash>

class Compartilhados;
class ParAtalho;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class RotuloEmail;
class TConClientes;

// One customer of the local table, shown read-only from the customer list's current row; only
// the notes can be changed and saved (Ctrl+S).
class TIncAltClientes : public TelaBase
{
    Q_OBJECT

public:
    static inline const QString& NomeForm = NomesFormularios::IncAltClientes;

    TIncAltClientes(Compartilhados& compartilhados, TConClientes* lista, QWidget* parent = nullptr);
    ~TIncAltClientes() override;

    QString IncAlt;
    QString Tabela;
    QString Campo;
    QString CampoID;
    int CodigoID = 0;
    int Conceito = 0;
    int Vendedor = 0;
    int Representante = 0;
    int Transportadora = 0;

    QLineEdit* edCodigo;
    QLineEdit* edRazao;
    QLineEdit* edFantasia;
    QComboBox* cbFisJur;
    QWidget* pFisica;
    QLineEdit* edRG;
    QLineEdit* meCPF;
    QWidget* pJuridica;
    QLineEdit* meCNPJ;
    QLineEdit* edInsc_Estadual;
    QLineEdit* edEmail;
    RotuloEmail* lbEmail;
    QLineEdit* edTraInicial;
    QComboBox* cbTraInicial;
    QLineEdit* edUltima_Compra;
    QLineEdit* edV_Ultima_Compra;
    QLineEdit* edEndereco;
    QLineEdit* edBairro;
    QLineEdit* edCidade;
    QLineEdit* meCep;
    QLineEdit* edUF;
    QComboBox* cbUF;
    QLineEdit* meFone1;
    QLineEdit* meFone2;
    QLineEdit* meFone3;
    QLineEdit* meFax;
    QPlainTextEdit* mmObservacao;
    ParAtalho* lbCtrlS;

    // Fills the screen from the list's current row (done when first shown).
    void FormShow();
    // Ctrl+S: writes the record with its notes, tells, refreshes the list and closes.
    void lbCtrlSClick();
    // Shows the panel of the chosen kind of person and clears the other one's fields.
    void cbFisJurChange();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QWidget* montaCampos(QWidget* pai);
    void preencheUF(const QString& uf);
    void avaliaSalvar();

    Compartilhados& c_;
    QPointer<TConClientes> lista_;
    QVariantHash linha_;
    bool mostrada_ = false;
};
