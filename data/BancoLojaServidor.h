#pragma once

#include "data/fb/Conexao.h"

#include <QString>

// A shop whose counters share one database on a Firebird server: the program's own account there
// and the database it owns, made and upgraded without the server administrator's account ever
// reaching a counter.

struct ContaLoja
{
    QString usuario;
    QString senha;
};

// The account name as the server keeps it (upper case). Only a plain identifier is taken: the name
// goes into user-management statements, which take no parameters.
QString nomeContaLoja(const QString& nome);

// 24 letters and digits from the system's random source.
QString senhaAleatoria();

// What to do when the server already has the account: leave it alone and stop, or give it a new
// password (counters holding the old one must then get the new settings lines).
enum class ContaExistente { Recusa, NovaSenha };

// Makes the shop database at `administrador.banco` ("host:path" or "host/port:path") owned by the
// account `usuario`, which is created with a new random password (or given one, see
// ContaExistente), and runs the "local" DDL as that account. A database already there is never
// replaced. The account may create databases only while this runs, so afterwards it has rights on
// its own database only. With `copiaDe` (a shop database file, closed), the database is that file's
// copy instead, brought up to date; it needs Firebird's gbak. Failures are ErroComMensagem (refusals,
// gbak's) or fb::ErroBanco (the engine's).
ContaLoja criaBancoLoja(const fb::Conexao::Parametros& administrador, const QString& usuario,
                        ContaExistente existente, const QString& copiaDe = {});

// The lines of a counter's settings file that reach the shop database with that account, its
// password enciphered with `chaveCifra` (the settings file's cifra/chave).
QString linhasConfiguracaoLoja(const QString& localizacao, const ContaLoja& conta, const QString& chaveCifra);

// Brings the shop database `conta.banco` (server or file) of any earlier version up to date.
// Upgrades skip what fails, so an account that could not change the tables would change nothing
// and say nothing: only the database's owner or an administrator is let in.
void atualizaBancoLoja(const fb::Conexao::Parametros& conta);
