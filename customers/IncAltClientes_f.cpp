/*
 * Shows one local customer read-only and lets only the notes be saved. The constructor lays out
 * the fields; the first showEvent runs FormShow, which copies the list's state and current row
 * into the fields, then reads the notes from CLIENTES and fills the state combo from UFS. Editing
 * the notes enables Ctrl+S, whose handler sends the row's columns and the new notes to
 * GravaCadastroCliente, asks the list to reload and closes. Closing notifies the list through
 * RegistroFechado; `lista_` is a QPointer, so it reads as null once the list is destroyed.
 */
#include "customers/IncAltClientes_f.h"

#include "customers/ConClientes_f.h"
#include "customers/GravacaoCliente.h"
#include "data/Compartilhados.h"
#include "data/FormatoValor.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "ui/Globo.h"
#include "ui/CamposFormulario.h"
#include "ui/Cores.h"
#include "ui/ImagensTela.h"
#include "ui/ListaPesquisa.h"
#include "ui/ParAtalho.h"
#include "ui/RotuloLink.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Right-aligned caption for the label columns 0, 2 and 4 of the grid.
QLabel* rotulo(const QString& texto, QWidget* pai)
{
    auto* r = new QLabel(texto, pai);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

// A template so the caller keeps its own type back (RotuloEmail*, RotuloLink*); any type with
// setAlignment works.
template <class Rotulo>
Rotulo* alinhado(Rotulo* r)
{
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

// Returns the same field so creation, read-only flag and member assignment fit in one expression.
QLineEdit* somenteLeitura(QLineEdit* campo)
{
    campo->setReadOnly(true);
    return campo;
}

// Created disabled; the items come only from montaCampos and FormShow.
QComboBox* caixa(const QString& nome, QWidget* pai)
{
    auto* cb = new QComboBox(pai);
    cb->setObjectName(nome);
    cb->setEnabled(false);
    return cb;
}

} // namespace

// Builds the widgets only; nothing is read from the list or the database until the first show.
TIncAltClientes::TIncAltClientes(Compartilhados& compartilhados, TConClientes* lista, QWidget* parent)
    : TelaBase(parent), c_(compartilhados), lista_(lista)
{
    setObjectName(NomeForm);
    ocupaTela();
    defineCoresCampos(Cores::FocoAzul, Cores::SaidaCadastro);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 4, 8, 4);
    auto* menu = new QMenuBar(corpo());
    QMenu* arquivo = menu->addMenu(QStringLiteral("&Arquivo"));
    QAction* fechar = arquivo->addAction(QStringLiteral("&Fechar"));
    fechar->setObjectName(QStringLiteral("mnFechar"));
    connect(fechar, &QAction::triggered, this, &QWidget::close);
    layout->setMenuBar(menu);

    auto* topo = new QHBoxLayout;
    topo->addStretch(1);
    QLabel* globo = CriaGlobo(corpo(), QStringLiteral("anTerra"));
    globo->movie()->start();
    topo->addWidget(globo);
    layout->addLayout(topo);
    layout->addWidget(montaCampos(corpo()));
    auto* divisao = new QLabel(corpo());
    divisao->setObjectName(QStringLiteral("imgBarraDivisao"));
    divisao->setScaledContents(true);
    divisao->setFixedHeight(4);
    layout->addWidget(divisao);
    ColocaImagens({{divisao, QStringLiteral("Barra_Divisao")}});

    layout->addWidget(new QLabel(QStringLiteral("Observações:"), corpo()));
    mmObservacao = new QPlainTextEdit(corpo());
    mmObservacao->setObjectName(QStringLiteral("mmObservacao"));
    // Stretch factor 1 gives the notes editor the height left over.
    layout->addWidget(mmObservacao, 1);

    lbCtrlS = new ParAtalho(QStringLiteral("Ctrl + S "), QStringLiteral(" Salvar"), corpo());
    lbCtrlS->setObjectName(QStringLiteral("lbCtrlS"));
    // Disabled at start; avaliaSalvar turns it on once the notes change.
    lbCtrlS->setEnabled(false);
    registraAtalho(QLatin1Char('S'), lbCtrlS);
    connect(lbCtrlS, &ParAtalho::acionado, this, &TIncAltClientes::lbCtrlSClick);
    auto* pares = new QHBoxLayout;
    pares->addStretch(1);
    pares->addWidget(lbCtrlS);
    layout->addLayout(pares);
    criaBarraStatus(BarraStatus::Estilo::ComIcone);

    connect(mmObservacao, &QPlainTextEdit::textChanged, this, &TIncAltClientes::avaliaSalvar);
    connect(cbFisJur, &QComboBox::currentIndexChanged, this, &TIncAltClientes::cbFisJurChange);
}

