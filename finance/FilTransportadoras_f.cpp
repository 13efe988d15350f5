/*
 * Configures a TelaFiltragem over the TRANSPORTADORAS table, keeping only rows with TRANSPORTADORA
 * set and ordering them by RAZAO. COD_TRANSPORTADORA is the field handed back on a choice. The
 * grid has seven columns, and only the first gives its own format, alignment and width.
 */
#include "finance/FilTransportadoras_f.h"

#include "data/Compartilhados.h"

TFilTransportadoras::TFilTransportadoras(Compartilhados& compartilhados, QWidget* parent)
    : TelaFiltragem(compartilhados.dbCorvanta,
                    {NomeForm,
                     QStringLiteral("TFilTransportadoras"),
                     {QStringLiteral("SELECT * FROM TRANSPORTADORAS"), QStringLiteral(" WHERE TRANSPORTADORA IS NOT NULL")},
                     QStringLiteral("COD_TRANSPORTADORA"),
                     QStringLiteral("ORDER BY RAZAO"),
                     {{QStringLiteral("Razão Social"), QStringLiteral("RAZAO"), Formato::Texto, Qt::AlignLeft, 200},
                      {QStringLiteral("Código"), QStringLiteral("COD_TRANSPORTADORA")},
                      {QStringLiteral("Fantasia"), QStringLiteral("FANTASIA")},
                      {QStringLiteral("Contato"), QStringLiteral("CONTATO")},
                      {QStringLiteral("Fone"), QStringLiteral("FONE1")},
                      {QStringLiteral("CNPJ"), QStringLiteral("CNPJ")},
                      {QStringLiteral("Inscrição Estadual"), QStringLiteral("INSC_ESTADUAL")}},
                     {},
                     false},
                    parent)
{
}

TFilTransportadoras* AbreFilTransportadoras(Compartilhados& compartilhados, QWidget* edTra,
                                            TelaFiltragem::Escolha escolhido)
{
    // Alterna decides between opening and closing and receives escolhido by move. The factory,
    // when called, makes the picker a child of the field's window.
    return TelaFiltragem::Alterna<TFilTransportadoras>(edTra, std::move(escolhido), [&] {
        return new TFilTransportadoras(compartilhados, edTra->window());
    });
}
