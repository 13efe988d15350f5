/*
 * Finds top-level windows by object name compared in upper case, skips those marked closed and
 * keeps the one with the largest creation number given by NumeraTela. TelaAberta brings that
 * window forward; FormExiste and FormAberto reduce both lookups to a yes or no.
 */
#include "ui/Formularios.h"

#include <QApplication>
#include <QWidget>

namespace {

QWidget* ultimoComNome(const QString& nome)
{
    const QString procurado = nome.toUpper();
    QWidget* encontrado = nullptr;
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (janela->objectName().toUpper() != procurado || janela->property(PropriedadeEncerrada).toBool())
            continue;
        // A window never numbered reads as 0, so any numbered window of the same name wins over
        // it.
        if (!encontrado
            || janela->property(PropriedadeOrdem).toULongLong() > encontrado->property(PropriedadeOrdem).toULongLong())
            encontrado = janela;
    }
    return encontrado;
}

} // namespace

void NumeraTela(QWidget* tela)
{
    // The counter starts at 0 and is incremented before use, so the first screen gets 1.
    static quint64 ultima = 0;
    tela->setProperty(PropriedadeOrdem, ++ultima);
}

bool FormExiste(const QString& nome)
{
    return ultimoComNome(nome) != nullptr;
}

QWidget* TelaAberta(const QString& nome)
{
    QWidget* janela = ultimoComNome(nome);
    if (!janela)
        return nullptr;
    janela->show();
    const Qt::WindowStates fora = Qt::WindowMinimized | Qt::WindowMaximized;
    // Only a minimised or maximised window has those bits cleared, returning it to its normal
    // size.
    if (janela->windowState() & fora)
        janela->setWindowState((janela->windowState() & ~fora) | Qt::WindowActive);
    janela->raise();
    janela->activateWindow();
    return janela;
}

bool FormAberto(const QString& nome)
{
    return TelaAberta(nome) != nullptr;
}