TIncAltClientes::~TIncAltClientes() = default;

// Six grid columns: captions in 0, 2 and 4, fields in 1, 3 and 5, with columns 1 and 3 stretching
// 1 and column 5 stretching 2.
QWidget* TIncAltClientes::montaCampos(QWidget* pai)
{
    // Everything here is shown, not edited: the record comes from the distributor.
    auto* area = new QGroupBox(pai);
    area->setObjectName(QStringLiteral("pDados"));
    auto* grade = new QGridLayout(area);
    grade->setHorizontalSpacing(6);

    edCodigo = somenteLeitura(Campos::Maiusculo(QStringLiteral("edCodigo"), 10, area));
    edRazao = somenteLeitura(Campos::Maiusculo(QStringLiteral("edRazao"), 60, area));
    edFantasia = somenteLeitura(Campos::Maiusculo(QStringLiteral("edFantasia"), 60, area));
    cbFisJur = caixa(QStringLiteral("cbFisJur"), area);
    cbFisJur->addItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});

    pFisica = new QWidget(area);
    pFisica->setObjectName(QStringLiteral("pFisica"));
    auto* fisica = new QHBoxLayout(pFisica);
    fisica->setContentsMargins(0, 0, 0, 0);
    edRG = somenteLeitura(Campos::Texto(QStringLiteral("edRG"), 19, pFisica));
    meCPF = somenteLeitura(Campos::Mascarado(QStringLiteral("meCPF"), Campos::Mascara::CPF, pFisica));
    fisica->addWidget(new QLabel(QStringLiteral("RG:"), pFisica));
    fisica->addWidget(edRG, 1);
    fisica->addWidget(new QLabel(QStringLiteral("CPF:"), pFisica));
    fisica->addWidget(meCPF, 1);

    pJuridica = new QWidget(area);
    pJuridica->setObjectName(QStringLiteral("pJuridica"));
    auto* juridica = new QHBoxLayout(pJuridica);
    juridica->setContentsMargins(0, 0, 0, 0);
    meCNPJ = somenteLeitura(Campos::Mascarado(QStringLiteral("meCNPJ"), Campos::Mascara::CNPJ, pJuridica));
    edInsc_Estadual = somenteLeitura(Campos::Texto(QStringLiteral("edInsc_Estadual"), 19, pJuridica));
    juridica->addWidget(new QLabel(QStringLiteral("CNPJ:"), pJuridica));
    juridica->addWidget(meCNPJ, 1);
    juridica->addWidget(new QLabel(QStringLiteral("Inscrição:"), pJuridica));
    juridica->addWidget(edInsc_Estadual, 1);

    edEmail = somenteLeitura(Campos::Texto(QStringLiteral("edEmail"), 40, area));
    lbEmail = alinhado(new RotuloEmail(QStringLiteral("E-mail:"), edEmail, area));
    edTraInicial = somenteLeitura(Campos::Maiusculo(QStringLiteral("edTraInicial"), 10, area));
    cbTraInicial = caixa(QStringLiteral("cbTraInicial"), area);
    edUltima_Compra = somenteLeitura(Campos::Texto(QStringLiteral("edUltima_Compra"), 0, area));
    edV_Ultima_Compra = somenteLeitura(Campos::Texto(QStringLiteral("edV_Ultima_Compra"), 0, area));
    edV_Ultima_Compra->setAlignment(Qt::AlignRight);
    edEndereco = somenteLeitura(Campos::Maiusculo(QStringLiteral("edEndereco"), 60, area));
    edBairro = somenteLeitura(Campos::Maiusculo(QStringLiteral("edBairro"), 40, area));
    edCidade = somenteLeitura(Campos::Maiusculo(QStringLiteral("edCidade"), 40, area));
    meCep = somenteLeitura(Campos::Mascarado(QStringLiteral("meCep"), Campos::Mascara::CEP, area));
    edUF = somenteLeitura(Campos::Maiusculo(QStringLiteral("edUF"), 2, area));
    cbUF = caixa(QStringLiteral("cbUF"), area);
    meFone1 = somenteLeitura(Campos::Mascarado(QStringLiteral("meFone1"), Campos::Mascara::Fone, area));
    meFone2 = somenteLeitura(Campos::Mascarado(QStringLiteral("meFone2"), Campos::Mascara::Fone, area));
    meFone3 = somenteLeitura(Campos::Mascarado(QStringLiteral("meFone3"), Campos::Mascara::Fone, area));
    meFax = somenteLeitura(Campos::Mascarado(QStringLiteral("meFax"), Campos::Mascara::Fone, area));

    // Link-styled labels without an action of their own.
    auto* lbTransportadora = alinhado(new RotuloLink(QStringLiteral("Transportadora:"), area));
    auto* lbUltimaCompra = alinhado(new RotuloLink(QStringLiteral("Última Compra:"), area));
    auto* lbValorUltimaCompra = alinhado(new RotuloLink(QStringLiteral("Valor Última Compra:"), area));

    int l = 0;
    grade->addWidget(rotulo(QStringLiteral("Código:"), area), l, 0);
    grade->addWidget(edCodigo, l, 1);
    grade->addWidget(rotulo(QStringLiteral("Física/Jurídica:"), area), l, 2);
    grade->addWidget(cbFisJur, l, 3);
    // pFisica and pJuridica share the same cell; cbFisJurChange keeps exactly one of them visible.
    grade->addWidget(pFisica, l, 4, 1, 2);
    grade->addWidget(pJuridica, l, 4, 1, 2);
    ++l;
    grade->addWidget(rotulo(QStringLiteral("Razão Social:"), area), l, 0);
    grade->addWidget(edRazao, l, 1, 1, 5);
    ++l;
    grade->addWidget(rotulo(QStringLiteral("Fantasia:"), area), l, 0);
    grade->addWidget(edFantasia, l, 1, 1, 5);
    ++l;
    grade->addWidget(lbEmail, l, 0);
    grade->addWidget(edEmail, l, 1, 1, 3);
    grade->addWidget(lbTransportadora, l, 4);
    auto* transportadora = new QHBoxLayout;
    transportadora->addWidget(edTraInicial);
    transportadora->addWidget(cbTraInicial, 1);
    grade->addLayout(transportadora, l, 5);
    ++l;
    grade->addWidget(lbUltimaCompra, l, 0);
    grade->addWidget(edUltima_Compra, l, 1);
    grade->addWidget(lbValorUltimaCompra, l, 2);
    grade->addWidget(edV_Ultima_Compra, l, 3);
    ++l;
    grade->addWidget(rotulo(QStringLiteral("Endereço:"), area), l, 0);
    grade->addWidget(edEndereco, l, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Bairro:"), area), l, 4);
    grade->addWidget(edBairro, l, 5);
    ++l;
    grade->addWidget(rotulo(QStringLiteral("Cidade:"), area), l, 0);
    grade->addWidget(edCidade, l, 1);
    grade->addWidget(rotulo(QStringLiteral("Cep:"), area), l, 2);
    grade->addWidget(meCep, l, 3);
    grade->addWidget(rotulo(QStringLiteral("UF:"), area), l, 4);
    auto* uf = new QHBoxLayout;
    uf->addWidget(edUF);
    uf->addWidget(cbUF, 1);
    grade->addLayout(uf, l, 5);
    ++l;
    grade->addWidget(rotulo(QStringLiteral("Fone:"), area), l, 0);
    grade->addWidget(meFone1, l, 1);
    grade->addWidget(rotulo(QStringLiteral("Fone:"), area), l, 2);
    grade->addWidget(meFone2, l, 3);
    grade->addWidget(rotulo(QStringLiteral("Fone:"), area), l, 4);
    grade->addWidget(meFone3, l, 5);
    ++l;
    grade->addWidget(rotulo(QStringLiteral("Fax:"), area), l, 0);
    grade->addWidget(meFax, l, 1);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    grade->setColumnStretch(5, 2);
    return area;
}

