/*
 * Builds the drop-down picker: a filter panel of six fields and a result panel whose grid and
 * shortcut pairs come from a ListaPesquisa. That list queries the connection with conditions built
 * by a lambda that reads the fields. Its selecionado signal reaches seleciona, which reads the
 * code column of the current row, closes the picker and then calls the opener's callback. The
 * picker also closes when another window of the program becomes active.
 */
#include "ui/TelaFiltragem.h"

#include "data/Globais.h"
#include "ui/CampoCodigo.h"
#include "ui/CamposFormulario.h"
#include "ui/CondicaoCampo.h"
#include "ui/Cores.h"
#include "ui/Formularios.h"
#include "ui/ListaPesquisa.h"
#include "ui/ParAtalho.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int Largura = 479;
constexpr int Altura = 300;

// Right-aligns two pairs with a 14-pixel gap between them; used under both panels.
QHBoxLayout* linhaDePares(ParAtalho* a, ParAtalho* b)
{
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    linha->addWidget(a);
    linha->addSpacing(14);
    linha->addWidget(b);
    return linha;
}

} // namespace

TelaFiltragem::TelaFiltragem(fb::Conexao& banco, DefinicaoFiltragem definicao, QWidget* parent)
    : TelaBase(parent), def_(std::move(definicao))
{
    setObjectName(def_.nomeForm);
    // Replacing the flags drops the title bar and system buttons set by the TelaBase constructor
    // and keeps the picker above other windows.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    // Fields take the fixed blue focus colour instead of the global CorFoco.
    defineCoresCampos(Cores::FocoAzul, Globais::atual().CorNormal);
    setFixedWidth(Largura);
    resize(Largura, Altura);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(6, 6, 6, 6);
    auto* pFiltrar = new QWidget(corpo());
    pFiltrar->setObjectName(QStringLiteral("pFiltrar"));
    auto* pGrid = new QWidget(corpo());
    pGrid->setObjectName(QStringLiteral("pGrid"));
    layout->addWidget(pFiltrar);
    layout->addWidget(pGrid);

    auto* campos = new QFormLayout(pFiltrar);
    edCodigo = Campos::Maiusculo(QStringLiteral("edCodigo"), 10, pFiltrar);
    edRazao = Campos::Maiusculo(QStringLiteral("edRazao"), 40, pFiltrar);
    edFantasia = Campos::Maiusculo(QStringLiteral("edFantasia"), 60, pFiltrar);
    edContato = Campos::Maiusculo(QStringLiteral("edContato"), 40, pFiltrar);
    meCNPJ = Campos::Mascarado(QStringLiteral("meCNPJ"), Campos::Mascara::CNPJ, pFiltrar);
    edInsc_Estadual = Campos::Maiusculo(QStringLiteral("edInsc_Estadual"), 19, pFiltrar);
    campos->addRow(QStringLiteral("Código:"), edCodigo);
    campos->addRow(QStringLiteral("Razão Social"), edRazao);
    campos->addRow(QStringLiteral("Fantasia:"), edFantasia);
    campos->addRow(QStringLiteral("Contato:"), edContato);
    campos->addRow(QStringLiteral("CNPJ:"), meCNPJ);
    campos->addRow(QStringLiteral("Inscrição:"), edInsc_Estadual);
    if (!def_.mascaraCodigo.isEmpty())
        AplicaFormatoCodigo(edCodigo, def_.mascaraCodigo);

    DefinicaoLista lista;
    lista.classeTela = def_.classeTela;
    lista.colunas = def_.colunas;
    lista.campoBusca = QStringLiteral("RAZAO");
    // Each text filter is trimmed first so that leading and trailing spaces never reach its
    // condition; the CNPJ goes through CondicaoDoCampo instead, which sees the masked field.
    lista.consulta = ConsultaDosFiltros(def_.linhasBase, [this] {
        const auto aparado = [](const QLineEdit* campo, const QString& coluna) {
            return CondicaoFiltro::campo(coluna, campo->text().trimmed());
        };
        return QList<CondicaoFiltro>{aparado(edCodigo, def_.colunaCodigo), aparado(edRazao, QStringLiteral("Razao")),
                                     aparado(edFantasia, QStringLiteral("Fantasia")),
                                     aparado(edContato, QStringLiteral("Contato")), CondicaoDoCampo(meCNPJ),
                                     aparado(edInsc_Estadual, QStringLiteral("Insc_Estadual"))};
    }, def_.linhaOrdem);
    lista_ = new ListaPesquisa(this, banco, pFiltrar, pGrid, lista);
    DBGrid1 = lista_->grade();
    auto* resultado = new QVBoxLayout(pGrid);
    resultado->setContentsMargins(0, 0, 0, 0);
    resultado->addWidget(DBGrid1, 1);
    resultado->addLayout(linhaDePares(
        lista_->criaPar(ListaPesquisa::Acao::Selecionar, QStringLiteral("Enter "), QStringLiteral(" Selecionar"), pGrid),
        lista_->criaPar(ListaPesquisa::Acao::Voltar, QStringLiteral("Ctrl + V "), QStringLiteral(" Voltar"), pGrid)));
    campos->addRow(linhaDePares(
        lista_->criaPar(ListaPesquisa::Acao::Fechar, QStringLiteral("Ctrl + C "), QStringLiteral(" Cancelar"), pFiltrar),
        lista_->criaPar(ListaPesquisa::Acao::Localizar, QStringLiteral("Ctrl + L "), QStringLiteral(" Localizar"), pFiltrar)));
    connect(lista_, &ListaPesquisa::selecionado, this, &TelaFiltragem::seleciona);
    edCodigo->setFocus();
}

