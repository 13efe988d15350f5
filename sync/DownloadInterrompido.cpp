#include "sync/DownloadInterrompido.h"

#include "data/Progresso.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

#include <QDateTime>
#include <QFile>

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

int reconstroiIndices(fb::Conexao& conexao, const QStringList& tabelas)
{
    QStringList indices;
    {
        fb::Transacao leitura(conexao);
        leitura.inicia();
        for (const QString& tabela : tabelas) {
            fb::Comando q(conexao, QStringLiteral(
                "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = :Tabela ORDER BY RDB$INDEX_NAME"));
            q.parametro(QStringLiteral("Tabela"), tabela);
            for (q.abre(leitura); !q.fim(); q.proximo())
                indices << q.campo(0).texto();
        }
        leitura.commit();
    }
    for (const QString& indice : indices) {
        // Uncommitted rows of another attachment hold the table; the rebuild waits for them only
        // briefly, as it merely buys speed.
        fb::Transacao ddl(conexao, fb::Transacao::Modo::Explicita, 2);
        fb::TransacaoGuarda guarda(ddl);
        fb::Comando q(conexao);
        q.defineSqlLiteral(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(identificador(indice)));
        q.executa(ddl);
        guarda.confirma();
    }
    return int(indices.size());
}
