/*
 * Wraps every event delivery in a try block. An exception that escapes a handler is logged and
 * then shown through mensagens().erro, and the event counts as not handled.
 */
#include "ui/AplicacaoProtegida.h"

#include "data/Mensagens.h"

#include <QDebug>

#include <exception>

AplicacaoProtegida::AplicacaoProtegida(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool AplicacaoProtegida::notify(QObject* destino, QEvent* evento)
{
    QString texto;
    try {
        return QApplication::notify(destino, evento);
    } catch (const std::exception& e) {
        // The exception text is read as UTF-8.
        texto = QString::fromUtf8(e.what());
    } catch (...) {
        texto = QStringLiteral("Erro inesperado.");
    }
    // The box is shown outside the handler, which has already unwound.
    qWarning().noquote() << "Erro não tratado:" << texto;
    mensagens().erro(texto);
    // Reports the event as not handled.
    return false;
}
