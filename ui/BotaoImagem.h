#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A picture that works as a button: its own picture at rest, a second one
// under the mouse, a hand cursor while it can be clicked and a faded picture
// while it cannot. It never takes the focus, so keys stay with its screen.
class BotaoImagem : public QAbstractButton
{
    Q_OBJECT

public:
    BotaoImagem(const QString& imagem, const QString& imagemSobre, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    QPixmap imagem_;
    QPixmap imagemSobre_;
    QPixmap imagemDesabilitada_;
    bool sobre_ = false;
};
