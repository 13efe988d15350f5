/*
 * TConClientes is the customer search screen: a filter group, a customer grid driven by
 * ListaPesquisa, and a second grid of the current customer's DOCUMENTOS with their overdue days.
 * The list calls the consulta lambda on each search, and it builds the SELECT from LinhasBase, the
 * filter fields and the order combo; preparo adds the computed carrier column to each data set. A
 * change of current row reloads the documents, and Enter or a double click opens a TIncAltClientes
 * record screen. FormShow must run before searching, because it reads the server clock into xData,
 * which the overdue days count from. The JanelasAlt and JanelasInc counters let closeEvent keep
 * the list hidden while its record screens are open.
 */
#include "customers/ConClientes_f.h"

#include "customers/IncAltClientes_f.h"
#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/OrdemTitulo.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "finance/DiasAtraso.h"
#include "ui/Globo.h"
#include "ui/CampoCodigo.h"
#include "ui/CamposFormulario.h"
#include "ui/CondicaoCampo.h"
#include "ui/Cores.h"
#include "ui/Formularios.h"
#include "ui/Grade.h"
#include "ui/ImagensTela.h"
#include "ui/ListaPesquisa.h"
#include "ui/ModeloConjunto.h"
#include "ui/ParAtalho.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Key for the grid's stored sort state, used both by the list definition and by lbCtrlLClick.
const QString ClasseTela = QStringLiteral("TConClientes");
// Name of the computed carrier column; CampoOrdem recognises it when the grid is sorted.
const QString Transportadora = QStringLiteral("TransportadoraGrid");
const QString Documento = QStringLiteral("DocumentoGrid");
const QString DiasAtrasoGrid = QStringLiteral("DiasAtrasoGrid");
// Matched against cbOrdem's text to choose both the ORDER BY and the stored sort state.
const QString OrdemCodigo = QStringLiteral("CÓDIGO");

// REGIAO is derived from UF, and an unlisted UF falls to 'Região Desconhecida'. The LEFT JOIN
// keeps customers without a carrier, with null carrier columns.
const QStringList LinhasBase{
    QStringLiteral("SELECT cli.*, cli.cod_cliente || ' - ' || cli.razao as razaoCli,"),
    QStringLiteral("tra.Cod_Transportadora, tra.Razao as RazaoTransportadora,"),
    QStringLiteral("CASE"),
    QStringLiteral("WHEN (cli.uf IN ('RS', 'SC', 'PR')) THEN 'Sul'"),
    QStringLiteral("WHEN (cli.uf IN ('SP', 'RJ', 'ES', 'MG')) THEN 'Sudeste'"),
    QStringLiteral("WHEN (cli.uf IN ('MS', 'GO', 'DF', 'MT')) THEN 'Centro-Oeste'"),
    QStringLiteral("WHEN (cli.uf IN ('AC', 'RO', 'AM', 'RR', 'AP', 'PA')) THEN 'Norte'"),
    QStringLiteral("WHEN (cli.uf IN ('MA', 'PI', 'CE', 'RN', 'PB', 'PE', 'AL', 'SE', 'BA')) THEN 'Nordeste'"),
    QStringLiteral("ELSE 'Região Desconhecida'"),
    QStringLiteral("END as REGIAO"),
    QStringLiteral("FROM CLIENTES cli"),
    QStringLiteral("LEFT JOIN Transportadoras tra"),
    QStringLiteral("  ON cli.transportadora = tra.Transportadora"),
};

// The customer grid's columns in display order; the carrier column is filled by
// CalculaTransportadora, not read from the table.
QList<ColunaGrade> ColunasGrade()
{
    return {{QStringLiteral("Código"), QStringLiteral("COD_CLIENTE"), Formato::Texto, Qt::AlignLeft, 70},
            {QStringLiteral("Razão Social"), QStringLiteral("RAZAO"), Formato::Texto, Qt::AlignLeft, 260},
            {QStringLiteral("Última Compra"), QStringLiteral("ULTIMA_COMPRA"), Formato::Data, Qt::AlignLeft, 90},
            {QStringLiteral("Valor Última Compra"), QStringLiteral("V_ULTIMA_COMPRA"), Formato::Dinheiro, Qt::AlignRight, 120},
            {QStringLiteral("Fone"), QStringLiteral("FONE1"), Formato::Texto, Qt::AlignLeft, 110},
            {QStringLiteral("UF"), QStringLiteral("UF"), Formato::Texto, Qt::AlignLeft, 30},
            {QStringLiteral("Cidade"), QStringLiteral("CIDADE"), Formato::Texto, Qt::AlignLeft, 140},
            {QStringLiteral("Região"), QStringLiteral("REGIAO"), Formato::Texto, Qt::AlignLeft, 120},
            {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), Formato::Texto, Qt::AlignLeft, 130},
            {QStringLiteral("Inscrição Estadual"), QStringLiteral("INSC_ESTADUAL"), Formato::Texto, Qt::AlignLeft, 120},
            {QStringLiteral("RG"), QStringLiteral("RG"), Formato::Texto, Qt::AlignLeft, 100},
            {QStringLiteral("CPF"), QStringLiteral("CPF"), Formato::Texto, Qt::AlignLeft, 110},
            {QStringLiteral("Transportadora"), Transportadora, Formato::Texto, Qt::AlignLeft, 220},
            {QStringLiteral("E-mail"), QStringLiteral("EMAIL"), Formato::Texto, Qt::AlignLeft, 200}};
}

