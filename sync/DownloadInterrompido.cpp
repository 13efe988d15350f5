#include "sync/DownloadInterrompido.h"

#include "data/Progresso.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

#include <QDateTime>
#include <QFile>

#include <optional>

#include <unistd.h>

namespace {

QString identificador(const QString& nome)
{
    QString escapado = nome;
    escapado.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escapado + QLatin1Char('"');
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
        reconstroiIndices(local_, tabelas_);
        QFile::remove(marca_);
        progresso.acrescenta(QStringLiteral(" OK"));
    } catch (const fb::ErroBanco&) {
    }
}

void DownloadInterrompido::marca()
{
    if (marca_.isEmpty())
        return;
    QFile arquivo(marca_);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    arquivo.write(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + '\n');
    arquivo.flush();
    // Written before any row, so it must not be lost to a power cut that the rows survive.
    ::fsync(arquivo.handle());
}

void DownloadInterrompido::conclui()
{
    if (!marca_.isEmpty())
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
