/*
 * Lists documents with a computed overdue-days column, sortable by clicking column titles. abre
 * first reads the server's current_timestamp into relogio_, then carrega runs the statement held
 * in consulta_. The calculation hook works out each row's Atraso from relogio_ and VENCIMENTO, so
 * the clock must be read before any load. Sorting replaces the last line of consulta_, its ORDER
 * BY, and reloads. AbreDuplicatasPendentes checks that some document exists before it builds the
 * screen.
 */
#include "finance/ConTitulos_f.h"

#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/OrdemTitulo.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "ui/Grade.h"
#include "ui/ListaPesquisa.h"
#include "ui/ModeloConjunto.h"
#include "ui/OrdenacaoGrade.h"

#include <QTableView>
#include <QVBoxLayout>


namespace {

// Name of the calculated field, also used as the grid column's field.
const QString Atraso = QStringLiteral("DiasAtrasoGrid");

} // namespace

TConTitulos::TConTitulos(Compartilhados& compartilhados, QWidget* parent)
    : TelaBase(parent), c_(compartilhados), conjunto_(new ConjuntoDados(this)),
      consulta_{QStringLiteral("SELECT d.COD_DOCUMENTO || '/' || d.NUMERO as DocumentoGrid,"),
                QStringLiteral("      d.EMISSAO, d.VENCIMENTO, d.V_PRODUTOS"), QStringLiteral("  FROM DOCUMENTOS d"),
                QStringLiteral("ORDER BY VENCIMENTO")}
{
    setObjectName(NomeForm);
    setWindowTitle(QStringLiteral("Títulos em atraso"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    setFixedSize(520, 360);

    conjunto_->adicionaCalculado(Atraso);
    conjunto_->defineCalculo([this](ConjuntoDados::Linha& linha) {
        // The days are stored as text, matching the column's Formato::Texto.
        linha.define(Atraso, QString::number(DiasAtraso(relogio_, linha.valor(QStringLiteral("VENCIMENTO")).toDateTime())));
    });

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(4, 4, 4, 4);
    DBGrid1 = new QTableView(corpo());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* modelo = new ModeloConjunto(conjunto_,
                                      {{QStringLiteral("Documento"), QStringLiteral("DOCUMENTOGRID"), Formato::Texto, Qt::AlignLeft, 120},
                                       {QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), Formato::Data, Qt::AlignLeft, 85},
                                       {QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), Formato::Data, Qt::AlignLeft, 85},
                                       {QStringLiteral("Atraso"), Atraso, Formato::Texto, Qt::AlignRight, 60},
                                       {QStringLiteral("Valor"), QStringLiteral("V_PRODUTOS"), Formato::Dinheiro, Qt::AlignRight, 95}},
                                      this);
    ConfiguraGrade(DBGrid1, modelo);
    layout->addWidget(DBGrid1);

    auto* ordenacao = new OrdenacaoGrade(DBGrid1, QStringLiteral("TConTitulos"), [this](const QString& linhaOrdem) {
        // The ORDER BY line is swapped for the new one and the set is reloaded. If the reload
        // fails, the previous line is put back and false returned, so consulta_ keeps the ordering
        // of the rows last loaded.
        const QString anterior = consulta_.last();
        consulta_.last() = linhaOrdem;
        if (ListaPesquisa::executa([this] { carrega(); }))
            return true;
        consulta_.last() = anterior;
        return false;
    });
    // The days are worked out here, not in the statement: their title does not sort.
    ordenacao->defineCampoDaColuna([modelo](int coluna) {
        // Columns outside the model, and the Atraso column, map to an empty field name.
        const QString campo = coluna >= 0 && coluna < modelo->columnCount() ? modelo->coluna(coluna).campo : QString();
        return campo == Atraso ? QString() : campo;
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &QWidget::close);
}

void TConTitulos::abre()
{
    ListaPesquisa::executa([this] {
        fb::Transacao transacao(c_.dbCorvanta);
        fb::TransacaoGuarda guarda(transacao);
        // The clock is the server's current_timestamp, read once; every row's days are counted
        // from it.
        fb::Comando relogio(c_.dbCorvanta, QStringLiteral("SELECT current_timestamp Data from RDB$DATABASE"));
        relogio.abre(transacao);
        relogio_ = relogio.campo(0).valor().toDateTime();
        relogio.fecha();
        guarda.confirma();
        // carrega opens a transaction of its own, after the clock's transaction has been
        // committed.
        carrega();
    });
}

void TConTitulos::carrega()
{
    fb::Transacao transacao(c_.dbCorvanta);
    fb::TransacaoGuarda guarda(transacao);
    // The lines are joined with newlines into one statement; the last line is the ORDER BY that
    // sorting may replace.
    fb::Comando comando(c_.dbCorvanta, consulta_.join(QLatin1Char('\n')));
    conjunto_->carrega(comando, transacao);
    guarda.confirma();
    if (!conjunto_->vazio())
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
}

TConTitulos* AbreDuplicatasPendentes(Compartilhados& compartilhados, QWidget* dono)
{
    // The existence test only asks whether the first fetch finds a row; no field is read.
    bool existe = false;
    if (!ListaPesquisa::executa([&] {
            fb::Transacao transacao(compartilhados.dbCorvanta);
            fb::TransacaoGuarda guarda(transacao);
            fb::Comando comando(compartilhados.dbCorvanta, QStringLiteral("SELECT COD_DOCUMENTO\n  FROM DOCUMENTOS"));
            comando.abre(transacao);
            existe = !comando.fim();
            comando.fecha();
            guarda.confirma();
        }))
        return nullptr;
    if (!existe) {
        mensagens().informacao(TConTitulos::SemDuplicatas);
        return nullptr;
    }
    // A new screen on the heap, parented to dono, is made on each call; abre loads it before show.
    auto* tela = new TConTitulos(compartilhados, dono);
    tela->abre();
    tela->show();
    return tela;
}
