#pragma once

#include <QDate>
#include <QString>

namespace fb { class Conexao; }

// The demo distributor: a realistic catalogue and one demo shop, so the client can be run and
// measured with no distributor of its own. The same parameters always give the same data.
struct ParametrosDemo
{
    int produtos = 3000;
    int outrosClientes = 12;
    quint32 semente = 20240611;
    // The day the data is made for: bills, orders, launches and changes are dated around it.
    QDate referencia = QDate(2025, 6, 2);
    // The key of the text cipher (the settings file's), for the shops' passwords.
    QString chaveCriptografia;
};

// The demo shop's sign-in.
inline const QString UsuarioDemo = QStringLiteral("DEMO");
inline const QString SenhaDemo = QStringLiteral("12345");
inline constexpr int ClienteDemo = 1001;

// Fills a database made from the server DDL, in one transaction.
void GeraDistribuidorDemo(fb::Conexao& servidor, const ParametrosDemo& parametros);
