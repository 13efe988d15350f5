#pragma once

#include "data/JanelaAnunciada.h"

#include <QWidget>

class QLabel;

// The launcher's small window. While it lives its caption is announced, which
// is what the client checks before it starts; the client then ends this
// program, so the window never closes by itself once the client runs.
class TJanelaLancador : public QWidget
{
    Q_OBJECT

public:
    explicit TJanelaLancador(QWidget* parent = nullptr);

    bool anunciada() const { return anuncio_.anunciada(); }

    // Starts the program detached, in its own folder, without arguments.
    // False (after telling the user) when it could not be started.
    bool iniciaCliente(const QString& programa);

private:
    JanelaAnunciada anuncio_;
    QLabel* lbSituacao_;
};
