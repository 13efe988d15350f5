#include "catalogue/FotoProduto.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPixmapCache>

QString NomeFotoSeguro(const QString& nomeImagem)
{
    QString nome;
    nome.reserve(nomeImagem.size());
    for (const QChar c : nomeImagem) {
        switch (c.unicode()) {
        case '/': case '\\': case '(': case ')': case '*': case ':':
            continue;
        default:
            if (c.category() == QChar::Other_Control)
                continue;
            nome += c;
        }
    }
    if (nome == QLatin1String(".") || nome == QLatin1String(".."))
        return {};
    return nome;
}

FotoProduto FotoPadrao(const QString& pastaSistema)
{
    // Shown for every product without a photo: decoded once, not at every row.
    const QString arquivo = QDir(pastaSistema).filePath(QStringLiteral("logoped.jpg"));
    QPixmap imagem;
    if (!QPixmapCache::find(arquivo, &imagem)) {
        if (!imagem.load(arquivo))
            imagem.load(QStringLiteral(":/imagens/logoped.jpg"));
        QPixmapCache::insert(arquivo, imagem);
    }
    return {imagem, false};
}

namespace {

// The file of that name in the folder without regard to case, as the shops' original platform
// finds it: the distributor's names and its archives' entries do not always agree ("ABC123.JPG",
// "abc123.jpg"). The exact name first; it is the usual case and needs no listing.
QFileInfo ArquivoNaPasta(const QString& pasta, const QString& nome)
{
    const QFileInfo exato(QDir(pasta), nome);
    if (exato.isFile())
        return exato;
    QDirIterator arquivos(pasta, QDir::Files | QDir::Hidden);
    while (arquivos.hasNext()) {
        arquivos.next();
        if (arquivos.fileName().compare(nome, Qt::CaseInsensitive) == 0)
            return arquivos.fileInfo();
    }
    return exato;
}

} // namespace

FotoProduto CarregaFotoProduto(const QString& pastaImagens, const QString& nomeImagem, const QString& pastaSistema)
{
    const QString nome = NomeFotoSeguro(nomeImagem);
    const QFileInfo arquivo = nome.isEmpty() ? QFileInfo() : ArquivoNaPasta(pastaImagens, nome);
    if (nome.isEmpty() || !arquivo.isFile())
        return FotoPadrao(pastaSistema);
    QPixmap imagem(arquivo.filePath());
    if (imagem.isNull())
        return {};
    return {imagem, true};
}
