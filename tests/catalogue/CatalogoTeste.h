/*
 * Gives tests a product catalogue in a local database. ProdutoTeste collects a row's column values
 * over fixed defaults. CatalogoTeste writes products, groups and supplier codes through named
 * parameters, each statement in its own autocommit transaction, and reads single values back for
 * the tests to compare.
 */
#pragma once

// A small local catalogue for the browser's tests: a local database copied from the build's
// CorvantaCli, with the products each test writes.

#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "support/BancoTeste.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

// A product row; only the columns a test sets are written, the others keep these defaults.
struct ProdutoTeste
{
    // Bound as the PRODUTO key, kept apart from the column map.
    int produto = 0;
    QMap<QString, QVariant> colunas;

    ProdutoTeste(int numero, const QString& codigo, const QString& descricao) : produto(numero)
    {
        // Every inserted product carries these columns unless a com call replaces them.
        colunas = {
            {"COD_PRODUTO", codigo}, {"DESCRICAO", descricao}, {"PRECO", 10.0}, {"PROMOCAO", 0.0},
            {"ESTOQUE", 100.0}, {"EMBALAGEM", 1.0}, {"UNIDADE", "PC"}, {"STATUS", "A"}, {"LIBERADO", "S"},
            {"PAGINA_CATALOGO", "0"}, {"ESTCON", "N"},
        };
    }
    ProdutoTeste& com(const QString& coluna, const QVariant& valor)
    {
        // QMap::insert replaces an existing key, so com("PRECO", 0.0) overrides the 10.0 default
        // rather than adding a second PRECO.
        colunas.insert(coluna, valor);
        return *this;
    }
};

class CatalogoTeste
{
public:
    fb::Conexao& conexao() { return banco_.conexao(); }
    const QString& caminho() const { return banco_.caminho(); }

    void insere(const ProdutoTeste& p)
    {
        QStringList nomes{QStringLiteral("PRODUTO")};
        QStringList valores{QStringLiteral(":PRODUTO")};
        // Names and placeholders come from the same key-ordered walk of the map, so the Nth column
        // always pairs with the Nth parameter. For example, keys PRECO and STATUS give (PRODUTO,
        // PRECO, STATUS) VALUES (:PRODUTO, :PRECO, :STATUS).
        for (auto it = p.colunas.cbegin(); it != p.colunas.cend(); ++it) {
            nomes << it.key();
            valores << QLatin1Char(':') + it.key();
        }
        executa(QStringLiteral("INSERT INTO PRODUTOS (%1) VALUES (%2)").arg(nomes.join(", "), valores.join(", ")),
                [&](fb::Comando& q) {
                    q.parametro("PRODUTO", p.produto);
                    for (auto it = p.colunas.cbegin(); it != p.colunas.cend(); ++it)
                        q.parametro(it.key(), it.value());
                });
    }

    void grupo(int numero, const QString& descricao)
    {
        // :G is bound once and used for both GRUPO and COD_GRUPO, so a group's code equals its
        // number.
        executa("INSERT INTO GRUPOS (GRUPO, COD_GRUPO, DESCRICAO) VALUES (:G, :G, :D)", [&](fb::Comando& q) {
            q.parametro("G", numero);
            q.parametro("D", descricao);
        });
    }

    void codigoFornecedor(const QString& codProduto, const QString& codFornecedor)
    {
        executa("INSERT INTO PRODUTOS_FOR (COD_PRODUTO, COD_PRODUTO_FOR) VALUES (:P, :F)", [&](fb::Comando& q) {
            q.parametro("P", codProduto);
            q.parametro("F", codFornecedor);
        });
    }

    // Each call runs in its own autocommit transaction, so the change is committed before the
    // screen under test reads it. An empty parametros runs plain SQL.
    void executa(const QString& sql, const std::function<void(fb::Comando&)>& parametros = {})
    {
        fb::Transacao t(conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando q(conexao(), sql);
        if (parametros)
            parametros(q);
        q.executa(t);
    }

    QVariant consulta(const QString& sql)
    {
        fb::Transacao t(conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando q(conexao(), sql);
        q.abre(t);
        // Returns the first column of the first row, or a null QVariant when there is no row. A
        // NULL column also reads back null, which the margin test relies on.
        const QVariant v = q.fim() ? QVariant() : q.campo(0).valor();
        q.fecha();
        return v;
    }

private:
    BancoTeste banco_;
};
