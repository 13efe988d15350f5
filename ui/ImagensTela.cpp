/*
 * Sets each label's pixmap from the shared cache in list order; labels before a failed picture
 * keep theirs and later ones are left as they were.
 */
#include "ui/ImagensTela.h"

#include "ui/Imagens.h"
#include "data/Mensagens.h"

#include <QLabel>

bool ColocaImagens(const QList<QPair<QLabel*, QString>>& destinos)
{
    for (const auto& [rotulo, nome] : destinos) {
        const QPixmap imagem = ImagemCompartilhada(nome);
        if (imagem.isNull()) {
            mensagens().erro(QStringLiteral("erro ao carregar a imagem "));
            mensagens().informacao(QStringLiteral("Entre em contato com o nosso suporte."));
            return false;
        }
        rotulo->setPixmap(imagem);
    }
    return true;
}
