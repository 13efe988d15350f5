/*
 * Builds a clickable shortcut pair from two bold labels in a margin-free row. A RealceMouse on the
 * widget sends hover changes to destaca and left clicks to executa, which emits acionado only
 * while the widget is enabled.
 */
#include "ui/ParAtalho.h"

#include "ui/Cores.h"
#include "ui/RealceMouse.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

void sublinha(QLabel* rotulo, bool sublinhado)
{
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    fonte.setUnderline(sublinhado);
    rotulo->setFont(fonte);
}

} // namespace

ParAtalho::ParAtalho(const QString& tecla, const QString& acao, QWidget* parent)
    : QWidget(parent), tecla_(new QLabel(tecla, this)), acao_(new QLabel(acao, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tecla_);
    layout->addWidget(acao_);
    setCursor(Qt::PointingHandCursor);
    // The filter's QObject parent is this widget, so it is destroyed together with the pair.
    new RealceMouse(this, [this](bool sobre) { destaca(sobre); }, [this] { executa(); });
    destaca(false);
}

void ParAtalho::destaca(bool destacado)
{
    destacado_ = destacado;
    sublinha(tecla_, destacado);
    sublinha(acao_, destacado);
    PintaTexto(acao_, destacado ? Cores::Azul : Cores::Marinho);
}

bool ParAtalho::executa()
{
    if (!isEnabled())
        return false;
    Q_EMIT acionado();
    return true;
}
