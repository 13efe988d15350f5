#pragma once

#include "ui/ModeloConjunto.h"
#include "ui/TelaBase.h"

#include <functional>

class ListaPesquisa;
class QLineEdit;
class QTableView;
namespace fb { class Conexao; }

// What sets one drop-down picker apart from another.
struct DefinicaoFiltragem
{
    QString nomeForm;
    QString classeTela;
    QStringList linhasBase;     // the SELECT up to its WHERE line
    QString colunaCodigo;       // what the code field searches and the choice hands back
    QString linhaOrdem;         // " ORDER BY ..."
    QList<ColunaGrade> colunas;
    QString mascaraCodigo;      // rewrites a numeric code on leaving; empty: as typed
    bool pesquisaAoMostrar = false;
};

// A picker that drops down under a field of another screen: filters on code, legal name, trade
// name, contact, CNPJ and state registration (each filled one a bound LIKE on its column, the
// CNPJ while not at its empty mask), the result grid with type-ahead on RAZAO and title
// sorting, Ctrl+C/Ctrl+L on the filters and Enter/Ctrl+V on the results. Choosing a row hands
// its code to the screen that opened it and closes; the picker also closes as soon as another
// window of the program takes over.
class TelaFiltragem : public TelaBase
{
    Q_OBJECT

public:
    using Escolha = std::function<void(const QString& codigo)>;

    TelaFiltragem(fb::Conexao& banco, DefinicaoFiltragem definicao, QWidget* parent = nullptr);

    QLineEdit* edCodigo;
    QLineEdit* edRazao;
    QLineEdit* edFantasia;
    QLineEdit* edContato;
    QLineEdit* meCNPJ;
    QLineEdit* edInsc_Estadual;
    QTableView* DBGrid1;
    ListaPesquisa* lista() const { return lista_; }

    void defineEscolha(Escolha escolha) { escolha_ = std::move(escolha); }
    // Top 19 pixels below the field's top, left one pixel left of it, 300 high or what is left
    // down to 45 pixels above the bottom of the screen.
    void posicionaSob(QWidget* campo);
    // Hands the current row's code over and closes.
    void seleciona();

    // The drop-down button of a field: a new picker of that kind under the field, or, when one
    // is open, that one closed (returns nullptr then).
    template <class T, class Cria>
    static T* Alterna(QWidget* campo, Escolha escolha, Cria&& cria);

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    DefinicaoFiltragem def_;
    ListaPesquisa* lista_ = nullptr;
    Escolha escolha_;
    bool mostrada_ = false;
};

// The open picker of that form name, closed; false when none was open.
bool FechaFiltragemAberta(const QString& nomeForm);

template <class T, class Cria>
T* TelaFiltragem::Alterna(QWidget* campo, Escolha escolha, Cria&& cria)
{
    if (FechaFiltragemAberta(T::NomeForm))
        return nullptr;
    T* tela = cria();
    tela->defineEscolha(std::move(escolha));
    tela->posicionaSob(campo);
    tela->show();
    return tela;
}
