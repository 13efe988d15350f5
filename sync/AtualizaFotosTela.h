#pragma once

#include "sync/AtualizaFotos.h"
#include "sync/OrigemArquivos.h"

#include <QObject>
#include <QPointer>
#include <QProgressBar>

#include <atomic>

class Compartilhados;
class QLabel;
class QThread;

// One photo update running on its worker, with a local connection of its own made like the
// screen's. Its texts go to the main screen's label, the byte progress of each archive to its
// gauge (several times a second), and messages are shown on the screen's thread. When it ends
// the label and the gauge are hidden, terminou() is emitted and the object deletes itself.
// Destroyed earlier (the screen closing), it stops the worker between two blocks and waits.
class ExecucaoAtualizaFotos : public QObject
{
    Q_OBJECT

public:
    ~ExecucaoAtualizaFotos() override;

Q_SIGNALS:
    void terminou(const ResultadoAtualizaFotos& resultado);

private:
    friend ExecucaoAtualizaFotos* IniciaAtualizaFotos(QLabel*, QProgressBar*, Compartilhados&, const ContaArquivos&);
    ExecucaoAtualizaFotos(QLabel* lbAcesso, QProgressBar* pbProgresso, Compartilhados& c, const ContaArquivos& conta);
    void conclui();

    QLabel* lbAcesso_;
    QPointer<QProgressBar> pbProgresso_;
    QThread* trabalhador_ = nullptr;
    std::atomic_bool interromper_{false};
    ResultadoAtualizaFotos resultado_;
};

// The main screen's photo button (sbAtualizarFotosClick): starts the photo update from
// Globais' FTP folder into CaminhoImagens and returns at once. While one runs, a second call
// does nothing and returns nullptr. The account comes from the settings file.
ExecucaoAtualizaFotos* IniciaAtualizaFotos(QLabel* lbAcesso, QProgressBar* pbProgresso, Compartilhados& c);
ExecucaoAtualizaFotos* IniciaAtualizaFotos(QLabel* lbAcesso, QProgressBar* pbProgresso, Compartilhados& c,
                                           const ContaArquivos& conta);
