/*
 * Checks a live database against the columns the client expects and reports what would stop the
 * shops. VerificaBanco reads everything it needs (each user table's columns from the catalog, the
 * account's rights, the default character set) inside one transaction that it rolls back, and only
 * then builds the report from those in-memory copies. Column types come from
 * TipoColuna::doCatalogo and are graded by Compara; Direitos answers which tables the account may
 * read or write; RelatorioBanco gathers the findings as blocks, warnings and information and
 * prints them.
 */
#include "kit/VerificaBanco.h"

#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Transacao.h"

#include <QHash>
#include <QSet>

#include <map>

namespace {

struct ColunaReal
{
    TipoColuna tipo;
    // The name of the domain's character set, empty when the domain has none.
    QString conjunto;
    bool obrigatoria = false; // NOT NULL without a default: every insert must give it
};

using Tabelas = QHash<QString, QHash<QString, ColunaReal>>;

Tabelas leColunas(fb::Conexao& conexao, fb::Transacao& transacao)
{
    // The column's own NOT NULL flag wins over its domain's; a column counts as required only if
    // neither it nor its domain has a default and it is not computed. The system flag filter
    // leaves the catalog's own tables out.
    fb::Comando consulta(conexao, QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELA, TRIM(RF.RDB$FIELD_NAME) AS COLUNA,"
        " F.RDB$FIELD_TYPE AS TIPO, COALESCE(F.RDB$FIELD_SUB_TYPE, 0) AS SUBTIPO,"
        " COALESCE(F.RDB$CHARACTER_LENGTH, 0) AS CARACTERES, COALESCE(F.RDB$FIELD_PRECISION, 0) AS PRECISAO,"
        " COALESCE(F.RDB$FIELD_SCALE, 0) AS ESCALA, TRIM(CS.RDB$CHARACTER_SET_NAME) AS CONJUNTO,"
        " IIF(COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) = 1 AND RF.RDB$DEFAULT_SOURCE IS NULL"
        "     AND F.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$COMPUTED_BLR IS NULL, 1, 0) AS OBRIGATORIA"
        " FROM RDB$RELATION_FIELDS RF"
        " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME"
        " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
        " LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID"
        " WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
    Tabelas tabelas;
    for (consulta.abre(transacao); !consulta.fim(); consulta.proximo()) {
        ColunaReal coluna;
        coluna.tipo = TipoColuna::doCatalogo(consulta.campo(QStringLiteral("TIPO")).inteiro(),
                                             consulta.campo(QStringLiteral("SUBTIPO")).inteiro(),
                                             consulta.campo(QStringLiteral("CARACTERES")).inteiro(),
                                             consulta.campo(QStringLiteral("PRECISAO")).inteiro(),
                                             consulta.campo(QStringLiteral("ESCALA")).inteiro());
        coluna.conjunto = consulta.campo(QStringLiteral("CONJUNTO")).texto();
        coluna.obrigatoria = consulta.campo(QStringLiteral("OBRIGATORIA")).inteiro() == 1;
        // Keyed by trimmed table name, then trimmed column name, as the expected columns name
        // them.
        tabelas[consulta.campo(QStringLiteral("TABELA")).texto()][consulta.campo(QStringLiteral("COLUNA")).texto()] = coluna;
    }
    return tabelas;
}

QString umValor(fb::Conexao& conexao, fb::Transacao& transacao, const QString& sql)
{
    fb::Comando consulta(conexao, sql);
    consulta.abre(transacao);
    // Every query passed here must name its single result VALOR; a query with no row gives an
    // empty string.
    return consulta.fim() ? QString() : consulta.campo(QStringLiteral("VALOR")).texto();
}

// The rights of the account on each table: all of them for the administrator, the database's
// owner and a table's owner; otherwise what was granted to the user, its role or everyone.
class Direitos
{
public:
    Direitos(fb::Conexao& conexao, fb::Transacao& transacao)
    {
        usuario_ = umValor(conexao, transacao, QStringLiteral("SELECT TRIM(CURRENT_USER) AS VALOR FROM RDB$DATABASE"));
        const QString papel = umValor(conexao, transacao, QStringLiteral("SELECT TRIM(CURRENT_ROLE) AS VALOR FROM RDB$DATABASE"));
        const QString donoBanco = umValor(conexao, transacao, QStringLiteral(
            "SELECT TRIM(RDB$OWNER_NAME) AS VALOR FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'RDB$DATABASE'"));
        // An administrator holds every right, so tem answers true without looking at the sets.
        administrador_ = usuario_ == QLatin1String("SYSDBA") || usuario_ == donoBanco || papel == QLatin1String("RDB$ADMIN");

        fb::Comando donos(conexao, QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) AS TABELA, TRIM(RDB$OWNER_NAME) AS DONO FROM RDB$RELATIONS"));
        for (donos.abre(transacao); !donos.fim(); donos.proximo()) {
            if (donos.campo(QStringLiteral("DONO")).texto() == usuario_)
                proprias_.insert(donos.campo(QStringLiteral("TABELA")).texto());
        }
        fb::Comando concedidos(conexao, QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) AS TABELA, TRIM(RDB$PRIVILEGE) AS DIREITO FROM RDB$USER_PRIVILEGES"
            " WHERE RDB$OBJECT_TYPE = 0 AND TRIM(RDB$USER) IN (:Usuario, :Papel, 'PUBLIC')"));
        concedidos.parametro(QStringLiteral("Usuario"), usuario_);
        concedidos.parametro(QStringLiteral("Papel"), papel);
        // Each grant is stored as "TABLE/LETTER", for example "CADPED_REP/I", the same key tem
        // builds.
        for (concedidos.abre(transacao); !concedidos.fim(); concedidos.proximo())
            concedidos_.insert(concedidos.campo(QStringLiteral("TABELA")).texto() + QLatin1Char('/')
                               + concedidos.campo(QStringLiteral("DIREITO")).texto());
    }

