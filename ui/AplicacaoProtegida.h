#pragma once

#include <QApplication>

// The application object of the programs with a window. Every event Qt delivers passes through
// here: a failure that escapes a handler (a database that cannot be reached, a statement the
// engine refuses) is shown in an error box and the program goes on, where Qt would end it.
class AplicacaoProtegida : public QApplication
{
    Q_OBJECT

public:
    AplicacaoProtegida(int& argc, char** argv);

    bool notify(QObject* destino, QEvent* evento) override;
};
