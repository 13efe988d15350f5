#pragma once

#include "data/CriacaoBanco.h"
#include "support/BancoTeste.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ServidorPequeno.h"

#include <QByteArray>
#include <QString>

#include <ostream>

// The small distributor of ServidorPequeno.h in each form a distributor's database comes in: new
// ones declare UTF8, some WIN1252, and the oldest declare nothing (NONE), holding the Windows-1252
// bytes their Windows-era tools wrote. Every text column takes the database's default set.
namespace distribuidorCaracteres {

struct Forma
{
    const char* nome;
    const char* conjunto;       // the database's default character set
    unsigned idConjunto;        // ... as the engine numbers it
    QByteArray guardado;        // a text as the distributor holds it: product 101's description,
    QString lido;               // the shop's sales message, the razão of customer 77; and as it reads
    QString digitado;           // Digitado as the distributor's column keeps it
    QByteArray bytesDigitado;   // ... byte for byte
    QString computador;         // NoComputador as the distributor's column keeps it
};

// What a shop types into an order, and the name of its computer.
inline const QString Digitado = QStringLiteral("Entrega → Ω ≤ 5 dias – peça");
inline const QString NoComputador = QStringLiteral("LOJA-Ω");

inline const Forma Formas[] = {
    {"DeclaredUtf8", "UTF8", 4, QStringLiteral("Ω≥→😀").toUtf8(), QStringLiteral("Ω≥→😀"), Digitado, Digitado.toUtf8(),
     NoComputador},
    {"DeclaredWin1252", "WIN1252", 53, QByteArray("Junta \x96 motor"), QStringLiteral("Junta – motor"),
     QStringLiteral("Entrega ? ? ? 5 dias – peça"), QByteArray("Entrega ? ? ? 5 dias \x96 pe\xE7" "a"),
     QStringLiteral("LOJA-?")},
    {"Undeclared", "NONE", 0, QByteArray("A\xE7\xE3o"), QStringLiteral("Ação"),
     QStringLiteral("Entrega ? ? ? 5 dias – peça"), QByteArray("Entrega ? ? ? 5 dias \x96 pe\xE7" "a"),
     QStringLiteral("LOJA-?")},
};

// Test names and failures show the form by its name.
inline void PrintTo(const Forma& forma, std::ostream* saida)
{
    *saida << forma.nome;
}

inline QString hexadecimal(const QByteArray& bytes)
{
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

// The bytes of a text column as stored, whatever its set.
inline QByteArray bytes(fb::Conexao& conexao, const QString& coluna, const QString& resto)
{
    return apoio::valor(conexao, QStringLiteral("SELECT CAST(%1 AS VARCHAR(400) CHARACTER SET OCTETS) %2").arg(coluna, resto))
        .toByteArray();
}

// The engine's number for the character set of a column.
inline int conjuntoDaColuna(fb::Conexao& conexao, const char* tabela, const char* coluna)
{
    return apoio::valor(conexao, QStringLiteral("SELECT f.RDB$CHARACTER_SET_ID FROM RDB$RELATION_FIELDS r"
                                                " JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE"
                                                " WHERE r.RDB$RELATION_NAME = '%1' AND r.RDB$FIELD_NAME = '%2'")
                                     .arg(QLatin1String(tabela), QLatin1String(coluna)))
        .toInt();
}

// The server tables in `servidor` (an empty database) with the form's default set, the small
// distributor's rows, and the form's own text where the sign-in, the updates and the upload read it.
inline void prepara(BancoServidorTeste& servidor, const Forma& forma)
{
    // Written through WIN1252: each form keeps the fixture's Portuguese texts in its own set.
    fb::Conexao::Parametros parametros = servidor.parametros();
    parametros.conjuntoCaracteres = QStringLiteral("WIN1252");
    {
        fb::Conexao conexao(parametros);
        apoio::executa(conexao, {QStringLiteral("ALTER DATABASE SET DEFAULT CHARACTER SET %1").arg(QLatin1String(forma.conjunto))});
    }
    fb::Conexao conexao(parametros);
    executaScript(conexao, scriptDdl(QStringLiteral("servidor")));
    servidorPequeno::preenche(conexao);
    // The distributor's own bytes, untouched by any character set on the way.
    const QString texto = hexadecimal(forma.guardado);
    apoio::executa(conexao, {QStringLiteral("UPDATE CADPRO SET PR_DESCRI = %1 WHERE PRODUTO = 101").arg(texto),
                             QStringLiteral("UPDATE CADCLI SET CL_MSG_VENDAS = %1 WHERE CL_SEQCLI = 1234").arg(texto),
                             QStringLiteral("INSERT INTO CADCLI (CL_SEQCLI, CL_RAZAO) VALUES (77, %1)").arg(texto)});
}

} // namespace distribuidorCaracteres
