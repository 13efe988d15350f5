#pragma once

#include <QPixmap>
#include <QStringList>
#include <QWidget>

// The status bar of the screens: panels of 120 and 70 pixels and a last one taking the rest;
// panel 1 widens to show a longer text whole.
// Panel 0 shows the signed-in user's name (UsuarioAcesso) 8 pixels from its left edge and
// 1 pixel from its top; in the customer screens' style the "Usuario" picture comes first,
// 3 pixels from the left edge, and the name follows at the picture's width plus 8.
class BarraStatus : public QWidget
{
    Q_OBJECT

public:
    enum class Estilo { Simples, ComIcone };

    static constexpr int LarguraPainel0 = 120;
    static constexpr int LarguraPainel1 = 70;

    explicit BarraStatus(Estilo estilo = Estilo::Simples, QWidget* parent = nullptr);

    // Text of panel 1 or 2 (panel 0 is always the user's name).
    void defineTexto(int painel, const QString& texto);
    QString texto(int painel) const { return textos_.value(painel); }

    QRect areaPainel(int painel) const;
    // Where panel 0 draws the picture (null point without one) and where its name starts.
    QPoint posicaoIcone() const;
    QPoint posicaoNome() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int larguraPainel1() const;

    Estilo estilo_;
    QPixmap icone_;
    QStringList textos_{QString(), QString(), QString()};
};
