#pragma once

#include <QString>

class ClienteSmtp;
class Progresso;
struct MensagemEmail;

struct ResultadoEnvioEmail
{
    enum class Situacao { Enviado, SemConexao, FalhaEnvio };
    Situacao situacao = Situacao::SemConexao;
    QString falha;   // the library's explanation, for the log
    QString destino; // the outbox file, for the file transport
    QString aviso = {}; // what the shop must be told besides the usual messages (ClienteSmtp::aviso)
};

// Connects, sends and disconnects on a worker thread while this thread's event loop goes on
// (the screen keeps painting and its animation running); returns when the worker has ended.
// The bytes sent reach `progresso` as queued calls on this thread: the maximum once, then
// positions a few times a second at most.
ResultadoEnvioEmail EnviaEmail(ClienteSmtp& cliente, const MensagemEmail& mensagem, Progresso& progresso);
