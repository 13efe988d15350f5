/*
 * Shared helpers over the local and server databases: the next code of a table, inserting a code
 * and reading back its internal key, and checking a code for duplicates, plus thin platform
 * queries. The database helpers reuse the single ConsultaLocal or ConsultaServidor statement of
 * Compartilhados, clearing it first and closing it when they finish. ProximoCodigoTipo and
 * InsereCodigoInterno report failures through the message service and return an empty or zero
 * value; CodigoExiste lets errors reach its caller.
 */
#include "data/Funcoes_f.h"

#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Plataforma.h"
#include "data/Compartilhados.h"
#include "data/fb/ErroBanco.h"

#include <QRegularExpression>

namespace {

const QString SuporteComPonto = QStringLiteral("Entre em contato com o nosso suporte.");

// Table and column names come from the program, but they are pasted into statement text:
// refuse anything that is not a plain identifier.
const QString& identificador(const QString& nome)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!valido.match(nome).hasMatch())
        throw fb::ErroBanco(QStringLiteral("Identificador inválido: %1").arg(nome));
    return nome;
}

// "COD_CLIENTE" gives "CLIENTE".
QString chaveInterna(const QString& coluna)
{
    return coluna.mid(4);
}

} // namespace

QString ProximoCodigoTipo(Compartilhados& c, const QString& tabela, const QString& coluna, const QString& tipo)
{
    fb::Comando& q = c.ConsultaLocal;
    QString resultado;
    try {
        // An invalid identifier throws here, inside the try, so it ends in the same message path
        // as a query failure.
        const QString& C = identificador(coluna);
        q.limpa();
        // Codes containing any of the listed letters are left out, so MAX is taken only over the
        // codes of the given TIPO_PEDIDO made without them.
        q.adiciona("SELECT MAX(" + C + ") as Campo");
        q.adiciona("  FROM " + identificador(tabela));
        q.adiciona(" WHERE NOT " + C + " LIKE '%A%' AND");
        q.adiciona(" TIPO_PEDIDO = :Tipo AND");
        for (const char letra : QByteArrayLiteral("BCDEFGHIJLMNOPQRSTUVXZYW"))
            q.adiciona(" NOT " + C + " LIKE '%" + QChar::fromLatin1(letra) + "%' AND");
        q.adiciona(" NOT " + C + " LIKE '%Ç%'");
        q.parametro("Tipo", tipo);
        q.abre(c.transacaoLocal());
        // With no matching row or an empty maximum, numbering starts at "1". A maximum of "41"
        // gives "42".
        if (!q.fim() && !q.campo("Campo").texto().trimmed().isEmpty()) {
            bool ok = false;
            const qint64 maior = q.campo("Campo").texto().trimmed().toLongLong(&ok);
            if (!ok)
                throw fb::ErroBanco(QStringLiteral("Código não numérico"));
            resultado = QString::number(maior + 1);
        } else {
            resultado = QStringLiteral("1");
        }
        q.fecha();
    } catch (const fb::ErroBanco&) {
        q.fecha();
        mensagens().erro(QStringLiteral("Ocorreu um erro ao verificar o Maior Código."));
        mensagens().informacao(SuporteComPonto);
        return QString();
    }
    return resultado;
}

int InsereCodigoInterno(Compartilhados& c, const QString& tabela, const QString& coluna, const QString& codigo)
{
    fb::Comando& q = c.ConsultaLocal;
    try {
        const QString& T = identificador(tabela);
        const QString& C = identificador(coluna);
        q.limpa();
        q.adiciona("INSERT INTO " + T + "(" + C + ")");
        q.adiciona(" VALUES(:Codigo)");
        q.parametro("Codigo", codigo);
        q.executa(c.transacaoLocal());

        q.limpa();
        q.adiciona("SELECT " + identificador(chaveInterna(C)) + " as Campo");
        q.adiciona("  FROM " + T);
        q.adiciona(" WHERE " + C + " = :Codigo");
        q.parametro("Codigo", codigo);
        q.abre(c.transacaoLocal());
        // The key column is the code column without its first four characters. A code that is not
        // found reads as key 0.
        const int chave = q.fim() ? 0 : q.campo("Campo").inteiro();
        q.fecha();
        return chave;
    } catch (const fb::ErroBanco&) {
        q.fecha();
        mensagens().erro(QStringLiteral("Ocorreu um erro ao inserir o codigo interno!"));
        mensagens().informacao(SuporteComPonto);
        return 0;
    }
}

QString CodigoExiste(Compartilhados& c, const QString& tabela, const QString& coluna, const QString& codigo, int chave)
{
    fb::Comando& q = c.ConsultaLocal;
    const QString& C = identificador(coluna);
    const QString K = identificador(chaveInterna(C));
    q.limpa();
    q.adiciona("SELECT " + K + "," + C);
    q.adiciona("  FROM " + identificador(tabela));
    q.adiciona(" WHERE " + C + " = :Codigo");
    q.parametro("Codigo", codigo);
    q.abre(c.transacaoLocal());
    QString resultado = QStringLiteral("F");
    // The result is "T" when the code belongs to any row with another key. Editing row 12, whose
    // code only row 12 holds, gives "F"; a second holder gives "T".
    for (; !q.fim(); q.proximo()) {
        if (q.campo(K).inteiro() != chave)
            resultado = QStringLiteral("T");
    }
    q.fecha();
    return resultado;
}

bool ConectadoInternet()
{
    return plataforma().conectadoInternet();
}

QString NomeDoComputador()
{
    return plataforma().nomeComputador().toUpper();
}

void VerificaServidor(Compartilhados& c)
{
    Globais& g = Globais::atual();
    fb::Comando& q = c.ConsultaServidor;
    // The first server is probed with a small read of CONTROLE. Any database error switches
    // dbServer to the alternative, which is not probed.
    c.dbServer.defineBanco(g.BancoServidor);
    try {
        q.limpa();
        q.adiciona("SELECT CT_EMPRESA");
        q.adiciona("  FROM CONTROLE");
        q.abre(c.transacaoServidor());
        q.fecha();
    } catch (const fb::ErroBanco&) {
        q.fecha();
        c.dbServer.defineBanco(g.BancoServidorAlternativo);
    }
}
