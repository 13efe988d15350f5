#pragma once

#include <QByteArray>
#include <QString>

// What a shop needs to reach its distributor, beyond the program's built-in values.
struct DadosLoja
{
    QString servidor;   // the distributor's database, "host:path" or "host/port:path"
    QString ftpHost;
    int ftpPorta = 21;
    QString ftpUsuario;
    QString ftpSenha;
    QString chavePublicaHex; // the launcher's signing key, 64 hexadecimal digits
};

// The text of the shop's settings file (corvanta.ini), as the program reads it.
QByteArray TextoConfiguracaoLoja(const DadosLoja& dados);