void TelaFiltragem::posicionaSob(QWidget* campo)
{
    const QPoint topo = campo->mapToGlobal(QPoint(0, 0));
    const QScreen* tela = campo->screen() ? campo->screen() : QApplication::primaryScreen();
    // Example: a field whose top is at y 900 on a 1080-high screen gives min(300, 1080 - 900 - 45)
    // = 135 pixels; at y 1050 the result is -15 and the height becomes 0.
    const int altura = qMin(Altura, tela->geometry().height() - topo.y() - 45);
    move(topo.x() - 1, topo.y() + 19);
    // Fixed, so the filters' layout cannot stretch it past the bottom of the screen.
    setFixedHeight(qMax(altura, 0));
}

void TelaFiltragem::seleciona()
{
    // No current row (-1) means there is nothing to hand over, and the picker stays open.
    const int linha = lista_->linhaAtual();
    if (linha < 0)
        return;
    const QString codigo = lista_->conjunto()->texto(linha, def_.colunaCodigo);
    // The opener's own handling of the code may fail; the picker closes anyway.
    const Escolha escolha = escolha_;
    close();
    if (escolha) {
        try {
            escolha(codigo);
        } catch (const std::exception&) {
        }
    }
}

void TelaFiltragem::showEvent(QShowEvent* evento)
{
    TelaBase::showEvent(evento);
    // mostrada_ limits the automatic search to the first show; showing the picker again after a
    // hide does not search again.
    if (!mostrada_ && def_.pesquisaAoMostrar) {
        mostrada_ = true;
        lista_->pesquisa();
    }
}

void TelaFiltragem::changeEvent(QEvent* evento)
{
    TelaBase::changeEvent(evento);
    // Another window of the program taking over closes the picker; its own message boxes do not.
    if (evento->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()
        && !QApplication::activeModalWidget() && QApplication::activeWindow())
        close();
}

bool FechaFiltragemAberta(const QString& nomeForm)
{
    // When FormExiste is false, the function returns false without looking at any window.
    if (!FormExiste(nomeForm))
        return false;
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        // Names match regardless of case, and a window already marked by TelaBase::closeEvent is
        // skipped; true comes back even when every match had already closed.
        if (janela->objectName().compare(nomeForm, Qt::CaseInsensitive) == 0 && !janela->property(PropriedadeEncerrada).toBool())
            janela->close();
    }
    return true;
}
