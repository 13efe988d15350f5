/*
 * Runs trabalho on a QThread while a local event loop spins until its finished signal, then joins
 * and destroys the thread and delivers events still posted to contexto.
 */
#include "sync/ExecucaoEmSegundoPlano.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <memory>

void executaEmSegundoPlano(QObject& contexto, const std::function<void()>& trabalho)
{
    std::unique_ptr<QThread> trabalhador(QThread::create(trabalho));
    QEventLoop espera;
    QObject::connect(trabalhador.get(), &QThread::finished, &espera, &QEventLoop::quit);
    trabalhador->start();
    espera.exec();
    trabalhador->wait();
    trabalhador.reset();
    QCoreApplication::sendPostedEvents(&contexto);
}
