#include "sync/DownloadInterrompido.h"

#include "data/Progresso.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

#include <QDateTime>
#include <QFile>

#include <limits>
#include <optional>

#include <unistd.h>

namespace {

QString identificador(const QString& nome)
{
    QString escapado = nome;
    escapado.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escapado + QLatin1Char('"');
}

const QByteArray MarcaPorPasso = QByteArrayLiteral("por passo");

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
    const QString banco = local_.parametros().banco;
    if (fb::Conexao::ehArquivoLocal(banco))
        marca_ = caminhoMarca(banco);
}

QString DownloadInterrompido::caminhoMarca(const QString& banco)
{
    return banco + QStringLiteral(".baixando");
}

bool DownloadInterrompido::pendente() const
{
    return !marca_.isEmpty() && QFile::exists(marca_);
}

void DownloadInterrompido::reparaSeNecessario(Progresso& progresso)
{
    if (!pendente())
        return;
    progresso.texto(QStringLiteral("Reorganizando Índices:"));
    try {
        reconstroiIndices(local_, tabelasAReparar());
        QFile::remove(marca_);
        progresso.acrescenta(QStringLiteral(" OK"));
    } catch (const fb::ErroBanco&) {
        reparoAdiado_ = true;
    }
}

void DownloadInterrompido::marca(bool porPasso)
{
    registradas_.clear();
    QByteArray linhas = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + '\n';
    // The kill before still left its entries behind: this download's own steps would name too few.
    if (porPasso && !reparoAdiado_)
        linhas += MarcaPorPasso + '\n';
    acrescentaMarca(linhas, QIODevice::WriteOnly | QIODevice::Truncate);
}

void DownloadInterrompido::registraTabela(const QString& tabela, int linhasNoMaximo)
{
    if (registradas_.contains(tabela))
        return;
    registradas_ << tabela;
    acrescentaMarca(tabela.toUtf8() + ' ' + QByteArray::number(linhasNoMaximo) + '\n', QIODevice::Append);
}

void DownloadInterrompido::acrescentaMarca(const QByteArray& linha, QIODevice::OpenMode modo)
{
    if (marca_.isEmpty())
        return;
    QFile arquivo(marca_);
    if (!arquivo.open(modo))
        return;
    arquivo.write(linha);
    arquivo.flush();
    // Written before the rows it covers, so it must not be lost to a power cut that the rows survive.
    ::fsync(arquivo.handle());
}

QStringList DownloadInterrompido::tabelasAReparar() const
{
    QFile arquivo(marca_);
    if (marca_.isEmpty() || !arquivo.open(QIODevice::ReadOnly))
        return tabelas_;
    const QList<QByteArray> linhas = arquivo.readAll().split('\n');
    if (!linhas.contains(MarcaPorPasso))
        return tabelas_;
    QStringList tabelas;
    for (const QByteArray& linha : linhas) {
        const QList<QByteArray> partes = linha.split(' ');
        bool numero = false;
        const int linhasNoMaximo = partes.value(1).toInt(&numero);
        const QString tabela = QString::fromUtf8(partes.value(0));
        if (partes.size() != 2 || !numero || !tabelas_.contains(tabela) || tabelas.contains(tabela))
            continue;
        if (linhasNoMaximo < 0 || !deixaPoucasEntradas(local_, tabela, linhasNoMaximo))
            tabelas << tabela;
    }
    return tabelas;
}

void DownloadInterrompido::conclui()
{
    if (!marca_.isEmpty() && !reparoAdiado_)
        QFile::remove(marca_);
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
