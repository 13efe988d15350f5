/*
 * Handles clicks on a grid's column titles. The field comes from the optional CampoDaColuna or
 * else from the model's column, and the next state comes from ProximaOrdem. The remembered state
 * is stored per screen class through OrdemDaClasse, and the header arrow mirrors it.
 */
#include "ui/OrdenacaoGrade.h"

#include "ui/Imagens.h"
#include "ui/BuscaDigitada.h"
#include "ui/CabecalhoGrade.h"
#include "ui/ModeloConjunto.h"

#include <QHeaderView>
#include <QTableView>

OrdenacaoGrade::OrdenacaoGrade(QTableView* grade, const QString& classeTela, Reabre reabre, BuscaDigitada* busca)
    : QObject(grade), grade_(grade), classe_(classeTela), reabre_(std::move(reabre)), busca_(busca)
{
    grade_->horizontalHeader()->setSectionsClickable(true);
    connect(grade_->horizontalHeader(), &QHeaderView::sectionClicked, this, &OrdenacaoGrade::clica);
    // The arrow starts on the column remembered for the class, so a screen opened again shows its
    // last sort.
    if (auto* cabecalho = qobject_cast<CabecalhoGrade*>(grade_->horizontalHeader()))
        cabecalho->defineColunaOrdenada(estado().coluna);
}

void OrdenacaoGrade::redefine(const EstadoOrdem& estado)
{
    OrdemDaClasse(classe_) = estado;
    if (auto* cabecalho = qobject_cast<CabecalhoGrade*>(grade_->horizontalHeader()))
        cabecalho->defineColunaOrdenada(estado.coluna);
}

QString OrdenacaoGrade::campoPadrao(int coluna) const
{
    auto* modelo = qobject_cast<ModeloConjunto*>(grade_->model());
    return modelo && coluna >= 0 && coluna < modelo->columnCount() ? modelo->coluna(coluna).campo : QString();
}

void OrdenacaoGrade::clica(int coluna)
{
    const QString campo = campoDaColuna_ ? campoDaColuna_(coluna) : campoPadrao(coluna);
    if (campo.isEmpty())
        return;
    const EstadoOrdem novo = ProximaOrdem(estado(), coluna);

    QHeaderView* cabecalho = grade_->horizontalHeader();
    const QString titulo = grade_->model()->headerData(coluna, Qt::Horizontal).toString();
    const int larguraSeta = ImagemCompartilhada(QStringLiteral("SetaUp")).width();
    // The column is widened before the reopen, and the wider column stays even when the reopen
    // fails.
    const int largura = LarguraComSeta(cabecalho->sectionSize(coluna),
                                       cabecalho->fontMetrics().horizontalAdvance(titulo), larguraSeta);
    if (largura != cabecalho->sectionSize(coluna))
        cabecalho->resizeSection(coluna, largura);

    // A failed reopen returns before the buffer is cleared and the state is stored, so the arrow
    // and the remembered order stay as they were.
    if (!reabre_(LinhaOrdem(campo, novo.direcao)))
        return;
    if (busca_)
        busca_->limpa();
    redefine(novo);
}
