#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The demo's FTP side as a plain folder, laid out as on the distributor's server:
//   Web/<empresa>/imagens/fotosNN.zip          photo archives
//   Web/<empresa>/cliente/ZuziroRevedav.zip    the launcher archive and its .sig
//   Web/downloads/<empresa>/cliente/...        the same, for the price update's account

struct FotoDemo
{
    QString nomeImagem; // PRODUTOS.NOME_IMAGEM: the file name inside the archive
    QString codigo;
    QString descricao;
};

// A small JPEG picture of a product: its code and description over a drawn part.
QByteArray ImagemDemo(const FotoDemo& foto);

// Writes the photos into archives of `porArquivo` pictures each; returns the archive names.
QStringList GeraFotosDemo(const QString& pastaImagens, const QList<FotoDemo>& fotos, int porArquivo);

// Packs the launcher program into ZuziroRevedav.zip in `pasta` and publishes beside it its
// manifest (digest, `versao`, `empresa`) signed with `privada`.
void GeraLancadorDemo(const QString& pasta, const QString& programaLancador, const QString& versao,
                      const QString& empresa, const QByteArray& privada);