// A customer without a carrier shows an empty carrier cell, not a lone " - ".
void CalculaTransportadora(ConjuntoDados::Linha& linha)
{
    const QString codigo = linha.texto(QStringLiteral("COD_TRANSPORTADORA"));
    const QString razao = linha.texto(QStringLiteral("RAZAOTRANSPORTADORA"));
    // Code "12" with name "ABC" gives "12 - ABC"; only when both are empty does the cell stay
    // empty.
    linha.define(Transportadora, codigo.isEmpty() && razao.isEmpty() ? QString() : codigo + QStringLiteral(" - ") + razao);
}

// The computed columns sort by what they show; the others by the customer's own column, named
// with its table because the carrier's columns sit beside them.
QString CampoOrdem(const QString& campo)
{
    // Column names are matched without case, so the grid's own spelling does not matter.
    if (campo.compare(Transportadora, Qt::CaseInsensitive) == 0)
        return QStringLiteral("tra.Cod_Transportadora");
    if (campo.compare(QLatin1String("REGIAO"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("REGIAO");
    // A plain column such as RAZAO becomes "cli.RAZAO", which avoids clashing with the carrier's
    // RAZAO.
    return QStringLiteral("cli.") + campo;
}

QLabel* rotulo(const QString& texto, QWidget* pai)
{
    auto* r = new QLabel(texto, pai);
    // Labels are right-aligned so they sit against the field on their right.
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

QLabel* imagem(const QString& nome, QWidget* pai)
{
    auto* r = new QLabel(pai);
    // No picture is set here: the object name lets findChild locate the label and ColocaImagens
    // fill it.
    r->setObjectName(nome);
    return r;
}

} // namespace

// CampoID ("Cliente") and Campo ("COD_Cliente") are derived from Tabela in the initializer list,
// so Tabela must be initialized before them.
TConClientes::TConClientes(Compartilhados& compartilhados, QWidget* parent)
    : TelaBase(parent), Tabela(QStringLiteral("Clientes")), CampoID(Tabela.chopped(1)),
      Campo(QStringLiteral("COD_") + CampoID), NomeRelatorio(NomeForm), c_(compartilhados)
{
    setObjectName(NomeForm);
    setWindowTitle(Tabela);
    ocupaTela();
    defineCoresCampos(Cores::FocoAzul, Globais::atual().CorNormal);

    // The documents grid's data, owned by the screen and reloaded on each row change.
    cdGrid2_ = new ConjuntoDados(this);
    cdGrid2_->adicionaCalculado(Documento);
    cdGrid2_->adicionaCalculado(DiasAtrasoGrid);
    // Documento is "COD_DOCUMENTO/NUMERO". The overdue days stay empty when there is no due date
    // or the clock has not been read into xData yet.
    cdGrid2_->defineCalculo([this](ConjuntoDados::Linha& linha) {
        linha.define(Documento, linha.texto(QStringLiteral("COD_DOCUMENTO")) + QLatin1Char('/') + linha.texto(QStringLiteral("NUMERO")));
        const QVariant vencimento = linha.valor(QStringLiteral("VENCIMENTO"));
        linha.define(DiasAtrasoGrid, vencimento.isNull() || !xData.isValid()
                                         ? QString()
                                         : QString::number(DiasAtraso(xData, vencimento.toDateTime())));
    });

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(4);
    auto* topo = new QHBoxLayout;
    auto* imgTopo = imagem(QStringLiteral("imgConsultaTop"), corpo());
    topo->addWidget(imgTopo);
    topo->addStretch(1);
    QLabel* globo = CriaGlobo(corpo(), QStringLiteral("anTerra"));
    // The globe's animation runs for as long as the screen is open.
    globo->movie()->start();
    topo->addWidget(globo);
    layout->addLayout(topo);

    auto* painelFiltro = new QGroupBox(QStringLiteral("Pesquisa"), corpo());
    auto* painelResultado = new QWidget(corpo());
    // The filter fields must exist before the list is built, because the consulta lambda and
    // observaFiltros reach them through these members.
    QWidget* camposFiltro = montaFiltros(painelFiltro);

    DefinicaoLista definicao;
    definicao.classeTela = ClasseTela;
    definicao.colunas = ColunasGrade();
    definicao.consulta = [this] {
        // The items are empty, "Física" and "Jurídica".
        const QString fisJur = cbFisJur->currentIndex() == 1   ? QStringLiteral("F")
                               : cbFisJur->currentIndex() == 2 ? QStringLiteral("J")
                                                               : QString();
        const QList<CondicaoFiltro> condicoes{
            CondicaoDoIntervalo(edCliInicial, edCliFinal, Campo),
            CondicaoDoIntervalo(edRazaoCliInicial, edRazaoCliFinal, QStringLiteral("Razao")),
            CondicaoDoCampo(edFantasia),
            CondicaoDoCampo(meCNPJ),
            CondicaoDoCampo(edInsc_Estadual),
            CondicaoDoCampo(edRG),
            CondicaoDoCampo(meCPF),
            CondicaoFiltro::campo(QStringLiteral("Fis_Jur"), fisJur)};
        // The combo's text picks ordering by code or by name.
        const QString ordem = cbOrdem->currentText() == OrdemCodigo ? QStringLiteral(" ORDER BY cli.") + Campo
                                                                    : QStringLiteral(" ORDER BY cli.RAZAO");
        // A fixed WHERE on the customer key comes before the filter conditions, and "cli" is the
        // alias they are written against.
        return MontaFiltro(LinhasBase + QStringList{QStringLiteral(" WHERE cli.") + CampoID + QStringLiteral(" IS NOT NULL")},
                           condicoes, ordem, QStringLiteral("cli"));
    };
    // When a title is clicked, the grid sorts by the SQL expression CampoOrdem returns.
    definicao.campoOrdem = CampoOrdem;
    definicao.campoBusca = sCampo;
    definicao.buscaSoNaGrade = true;
    definicao.nenhumEncontrado = NenhumLocalizado;
    definicao.modo = PaineisPesquisa::Modo::Ambos;
    definicao.pageDownPesquisa = true;
    definicao.linhasIniciais = LinhasIniciais;
    definicao.campoChave = CampoID;
    // preparo hands the list a setup step for each new data set: it registers the carrier column
    // and its calculation.
    definicao.preparo = [] {
        return [](ConjuntoDados& conjunto) {
            conjunto.adicionaCalculado(Transportadora);
            conjunto.defineCalculo(CalculaTransportadora);
        };
    };
    lista_ = new ListaPesquisa(this, c_.dbCorvanta, painelFiltro, painelResultado, definicao);
    // The customer grid belongs to the list; this screen only keeps a pointer to it.
    DBGrid1 = lista_->grade();

    lbCtrlL = lista_->criaPar(ListaPesquisa::Acao::Localizar, QStringLiteral("Ctrl + L "), QStringLiteral(" Localizar"), painelFiltro);
    lbCtrlL->setObjectName(QStringLiteral("lbCtrlL"));
    auto* filtro = new QVBoxLayout(painelFiltro);
    filtro->addWidget(camposFiltro);
    auto* pares = new QHBoxLayout;
    pares->addStretch(1);
    pares->addWidget(lbCtrlL);
    filtro->addLayout(pares);
    layout->addWidget(painelFiltro);
    auto* divisao = imagem(QStringLiteral("imgBarraDivisao"), corpo());
    divisao->setScaledContents(true);
    divisao->setFixedHeight(4);
    layout->addWidget(divisao);

    // Must follow the list's creation, since montaResultado places DBGrid1 and asks lista_ for the
    // Enter pair.
    montaResultado(painelResultado);
    layout->addWidget(painelResultado, 1);
    criaBarraStatus(BarraStatus::Estilo::ComIcone);

    // A missing picture is reported and the screen opens all the same.
    ColocaImagens({{imgTopo, QStringLiteral("Consulta_Top")},
                   {findChild<QLabel*>(QStringLiteral("imgResultado")), QStringLiteral("Resultado_Pesquisa")},
                   {findChild<QLabel*>(QStringLiteral("imgResultadoDocumentos")), QStringLiteral("Resultado_Pesquisa")},
                   {divisao, QStringLiteral("Barra_Divisao")}});

    // These widgets are registered as the search filter with the list's panels.
    lista_->paineis()->observaFiltros({edCliInicial, edCliFinal, edRazaoCliInicial, edRazaoCliFinal, edFantasia, meCNPJ,
                                       edInsc_Estadual, edRG, meCPF, cbFisJur, cbOrdem});
    // Row changes drive the documents grid; when the result closes, row -1 clears it.
    connect(lista_, &ListaPesquisa::linhaMudou, this, &TConClientes::linhaMudou);
    connect(lista_, &ListaPesquisa::selecionado, this, [this] { dbGrid1DblClick(); });
    // When the result closes, row -1 clears the current customer and closes the documents grid.
    connect(lista_, &ListaPesquisa::resultadoFechado, this, [this] { linhaMudou(-1); });
    edCliInicial->setFocus();
}

TConClientes::~TConClientes() = default;

QWidget* TConClientes::montaFiltros(QWidget* painel)
{
    auto* campos = new QWidget(painel);
    auto* grade = new QGridLayout(campos);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setHorizontalSpacing(6);

    // Sets the tooltip and returns the same field, so creation and assignment stay on one line.
    const auto comDica = [](QLineEdit* campo, const QString& dica) {
        campo->setToolTip(dica);
        return campo;
    };
    edCliInicial = comDica(Campos::Maiusculo(QStringLiteral("edCliInicial"), 10, campos), QStringLiteral("Cliente"));
    edCliFinal = comDica(Campos::Maiusculo(QStringLiteral("edCliFinal"), 10, campos), QStringLiteral("Cliente"));
    // Both code fields take the customer mask from the global settings.
    AplicaFormatoCodigo(edCliInicial, Globais::atual().MascaraCliente);
    AplicaFormatoCodigo(edCliFinal, Globais::atual().MascaraCliente);
    edRazaoCliInicial = comDica(Campos::Maiusculo(QStringLiteral("edRazaoCliInicial"), 60, campos), QStringLiteral("Razão Social"));
    edRazaoCliFinal = comDica(Campos::Maiusculo(QStringLiteral("edRazaoCliFinal"), 60, campos), QStringLiteral("Razão Social"));
    edFantasia = comDica(Campos::Maiusculo(QStringLiteral("edFantasia"), 60, campos), QStringLiteral("Fantasia"));
    meCNPJ = comDica(Campos::Mascarado(QStringLiteral("meCNPJ"), Campos::Mascara::CNPJ, campos), QStringLiteral("CNPJ"));
    edInsc_Estadual = comDica(Campos::Maiusculo(QStringLiteral("edInsc_Estadual"), 19, campos), QStringLiteral("Insc_Estadual"));
    edRG = comDica(Campos::Maiusculo(QStringLiteral("edRG"), 19, campos), QStringLiteral("RG"));
    meCPF = comDica(Campos::Mascarado(QStringLiteral("meCPF"), Campos::Mascara::CPF, campos), QStringLiteral("CPF"));
    cbFisJur = new QComboBox(campos);
    cbFisJur->setObjectName(QStringLiteral("cbFisJur"));
    cbFisJur->addItems({QString(), QStringLiteral("Física"), QStringLiteral("Jurídica")});
    cbOrdem = new QComboBox(campos);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    cbOrdem->addItems({OrdemCodigo, QStringLiteral("RAZÃO")});
    // Starts on "RAZÃO", which matches the name ordering that lbCtrlLClick records as the sort
    // state.
    cbOrdem->setCurrentIndex(1);

    // Four rows of label and field pairs; each range puts "a" between its initial and final field.
    grade->addWidget(rotulo(QStringLiteral("Código:"), campos), 0, 0);
    grade->addWidget(edCliInicial, 0, 1);
    grade->addWidget(rotulo(QStringLiteral("a"), campos), 0, 2);
    grade->addWidget(edCliFinal, 0, 3);
    grade->addWidget(rotulo(QStringLiteral("Razão Social:"), campos), 0, 4);
    grade->addWidget(edRazaoCliInicial, 0, 5);
    grade->addWidget(rotulo(QStringLiteral("a"), campos), 0, 6);
    grade->addWidget(edRazaoCliFinal, 0, 7);
    grade->addWidget(rotulo(QStringLiteral("Fantasia:"), campos), 1, 0);
    grade->addWidget(edFantasia, 1, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("CNPJ:"), campos), 1, 4);
    grade->addWidget(meCNPJ, 1, 5);
    grade->addWidget(rotulo(QStringLiteral("Inscrição:"), campos), 1, 6);
    grade->addWidget(edInsc_Estadual, 1, 7);
    grade->addWidget(rotulo(QStringLiteral("RG:"), campos), 2, 0);
    grade->addWidget(edRG, 2, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("CPF:"), campos), 2, 4);
    grade->addWidget(meCPF, 2, 5);
    grade->addWidget(rotulo(QStringLiteral("Física/Jurídica:"), campos), 2, 6);
    grade->addWidget(cbFisJur, 2, 7);
    grade->addWidget(rotulo(QStringLiteral("Ordem:"), campos), 3, 6);
    grade->addWidget(cbOrdem, 3, 7);
    // The two columns holding the name, CNPJ and inscription fields take the extra width.
    grade->setColumnStretch(5, 2);
    grade->setColumnStretch(7, 2);
    return campos;
}

void TConClientes::montaResultado(QWidget* painel)
{
    auto* resultado = new QVBoxLayout(painel);
    resultado->setContentsMargins(0, 0, 0, 0);
    resultado->setSpacing(4);
    resultado->addWidget(imagem(QStringLiteral("imgResultado"), painel));
    // Of the extra height, the customer grid takes three parts and the documents grid one.
    resultado->addWidget(DBGrid1, 3);
    lbEnter = lista_->criaPar(ListaPesquisa::Acao::Selecionar, QStringLiteral("Enter   "), QStringLiteral(" Consulta"), painel);
    lbEnter->setObjectName(QStringLiteral("lbEnter"));
    auto* pares = new QHBoxLayout;
    pares->addStretch(1);
    pares->addWidget(lbEnter);
    resultado->addLayout(pares);

    resultado->addWidget(imagem(QStringLiteral("imgResultadoDocumentos"), painel));
    dbGrid2 = new QTableView(painel);
    dbGrid2->setObjectName(QStringLiteral("dbGrid2"));
    // The documents grid shows cdGrid2_ through a model that holds these five columns.
    ConfiguraGrade(dbGrid2, new ModeloConjunto(cdGrid2_,
                                               {{QStringLiteral("Documento"), Documento, Formato::Texto, Qt::AlignLeft, 130},
                                                {QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), Formato::Data, Qt::AlignLeft, 90},
                                                {QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), Formato::Data, Qt::AlignLeft, 90},
                                                {QStringLiteral("Dias Atraso"), DiasAtrasoGrid, Formato::Texto, Qt::AlignRight, 80},
                                                {QStringLiteral("Valor"), QStringLiteral("V_PRODUTOS"), Formato::Dinheiro, Qt::AlignRight, 110}},
                                               dbGrid2));
    resultado->addWidget(dbGrid2, 1);
}

