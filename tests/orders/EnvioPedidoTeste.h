/*
 * Fixture data for sending order 10: constants that match the rows written, the send input, one
 * filler for the server (shop 1234 and customer 77) and one for the local database (customer,
 * representative, carrier, the order and its payment row), and two helpers that read or replace
 * the port of a "host/port:path" location. preparaLocal writes the fixed rows first, then one
 * product and one order line per requested line inside a single transaction, so the order ends
 * with `linhas` lines, each priced 10 with quantity 2.
 */
#pragma once

#include "data/Compartilhados.h"
#include "orders/EnvioPedido.h"
#include "sync/ApoioBanco.h"

#include <QString>

// An order ready to send: the shop 1234 on the server, a customer, representative and carrier
// locally, and order 10 ("000123") with its payment row and `linhas` lines.
namespace pedidoTeste {

inline const QString Computador = QStringLiteral("LOJA-01");
inline const QString SenhaCifrada = QStringLiteral("0A0B0C");
inline constexpr int Pedido = 10;
inline constexpr int ClienteServidor = 1234;

// The port of a "host/port:path" server location.
inline int portaDe(const QString& localizacao)
{
    // The port is taken between the first '/' and the first ':' after it. For "srv/3050:/d/x.fdb",
    // barra is 3 and ':' is at 8, so mid(4, 4) gives "3050". Text that is not a number there gives
    // 0.
    const qsizetype barra = localizacao.indexOf(QLatin1Char('/'));
    return localizacao.mid(barra + 1, localizacao.indexOf(QLatin1Char(':'), barra) - barra - 1).toInt();
}

// The same location reached through another port (a relay's).
inline QString viaPorta(const QString& localizacao, int porta)
{
    const qsizetype barra = localizacao.indexOf(QLatin1Char('/'));
    // For "srv/3050:/d/x.fdb" and port 4000: left(4) is "srv/", then "4000", then mid(8) is
    // ":/d/x.fdb". Host and path stay as they were.
    return localizacao.left(barra + 1) + QString::number(porta) + localizacao.mid(localizacao.indexOf(QLatin1Char(':'), barra));
}

// The shop 1234 sending order 10 from the station "ESTACAO".
inline EntradaEnvioPedido entrada()
{
    // codCliente and senhaUsuario equal the CL_SEQCLI and SENHA of the shop row written by
    // preparaServidor. A test that changes one of them without the other gets the wrong-password
    // refusal.
    EntradaEnvioPedido e;
    e.pedido = Pedido;
    e.empresaNome = QStringLiteral("CASTOVA");
    e.codCliente = ClienteServidor;
    e.senhaUsuario = SenhaCifrada;
    e.versao = QStringLiteral("10.02.013");
    e.nomeComputador = QStringLiteral("ESTACAO");
    e.representante = 42;
    return e;
}

inline void preparaServidor(fb::Conexao& servidor)
{
    // Shop 1234 starts with both server counters at 0, and the failure tests expect "0|0" there
    // afterwards. Customer 77 is the one that the local CLIENTES row's code points to.
    apoio::executa(servidor, {QStringLiteral("INSERT INTO CADCLI (CL_SEQCLI, CL_RAZAO, SENHA, PEDIDO_SRV, PEDIDO_ITEM_SRV)"
                                             " VALUES (1234, 'AUTO PEÇAS CENTRO', '0A0B0C', 0, 0)"),
                              QStringLiteral("INSERT INTO CADCLI (CL_SEQCLI, CL_RAZAO) VALUES (77, 'CLIENTE DA LOJA')")});
}

inline void preparaLocal(fb::Conexao& local, int linhas)
{
    apoio::executa(local, {
        QStringLiteral("INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO) VALUES (5, '77', 'CLIENTE DA LOJA')"),
        QStringLiteral("INSERT INTO REPRESENTANTES (REPRESENTANTE, COD_REPRESENTANTE) VALUES (7, '42')"),
        QStringLiteral("INSERT INTO TRANSPORTADORAS (TRANSPORTADORA, COD_TRANSPORTADORA) VALUES (3, '9')"),
        QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, TIPO_PEDIDO, STATUS, EMISSAO, CLIENTE, REPRESENTANTE,"
                       " TRANSPORTADORA, CEP, OBS, V_PRODUTOS, COTACAO, COMPLEMENTO, RETIRA, PICADO, CN, AVISTA,"
                       " TIPO_FRETE, NOME_COMPUTADOR)"
                       " VALUES (10, '000123', 'V', 'Digitado', '2026-03-04 10:11:12.345', 5, 7, 3, '12345',"
                       " 'Atenção: entrega só à tarde', 150.5, 'T', 'F', 'T', 'F', 'F', 'F', 'CIF', 'LOJA-01')"),
        QStringLiteral("INSERT INTO PAGAMENTOS (PEDIDO, N_PARCELAS, PRAZO1, PRAZO2, N_PARCELASOS, PRAZOOS1)"
                       " VALUES (10, 2, 28, 56, 1, 30)"),
    });
    // All products and lines go in one transaction committed at the end. With 500 lines, as in
    // EnvioPedidoGrande, none of them exist until that commit.
    fb::Transacao t(local);
    t.inicia();
    fb::Comando produto(local, QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, PRECO, PROMOCAO) VALUES (:P, :C, 10, 0)"));
    fb::Comando item(local, QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, PRODUTO, QTDE, QTDENF, QTDEOS, PRECO, PRECONF,"
                                           " PRECOOS, PRECO_LIQUIDO, TABELA, DESCONTO01, DESCONTO17)"
                                           " VALUES (10, :P, 2, 1, 1, 10, 9.5, 8.5, 9, '1', 5, 1.5)"));
    // Product p gets code "PC-p", and the tests that sort server lines by IT_CODPRO expect PC-1,
    // PC-2 and PC-3 in that order.
    for (int p = 1; p <= linhas; ++p) {
        produto.parametro("P", p);
        produto.parametro("C", QStringLiteral("PC-%1").arg(p));
        produto.executa(t);
        item.parametro("P", p);
        item.executa(t);
    }
    t.commit();
}

} // namespace pedidoTeste
