#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

// A section opened and closed by the plus/minus picture of its header. Collapsed, the section
// is 1 pixel high and disabled and the header shows "Mais"; expanded, it has its own height
// back, is enabled, shows "Menos" and is scrolled into view. The tag holds the state
// (1 expanded, 0 collapsed).
class SecaoRecolhivel : public QObject
{
    Q_OBJECT

public:
    // The section's current minimum and maximum heights are its own height.
    SecaoRecolhivel(QAbstractButton* cabecalho, QWidget* secao, bool expandida = true);

    int tag() const { return expandida_ ? 1 : 0; }
    bool expandida() const { return expandida_; }
    QString imagemAtual() const { return expandida_ ? QStringLiteral("Menos") : QStringLiteral("Mais"); }

    void alterna();
    void expande();
    void recolhe();

private:
    void aplica();

    QAbstractButton* cabecalho_;
    QWidget* secao_;
    int alturaMinima_;
    int alturaMaxima_;
    bool expandida_;
};
