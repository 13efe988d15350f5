#pragma once

#include <QString>
#include <QtGlobal>
#include <stdexcept>

// Failure of an extraction; what() carries the same text in UTF-8.
class ErroDescompacta : public std::runtime_error
{
public:
    explicit ErroDescompacta(const QString& mensagem);
    QString mensagem() const { return FMensagem; }

private:
    QString FMensagem;
};

// Sizes beyond these are refused, declared or actually unpacked, so that a
// hostile archive cannot fill the disk.
inline constexpr qint64 LimiteEntradaDescompacta = qint64(512) << 20;
inline constexpr qint64 LimiteTotalDescompacta = qint64(4) << 30;

bool DiretorioExiste(const QString& pasta);

// True when the folder exists or was created together with its parents.
bool CriaDiretorio(const QString& pasta);

// Extracts every entry of a ZIP archive into the folder, keeping relative
// paths and replacing files of the same name. All or nothing: names leaving
// the folder, links, oversized entries or a damaged archive raise
// ErroDescompacta and leave the folder as it was. A missing archive raises
// "Arquivo não localizado: " + zip.
bool Descompacta(const QString& zip, const QString& pasta);
