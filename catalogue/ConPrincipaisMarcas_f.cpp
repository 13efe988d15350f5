/*
 * Shows a white window with one panel of supplier logos per entry of `PaineisMarcas`, all built
 * hidden when the window is constructed. Each time the window is shown, only the panel whose name
 * matches the current company's panel becomes visible; if the company has none, every panel stays
 * hidden. Each logo button passes its supplier to `logoClick`, which opens the product browser
 * filtered on that supplier unless that browser is already open.
 */
#include "catalogue/ConPrincipaisMarcas_f.h"

#include "ui/BotaoImagem.h"
#include "ui/Formularios.h"
#include "data/Globais.h"
#include "catalogue/ConProdutos_f.h"
#include "catalogue/PainelMarcas.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Logo i goes to row i / 4 and column i % 4; for example, the sixth logo (i = 5) lands at row 1,
// column 1.
constexpr int LogosPorLinha = 4;

} // namespace

TConPrincipaisMarcas* TConPrincipaisMarcas::Abre(Compartilhados& compartilhados, QWidget* dono)
{
    return AbreUnica<TConPrincipaisMarcas>([&] { return new TConPrincipaisMarcas(compartilhados, dono); });
}

TConPrincipaisMarcas::TConPrincipaisMarcas(Compartilhados& compartilhados, QWidget* parent)
    : TelaBase(parent), c_(compartilhados)
{
    setObjectName(NomeForm);
    setWindowTitle(QStringLiteral("Principais Marcas"));
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(0, 0, 0, 0);
    for (const PainelMarcas& painel : PaineisMarcas())
        layout->addWidget(montaPainel(painel));
    resize(700, 320);
}

QWidget* TConPrincipaisMarcas::montaPainel(const PainelMarcas& dados)
{
    auto* painel = new QWidget(corpo());
    // `showEvent` compares this object name with the company's panel name to decide which panel to
    // show.
    painel->setObjectName(dados.nome);
    painel->hide();
    auto* layout = new QVBoxLayout(painel);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(16);
    if (!dados.titulo.isEmpty()) {
        auto* titulo = new QLabel(painel);
        titulo->setPixmap(QPixmap(dados.titulo));
        titulo->setAlignment(Qt::AlignCenter);
        layout->addWidget(titulo);
    }
    auto* instrucao = new QLabel(Instrucao, painel);
    instrucao->setAlignment(Qt::AlignCenter);
    QFont fonte = instrucao->font();
    fonte.setBold(true);
    instrucao->setFont(fonte);
    QPalette cor = instrucao->palette();
    cor.setColor(QPalette::WindowText, Globais::atual().CorTitulo);
    instrucao->setPalette(cor);
    layout->addWidget(instrucao);

    auto* grade = new QGridLayout;
    grade->setSpacing(14);
    for (int i = 0; i < dados.logos.size(); ++i) {
        const LogoMarca& logo = dados.logos.at(i);
        auto* botao = new BotaoImagem(logo.imagem, QString(), painel);
        // The object name is "img" followed by the supplier's name with its spaces removed.
        botao->setObjectName(QStringLiteral("img") + QString(logo.fornecedor).remove(QLatin1Char(' ')));
        botao->setToolTip(logo.fornecedor);
        botao->setFixedSize(botao->sizeHint());
        // The lambda captures the supplier text by value, so each button keeps its own supplier
        // after the loop's reference to the logo has gone.
        connect(botao, &QAbstractButton::clicked, this, [this, fornecedor = logo.fornecedor] { logoClick(fornecedor); });
        grade->addWidget(botao, i / LogosPorLinha, i % LogosPorLinha, Qt::AlignCenter);
    }
    layout->addLayout(grade);
    layout->addStretch(1);
    return painel;
}

void TConPrincipaisMarcas::showEvent(QShowEvent* evento)
{
    const PainelMarcas* painel = PainelDaEmpresa(Globais::atual().Empresa);
    // Only direct children of the body are visited, which are the panels added in the constructor.
    // Each one is shown only when `painel` exists and its name matches.
    for (QWidget* p : corpo()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        p->setVisible(painel && p->objectName() == painel->nome);
    TelaBase::showEvent(evento);
}

void TConPrincipaisMarcas::logoClick(const QString& fornecedor)
{
    // When `FormAberto` reports the product browser as open, no second browser is created and the
    // supplier filter is not applied.
    if (FormAberto(TConProdutos::NomeForm))
        return;
    TConProdutos::AbreFornecedor(c_, parentWidget(), fornecedor);
}
