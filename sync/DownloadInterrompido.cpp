#include "sync/DownloadInterrompido.h"

#include "data/Progresso.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

#include <QDateTime>

#include <limits>
#include <optional>

namespace {

QString identificador(const QString& nome)
{
    QString escapado = nome;
    escapado.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escapado + QLatin1Char('"');
}

constexpr const char* MarcaPorPasso = "por passo";

// A killed step leaves at most one dead entry per row it wrote in each index. While that is under
// a fifth of what the table holds, the next download walks few extra entries, which costs far
// less than rebuilding every index of the table (after an update killed among 50,000 products the
// rebuild took 1.3 s, most of what an update of a few thousand changes costs). The probe reads no
// more than five times the rows the step could write, so it costs what the changes cost.
bool deixaPoucasEntradas(fb::Conexao& conexao, const QString& tabela, int linhasNoMaximo)
{
    if (linhasNoMaximo == 0)
        return true;
    const qint64 bastam = qint64(linhasNoMaximo) * 5;
    if (bastam > std::numeric_limits<int>::max())
        return false;
    fb::Transacao leitura(conexao);
    leitura.inicia();
    fb::Comando q(conexao);
    q.defineSqlLiteral(QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST %1 1 AS UM FROM %2)")
                           .arg(bastam)
                           .arg(identificador(tabela)));
    q.abre(leitura);
    const bool poucas = q.campo(0).inteiro() >= bastam;
    q.fecha();
    leitura.commit();
    return poucas;
}

} // namespace

DownloadInterrompido::DownloadInterrompido(fb::Conexao& local, QStringList tabelas)
    : local_(local), tabelas_(std::move(tabelas))
{
}

QString DownloadInterrompido::textoMarca(fb::Conexao& local)
{
    fb::Transacao leitura(local, fb::Transacao::Modo::Autocommit);
    fb::Comando q(local, QStringLiteral("SELECT TEXTO FROM DOWNLOAD_INTERROMPIDO"));
    QString texto;
    for (q.abre(leitura); !q.fim(); q.proximo())
        texto += q.campo(0).texto();
    q.fecha();
    return texto;
}

bool DownloadInterrompido::pendente() const
{
    return !textoMarca(local_).isEmpty();
}

void DownloadInterrompido::reparaSeNecessario(Progresso& progresso)
{
    if (!pendente())
        return;
    try {
        if (OutroProgramaAnexado(local_)) {
            reparoAdiado_ = true;
            return;
        }
        progresso.texto(QStringLiteral("Reorganizando Índices:"));
        reconstroiIndices(local_, tabelasAReparar());
        gravaMarca(QString(), false);
        progresso.acrescenta(QStringLiteral(" OK"));
    } catch (const fb::ErroBanco&) {
        reparoAdiado_ = true;
    }
}

void DownloadInterrompido::marca(bool porPasso)
{
    registradas_.clear();
    QString linhas = QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char('\n');
    // The kill before still left its entries behind: this download's own steps would name too few.
    if (porPasso && !reparoAdiado_)
        linhas += QLatin1String(MarcaPorPasso) + QLatin1Char('\n');
    gravaMarca(linhas, false);
}

void DownloadInterrompido::registraTabela(const QString& tabela, int linhasNoMaximo)
{
    if (registradas_.contains(tabela))
        return;
    registradas_ << tabela;
    gravaMarca(tabela + QLatin1Char(' ') + QString::number(linhasNoMaximo) + QLatin1Char('\n'), true);
}

// In a transaction of its own, committed before the rows it covers are written: the download's
// rollback or death must not take it along. Empty lines without appending remove the marker.
void DownloadInterrompido::gravaMarca(const QString& linhas, bool acrescenta)
{
    fb::Transacao propria(local_);
    fb::TransacaoGuarda guarda(propria);
    fb::Comando q(local_);
    if (acrescenta) {
        q.defineSql(QStringLiteral("UPDATE DOWNLOAD_INTERROMPIDO SET TEXTO = TEXTO || :Linhas"));
        q.parametro(QStringLiteral("Linhas"), linhas);
        q.executa(propria);
    } else {
        q.defineSql(QStringLiteral("DELETE FROM DOWNLOAD_INTERROMPIDO"));
        q.executa(propria);
        if (!linhas.isEmpty()) {
            q.defineSql(QStringLiteral("INSERT INTO DOWNLOAD_INTERROMPIDO (TEXTO) VALUES (:Linhas)"));
            q.parametro(QStringLiteral("Linhas"), linhas);
            q.executa(propria);
        }
    }
    guarda.confirma();
}

