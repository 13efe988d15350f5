#pragma once

#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Transacao.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>

// Small reads for assertions, each in a transaction of its own.
namespace apoio {

// Every row of a query, each as its columns' texts joined by "|".
inline QStringList linhas(fb::Conexao& conexao, const QString& sql)
{
    fb::Transacao t(conexao);
    t.inicia();
    fb::Comando q(conexao, sql);
    QStringList resultado;
    for (q.abre(t); !q.fim(); q.proximo()) {
        QStringList colunas;
        for (int i = 0; i < q.quantidadeCampos(); ++i)
            colunas << (q.campo(i).nulo() ? QStringLiteral("<null>") : q.campo(i).texto());
        resultado << colunas.join(QLatin1Char('|'));
    }
    q.fecha();
    t.commit();
    return resultado;
}

// The first column of the first row; an invalid QVariant when there is none.
inline QVariant valor(fb::Conexao& conexao, const QString& sql)
{
    fb::Transacao t(conexao);
    t.inicia();
    fb::Comando q(conexao, sql);
    q.abre(t);
    const QVariant v = q.fim() ? QVariant() : q.campo(0).valor();
    q.fecha();
    t.commit();
    return v;
}

// Statements run one by one, each committed (no parameters: fixture text only).
inline void executa(fb::Conexao& conexao, const QStringList& comandos)
{
    fb::Transacao t(conexao, fb::Transacao::Modo::Autocommit);
    for (const QString& sql : comandos) {
        fb::Comando q(conexao);
        q.defineSqlLiteral(sql);
        q.executa(t);
    }
}

// The tables the sign-in may write, with every row, sorted: equal snapshots mean equal content.
inline QStringList fotografiaLocal(fb::Conexao& local)
{
    static const char* const tabelas[] = {
        "PARAMETROS", "USUARIOS", "CLIENTES", "REPRESENTANTES", "PRODUTOS", "PRODUTOS_FOR", "GRUPOS",
        "DESCONTOS_AVISTA", "PRAZOS", "TRANSPORTADORAS", "ARQUIVOS_IMG", "PEDIDOS", "PEDIDOS_ITENS",
        "PEDIDOS_HISTORICO", "DOCUMENTOS", "CLIENTES_LINHAS",
    };
    QStringList tudo;
    for (const char* tabela : tabelas) {
        QStringList deTabela = linhas(local, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabela)));
        std::sort(deTabela.begin(), deTabela.end());
        for (const QString& l : deTabela)
            tudo << QLatin1String(tabela) + QLatin1Char(':') + l;
    }
    return tudo;
}

} // namespace apoio
