/*
 * Reads and writes the PARAMETROS settings row and lists the group names. It uses the connection
 * and transaction references taken at construction, so both must outlive the object. Each method
 * builds, runs and closes its own Comando inside that transaction.
 */
#include "catalogue/ParametrosCatalogo.h"

#include "data/fb/Comando.h"

#include <cmath>

ParametrosCatalogo::ParametrosCatalogo(fb::Conexao& conexao, fb::Transacao& transacao)
    : conexao_(conexao), transacao_(transacao)
{
}

ParametrosCatalogo::Valores ParametrosCatalogo::le()
{
    fb::Comando q(conexao_);
    q.adiciona(QStringLiteral("SELECT ATUALIZACAO, PERCENTUAL_PRECO"));
    q.adiciona(QStringLiteral("  FROM PARAMETROS"));
    q.abre(transacao_);
    Valores v;
    // Only the first row is read. With no row, the caller gets an invalid date and no margin.
    if (!q.fim()) {
        v.atualizacao = q.campo(QStringLiteral("ATUALIZACAO")).dataHora();
        if (!q.campo(QStringLiteral("PERCENTUAL_PRECO")).nulo())
            v.percentual = int(std::lround(q.campo(QStringLiteral("PERCENTUAL_PRECO")).real()));
    }
    q.fecha();
    return v;
}

void ParametrosCatalogo::gravaPercentual(std::optional<int> percentual)
{
    fb::Comando q(conexao_);
    if (percentual) {
        // The UPDATE has no WHERE clause, so every row of PARAMETROS takes the value.
        q.adiciona(QStringLiteral("UPDATE PARAMETROS SET PERCENTUAL_PRECO = :PercentualPreco"));
        q.parametro(QStringLiteral("PercentualPreco"), double(*percentual));
    } else {
        q.adiciona(QStringLiteral("UPDATE PARAMETROS SET PERCENTUAL_PRECO = NULL"));
    }
    // The write runs in the given transaction; nothing here commits it.
    q.executa(transacao_);
}

QStringList ParametrosCatalogo::grupos()
{
    fb::Comando q(conexao_);
    q.adiciona(QStringLiteral("SELECT DESCRICAO"));
    q.adiciona(QStringLiteral("  FROM GRUPOS"));
    q.adiciona(QStringLiteral(" ORDER BY DESCRICAO"));
    QStringList nomes;
    for (q.abre(transacao_); !q.fim(); q.proximo())
        nomes << q.campo(0).texto();
    q.fecha();
    return nomes;
}

QString TextoUltimaAtualizacao(const QDateTime& atualizacao)
{
    // Day, month and four-digit year, then 24-hour time with seconds.
    return QStringLiteral("Última Atualização: ") + atualizacao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}
