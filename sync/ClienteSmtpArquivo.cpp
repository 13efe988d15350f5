#include "sync/ClienteSmtpArquivo.h"

#include "data/Arquivos.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QUuid>

ClienteSmtpArquivo::ClienteSmtpArquivo(const QString& pasta)
    : pasta_(QDir::cleanPath(QDir(pasta).absolutePath()))
{
}

bool ClienteSmtpArquivo::ConectaSmtp()
{
    falha_.clear();
    if (DiretorioExiste(pasta_) || CriaDiretorio(pasta_))
        return true;
    falha_ = QStringLiteral("a pasta %1 não pôde ser criada").arg(QDir::toNativeSeparators(pasta_));
    return false;
}

bool ClienteSmtpArquivo::envia(const QByteArray& mime, const QString&, const QStringList&,
                               const std::function<void(qint64 enviados, qint64 total)>& progresso)
{
    falha_.clear();
    destino_.clear();
    // Named by time, so the folder lists in order, and made unique for messages of one instant.
    const QString nome = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")) + u'-' +
                         QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".eml");
    const QString caminho = QDir(pasta_).filePath(nome);
    // Written aside and renamed, so a reader never finds half a message.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(mime) != mime.size() || !arquivo.commit()) {
        falha_ = arquivo.errorString();
        return false;
    }
    if (progresso)
        progresso(mime.size(), mime.size());
    destino_ = QDir::toNativeSeparators(caminho);
    return true;
}
