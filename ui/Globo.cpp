/*
 * Builds the globe animation and a fixed 32 x 32 label that holds it scaled to fit.
 */
#include "ui/Globo.h"

#include "data/Globais.h"

#include <QLabel>
#include <QMovie>

QMovie* AnimacaoGlobo(QObject* dono)
{
    auto* globo = new QMovie(Globais::atual().ArquivoAnimacao, QByteArray(), dono);
    // An unreadable installation file switches the movie to the copy in the program's resources.
    if (!globo->isValid())
        globo->setFileName(QStringLiteral(":/imagens/ldi.tmp"));
    return globo;
}

QLabel* CriaGlobo(QWidget* pai, const QString& nome)
{
    auto* rotulo = new QLabel(pai);
    rotulo->setObjectName(nome);
    rotulo->setFixedSize(32, 32);
    // The label owns the movie, so it is freed with the label.
    QMovie* globo = AnimacaoGlobo(rotulo);
    globo->setScaledSize(QSize(32, 32));
    rotulo->setMovie(globo);
    return rotulo;
}
