/*
 * Builds the customer picker of the order entry screen and the helper that opens or closes it. The
 * constructor gives TelaFiltragem the query over CLIENTES, COD_CLIENTE as the column the choice
 * returns, the sort clause, the grid columns and the representative mask from Globais.
 * AbreFilClientes hands the choice callback to TelaFiltragem::Alterna.
 */
#include "customers/FilClientes_f.h"

#include "data/Compartilhados.h"
#include "data/Globais.h"

TFilClientes::TFilClientes(Compartilhados& compartilhados, QWidget* parent)
    : TelaFiltragem(compartilhados.dbCorvanta,
                    {NomeForm,
                     QStringLiteral("TFilClientes"),
                     {QStringLiteral("SELECT CLIENTE, COD_CLIENTE, RAZAO, FANTASIA, CONTATO,"),
                      QStringLiteral(" FONE1, CNPJ, INSC_ESTADUAL"), QStringLiteral("  FROM CLIENTES"),
                      QStringLiteral(" WHERE CLIENTE IS NOT NULL")},
                     QStringLiteral("COD_CLIENTE"),
                     QStringLiteral("ORDER BY RAZAO"),
                     {{QStringLiteral("Razão Social"), QStringLiteral("RAZAO"), Formato::Texto, Qt::AlignLeft, 200},
                      {QStringLiteral("Código"), QStringLiteral("COD_CLIENTE")},
                      {QStringLiteral("Fantasia"), QStringLiteral("FANTASIA")},
                      {QStringLiteral("Contato"), QStringLiteral("CONTATO")},
                      {QStringLiteral("Fone"), QStringLiteral("FONE1")},
                      {QStringLiteral("CNPJ"), QStringLiteral("CNPJ")},
                      {QStringLiteral("Inscrição Estadual"), QStringLiteral("INSC_ESTADUAL")}},
                     Globais::atual().MascaraRepresentante,
                     true},
                    parent)
{
    // Unlike the other pickers, the customer picker takes the order screen's focus colour.
    defineCoresCampos(Globais::atual().CorFoco, Globais::atual().CorNormal);
}

TFilClientes* AbreFilClientes(Compartilhados& compartilhados, QWidget* campoCliente, TelaFiltragem::Escolha escolhido)
{
    // Alterna decides between opening and closing; the factory builds the new picker with the
    // field's top-level window as its parent, not the field itself.
    return TelaFiltragem::Alterna<TFilClientes>(campoCliente, std::move(escolhido), [&] {
        return new TFilClientes(compartilhados, campoCliente->window());
    });
}
