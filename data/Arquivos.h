#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <stdexcept>

// Failure of an extraction; what() carries the same text in UTF-8.
class ErroDescompacta : public std::runtime_error
{
public:
    // `passageira`: the archive is sound and the folder could not take it (a full disk, a file
    // that could not be written); the same archive may work another time.
    explicit ErroDescompacta(const QString& mensagem, bool passageira = false);
    QString mensagem() const { return FMensagem; }
    bool passageira() const { return FPassageira; }

private:
    QString FMensagem;
    bool FPassageira;
};

// Sizes beyond these are refused, declared or actually unpacked, so that a
// hostile archive cannot fill the disk.
inline constexpr qint64 LimiteEntradaDescompacta = qint64(512) << 20;
inline constexpr qint64 LimiteTotalDescompacta = qint64(4) << 30;

bool DiretorioExiste(const QString& pasta);

// True when the folder exists or was created together with its parents.
bool CriaDiretorio(const QString& pasta);

// A file installed together with an archive's entries, at the top of the folder.
struct ArquivoAdicional
{
    QString nome;
    QByteArray conteudo;
};

// Extracts every entry of a ZIP archive into the folder, keeping relative
// paths and replacing files of the same name, plus `adicionais`. All or
// nothing: names leaving the folder, links, oversized entries or a damaged
// archive raise ErroDescompacta and leave the folder as it was. A missing
// archive raises "Arquivo não localizado: " + zip. A process killed part way
// leaves a journal: ConcluiInstalacaoPendente then finishes the install, or
// throws away one killed before every file was ready.
bool Descompacta(const QString& zip, const QString& pasta, const QList<ArquivoAdicional>& adicionais = {});

// Finishes or throws away what an install into the folder left when its process died; run
// before the folder's files are used (the launcher's start, and every install).
void ConcluiInstalacaoPendente(const QString& pasta);

// For tests: called before each step of an install that changes the folder for good, with the
// step's number from 0.
void DefineGanchoInstalacao(std::function<void(int passo)> gancho);
