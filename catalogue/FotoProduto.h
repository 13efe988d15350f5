#pragma once

#include <QPixmap>
#include <QString>

// The photo file name of a product reduced to one plain file name: the slashes, backslashes,
// round brackets and asterisks the distributor's names may carry are removed, and so is
// anything else that could reach outside the photo folder (drive colons, control characters);
// "." and ".." give nothing. Empty when no usable name is left.
QString NomeFotoSeguro(const QString& nomeImagem);

// The picture shown for a product and whether it is fitted to the frame (a real photo is; the
// placeholder and an empty picture keep their own size).
struct FotoProduto
{
    QPixmap imagem;
    bool ajusta = false;
};

// The placeholder "logoped.jpg" of the program folder, or the one compiled into the program
// when that file is missing or unreadable.
FotoProduto FotoPadrao(const QString& pastaSistema);

// The product's photo from the photo folder, its name matched without regard to case; a file
// that exists but cannot be read gives an empty picture, a missing file (or an unusable name)
// the placeholder.
FotoProduto CarregaFotoProduto(const QString& pastaImagens, const QString& nomeImagem, const QString& pastaSistema);
