#pragma once

// Qt's own dialogs (printer, file, print preview, standard buttons) speak the shop's language.
// False when the system has no Brazilian Portuguese translation of Qt; the dialogs then stay
// in English.
bool instalaTraducaoQt();
