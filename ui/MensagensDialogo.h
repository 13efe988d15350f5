#pragma once

#include "data/Mensagens.h"

#include <QMessageBox>

// The real message service: modal boxes over the active window with
// Portuguese captions and buttons. Calls made from a worker thread are
// carried to the user-interface thread, which alone may create widgets, and
// wait there for the answer (so that thread must not be waiting on the worker).
class MensagensDialogo : public Mensagens
{
public:
    void informacao(const QString& texto) override;
    void aviso(const QString& texto) override;
    void erro(const QString& texto) override;
    bool pergunta(const QString& texto) override;
    std::optional<QString> entrada(const QString& titulo, const QString& rotulo,
                                   const QString& inicial) override;

private:
    static void mostraCaixa(QMessageBox::Icon icone, const QString& titulo, const QString& texto);
};
