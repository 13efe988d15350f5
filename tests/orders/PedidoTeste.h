/*
 * Shared fixture data and line building for the order tests. preenche seeds products, a carrier
 * and cash terms through a given connection, and linhaDe builds an order line priced as the entry
 * screen prices it. Tests call preenche before pointing their shared database at the file, then
 * use linhaDe with a PedidoLocal that reads these same products.
 */
#pragma once

#include "data/Compartilhados.h"
#include "orders/PedidoLocal.h"
#include "support/BancoTeste.h"
#include "tests/sync/ApoioBanco.h"

// A local database with a few products, a carrier and cash terms, for the order tests.
namespace pedidoTeste {

inline void preenche(fb::Conexao& conexao)
{
    // Customer 0 gets carrier 1. A100 costs 100 with discounts 10, 5 and 6 in positions one, two
    // and six and allows the cash discount, so 100 × 0,90 × 0,95 × 0,94 = 80,37. B200 costs 80
    // with promotion 40 and discount 5 and does not allow it. C300 has no discounts, and carrier 1
    // has code 001.
    apoio::executa(conexao, {
        QStringLiteral("UPDATE CLIENTES SET RAZAO = 'AUTO PECAS MODELO', TRANSPORTADORA = 1 WHERE CLIENTE = 0"),
        QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO, ESTOQUE,"
                       " DESCONTO01, DESCONTO02, DESCONTO03, DESCONTO04, DESCONTO05, DESCONTO06, DESCONTO07,"
                       " DESCONTO_MAX01, DESCONTO_MAX02, DESCONTO_MAX03, DESCONTO_MAX04, DESCONTO_MAX05, DESCONTO_MAX06, DESCONTO_MAX07,"
                       " DESCONTO_AVISTA, LIBERADO, STATUS, PESO, LINHA, ESTCON, PR_SIMILAR, NOME_IMAGEM)"
                       " VALUES (1, 'A100', 'FILTRO DE OLEO', 'PC', 10, 100, 0, 20, 10, 5, 0, 0, 0, 6, 0,"
                       " 10, 5, 0, 0, 0, 6, 0, 'S', 'S', 'L', 0.5, 300, 'N', 'S1', 'a100.jpg')"),
        QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO, ESTOQUE,"
                       " DESCONTO01, DESCONTO02, DESCONTO03, DESCONTO04, DESCONTO05, DESCONTO06, DESCONTO07,"
                       " DESCONTO_MAX01, DESCONTO_MAX02, DESCONTO_MAX03, DESCONTO_MAX04, DESCONTO_MAX05, DESCONTO_MAX06, DESCONTO_MAX07,"
                       " DESCONTO_AVISTA, LIBERADO, STATUS, PESO, LINHA, ESTCON, PR_SIMILAR)"
                       " VALUES (2, 'B200', 'PASTILHA DE FREIO', 'JG', 6, 80, 40, 0, 5, 0, 0, 0, 0, 0, 0,"
                       " 8, 0, 0, 0, 0, 0, 0, 'N', 'S', 'F', 1.25, 220, 'N', 'S1')"),
        QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO, ESTOQUE,"
                       " LIBERADO, STATUS, PR_SIMILAR) VALUES (3, 'C300', 'VELA', 'PC', 1, 12, 0, 5, 'N', 'L', 'S1')"),
        QStringLiteral("INSERT INTO TRANSPORTADORAS (TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO) VALUES (1, '001', 'RODOVIARIO SUL')"),
        QStringLiteral("INSERT INTO DESCONTOS_AVISTA (DESCONTO_AVISTA, DESCRICAO, DESCONTO, PRAZO) VALUES (1, 'A vista', 3, 'AV')"),
        QStringLiteral("INSERT INTO DESCONTOS_AVISTA (DESCONTO_AVISTA, DESCRICAO, DESCONTO, PRAZO) VALUES (2, '7 dias', 1.5, '007')"),
    });
}

// A line of product 1 or 2 priced as the entry screen prices it.
inline LinhaNova linhaDe(PedidoLocal& pedido, const QString& codigo, double quantidade, int codigoID,
                         const QString& codFat = QStringLiteral("10000"), const ContextoPreco& contexto = {})
{
    // The lookup is dereferenced unchecked, so codigo must name a seeded product.
    const ProdutoPedido p = *pedido.LeProduto(codigo);
    LinhaNova n;
    n.codigoID = codigoID;
    n.produto = p.produto;
    n.quantidade = quantidade;
    n.embalagem = p.embalagem;
    n.unidade = p.unidade;
    n.descontoAVista = p.precos.descontoAVista;
    // Prices come from the product's data under the given context; the default context is the one
    // most tests save with.
    n.precos = CarregaPrecoProduto(p.precos, contexto);
    n.preco = n.precos.preco;
    // Computes the line's parts from price, quantity, codFat and the nf and os values; the default
    // "10000" is the same value the tests give headers as CEP.
    n.partes = CalculaPreco(n.preco, quantidade, codFat, n.precos.nf, n.precos.os);
    return n;
}

} // namespace pedidoTeste
