#pragma once

#include "data/ErroComMensagem.h"

#include <QString>

// The package installs the program into a folder that the shop's user cannot write, but the
// program keeps its database, settings, documents, logs and photos beside itself, and the
// launcher update replaces its files there. So each user runs a copy of their own: the
// installed folder, marked by the file MarcaPacote (the package's version), is copied into the
// user's data folder, and the program runs from that copy. A portable folder has no mark and
// runs where it is.
namespace InstalacaoUsuario {

inline const QString MarcaPacote = QStringLiteral("pacote.versao");
// In the user's copy: the package version its program files came from. A name of its own, so
// the copy never counts as installed by the package.
inline const QString VersaoDaCopia = QStringLiteral("pacote.copiado");

// Failure to make or refresh the user's copy; the text is for the user.
using Erro = ErroComMensagem;

// True when the folder was installed by the package.
bool instaladaPorPacote(const QString& pastaPrograma);

// "corvanta" in the user's data folder (~/.local/share/corvanta).
QString pastaDoUsuario();

// Makes the user's copy when it is missing; when the package is newer than the copy's program
// files, replaces those (the launcher and the client) and nothing else. Every other file of the
// installed folder (the model local database, pictures, a settings file the distributor added)
// is copied only when the user's copy lacks it, so the shop's data is never touched. Raises Erro.
void prepara(const QString& pastaPrograma, const QString& pastaUsuario);

} // namespace InstalacaoUsuario