    const QString& usuario() const { return usuario_; }
    bool administrador() const { return administrador_; }

    bool tem(const QString& tabela, char direito) const
    {
        // Owning a table is enough for any right on it.
        return administrador_ || proprias_.contains(tabela)
            || concedidos_.contains(tabela + QLatin1Char('/') + QLatin1Char(direito));
    }

private:
    QString usuario_;
    bool administrador_ = false;
    QSet<QString> proprias_;
    QSet<QString> concedidos_;
};

QString nomeDireito(char direito)
{
    switch (direito) {
    case 'S': return QStringLiteral("ler (SELECT)");
    case 'I': return QStringLiteral("incluir (INSERT)");
    default: return QStringLiteral("alterar (UPDATE)");
    }
}

} // namespace

// Information comes first, then the blocks, then the warnings, then a verdict that counts the
// blocks; the text ends with a newline.
QString RelatorioBanco::texto() const
{
    QStringList linhas;
    for (const QString& t : informacoes)
        linhas << t;
    for (const QString& t : bloqueios)
        linhas << QStringLiteral("ERRO: ") + t;
    for (const QString& t : avisos)
        linhas << QStringLiteral("AVISO: ") + t;
    linhas << (bloqueia() ? QStringLiteral("Resultado: %1 problema(s) impedem as lojas de usar o sistema.").arg(bloqueios.size())
                          : QStringLiteral("Resultado: o banco atende ao sistema."));
    return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

RelatorioBanco VerificaBanco(fb::Conexao& conexao, const std::vector<ColunaEsperada>& esperadas)
{
    RelatorioBanco relatorio;
    fb::Transacao transacao(conexao);
    // All reads share one transaction so they see one state of the database; it is rolled back
    // since nothing was written.
    transacao.inicia();
    const Tabelas tabelas = leColunas(conexao, transacao);
    const Direitos direitos(conexao, transacao);
    const QString conjuntoPadrao = umValor(conexao, transacao, QStringLiteral(
        "SELECT TRIM(RDB$CHARACTER_SET_NAME) AS VALOR FROM RDB$DATABASE"));
    // The copies read above are all the rest needs, so the transaction ends before any comparison.
    transacao.rollback();

    relatorio.informacoes << QStringLiteral("Conta: %1%2").arg(direitos.usuario(),
        direitos.administrador() ? QStringLiteral(" (administrador do banco)") : QString());
    relatorio.informacoes << QStringLiteral("Conjunto de caracteres padrão do banco: %1")
                                 .arg(conjuntoPadrao.isEmpty() ? QStringLiteral("NONE") : conjuntoPadrao);

    // ordemTabelas keeps tables in the order of their first expected column, so missing tables and
    // read rights are reported in script order; usadas records every expected column, even of a
    // missing table, for the required-column check; porConjunto is a std::map, so the sets print
    // sorted by name.
    QStringList ordemTabelas;
    QHash<QString, QSet<QString>> usadas;
    std::map<QString, QStringList> porConjunto;
    for (const ColunaEsperada& esperada : esperadas) {
        if (!usadas.contains(esperada.tabela))
            ordemTabelas << esperada.tabela;
        usadas[esperada.tabela].insert(esperada.coluna);
        const auto tabela = tabelas.constFind(esperada.tabela);
        if (tabela == tabelas.constEnd())
            continue;
        const QString nome = esperada.tabela + QLatin1Char('.') + esperada.coluna;
        const auto coluna = tabela->constFind(esperada.coluna);
        if (coluna == tabela->constEnd()) {
            // A missing column blocks, and the report shows the type the client expects there.
            relatorio.bloqueios << QStringLiteral("falta a coluna %1 (%2).").arg(nome, esperada.tipo.nome);
            continue;
        }
        const QString real = coluna->tipo.nome;
        switch (Compara(esperada.tipo, coluna->tipo)) {
        case Compatibilidade::Compativel:
            break;
        case Compatibilidade::MaisLarga:
            relatorio.avisos << QStringLiteral("a coluna %1 é %2, mais larga que %3 do sistema: um texto mais longo não cabe no banco da loja.")
                                    .arg(nome, real, esperada.tipo.nome);
            break;
        case Compatibilidade::Estreita:
            relatorio.bloqueios << QStringLiteral("a coluna %1 é %2, mais estreita que %3 do sistema.").arg(nome, real, esperada.tipo.nome);
            break;
        case Compatibilidade::Incompativel:
            relatorio.bloqueios << QStringLiteral("a coluna %1 é %2, incompatível com %3 do sistema.").arg(nome, real, esperada.tipo.nome);
            break;
        }
        // Text columns are counted by character set whatever their grade; columns with no declared
        // set are left out.
        if (!coluna->conjunto.isEmpty() && (coluna->tipo.tipo == TipoColuna::Tipo::Texto || coluna->tipo.tipo == TipoColuna::Tipo::BlobTexto))
            porConjunto[coluna->conjunto] << nome;
    }

    for (const QString& nomeTabela : ordemTabelas) {
        const auto tabela = tabelas.constFind(nomeTabela);
        if (tabela == tabelas.constEnd()) {
            relatorio.bloqueios << QStringLiteral("falta a tabela %1.").arg(nomeTabela);
            continue;
        }
        // Every table the client uses must be readable.
        if (!direitos.tem(nomeTabela, 'S'))
            relatorio.bloqueios << QStringLiteral("a conta %1 não pode %2 a tabela %3.").arg(direitos.usuario(), nomeDireito('S'), nomeTabela);
    }
    for (const GravacaoEsperada& gravacao : GravacoesDoCliente) {
        const auto tabela = tabelas.constFind(gravacao.tabela);
        // A table absent from the database is skipped here; when it is also among the expected
        // tables, its absence is already reported above.
        if (tabela == tabelas.constEnd())
            continue;
        if (!direitos.tem(gravacao.tabela, gravacao.direito))
            relatorio.bloqueios << QStringLiteral("a conta %1 não pode %2 na tabela %3.")
                                       .arg(direitos.usuario(), nomeDireito(gravacao.direito), gravacao.tabela);
        // Only inserts are checked for required columns; an update leaves the other columns as
        // they are.
        if (gravacao.direito != 'I')
            continue;
        QStringList obrigatorias;
        for (auto coluna = tabela->constBegin(); coluna != tabela->constEnd(); ++coluna) {
            // A required column the client never names would make each of its inserts fail, so
            // every one found is a block.
            if (coluna->obrigatoria && !usadas.value(gravacao.tabela).contains(coluna.key()))
                obrigatorias << coluna.key();
        }
        // QHash iteration order is arbitrary; sorting keeps the report the same from run to run.
        obrigatorias.sort();
        for (const QString& coluna : obrigatorias)
            relatorio.bloqueios << QStringLiteral("a coluna %1.%2 é obrigatória (NOT NULL, sem valor padrão) e o sistema não a preenche.")
                                       .arg(gravacao.tabela, coluna);
    }
    for (const auto& [conjunto, colunas] : porConjunto) {
        // Columns in NONE carry a note that the client reads and writes them as Windows-1252.
        relatorio.informacoes << QStringLiteral("Colunas de texto em %1: %2%3").arg(conjunto).arg(colunas.size())
                                     .arg(conjunto == QLatin1String("NONE") ? QStringLiteral(" (lidas e gravadas como Windows-1252)") : QString());
    }
    return relatorio;
}
