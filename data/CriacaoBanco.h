#pragma once

#include "data/fb/Conexao.h"

#include <QString>

// The DDL scripts shipped inside the program: "local" (the installed database), "antigo" (an
// older installed version) and "servidor" (the distributor's tables).
QString scriptDdl(const QString& nome);

// Runs a script statement by statement, each committed, on an open connection.
void executaScript(fb::Conexao& conexao, const QString& script);

// Creates a database from a script. A plain file is built under a temporary name and moved into
// place only when the whole script ran, so a failure never leaves a half-made database behind.
void criaBancoDeScript(const fb::Conexao::Parametros& parametros, const QString& script);
