#include "orders/EntradaRapida_f.h"

#include "data/ConjuntoDados.h"
#include "data/Mensagens.h"
#include "orders/IncAltPedVendas_f.h"
#include "orders/LigacoesPedido.h"
#include "ui/ParAtalho.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString PerguntaForaDeLinha = QStringLiteral("Produto fora de linha. Confirma inclusão");

// Stands in for the message service while the lines go through the screen: the last text shown
// is the current line's reason; the out-of-line question is asked once of the user.
class MensagensDaEntrada : public Mensagens
{
public:
    explicit MensagensDaEntrada(Mensagens& usuario) : usuario_(usuario), anterior_(&mensagens())
    {
        defineMensagens(this);
    }
    ~MensagensDaEntrada() override { defineMensagens(anterior_); }

    void informacao(const QString& texto) override { ultima_ = texto; }
    void aviso(const QString& texto) override { ultima_ = texto; }
    void erro(const QString& texto) override { ultima_ = texto; }
    bool pergunta(const QString& texto) override
    {
        if (texto != PerguntaForaDeLinha)
            return usuario_.pergunta(texto);
        if (!foraDeLinha_)
            foraDeLinha_ = usuario_.pergunta(
                QStringLiteral("Há produtos fora de linha na lista. Confirma a inclusão de todos eles?"));
        if (!*foraDeLinha_)
            ultima_ = QStringLiteral("Produto fora de linha: inclusão não confirmada.");
        return *foraDeLinha_;
    }
    std::optional<QString> entrada(const QString&, const QString&, const QString&) override { return std::nullopt; }

    void limpa() { ultima_.clear(); }
    const QString& ultima() const { return ultima_; }

private:
    Mensagens& usuario_;
    Mensagens* anterior_;
    QString ultima_;
    std::optional<bool> foraDeLinha_;
};

} // namespace

int ResumoEntradaRapida::adicionadas() const
{
    return int(std::count_if(linhas.cbegin(), linhas.cend(), [](const LinhaProcessada& l) { return l.adicionada; }));
}

ResumoEntradaRapida AdicionaEntradaRapida(TIncAltPedVendas& pedido, const QList<LinhaEntrada>& linhas,
                                          Mensagens& usuario)
{
    ResumoEntradaRapida resumo;
    MensagensDaEntrada coleta(usuario);
    LigacoesPedido& ligacoes = ligacoesPedido();
    const auto abreProdutos = std::exchange(ligacoes.abreProdutosPesquisando, {});
    for (const LinhaEntrada& l : linhas) {
        LinhaProcessada p{l};
        if (!l.erro.isEmpty()) {
            p.motivo = l.erro;
            resumo.linhas.append(p);
            continue;
        }
        coleta.limpa();
        const int antes = pedido.cdGrid1()->quantidade();
        pedido.edProInicial->setText(l.codigo);
        pedido.edProInicialExit();
        if (pedido.produtoAtual && l.quantidade) {
            pedido.aeQtde->setText(*l.quantidade);
            pedido.aeQtdeExit();
        }
        // A product step or quantity step that had something to say refuses the line.
        if (pedido.produtoAtual && coleta.ultima().isEmpty()) {
            p.quantidade = pedido.aeQtde->text();
            pedido.HabilitaAdicionar();
            pedido.btnAdicionarClick();
            p.adicionada = pedido.cdGrid1()->quantidade() > antes;
        }
        if (!p.adicionada)
            p.motivo = coleta.ultima().isEmpty() ? QStringLiteral("Produto não adicionado.") : coleta.ultima();
        resumo.linhas.append(p);
    }
    ligacoes.abreProdutosPesquisando = abreProdutos;
    pedido.edProInicial->clear();
    return resumo;
}

std::function<QString(QWidget*)> TEntradaRapida::EscolheArquivo = [](QWidget* dono) {
    return QFileDialog::getOpenFileName(dono, QStringLiteral("Abrir Lista de Produtos"), QString(),
                                        QStringLiteral("Listas (*.csv *.txt);;Todos os arquivos (*)"));
};

