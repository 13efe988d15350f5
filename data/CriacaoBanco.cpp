/*
 * Builds databases from SQL scripts shipped as resources. executaScript splits a script and runs
 * each statement under an autocommit transaction, and criaBancoDeScript creates the database,
 * opens it and hands it to executaScript. Failures arrive as fb::ErroBanco.
 */
#include "data/CriacaoBanco.h"

#include "data/ScriptSql.h"
#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

#include <QFile>

QString scriptDdl(const QString& nome)
{
    // Scripts live in the Qt resource tree as :/ddl/<nome>.sql. A name with no such resource is an
    // error rather than an empty script.
    QFile arquivo(QStringLiteral(":/ddl/%1.sql").arg(nome));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw fb::ErroBanco(QStringLiteral("Script de banco desconhecido: %1").arg(nome));
    return QString::fromUtf8(arquivo.readAll());
}

void executaScript(fb::Conexao& conexao, const QString& script)
{
    fb::Transacao transacao(conexao, fb::Transacao::Modo::Autocommit);
    for (const QString& instrucao : divideScriptSql(script)) {
        // Every statement commits on its own already.
        if (instrucao.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0)
            continue;
        // DDL and PSQL bodies are sent as they are: their colons are not parameters.
        fb::Comando comando(conexao);
        comando.defineSqlLiteral(instrucao);
        try {
            comando.executa(transacao);
        } catch (const fb::ErroBanco& e) {
            // The failing statement's text is appended, and the engine's code is kept so that
            // callers can still test for a specific error.
            throw fb::ErroBanco(e.texto() + QStringLiteral("\nNo comando:\n") + instrucao, e.codigo());
        }
    }
}

void criaBancoDeScript(const fb::Conexao::Parametros& parametros, const QString& script)
{
    const bool arquivoLocal = fb::Conexao::ehArquivoLocal(parametros.banco);
    fb::Conexao::Parametros temporario = parametros;
    if (arquivoLocal) {
        temporario.banco = parametros.banco + QStringLiteral(".tmp");
        // This removes a temporary file left over from an earlier failed run, so criaBanco can
        // create it anew. Only a local file takes this path; a server database is created in
        // place.
        QFile::remove(temporario.banco);
    }
    try {
        fb::Conexao::criaBanco(temporario);
        fb::Conexao conexao(temporario);
        executaScript(conexao, script);
        conexao.fecha();
    } catch (...) {
        if (arquivoLocal)
            QFile::remove(temporario.banco);
        throw;
    }
    if (arquivoLocal) {
        QFile::remove(parametros.banco);
        if (!QFile::rename(temporario.banco, parametros.banco))
            throw fb::ErroBanco(QStringLiteral("Não foi possível gravar o banco em %1").arg(parametros.banco));
    }
}
