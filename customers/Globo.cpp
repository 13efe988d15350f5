/*
 * Makes a 32×32 label playing the animation named in Globais, or the built-in resource when QMovie
 * cannot read that file; the label owns the running movie.
 */
#include "customers/Globo.h"

#include "data/Globais.h"

#include <QLabel>
#include <QMovie>

QLabel* CriaGlobo(QWidget* pai)
{
    auto* anTerra = new QLabel(pai);
    anTerra->setObjectName(QStringLiteral("anTerra"));
    anTerra->setFixedSize(32, 32);
    auto* globo = new QMovie(Globais::atual().ArquivoAnimacao, QByteArray(), anTerra);
    if (!globo->isValid())
        globo->setFileName(QStringLiteral(":/imagens/ldi.tmp"));
    globo->setScaledSize(QSize(32, 32));
    anTerra->setMovie(globo);
    globo->start();
    return anTerra;
}