// The base handler runs first; `mostrada_` makes the fill happen on the first show only, so hiding
// and showing again keeps the notes being edited.
void TIncAltClientes::showEvent(QShowEvent* evento)
{
    TelaBase::showEvent(evento);
    if (!mostrada_)
        FormShow();
}

// Without a list, IncAlt, Tabela and the others keep their defaults and `linha_` stays empty, so
// every field and the notes come out blank.
void TIncAltClientes::FormShow()
{
    mostrada_ = true;
    if (lista_) {
        IncAlt = lista_->IncAlt;
        Tabela = lista_->Tabela;
        Campo = lista_->Campo;
        CampoID = lista_->CampoID;
        CodigoID = lista_->CodigoID;
        linha_ = lista_->linhaAtual();
    }
    setWindowTitle(QStringLiteral("Consulta ") + CampoID);
    // A column the row lacks yields an empty string, not an error.
    const auto texto = [this](const char* coluna) { return linha_.value(QLatin1String(coluna)).toString(); };
    Conceito = linha_.value(QStringLiteral("CONCEITO")).toInt();
    Vendedor = linha_.value(QStringLiteral("VENDEDOR")).toInt();
    Representante = linha_.value(QStringLiteral("REPRESENTANTE")).toInt();
    Transportadora = linha_.value(QStringLiteral("TRANSPORTADORA")).toInt();

    edCodigo->setText(texto("COD_CLIENTE"));
    edRazao->setText(texto("RAZAO"));
    edFantasia->setText(texto("FANTASIA"));
    // Trimmed so a padded "F " still counts; any other value, empty included, selects Jurídica
    // (index 1).
    const bool fisica = texto("FIS_JUR").trimmed() == QLatin1String("F");
    {
        // Blocked so cbFisJurChange does not clear fields while the panel's values are being set;
        // the explicit call at 542 then sets panel visibility even when the index did not change
        // and no signal would have fired.
        const QSignalBlocker bloqueio(cbFisJur);
        cbFisJur->setCurrentIndex(fisica ? 0 : 1);
    }
    if (fisica) {
        edRG->setText(texto("RG"));
        meCPF->setText(texto("CPF"));
    } else {
        meCNPJ->setText(texto("CNPJ"));
        edInsc_Estadual->setText(texto("INSC_ESTADUAL"));
    }
    cbFisJurChange();

    edEmail->setText(texto("EMAIL").toLower());
    QPalette paleta = edEmail->palette();
    // Blue only when the lower-cased address contains '@'; otherwise black.
    paleta.setColor(QPalette::Text, edEmail->text().contains(QLatin1Char('@')) ? Cores::Azul : Cores::Preto);
    edEmail->setPalette(paleta);

    edTraInicial->setText(texto("COD_TRANSPORTADORA"));
    cbTraInicial->clear();
    // The carrier combo gets its single item only when there is a carrier code; otherwise it stays
    // empty.
    if (!edTraInicial->text().isEmpty()) {
        cbTraInicial->addItem(texto("RAZAOTRANSPORTADORA"));
        cbTraInicial->setCurrentIndex(0);
    }
    edUltima_Compra->setText(FormataValor(linha_.value(QStringLiteral("ULTIMA_COMPRA")), Formato::Data));
    edV_Ultima_Compra->setText(FormataValor(linha_.value(QStringLiteral("V_ULTIMA_COMPRA")), Formato::Dinheiro));
    edEndereco->setText(texto("ENDERECO"));
    edBairro->setText(texto("BAIRRO"));
    edCidade->setText(texto("CIDADE"));
    meCep->setText(texto("CEP"));
    edUF->setText(texto("UF"));
    meFone1->setText(texto("FONE1"));
    meFone2->setText(texto("FONE2"));
    meFone3->setText(texto("FONE3"));
    meFax->setText(texto("FAX"));

    // The notes read uses its own transaction on dbCorvanta, confirmed after the editor is filled.
    ListaPesquisa::executa([this] {
        fb::Transacao transacao(c_.dbCorvanta);
        fb::TransacaoGuarda guarda(transacao);
        // The list reads its rows without their notes, so they come from the table.
        QString observacao;
        // Key 0 is a real row: the shop itself.
        if (!linha_.isEmpty()) {
            fb::Comando notas(c_.dbCorvanta, QStringLiteral("SELECT OBS FROM CLIENTES WHERE CLIENTE = :CLIENTE"));
            notas.parametro(QStringLiteral("CLIENTE"), CodigoID);
            notas.abre(transacao);
            if (!notas.fim())
                observacao = notas.campo(0).texto();
            notas.fecha();
        }
        mmObservacao->setPlainText(observacao);
        guarda.confirma();
    });
    // Passes the trimmed state code; an empty code leaves the blank item selected.
    ListaPesquisa::executa([this] { preencheUF(edUF->text().trimmed()); });
    // setPlainText at 581 emits textChanged, which runs avaliaSalvar and could enable Save; this
    // turns it back off so only a user edit enables it.
    lbCtrlS->setEnabled(false);
}

