/*
 * Checks the archive's name, the version and the company identifier, then reads the whole archive.
 * It signs a manifest over it with AssinaManifesto and verifies the result against the public key
 * derived from the private one. Only then does it write the manifest as AssinaturaLancador in the
 * archive's folder.
 */
#include "kit/AssinaLancador.h"

#include "kit/ChavesLancador.h"
#include "sync/AssinaturaArquivo.h"
#include "sync/AtualizaLancador.h"
#include "sync/ChavesAssinatura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using ChavesLancador::Erro;

QString AssinaArquivoLancador(const QString& arquivo, const QByteArray& privada, const QString& versao,
                              const QString& empresa)
{
    const QFileInfo info(arquivo);
    if (info.fileName() != ArquivoLancador)
        throw Erro(QStringLiteral("O arquivo do lançador deve se chamar %1, como as lojas o buscam.").arg(ArquivoLancador));
    // A version is refused when ComparaVersoes rejects it even when compared with itself.
    if (!ComparaVersoes(versao, versao))
        throw Erro(QStringLiteral("Versão inválida: %1 (use números separados por pontos, como 10.02.014).").arg(versao));
    // Only lower-case ASCII letters and digits, at least one, are accepted.
    static const QRegularExpression identificador(QStringLiteral("^[a-z0-9]+$"));
    if (!identificador.match(empresa).hasMatch())
        throw Erro(QStringLiteral("Empresa inválida: %1 (use o identificador da empresa, como castova).").arg(empresa));
    QFile zip(arquivo);
    if (!zip.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível ler %1.").arg(arquivo));
    const QByteArray conteudo = zip.readAll();

    const QByteArray publicacao = AssinaManifesto(conteudo, versao, empresa, privada);
    // What the shops will check, checked here first.
    if (!ManifestoConfere(publicacao, ChavesLancador::publicaDe(privada)))
        throw Erro(QStringLiteral("A assinatura gerada não confere; nada foi gravado."));

    // QSaveFile replaces the signature file only on a successful commit, so a failed write leaves
    // any earlier one in place.
    QSaveFile saida(info.dir().filePath(AssinaturaLancador));
    if (!saida.open(QIODevice::WriteOnly) || saida.write(publicacao) < 0 || !saida.commit())
        throw Erro(QStringLiteral("Não foi possível gravar %1.").arg(saida.fileName()));
    return saida.fileName();
}