ConjuntoDados* TConClientes::cdGrid1() const
{
    return lista_->conjunto();
}

QVariantHash TConClientes::linhaAtual() const
{
    QVariantHash valores;
    // With no current row, an empty hash comes back.
    const int linha = lista_->linhaAtual();
    if (linha < 0)
        return valores;
    const ConjuntoDados* conjunto = lista_->conjunto();
    for (const QString& coluna : conjunto->colunas())
        valores.insert(coluna.toUpper(), conjunto->valor(linha, coluna));
    return valores;
}

void TConClientes::showEvent(QShowEvent* evento)
{
    TelaBase::showEvent(evento);
    // Only the first show runs FormShow; a direct call from AbreCadastroCliente also counts as
    // that run.
    if (!mostrada_)
        FormShow();
}

void TConClientes::FormShow()
{
    // Set first, so a show event during the work below does not run FormShow again.
    mostrada_ = true;
    // The clock first: the bills of the first row found already count their days from it.
    ListaPesquisa::executa([this] {
        fb::Transacao transacao(c_.dbCorvanta);
        fb::TransacaoGuarda guarda(transacao);
        // RDB$DATABASE has a single row, so this yields exactly one server timestamp.
        fb::Comando relogio(c_.dbCorvanta, QStringLiteral("SELECT current_timestamp Data from RDB$DATABASE"));
        relogio.abre(transacao);
        xData = relogio.campo(0).dataHora();
        relogio.fecha();
        guarda.confirma();
    });
    lbCtrlLClick();
}

