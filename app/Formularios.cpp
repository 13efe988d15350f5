/*
 * Looks up top-level windows by name for both public calls through one scan, so they agree on
 * which window counts, and FormAberto acts on the very window FormExiste would report.
 */
#include "app/Formularios.h"

#include <QApplication>
#include <QWidget>

namespace {

QWidget* ultimoComNome(const QString& nome)
{
    const QString procurado = nome.toUpper();
    QWidget* encontrado = nullptr;
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (janela->objectName().toUpper() == procurado && !janela->property(PropriedadeEncerrada).toBool())
            encontrado = janela;
    }
    return encontrado;
}

} // namespace

bool FormExiste(const QString& nome)
{
    return ultimoComNome(nome) != nullptr;
}

bool FormAberto(const QString& nome)
{
    QWidget* janela = ultimoComNome(nome);
    if (!janela)
        return false;
    janela->show();
    if (janela->windowState() & Qt::WindowMinimized)
        janela->setWindowState((janela->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    janela->raise();
    janela->activateWindow();
    return true;
}
