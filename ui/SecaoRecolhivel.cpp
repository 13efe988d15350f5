/*
 * Collapses and expands a section widget from a header button and remembers the section's starting
 * height limits so that expanding restores them. Every state change goes through aplica, which
 * sets the height, the enabled state and the header icon together.
 */
#include "ui/SecaoRecolhivel.h"

#include "ui/Imagens.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

// The limits are read here, before aplica may shrink the section to 1 pixel; read later they would
// hold the collapsed size.
SecaoRecolhivel::SecaoRecolhivel(QAbstractButton* cabecalho, QWidget* secao, bool expandida)
    : QObject(cabecalho), cabecalho_(cabecalho), secao_(secao), alturaMinima_(secao->minimumHeight()),
      alturaMaxima_(secao->maximumHeight()), expandida_(expandida)
{
    connect(cabecalho_, &QAbstractButton::clicked, this, &SecaoRecolhivel::alterna);
    aplica();
}

void SecaoRecolhivel::alterna()
{
    expandida_ ? recolhe() : expande();
}

void SecaoRecolhivel::expande()
{
    expandida_ = true;
    aplica();
    for (QWidget* w = secao_->parentWidget(); w; w = w->parentWidget()) {
        if (auto* rolagem = qobject_cast<QScrollArea*>(w)) {
            // After the layout has given the section its height back.
            QTimer::singleShot(0, rolagem, [rolagem, secao = QPointer<QWidget>(secao_)] {
                if (secao)
                    rolagem->ensureWidgetVisible(secao);
            });
            break;
        }
    }
}

void SecaoRecolhivel::recolhe()
{
    expandida_ = false;
    aplica();
}

void SecaoRecolhivel::aplica()
{
    if (expandida_) {
        secao_->setMinimumHeight(alturaMinima_);
        secao_->setMaximumHeight(alturaMaxima_);
    } else {
        secao_->setFixedHeight(1);
    }
    secao_->setEnabled(expandida_);
    cabecalho_->setIcon(QIcon(ImagemCompartilhada(imagemAtual())));
}