QStringList DownloadInterrompido::tabelasAReparar() const
{
    const QStringList linhas = textoMarca(local_).split(QLatin1Char('\n'));
    if (!linhas.contains(QLatin1String(MarcaPorPasso)))
        return tabelas_;
    QStringList tabelas;
    for (const QString& linha : linhas) {
        const QStringList partes = linha.split(QLatin1Char(' '));
        bool numero = false;
        const int linhasNoMaximo = partes.value(1).toInt(&numero);
        const QString tabela = partes.value(0);
        if (partes.size() != 2 || !numero || !tabelas_.contains(tabela) || tabelas.contains(tabela))
            continue;
        if (linhasNoMaximo < 0 || !deixaPoucasEntradas(local_, tabela, linhasNoMaximo))
            tabelas << tabela;
    }
    return tabelas;
}

void DownloadInterrompido::conclui()
{
    if (!reparoAdiado_)
        gravaMarca(QString(), false);
}

bool OutroProgramaAnexado(fb::Conexao& conexao)
{
    // A program's attachments share its address and process number; the engine's own
    // (garbage collector, cache writer) are flagged as the system's.
    fb::Transacao leitura(conexao, fb::Transacao::Modo::Autocommit);
    fb::Comando q(conexao, QStringLiteral(
        "SELECT COUNT(*) FROM MON$ATTACHMENTS a"
        "  JOIN MON$ATTACHMENTS eu ON eu.MON$ATTACHMENT_ID = CURRENT_CONNECTION"
        " WHERE a.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND a.MON$SYSTEM_FLAG = 0"
        "   AND (a.MON$REMOTE_PID IS DISTINCT FROM eu.MON$REMOTE_PID"
        "        OR a.MON$REMOTE_ADDRESS IS DISTINCT FROM eu.MON$REMOTE_ADDRESS)"));
    q.abre(leitura);
    const bool outro = q.campo(0).inteiro() > 0;
    q.fecha();
    return outro;
}

namespace {

void alteraIndice(fb::Conexao& conexao, const QString& indice, const char* estado)
{
    // Uncommitted rows of another attachment hold the table; the rebuild waits for them only
    // briefly, as it merely buys speed.
    fb::Transacao ddl(conexao, fb::Transacao::Modo::Explicita, 2);
    fb::TransacaoGuarda guarda(ddl);
    fb::Comando q(conexao);
    q.defineSqlLiteral(QStringLiteral("ALTER INDEX %1 %2").arg(identificador(indice), QLatin1String(estado)));
    q.executa(ddl);
    guarda.confirma();
}

} // namespace

int reconstroiIndices(fb::Conexao& conexao, const QStringList& tabelas)
{
    QStringList deRestricao;
    QStringList comuns;
    {
        fb::Transacao leitura(conexao);
        leitura.inicia();
        for (const QString& tabela : tabelas) {
            fb::Comando q(conexao, QStringLiteral(
                "SELECT TRIM(i.RDB$INDEX_NAME),"
                "       (SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS c WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME)"
                "  FROM RDB$INDICES i WHERE i.RDB$RELATION_NAME = :Tabela ORDER BY i.RDB$INDEX_NAME"));
            q.parametro(QStringLiteral("Tabela"), tabela);
            for (q.abre(leitura); !q.fim(); q.proximo())
                (q.campo(1).inteiro() > 0 ? deRestricao : comuns) << q.campo(0).texto();
        }
        leitura.commit();
    }
    // The ordinary indexes are switched off first, so that the scan rebuilding the constraint
    // ones, which also clears the dead rows, has only those to keep up. Whatever fails, every
    // index switched off is switched on again; one that still fails stays off until the next
    // repair (the marker stays), slowing searches but losing nothing.
    std::optional<fb::ErroBanco> falha;
    QStringList desligados;
    for (const QString& indice : comuns) {
        try {
            alteraIndice(conexao, indice, "INACTIVE");
            desligados << indice;
        } catch (const fb::ErroBanco& e) {
            falha = e;
            break;
        }
    }
    for (const QString& indice : falha ? desligados : deRestricao + comuns) {
        try {
            alteraIndice(conexao, indice, "ACTIVE");
        } catch (const fb::ErroBanco& e) {
            if (!falha)
                falha = e;
        }
    }
    if (falha)
        throw *falha;
    return int(deRestricao.size() + comuns.size());
}
