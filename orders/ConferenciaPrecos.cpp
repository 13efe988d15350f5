#include "orders/ConferenciaPrecos.h"

#include "data/Compartilhados.h"
#include "data/Mensagens.h"
#include "data/fb/Decimal.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

namespace {

// Codes asked for in one statement, so a common order costs one read: within Firebird 3's 1,500
// items of an IN list, and the codes' parameter message stays under its 64 KB even in UTF8. A
// short last batch is padded with nulls so one prepared statement serves every batch.
constexpr int CodigosPorConsulta = 500;

QString consultaPorLote()
{
    QStringList marcadores;
    for (int i = 0; i < CodigosPorConsulta; ++i)
        marcadores << QStringLiteral(":C%1").arg(i);
    return QStringLiteral("SELECT PR_CODPRO, PR_PRECO, PR_PRECO3\n  FROM CADPRO\n WHERE PR_CODPRO IN (")
           + marcadores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

struct PrecoServidor
{
    QVariant preco;
    QVariant promocao;
};

// Equal as the local columns store them (nulls equal only to nulls). A rounding that differs
// only costs an update that was not needed.
bool mesmoPreco(const PrecoServidor& servidor, const PrecoServidor& local)
{
    const auto real = [](const QVariant& v) {
        return v.userType() == qMetaTypeId<fb::Decimal>() ? v.value<fb::Decimal>().paraDouble() : v.toDouble();
    };
    const auto igual = [&](const QVariant& a, const QVariant& b) {
        if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull())
            return (!a.isValid() || a.isNull()) == (!b.isValid() || b.isNull());
        return real(a) == real(b);
    };
    return igual(servidor.preco, local.preco) && igual(servidor.promocao, local.promocao);
}

} // namespace

bool LinhaConfere(const PrecoLinha& linha, bool comparaPreco)
{
    const long double tolerancia = 0.1L;
    if (linha.prPreco3 > 0) {
        const bool preco = !comparaPreco || (long double)linha.prPreco3 - (long double)linha.preco < tolerancia;
        return preco && linha.tabela != QLatin1String("1");
    }
    const bool preco = !comparaPreco || (long double)linha.prPreco - (long double)linha.preco < tolerancia;
    return preco && linha.tabela != QLatin1String("3");
}

void BuscaPrecosServidor(Compartilhados& c, int pedido)
{
    QStringList codigos;
    QHash<QString, PrecoServidor> locais;
    {
        fb::Comando& q = c.ConsultaLocal;
        q.limpa();
        q.adiciona("SELECT p.COD_PRODUTO, p.Produto, p.PRECO, p.PROMOCAO");
        q.adiciona("  FROM PRODUTOS p");
        q.adiciona(" INNER JOIN PEDIDOS_ITENS pi");
        q.adiciona("    ON p.Produto = pi.Produto");
        q.adiciona(" WHERE PEDIDO = :Pedido");
        q.parametro("Pedido", pedido);
        for (q.abre(c.transacaoLocal()); !q.fim(); q.proximo()) {
            codigos << q.campo("COD_PRODUTO").texto();
            locais.insert(codigos.last(), {q.campo("PRECO").valor(), q.campo("PROMOCAO").valor()});
        }
        q.fecha();
    }
    codigos.removeDuplicates();
    if (codigos.isEmpty())
        return;

    QHash<QString, PrecoServidor> precos;
    fb::Comando& servidor = c.ConsultaServidor;
    servidor.defineSql(consultaPorLote());
    fb::Transacao leitura(c.dbServer);
    {
        fb::TransacaoGuarda guarda(leitura);
        for (qsizetype inicio = 0; inicio < codigos.size(); inicio += CodigosPorConsulta) {
            for (int i = 0; i < CodigosPorConsulta; ++i) {
                const qsizetype n = inicio + i;
                servidor.parametro(QStringLiteral("C%1").arg(i), n < codigos.size() ? QVariant(codigos.at(n)) : QVariant());
            }
            for (servidor.abre(leitura); !servidor.fim(); servidor.proximo()) {
                const PrecoServidor preco{servidor.campo("PR_PRECO").valor(), servidor.campo("PR_PRECO3").valor()};
                // Writing back the prices a product already has changes nothing: skipped.
                if (!mesmoPreco(preco, locais.value(servidor.campo("PR_CODPRO").texto())))
                    precos.insert(servidor.campo("PR_CODPRO").texto(), preco);
            }
            servidor.fecha();
        }
        guarda.confirma();
    }
    servidor.limpa();
    if (precos.isEmpty())
        return;

    // All of the order's products change together or none does.
    const bool propria = !c.TransacaoLocal.ativa();
    if (propria)
        c.TransacaoLocal.inicia();
    try {
        fb::Comando& atualiza = c.ConsultaLocal2;
        atualiza.limpa();
        atualiza.adiciona("UPDATE PRODUTOS SET PRECO = :Preco, PROMOCAO = :Promocao");
        atualiza.adiciona(" WHERE COD_PRODUTO = :COD_PRODUTO");
        for (auto it = precos.cbegin(); it != precos.cend(); ++it) {
            atualiza.parametro("Preco", it.value().preco);
            atualiza.parametro("Promocao", it.value().promocao);
            atualiza.parametro("COD_PRODUTO", it.key());
            atualiza.executa(c.TransacaoLocal);
        }
        atualiza.fecha();
        if (propria)
            c.TransacaoLocal.commit();
    } catch (...) {
        if (propria)
            c.TransacaoLocal.rollback();
        throw;
    }
}

bool ConferePrecos(Compartilhados& c, Mensagens& mensagens, int pedido)
{
    fb::Comando& q = c.ConsultaLocal;
    q.limpa();
    q.adiciona("SELECT pedi.PRODUTO, pedi.PRECO as PRECO, pedi.TABELA, pro.PRECO as PR_PRECO, pro.PROMOCAO as PR_PRECO3");
    q.adiciona("  FROM PEDIDOS_ITENS pedi");
    q.adiciona("  LEFT JOIN PRODUTOS pro");
    q.adiciona("    ON pedi.PRODUTO = pro.PRODUTO");
    q.adiciona(" WHERE PEDIDO = :Pedido");
    q.parametro("Pedido", pedido);
    std::optional<bool> diferenteEmPromocao;
    for (q.abre(c.transacaoLocal()); !q.fim(); q.proximo()) {
        const PrecoLinha linha{q.campo("PRECO").real(), q.campo("TABELA").texto().trimmed(),
                               q.campo("PR_PRECO").real(), q.campo("PR_PRECO3").real()};
        if (!LinhaConfere(linha)) {
            diferenteEmPromocao = linha.prPreco3 > 0;
            break;
        }
    }
    q.fecha();
    if (!diferenteEmPromocao)
        return true;
    mensagens.informacao(*diferenteEmPromocao
                             ? QStringLiteral("Existem Produtos no Pedido com valores diferentes da Tabela Promoção")
                             : QStringLiteral("Existem Produtos no Pedido com valores diferentes da Tabela Atual"));
    mensagens.informacao(
        QStringLiteral("Verifique os produtos em vermelho no pedido e click no botão Atualizar Preços"));
    return false;
}
