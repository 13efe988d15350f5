#include "sync/demo/DemoPedidos.h"

#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"

void PreparaDemoPedidos(fb::Conexao& servidor, fb::Transacao& transacao, int clienteDemo)
{
    auto executa = [&](const QString& sql) {
        fb::Comando q(servidor);
        q.defineSqlLiteral(sql);
        q.executa(transacao);
    };
    // Every 97 products, three get the larger packages the rounding rule is seen with.
    executa(QStringLiteral("UPDATE CADPRO SET PR_EMBALAGEM = 6 WHERE MOD(PRODUTO, 97) = 11"));
    executa(QStringLiteral("UPDATE CADPRO SET PR_EMBALAGEM = 12 WHERE MOD(PRODUTO, 97) = 12"));
    executa(QStringLiteral("UPDATE CADPRO SET PR_EMBALAGEM = 24 WHERE MOD(PRODUTO, 97) = 13"));
    // Out of line: one kind refused (no stock), the other added after a question.
    executa(QStringLiteral("UPDATE CADPRO SET PR_STATUS = 'F', PR_LIBERADO = 'S', PR_PRECO3 = 0, PR_QTDPRO1 = 0 "
                           "WHERE MOD(PRODUTO, 89) = 5"));
    executa(QStringLiteral("UPDATE CADPRO SET PR_STATUS = 'F', PR_LIBERADO = 'S', PR_PRECO3 = 0, PR_QTDPRO1 = 35 "
                           "WHERE MOD(PRODUTO, 89) = 6"));
    fb::Comando cliente(servidor, QStringLiteral("UPDATE CADCLI SET CL_CODFAT = '17030' WHERE CL_SEQCLI = :Cliente"));
    cliente.parametro(QStringLiteral("Cliente"), clienteDemo);
    cliente.executa(transacao);
}
