/*
 * Builds the files the demo serves in place of a real server. These are product photos drawn from
 * each product's code and packed into numbered archives, and the launcher program packed into an
 * archive with a signed manifest beside it. ImagemDemo paints one JPEG in memory, GeraFotosDemo
 * groups these pictures into archives through GravaZipDemo, and GeraLancadorDemo signs the
 * archive's bytes with AssinaManifesto. Every failure to create, read or write is thrown as
 * std::runtime_error.
 */
#include "sync/demo/ArquivosDemo.h"

#include "sync/AtualizaLancador.h"
#include "sync/ChavesAssinatura.h"
#include "sync/demo/ZipDemo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <stdexcept>

namespace {

void GravaArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    // A short write counts as a failure, just like a failed open.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(conteudo) != conteudo.size())
        throw std::runtime_error("não foi possível gravar " + caminho.toStdString());
}

} // namespace

QByteArray ImagemDemo(const FotoDemo& foto)
{
    QImage imagem(320, 240, QImage::Format_RGB32);
    // Colour and shape both come from this one hash of the code: a hash of 725 gives hue 5,
    // saturation 65 and, since 725 % 3 is 2, the oval ring.
    const uint semente = qHash(foto.codigo);
    const QColor tom = QColor::fromHsv(int(semente % 360), 60 + int(semente % 80), 200);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 0, 240);
    fundo.setColorAt(0, Qt::white);
    fundo.setColorAt(1, tom.lighter(130));
    pintor.fillRect(imagem.rect(), fundo);

    // The part: a disc, a block or a ring, shaded in the product's colour.
    pintor.setPen(QPen(tom.darker(170), 3));
    QRadialGradient brilho(130, 90, 90);
    brilho.setColorAt(0, tom.lighter(150));
    brilho.setColorAt(1, tom.darker(140));
    pintor.setBrush(brilho);
    // Case 0 is a disc with a white hole, case 1 a rounded block, and every other case an oval
    // whose inner outline is drawn without fill.
    switch (semente % 3) {
    case 0:
        pintor.drawEllipse(QPointF(160, 105), 75, 75);
        pintor.setBrush(Qt::white);
        pintor.drawEllipse(QPointF(160, 105), 22, 22);
        break;
    case 1:
        pintor.drawRoundedRect(QRectF(70, 50, 180, 110), 14, 14);
        break;
    default:
        pintor.drawEllipse(QPointF(160, 105), 80, 55);
        pintor.setBrush(Qt::NoBrush);
        pintor.drawEllipse(QPointF(160, 105), 50, 30);
    }

    pintor.setPen(Qt::black);
    QFont fonte = pintor.font();
    fonte.setPixelSize(18);
    fonte.setBold(true);
    pintor.setFont(fonte);
    // The code, and the description below it, fill the band under the part at the bottom of the
    // 240-pixel picture.
    pintor.drawText(QRectF(8, 190, 304, 22), Qt::AlignCenter, foto.codigo);
    fonte.setPixelSize(12);
    fonte.setBold(false);
    pintor.setFont(fonte);
    pintor.drawText(QRectF(8, 212, 304, 22), Qt::AlignCenter, foto.descricao);
    // The painter is ended before the image is encoded.
    pintor.end();

    QByteArray jpeg;
    QBuffer saida(&jpeg);
    saida.open(QIODevice::WriteOnly);
    if (!imagem.save(&saida, "JPG", 85))
        throw std::runtime_error("não foi possível gerar a imagem de " + foto.codigo.toStdString());
    return jpeg;
}

QStringList GeraFotosDemo(const QString& pastaImagens, const QList<FotoDemo>& fotos, int porArquivo)
{
    if (!QDir().mkpath(pastaImagens))
        throw std::runtime_error("não foi possível criar " + pastaImagens.toStdString());
    QStringList nomes;
    // Each pass takes at most porArquivo photos, which must be at least 1 for the loop to advance.
    // With 50 per archive, 120 photos give fotos01 to fotos03, the last holding 20. An empty list
    // gives no archive and an empty result.
    for (qsizetype inicio = 0; inicio < fotos.size(); inicio += porArquivo) {
        QList<EntradaZipDemo> entradas;
        for (qsizetype i = inicio; i < std::min<qsizetype>(inicio + porArquivo, fotos.size()); ++i)
            entradas.append({fotos.at(i).nomeImagem, ImagemDemo(fotos.at(i))});
        const QString nome = QStringLiteral("fotos%1.zip").arg(nomes.size() + 1, 2, 10, QLatin1Char('0'));
        GravaZipDemo(QDir(pastaImagens).filePath(nome), entradas, false);
        nomes << nome;
    }
    return nomes;
}

void GeraLancadorDemo(const QString& pasta, const QString& programaLancador, const QString& versao,
                      const QString& empresa, const QByteArray& privada)
{
    QFile programa(programaLancador);
    if (!programa.open(QIODevice::ReadOnly))
        throw std::runtime_error("não foi possível ler " + programaLancador.toStdString());
    if (!QDir().mkpath(pasta))
        throw std::runtime_error("não foi possível criar " + pasta.toStdString());
    const QString arquivo = QDir(pasta).filePath(ArquivoLancador);
    GravaZipDemo(arquivo, {{QFileInfo(programaLancador).fileName(), programa.readAll(), true}});
    // The archive is read back from disk so the manifest is signed over exactly the bytes that
    // were written.
    QFile zip(arquivo);
    if (!zip.open(QIODevice::ReadOnly))
        throw std::runtime_error("não foi possível ler " + arquivo.toStdString());
    GravaArquivo(QDir(pasta).filePath(AssinaturaLancador), AssinaManifesto(zip.readAll(), versao, empresa, privada));
}
