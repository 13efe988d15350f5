/*
 * A clickable pair of bold labels, a key and its action. Hovering underlines both and turns the
 * action bright blue, and leaving returns it to navy. While the widget is enabled, a left click
 * released inside it, or a direct call to executa, emits acionado.
 */
#include "app/comum/ParAtalho.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

void pinta(QLabel* rotulo, const QColor& cor)
{
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::Active, QPalette::WindowText, cor);
    paleta.setColor(QPalette::Inactive, QPalette::WindowText, cor);
    rotulo->setPalette(paleta);
}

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
    // Starts in the unhighlighted look, so the fonts and colours are set before the first hover.
    destaca(false);
}

void ParAtalho::destaca(bool destacado)
{
    destacado_ = destacado;
    sublinha(tecla_, destacado);
    sublinha(acao_, destacado);
    pinta(acao_, destacado ? QColor(Qt::blue) : QColor(0x00, 0x00, 0x80));
}

bool ParAtalho::executa()
{
    // A disabled pair emits nothing, and the return value tells the caller whether the action ran.
    if (!isEnabled())
        return false;
    Q_EMIT acionado();
    return true;
}

void ParAtalho::enterEvent(QEnterEvent* evento)
{
    destaca(true);
    QWidget::enterEvent(evento);
}

void ParAtalho::leaveEvent(QEvent* evento)
{
    destaca(false);
    QWidget::leaveEvent(evento);
}

void ParAtalho::mousePressEvent(QMouseEvent* evento)
{
    // Accepting only the left press makes this widget receive the matching release. Other buttons
    // are ignored and pass on to the parent.
    evento->setAccepted(evento->button() == Qt::LeftButton);
}

void ParAtalho::mouseReleaseEvent(QMouseEvent* evento)
{
    // Only a release still inside the widget runs the action, so dragging off the pair cancels the
    // click.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        executa();
    QWidget::mouseReleaseEvent(evento);
}