bool TConClientes::lbCtrlLClick()
{
    // The search runs before the sort state is reset, and its result passes straight back to the
    // caller.
    const bool achou = lista_->pesquisa();
    // The statement orders by name or by code: a first click on that title sorts it descending.
    OrdemDaClasse(ClasseTela) = EstadoOrdem{cbOrdem->currentText() == OrdemCodigo ? 0 : 1, QString()};
    return achou;
}

void TConClientes::linhaMudou(int linha)
{
    const ConjuntoDados* conjunto = lista_->conjunto();
    const bool temLinha = linha >= 0 && linha < conjunto->quantidade();
    // CodigoID is the internal CLIENTE key that selects the documents, and Codigo is the visible
    // code; with no row they become 0 and empty.
    CodigoID = temLinha ? conjunto->valor(linha, QStringLiteral("CLIENTE")).toInt() : 0;
    Codigo = temLinha ? conjunto->texto(linha, QStringLiteral("COD_CLIENTE")) : QString();
    if (temLinha)
        abreDocumentos();
    else
        cdGrid2_->fecha();
}

void TConClientes::abreDocumentos()
{
    ListaPesquisa::executa([this] {
        fb::Transacao transacao(c_.dbCorvanta);
        fb::TransacaoGuarda guarda(transacao);
        // Filtered by CodigoID, so linhaMudou must set it before this runs.
        fb::Comando comando(c_.dbCorvanta, QStringLiteral("SELECT *\n   FROM DOCUMENTOS\nWHERE Cliente = :Cliente"));
        comando.parametro(QStringLiteral("Cliente"), CodigoID);
        cdGrid2_->carrega(comando, transacao);
        guarda.confirma();
    });
}

