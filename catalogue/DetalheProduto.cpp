/*
 * A group box that shows one product as bold, mouse-selectable value labels beside right-aligned
 * captions in a four-column grid. mostra fills every label from one row of a ConjuntoDados,
 * formatting quantities and money and taking the availability text and colour from FaixaDoEstoque.
 * limpa empties the texts.
 */
#include "catalogue/DetalheProduto.h"

#include "catalogue/FaixaEstoque.h"
#include "data/ConjuntoDados.h"
#include "data/FormatoValor.h"
#include "ui/Cores.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

namespace {

QLabel* rotulo(const QString& texto, QWidget* pai)
{
    auto* r = new QLabel(texto, pai);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

// Each value label is named after its field and keeps at least 40 pixels of width even when empty.
QLabel* valor(const QString& nome, QWidget* pai)
{
    auto* v = new QLabel(pai);
    v->setObjectName(nome);
    QFont fonte = v->font();
    fonte.setBold(true);
    v->setFont(fonte);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->setMinimumWidth(40);
    return v;
}

// The switch covers every band. Texto breaks out to the application's own window text colour, so
// plain availability shows in the default colour.
QColor corDaFaixa(FaixaEstoque::Cor cor)
{
    switch (cor) {
    case FaixaEstoque::Cor::Vermelho: return Cores::Vermelho;
    case FaixaEstoque::Cor::Marinho: return Cores::Marinho;
    case FaixaEstoque::Cor::Texto: break;
    }
    return QApplication::palette().color(QPalette::WindowText);
}

} // namespace

DetalheProduto::DetalheProduto(QWidget* parent) : QGroupBox(QStringLiteral("Produto"), parent)
{
    auto* grade = new QGridLayout(this);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(2);
    grade->setContentsMargins(10, 6, 10, 6);
    lbCodigo = valor(QStringLiteral("lbCodigo"), this);
    lbEmb = valor(QStringLiteral("lbEmb"), this);
    lbUnidade = valor(QStringLiteral("lbUnidade"), this);
    lbPrecoL = valor(QStringLiteral("lbPrecoL"), this);
    lbPromocao = valor(QStringLiteral("lbPromocao"), this);
    lbCod_Original = valor(QStringLiteral("lbCod_Original"), this);
    lbDescricao = valor(QStringLiteral("lbDescricao"), this);
    lbDescricao2 = valor(QStringLiteral("lbDescricao2"), this);
    lbAplicacao = valor(QStringLiteral("lbAplicacao"), this);
    lbGrupo = valor(QStringLiteral("lbGrupo"), this);
    lbCod_Produto_For = valor(QStringLiteral("lbCod_Produto_For"), this);
    lbRazao_For = valor(QStringLiteral("lbRazao_For"), this);
    lbDisponivel = valor(QStringLiteral("lbDisponivel"), this);
    QFont grande = lbDisponivel->font();
    // Makes the availability text 20% larger than the other values; for example, 9 points becomes
    // 10.8.
    grande.setPointSizeF(grande.pointSizeF() * 1.2);
    lbDisponivel->setFont(grande);

    // linha places two caption and value pairs across columns 0 to 3. larga lets one value span
    // columns 1 to 3 for long texts.
    const auto linha = [&](int l, const QString& a, QLabel* va, const QString& b, QLabel* vb) {
        grade->addWidget(rotulo(a, this), l, 0);
        grade->addWidget(va, l, 1);
        grade->addWidget(rotulo(b, this), l, 2);
        grade->addWidget(vb, l, 3);
    };
    const auto larga = [&](int l, const QString& a, QLabel* va) {
        grade->addWidget(rotulo(a, this), l, 0);
        grade->addWidget(va, l, 1, 1, 3);
    };
    linha(0, QStringLiteral("Código:"), lbCodigo, QStringLiteral("Cód. Original:"), lbCod_Original);
    linha(1, QStringLiteral("Emb.:"), lbEmb, QStringLiteral("Unid.:"), lbUnidade);
    linha(2, QStringLiteral("Preço L.:"), lbPrecoL, QStringLiteral("Promoção:"), lbPromocao);
    larga(3, QStringLiteral("Descrição:"), lbDescricao);
    larga(4, QStringLiteral("Descrição 2:"), lbDescricao2);
    larga(5, QStringLiteral("Aplicação:"), lbAplicacao);
    linha(6, QStringLiteral("Grupo:"), lbGrupo, QStringLiteral("Cód. Produto For.:"), lbCod_Produto_For);
    larga(7, QStringLiteral("Fornecedor:"), lbRazao_For);
    // Availability takes a whole row, centred. Row 8 absorbs spare height, and the stretch on
    // columns 1 and 3 gives spare width to the values rather than the captions.
    grade->addWidget(lbDisponivel, 8, 0, 1, 4, Qt::AlignCenter);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    grade->setRowStretch(8, 1);
}

void DetalheProduto::mostra(const ConjuntoDados& conjunto, int linha)
{
    const auto texto = [&](const char* coluna) { return conjunto.texto(linha, QLatin1String(coluna)); };
    // Money and quantity columns pass through FormataValor. The others are shown as the set's text
    // for that column.
    const auto formatado = [&](const char* coluna, Formato formato) {
        return FormataValor(conjunto.valor(linha, QLatin1String(coluna)), formato);
    };
    lbCodigo->setText(texto("COD_PRODUTO"));
    lbEmb->setText(formatado("EMBALAGEM", Formato::Quantidade));
    lbUnidade->setText(texto("UNIDADE"));
    lbPrecoL->setText(formatado("PrecoLiquidoGrid", Formato::Dinheiro));
    lbPromocao->setText(formatado("PROMOCAO", Formato::Dinheiro));
    lbCod_Original->setText(texto("COD_ORIGINAL"));
    lbDescricao->setText(texto("DESCRICAO"));
    lbDescricao2->setText(texto("DESCRICAO2"));
    lbAplicacao->setText(texto("APLICACAO"));
    lbGrupo->setText(texto("DESCRICAOGRUPO"));
    lbCod_Produto_For->setText(texto("COD_PRODUTO_FOR"));
    lbRazao_For->setText(texto("RAZAO_FOR"));
    // The stock number and the ESTCON text together choose the band. A null stock converts to 0.
    const FaixaEstoque faixa = FaixaDoEstoque(conjunto.valor(linha, QStringLiteral("ESTOQUE")).toDouble(), texto("ESTCON"));
    lbDisponivel->setText(faixa.detalhe);
    // Only this label's text colour changes. It is set again on every call, so the previous
    // product's colour never stays behind.
    QPalette paleta = lbDisponivel->palette();
    paleta.setColor(QPalette::WindowText, corDaFaixa(faixa.corDetalhe));
    lbDisponivel->setPalette(paleta);
}

void DetalheProduto::limpa()
{
    // Only the texts are cleared. The availability colour stays until the next mostra sets it
    // again.
    for (QLabel* l : {lbCodigo, lbEmb, lbUnidade, lbPrecoL, lbPromocao, lbCod_Original, lbDescricao, lbDescricao2,
                      lbAplicacao, lbGrupo, lbCod_Produto_For, lbRazao_For, lbDisponivel})
        l->clear();
}
