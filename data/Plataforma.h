#pragma once

#include <QSize>
#include <QString>
#include <QUrl>

// What the system needs from the operating system, behind one interface so
// that start-up and screens run the same on every platform and in tests.
class Plataforma
{
public:
    virtual ~Plataforma() = default;

    // A top-level window with this caption exists (the launcher check).
    virtual bool janelaExiste(const QString& titulo) = 0;
    // Ends every process whose executable name or full path equals the given
    // name, ignoring case, and whose program lies in this program's own folder
    // (another installation's are left alone); never this process; failures
    // are swallowed.
    virtual void encerraProcessos(const QString& nomeExecutavel) = 0;
    // Bits per pixel of the primary screen; 0 without a screen.
    virtual int profundidadeCor() = 0;
    // Primary screen in logical pixels; empty without a screen.
    virtual QSize resolucao() = 0;
    // Computer name in upper case; "" when it cannot be read.
    virtual QString nomeComputador() = 0;
    // The machine has a usable network connection.
    virtual bool conectadoInternet() = 0;
    // Opens an address (e.g. mailto:) with the user's default handler.
    virtual bool abreEndereco(const QUrl& endereco) = 0;
};

// The process-wide current platform; the native one unless another is installed.
Plataforma& plataforma();
// Installs a replacement (tests); nullptr restores the native one.
void definePlataforma(Plataforma* servico);
