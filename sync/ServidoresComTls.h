#pragma once

#include "data/fb/Conexao.h"

#include <QString>

// The FTP servers (host and port) seen to offer TLS, kept in the local database (SERVIDORES_TLS):
// from then on TLS is required of them, so someone on the path who refuses AUTH TLS gets an
// error instead of the account in clear. Opens its own attachment on first use, on the thread
// that uses it.
class ServidoresComTls
{
public:
    explicit ServidoresComTls(fb::Conexao::Parametros bancoLocal);

    bool exigeTls(const QString& host, int porta);
    // Remembers it once; a second session recording the same server at once is no failure.
    void registra(const QString& host, int porta);

private:
    fb::Conexao local_;
};