TIncAltClientes* TConClientes::dbGrid1DblClick(bool sobreTodas)
{
    IncAlt = QStringLiteral("Alt");
    // Owned by the screen that owns the list: the record may outlive the list.
    auto* registro = new TIncAltClientes(c_, this, parentWidget());
    if (sobreTodas)
        registro->setWindowFlag(Qt::WindowStaysOnTopHint);
    // The count lets RegistroFechado and closeEvent know that a record screen opened from this
    // list is still open.
    ++JanelasAlt;
    registro->show();
    return registro;
}

void TConClientes::RecarregaNaPosicao()
{
    // The row is remembered before the search and restored only if the search succeeds and the row
    // is still in range.
    PosicaoGrid1 = lista_->linhaAtual();
    if (!lbCtrlLClick())
        return;
    if (PosicaoGrid1 >= 0 && PosicaoGrid1 < cdGrid1()->quantidade())
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(PosicaoGrid1, 0));
}

void TConClientes::RegistroFechado()
{
    // qMax stops an extra call from taking the count below zero.
    JanelasAlt = qMax(0, JanelasAlt - 1);
    // Hidden only for the record screens it opened: with the last one gone it goes too.
    if (isHidden() && JanelasInc == 0 && JanelasAlt == 0)
        close();
}

void TConClientes::closeEvent(QCloseEvent* evento)
{
    // While the order screen is open the list only hides, so the record screens it opened can
    // still reach it; the last of them to close frees it.
    if ((JanelasInc > 0 || JanelasAlt > 0) && FormExiste(NomesFormularios::IncAltPedVendas)) {
        evento->ignore();
        hide();
        TelaAberta(NomesFormularios::IncAltPedVendas);
        return;
    }
    TelaBase::closeEvent(evento);
    // The list is released only when the base class accepted the close.
    if (evento->isAccepted())
        lista_->fecha();
}

TIncAltClientes* AbreCadastroCliente(Compartilhados& compartilhados, QWidget* tela, const QString& codCliente)
{
    auto* lista = new TConClientes(compartilhados, tela);
    // Only the initial code field is filled, so the search is narrowed to this customer code.
    lista->edCliInicial->setText(codCliente);
    // The list works unseen here: it finds the customer and hands its row to the record.
    lista->FormShow();
    // Passing true keeps the record screen on top of the other windows.
    TIncAltClientes* registro = lista->dbGrid1DblClick(true);
    registro->raise();
    registro->activateWindow();
    // JanelasAlt is now above zero, so while the order screen exists the list only hides and
    // RegistroFechado closes it later; otherwise it closes now. The record screen survives either
    // way, because its owner is this screen's parent.
    lista->close();
    return registro;
}
