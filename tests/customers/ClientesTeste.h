/*
 * Fixture for the customer list and record tests, built on FiltragemTeste. SetUp fixes the
 * customer mask, user and screen size, empties documents, customers and carriers, and inserts one
 * carrier and six customers. TearDown closes the record windows and runs deferred deletes before
 * the base teardown. The helpers open a list, read its codes, click a column heading and read one
 * column of a customer.
 */
#pragma once

// What the customer list and record tests share: a few customers of every kind, carriers and
// bills in a local database, and an owner window standing for the order screen.

#include "customers/ConClientes_f.h"
#include "customers/IncAltClientes_f.h"
#include "data/ConjuntoDados.h"

#include "support/FiltragemTeste.h"
#include "support/PlataformaTeste.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTableView>

class ClientesTeste : public FiltragemTeste
{
protected:
    void SetUp() override
    {
        FiltragemTeste::SetUp();
        Globais::atual().MascaraCliente = "000000";
        Globais::atual().CodCliente = 4321;
        Globais::atual().LarguraTela = 1024;
        Globais::atual().AlturaTela = 700;
        // Customers are emptied before carriers, whose keys their TRANSPORTADORA column holds.
        executa("DELETE FROM DOCUMENTOS");
        executa("DELETE FROM CLIENTES");
        executa("DELETE FROM TRANSPORTADORAS");
        executa("INSERT INTO TRANSPORTADORAS (TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO) VALUES (5, '000005', 'TRANSLOG')");
        struct Cliente
        {
            int chave;
            const char* cod;
            const char* razao;
            const char* uf;
            const char* fisJur;
            QVariant transportadora;
        };
        // Codes whose text order matches numeric order at six digits, "000007" to "000120", plus a
        // seven-digit "1000012" that does not fit the mask; a NULL state and an unknown "XX"; one
        // person ("F") among companies; and only customer 1 with a carrier.
        const Cliente clientes[] = {
            {1, "000012", "AUTO PECAS CENTRAL", "SC", "J", 5},
            {2, "000120", "BARRA FREIOS", "SP", "J", QVariant()},
            {3, "000007", "CENTRAL DE ROLAMENTOS", nullptr, "J", QVariant()},
            {4, "000030", "DISTRIBUIDORA NORTE", "PA", "F", QVariant()},
            {5, "000044", "ZETA MOLAS", "XX", "J", QVariant()},
            {6, "1000012", "AAA PRIMEIRA", "RS", "J", QVariant()},
        };
        for (const Cliente& cli : clientes)
            executa("INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO, UF, FIS_JUR, TRANSPORTADORA) "
                    "VALUES (:p0, :p1, :p2, :p3, :p4, :p5)",
                    {cli.chave, QString(cli.cod), QString(cli.razao), cli.uf ? QVariant(QString(cli.uf)) : QVariant(),
                     QString(cli.fisJur), cli.transportadora});
        // Customer 1 gets a full set of details; customer 4 gets personal IDs and an email without
        // "@".
        executa("UPDATE CLIENTES SET FANTASIA = 'CENTRAL', CNPJ = '12.345.678/0001-90', INSC_ESTADUAL = '254.111.222',"
                " EMAIL = 'Compras@AutoCentral.com.br', FONE1 = '51 3333-4444', CEP = '88010-000', CIDADE = 'FLORIANOPOLIS',"
                " ENDERECO = 'RUA DAS FLORES, 10', ULTIMA_COMPRA = '2024-03-05', V_ULTIMA_COMPRA = 1250.5,"
                " OBS = 'cliente antigo' WHERE CLIENTE = 1");
        executa("UPDATE CLIENTES SET RG = '1234567', CPF = '123.456.789-09', EMAIL = 'sem-arroba' WHERE CLIENTE = 4");
    }

    void TearDown() override
    {
        // Record screens first: the last one to close frees the hidden list it came from.
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            // Only closed here; their deletion waits for the deferred deletes below.
            if (qobject_cast<TIncAltClientes*>(janela))
                janela->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FiltragemTeste::TearDown();
    }

    // A list shown and searched with its filters as they are.
    TConClientes* abreLista()
    {
        auto* lista = new TConClientes(c, dono);
        lista->show();
        return lista;
    }

    static QStringList codigos(const TConClientes* lista)
    {
        QStringList lidos;
        // COD_CLIENTE of each grid row, in display order.
        for (int i = 0; i < lista->cdGrid1()->quantidade(); ++i)
            lidos << lista->cdGrid1()->texto(i, "COD_CLIENTE");
        return lidos;
    }

    static void clicaTitulo(QTableView* grade, int coluna)
    {
        QHeaderView* cabecalho = grade->horizontalHeader();
        // Scrolls the column into view first, because the click lands 5 pixels inside the
        // section's left edge at its viewport position, halfway down the heading.
        grade->scrollTo(grade->model()->index(0, coluna));
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                          QPoint(cabecalho->sectionViewportPosition(coluna) + 5, cabecalho->height() / 2));
    }

    QVariant coluna(int cliente, const QString& nome)
    {
        // Its own transaction, confirmed after reading; gives a null QVariant when no customer has
        // that key.
        fb::Transacao transacao(banco.conexao());
        fb::TransacaoGuarda guarda(transacao);
        fb::Comando comando(banco.conexao(), "SELECT " + nome + " FROM CLIENTES WHERE CLIENTE = :c");
        comando.parametro("c", cliente);
        comando.abre(transacao);
        const QVariant valor = comando.fim() ? QVariant() : comando.campo(0).valor();
        comando.fecha();
        guarda.confirma();
        return valor;
    }

    PlataformaTesteInstalada plataforma;
};