TEntradaRapida::TEntradaRapida(TIncAltPedVendas* pedido, QWidget* parent)
    : TelaBase(parent), pedido_(pedido)
{
    setObjectName(NomeForm);
    setWindowTitle(QStringLiteral("Entrada Rápida de Itens"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(640, 560);

    auto* layout = new QVBoxLayout(corpo());
    auto* instrucao = new QLabel(QStringLiteral("Cole, digite ou leia com o leitor um produto por linha: "
                                                "código e quantidade (sem quantidade, uma embalagem)."),
                                 corpo());
    instrucao->setWordWrap(true);
    layout->addWidget(instrucao);
    mmLista = new QPlainTextEdit(corpo());
    mmLista->setObjectName(QStringLiteral("mmLista"));
    mmLista->setTabChangesFocus(false);
    layout->addWidget(mmLista, 2);

    auto* botoes = new QHBoxLayout;
    btAbrirArquivo = new QPushButton(QStringLiteral("Abrir Arquivo..."), corpo());
    btAbrirArquivo->setObjectName(QStringLiteral("btAbrirArquivo"));
    btAdicionar = new QPushButton(QStringLiteral("Adicionar ao Pedido"), corpo());
    btAdicionar->setObjectName(QStringLiteral("btAdicionar"));
    // Ctrl+A stays the text's select-all.
    auto* lbCtrlI = new ParAtalho(QStringLiteral("Ctrl + I "), QStringLiteral(" Incluir"), corpo());
    lbCtrlI->setObjectName(QStringLiteral("lbCtrlI"));
    registraAtalho(QLatin1Char('I'), lbCtrlI);
    botoes->addWidget(btAbrirArquivo);
    botoes->addStretch(1);
    botoes->addWidget(lbCtrlI);
    botoes->addWidget(btAdicionar);
    layout->addLayout(botoes);

    lbResumo = new QLabel(corpo());
    lbResumo->setObjectName(QStringLiteral("lbResumo"));
    layout->addWidget(lbResumo);
    grResultado = new QTableWidget(0, 4, corpo());
    grResultado->setObjectName(QStringLiteral("grResultado"));
    grResultado->setHorizontalHeaderLabels(
        {QStringLiteral("Linha"), QStringLiteral("Código"), QStringLiteral("Qtde."), QStringLiteral("Situação")});
    grResultado->horizontalHeader()->setStretchLastSection(true);
    grResultado->verticalHeader()->hide();
    grResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grResultado, 3);

    connect(btAdicionar, &QPushButton::clicked, this, &TEntradaRapida::btAdicionarClick);
    connect(lbCtrlI, &ParAtalho::acionado, this, &TEntradaRapida::btAdicionarClick);
    connect(btAbrirArquivo, &QPushButton::clicked, this, &TEntradaRapida::btAbrirArquivoClick);
    mmLista->setFocus();
}

void TEntradaRapida::btAbrirArquivoClick()
{
    const QString arquivo = EscolheArquivo(this);
    if (arquivo.isEmpty())
        return;
    const std::optional<QString> texto = LeArquivoEntradaRapida(arquivo);
    if (!texto) {
        mensagens().erro(QStringLiteral("Não foi possível ler o arquivo ") + arquivo);
        return;
    }
    mmLista->setPlainText(*texto);
}

void TEntradaRapida::btAdicionarClick()
{
    if (!pedido_) {
        mensagens().informacao(QStringLiteral("O pedido foi fechado."));
        return;
    }
    const QList<LinhaEntrada> linhas = LeEntradaRapida(mmLista->toPlainText());
    if (linhas.isEmpty()) {
        mensagens().informacao(QStringLiteral("Nenhum produto na lista."));
        mmLista->setFocus();
        return;
    }
    if (pedido_->cepVazio()) {
        mensagens().informacao(QStringLiteral("Digitar o CEP antes de adicionar o Produto"));
        pedido_->focaCep();
        return;
    }
    btAdicionar->setEnabled(false);
    const ResumoEntradaRapida resumo = AdicionaEntradaRapida(*pedido_, linhas, mensagens());
    btAdicionar->setEnabled(true);
    mostraResumo(resumo);
    // What was refused stays in the list, to be corrected and added again.
    QStringList recusadas;
    for (const LinhaProcessada& l : resumo.linhas) {
        if (!l.adicionada)
            recusadas << l.entrada.texto;
    }
    mmLista->setPlainText(recusadas.join(QLatin1Char('\n')));
}

void TEntradaRapida::mostraResumo(const ResumoEntradaRapida& resumo)
{
    lbResumo->setText(QStringLiteral("%1 item(ns) adicionado(s), %2 recusado(s).")
                          .arg(resumo.adicionadas())
                          .arg(resumo.recusadas()));
    grResultado->setRowCount(int(resumo.linhas.size()));
    for (int i = 0; i < resumo.linhas.size(); ++i) {
        const LinhaProcessada& l = resumo.linhas[i];
        const QString situacao = l.adicionada ? QStringLiteral("Adicionado") : l.motivo;
        const QStringList celulas = {QString::number(l.entrada.numero), l.entrada.codigo,
                                     l.adicionada ? l.quantidade : l.entrada.quantidade.value_or(QString()), situacao};
        for (int coluna = 0; coluna < celulas.size(); ++coluna) {
            auto* item = new QTableWidgetItem(celulas[coluna]);
            if (!l.adicionada)
                item->setForeground(Qt::red);
            grResultado->setItem(i, coluna, item);
        }
    }
}

TEntradaRapida* AbreEntradaRapida(TIncAltPedVendas* pedido)
{
    if (!pedido)
        return nullptr;
    // One list per order: asking again brings the open one back.
    auto* tela = pedido->findChild<TEntradaRapida*>(QString(), Qt::FindDirectChildrenOnly);
    if (!tela)
        tela = new TEntradaRapida(pedido, pedido);
    tela->show();
    tela->raise();
    tela->activateWindow();
    return tela;
}