// The combo list is read from UFS only while the combo is empty, with a blank first item. Each
// call resets to that blank item, then looks up the code's description and selects the matching
// item. For example, a code with no UFS row warns "UF inválido." and leaves the blank selected; a
// description missing from the combo makes findText return -1, which qMax turns into index 0.
void TIncAltClientes::preencheUF(const QString& uf)
{
    fb::Transacao transacao(c_.dbCorvanta);
    fb::TransacaoGuarda guarda(transacao);
    if (cbUF->count() == 0) {
        cbUF->addItem(QString());
        fb::Comando estados(c_.dbCorvanta, QStringLiteral("SELECT DESCRICAO FROM UFS"));
        for (estados.abre(transacao); !estados.fim(); estados.proximo())
            cbUF->addItem(estados.campo(0).texto());
        estados.fecha();
    }
    cbUF->setCurrentIndex(0);
    if (!uf.isEmpty()) {
        fb::Comando estado(c_.dbCorvanta, QStringLiteral("SELECT DESCRICAO FROM UFS\n WHERE COD_UF = :COD_UF"));
        estado.parametro(QStringLiteral("COD_UF"), uf);
        estado.abre(transacao);
        if (estado.fim())
            mensagens().aviso(QStringLiteral("UF inválido."));
        else
            cbUF->setCurrentIndex(qMax(0, cbUF->findText(estado.campo(0).texto())));
        estado.fecha();
    }
    guarda.confirma();
}

