/*
 * Checks an order's lines against their products' current prices and refreshes those prices from
 * the server. BuscaPrecosServidor reads the order's product codes and local prices, sends the
 * codes packed to one constant block on the server, keeps only the prices that differ and writes
 * them to PRODUTOS in one transaction. ConferePrecos then reads each line beside its product's
 * prices and tests it with LinhaConfere, stopping at the first line that fails.
 */
#include "orders/ConferenciaPrecos.h"

#include "data/Compartilhados.h"
#include "data/Mensagens.h"
#include "data/fb/Decimal.h"
#include "data/fb/ErroBanco.h"
#include "orders/LinhasEmpacotadas.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

namespace {

// The order's codes travel packed (LinhasEmpacotadas, no numbers) and a short block of constant
// text looks each one up by the key: a statement of hundreds of parameters costs the server far
// more to compile and run than the lookups themselves. A piece holds about a thousand codes; a
// larger order runs the block again.
constexpr int BytesPorPedaco = 16000;

// The block's text depends only on BytesPorPedaco, so one build serves every call:
// BuscaPrecosServidor keeps it in a static and hands the same text to comandoGuardado each time.
// The single packed list L1 is read at index 0, and each code is looked up as "TEXTO", with one
// row suspended per code found.
QString blocoPrecos()
{
    return QStringLiteral("EXECUTE BLOCK(K_TEXTO_WIN1252 SMALLINT=:K_TEXTO_WIN1252, L1 VARCHAR(%1) CHARACTER SET OCTETS=:L1)\n"
                          "RETURNS(PR_CODPRO TYPE OF COLUMN CADPRO.PR_CODPRO, PR_PRECO TYPE OF COLUMN CADPRO.PR_PRECO,"
                          " PR_PRECO3 TYPE OF COLUMN CADPRO.PR_PRECO3)AS\n")
               .arg(BytesPorPedaco)
           + LinhasEmpacotadas::declaracoes(0, BytesPorPedaco, QStringLiteral("TYPE OF COLUMN CADPRO.PR_CODPRO"))
           + QStringLiteral("BEGIN\n") + LinhasEmpacotadas::escolheForma(QStringLiteral("CADPRO"), QStringLiteral("PR_CODPRO"))
           + LinhasEmpacotadas::leitura(0, {QStringLiteral("L1")},
                                        QStringLiteral("FOR SELECT PR_CODPRO, PR_PRECO, PR_PRECO3 FROM CADPRO WHERE PR_CODPRO = :\"TEXTO\""
                                                       " INTO :\"PR_CODPRO\", :\"PR_PRECO\", :\"PR_PRECO3\" DO SUSPEND;"))
           + QStringLiteral("END");
}

// One product's two prices as QVariants, so a null stays distinct from zero: preco pairs PR_PRECO
// with PRODUTOS.PRECO, and promocao pairs PR_PRECO3 with PRODUTOS.PROMOCAO.
struct PrecoServidor
{
    QVariant preco;
    QVariant promocao;
};

// Equal as the local columns store them (nulls equal only to nulls). A rounding that differs
// only costs an update that was not needed.
bool mesmoPreco(const PrecoServidor& servidor, const PrecoServidor& local)
{
    // Server values may arrive as fb::Decimal and local ones as plain numbers; both go to double,
    // so a Decimal 10.50 and a double 10.5 compare equal.
    const auto real = [](const QVariant& v) {
        return v.userType() == qMetaTypeId<fb::Decimal>() ? v.value<fb::Decimal>().paraDouble() : v.toDouble();
    };
    const auto igual = [&](const QVariant& a, const QVariant& b) {
        // With a null on either side the two are equal only when both are null, so a price going
        // from null to 0, or from 0 to null, still counts as a change.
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
    // A product with a promotion price above 0 is checked against that price, and the line must
    // not be on table "1". Otherwise it is checked against the normal price, and the line must not
    // be on "3". With prPreco 10.00, a line at 9.95 gives 0.05 and matches, a line at 9.85 gives
    // 0.15 and fails, and a line at 12.00 gives a negative difference and matches.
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
        fb::Comando& q = c.dbCorvanta.comandoGuardado(QStringLiteral(
            "SELECT p.COD_PRODUTO, p.PRECO, p.PROMOCAO FROM PRODUTOS p INNER JOIN PEDIDOS_ITENS pi ON p.Produto = pi.Produto"
            " WHERE PEDIDO = :Pedido"));
        q.parametro("Pedido", pedido);
        for (q.abre(c.transacaoLocal()); !q.fim(); q.proximo()) {
            codigos << q.campo("COD_PRODUTO").texto();
            locais.insert(codigos.last(), {q.campo("PRECO").valor(), q.campo("PROMOCAO").valor()});
        }
        q.fecha();
    }
    codigos.removeDuplicates();
    // An order whose lines join no product ends here, before the server is used.
    if (codigos.isEmpty())
        return;

    LinhasEmpacotadas pacote(1, BytesPorPedaco);
    for (const QString& codigo : std::as_const(codigos)) {
        // A code too long for a piece cannot be sent, so the refresh stops with a database error
        // naming it before any server query.
        if (!pacote.adiciona(codigo, {}))
            throw fb::ErroBanco(QStringLiteral("Código de produto longo demais: ") + codigo);
    }
    QHash<QString, PrecoServidor> precos;
    static const QString bloco = blocoPrecos();
    fb::Comando& servidor = c.dbServer.comandoGuardado(bloco);
    fb::Transacao leitura(c.dbServer);
    {
        fb::TransacaoGuarda guarda(leitura);
        for (const std::vector<QByteArray>& porcao : pacote.porcoes()) {
            // Both parameters are set again for each piece before the block is reopened. The
            // packer was built with one list, so each piece has just its front element.
            servidor.parametro(QStringLiteral("K_TEXTO_WIN1252"), LinhasEmpacotadas::textoWin1252(c.dbServer));
            servidor.parametro(QStringLiteral("L1"), porcao.front());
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
    if (precos.isEmpty())
        return;

    // All of the order's products change together or none does.
    const bool propria = !c.TransacaoLocal.ativa();
    // When the caller already has a local transaction running, the updates join it and the caller
    // commits or undoes them; only a transaction begun here is committed or rolled back here.
    if (propria)
        c.TransacaoLocal.inicia();
    try {
        fb::Comando& atualiza = c.dbCorvanta.comandoGuardado(
            QStringLiteral("UPDATE PRODUTOS SET PRECO = :Preco, PROMOCAO = :Promocao WHERE COD_PRODUTO = :COD_PRODUTO"));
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
    fb::Comando& q = c.dbCorvanta.comandoGuardado(QStringLiteral(
        "SELECT pedi.PRECO as PRECO, pedi.TABELA, pro.PRECO as PR_PRECO, pro.PROMOCAO as PR_PRECO3 FROM PEDIDOS_ITENS pedi"
        " LEFT JOIN PRODUTOS pro ON pedi.PRODUTO = pro.PRODUTO WHERE PEDIDO = :Pedido"));
    q.parametro("Pedido", pedido);
    std::optional<bool> diferenteEmPromocao;
    for (q.abre(c.transacaoLocal()); !q.fim(); q.proximo()) {
        const PrecoLinha linha{q.campo("PRECO").real(), q.campo("TABELA").texto().trimmed(),
                               q.campo("PR_PRECO").real(), q.campo("PR_PRECO3").real()};
        if (!LinhaConfere(linha)) {
            // Only the first failing line is kept: whether its product is in promotion picks which
            // of the two messages is shown.
            diferenteEmPromocao = linha.prPreco3 > 0;
            break;
        }
    }
    q.fecha();
    // No failing line counts as matching, and so does an order with no lines.
    if (!diferenteEmPromocao)
        return true;
    mensagens.informacao(*diferenteEmPromocao
                             ? QStringLiteral("Existem Produtos no Pedido com valores diferentes da Tabela Promoção")
                             : QStringLiteral("Existem Produtos no Pedido com valores diferentes da Tabela Atual"));
    mensagens.informacao(
        QStringLiteral("Verifique os produtos em vermelho no pedido e click no botão Atualizar Preços"));
    return false;
}
