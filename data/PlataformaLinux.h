#pragma once

#include "data/Plataforma.h"

#include <QHostAddress>
#include <QList>

// The platform on Linux. The launcher window is a JanelaAnunciada; the
// internet state counts a default route or any interface that is up with a
// routable address, as the Windows call it replaces counts any LAN.
class PlataformaLinux : public Plataforma
{
public:
    bool janelaExiste(const QString& titulo) override;
    // Only the processes of this program's own folder: another installation's launcher lives.
    void encerraProcessos(const QString& nomeExecutavel) override;
    // Ends the processes of that name whose program file (or script) lies in `pasta`.
    void encerraProcessosDaPasta(const QString& nomeExecutavel, const QString& pasta);
    int profundidadeCor() override;
    QSize resolucao() override;
    QString nomeComputador() override;
    bool conectadoInternet() override;
    bool abreEndereco(const QUrl& endereco) override;

    // The rules behind the calls above, free of the running system.
    struct InterfaceRede
    {
        bool ativa = false; // up and running
        bool loopback = false;
        QList<QHostAddress> enderecos;
    };
    // Texts of /proc/net/route and /proc/net/ipv6_route.
    static bool temRotaPadrao(const QByteArray& rotasIpv4, const QByteArray& rotasIpv6);
    static bool temInterfaceUtil(const QList<InterfaceRede>& interfaces);
    // A process whose program file (`executavel`, the target of /proc/<pid>/exe) or the script
    // its interpreter runs (`script`, its first argument) has that name or full path, ignoring
    // case, and lies directly in `pasta`.
    static bool processoDaPasta(const QString& executavel, const QString& script, const QString& nomeProcurado,
                                const QString& pasta);
    // Only addresses that open a mail or web client; never files or programs.
    static bool enderecoPermitido(const QUrl& endereco);
};