// Index 0 is Física. Clearing the hidden panel's fields keeps values of the other kind of person
// off screen.
void TIncAltClientes::cbFisJurChange()
{
    const bool fisica = cbFisJur->currentIndex() == 0;
    pFisica->setVisible(fisica);
    pJuridica->setVisible(!fisica);
    if (fisica) {
        meCNPJ->clear();
        edInsc_Estadual->clear();
    } else {
        edRG->clear();
        meCPF->clear();
    }
}

// Needs a code and a Razão Social that is not only spaces; "   " keeps Save disabled.
void TIncAltClientes::avaliaSalvar()
{
    lbCtrlS->setEnabled(!edCodigo->text().isEmpty() && !edRazao->text().trimmed().isEmpty());
}

void TIncAltClientes::lbCtrlSClick()
{
    // Focus leaves the current widget before anything is read for the write.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    QVariantHash valores;
    // Values come from the row as read, not from the displayed fields.
    for (const QString& coluna : ColunasCadastroCliente())
        valores.insert(coluna, linha_.value(coluna));
    // Whole seconds, as the change stamp has always been kept.
    const QDateTime agora = QDateTime::currentDateTime();
    // Drops the milliseconds: 10:15:42.873 is stored as 10:15:42.
    const QDateTime alteracao(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    GravacaoCliente resultado = GravacaoCliente::Gravada;
    // When executa reports failure, the handler returns with no message and the screen stays open.
    if (!ListaPesquisa::executa([&] {
            resultado = GravaCadastroCliente(c_, CodigoID, valores, mmObservacao->toPlainText(), alteracao,
                                             Globais::atual().CodCliente);
        }))
        return;
    // Both failure results show their message and return, so the screen stays open with the notes
    // as typed.
    switch (resultado) {
    case GravacaoCliente::CodigoJaCadastrado:
        mensagens().informacao(QStringLiteral("Código já cadastrado."));
        return;
    case GravacaoCliente::ClienteNaoEncontrado:
        mensagens().informacao(QStringLiteral("Cliente não encontrado."));
        return;
    case GravacaoCliente::Gravada:
        break;
    }
    mensagens().informacao(QStringLiteral("Operação executada com sucesso!"));
    // The reload runs only while the list still exists and its grid is visible.
    if (lista_ && lista_->DBGrid1->isVisible())
        lista_->RecarregaNaPosicao();
    // close runs closeEvent below, which tells the list the record has closed.
    close();
}

// The list is told only when the base handler leaves the close accepted.
void TIncAltClientes::closeEvent(QCloseEvent* evento)
{
    TelaBase::closeEvent(evento);
    if (evento->isAccepted() && lista_)
        lista_->RegistroFechado();
}
