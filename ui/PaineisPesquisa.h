#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractItemView;
class QWidget;

// The filter panel and the result panel of a list or picker screen.
//
// Alternando (pickers, product browser): only one panel is visible, enabled and takes the
// space at a time. Ambos (customer list, order list): both stay visible; while results are
// open, changing any observed filter control closes them (signal `filtroAlterado`, where the
// screen closes its dataset, disables the actions on the current row and enables the search).
//
//   paineis.pesquisa([&] { abreGrade(); return cdGrid1.quantidade(); }, "Nenhum registro encontrado");
//   connect(lbCtrlV, &ParAtalho::acionado, &paineis, &PaineisPesquisa::volta);
class PaineisPesquisa : public QObject
{
    Q_OBJECT

public:
    enum class Modo { Alternando, Ambos };

    PaineisPesquisa(QWidget* filtro, QWidget* resultado, QAbstractItemView* grade, Modo modo = Modo::Alternando,
                    QObject* parent = nullptr);

    // Runs the search (which returns the number of rows found). With rows the result panel is
    // shown and the grid takes the focus; without, `nenhumEncontrado` is shown as information
    // and the filter panel stays. Returns whether rows came.
    bool pesquisa(const std::function<int()>& busca, const QString& nenhumEncontrado);
    // Back from the results to the filters ("Voltar").
    void volta();
    bool resultadoAberto() const { return resultadoAberto_; }

    // Watches text edits, combo boxes, check boxes and date edits among these controls.
    void observaFiltros(const QList<QWidget*>& controles);
    // Leaving any of these fields for another control of the screen asks for the search
    // (signal `pesquisaPedida`), once the focus has settled; several leavings in a row ask once.
    void pesquisaAoSair(const QList<QWidget*>& campos);

Q_SIGNALS:
    void filtroAlterado();
    void pesquisaPedida();

private:
    void mostra(QWidget* painel, QWidget* outro);
    void alteracaoDeFiltro();

    QWidget* filtro_;
    QWidget* resultado_;
    QAbstractItemView* grade_;
    Modo modo_;
    bool resultadoAberto_ = false;
    bool pesquisaPendente_ = false;
    bool pesquisando_ = false;
};
