#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct EntradaZipDemo
{
    QString nome; // inside the archive
    QByteArray conteudo;
    bool executavel = false;
};

// Writes a ZIP archive of plain files, stored without compression when `comprime` is false
// (pictures gain nothing from it). Throws on failure.
void GravaZipDemo(const QString& caminho, const QList<EntradaZipDemo>& entradas, bool comprime = true);
