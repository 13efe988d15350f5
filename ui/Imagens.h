#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// The shared pictures come from the program's resources, ":/imagens/<nome>.png".
// Each call loads the picture again; a null pixmap means it could not be loaded.
QPixmap ImageIcon(const QString& nome);
QPixmap ImageBmp(const QString& nome);

// Every shared picture the start-up loads, in the order it loads them.
QStringList NomesImagensCompartilhadas();

// Loads every shared picture once and keeps it for the whole run. False when any of them
// could not be loaded (the start-up then stops with its error pair); the others are kept.
bool CarregaImagensCompartilhadas();

// A picture kept by CarregaImagensCompartilhadas (loaded now if the start-up has not run,
// as in tests); null when it cannot be loaded.
QPixmap ImagemCompartilhada(const QString& nome);
