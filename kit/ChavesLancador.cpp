/*
 * Writes, reads and derives launcher key pairs kept as hex text. geraPar writes the private key
 * through gravaSomenteDono, which creates the file owner-only and refuses to overwrite, and then
 * writes the public key through QSaveFile. lePrivada checks the file's permissions before decoding
 * it with deHex. publicaDe treats the private key as Ed25519 and derives the public key with
 * OpenSSL.
 */
#include "kit/ChavesLancador.h"

#include "sync/ChavesAssinatura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace ChavesLancador {

namespace {

constexpr int TamanhoChave = 32;

QByteArray deHex(const QByteArray& texto)
{
    const QByteArray limpo = texto.trimmed();
    const QByteArray chave = QByteArray::fromHex(limpo);
    // fromHex skips characters that are not hex digits, so the text must also be exactly 64
    // characters long and re-encode to itself; upper-case digits pass through toLower.
    if (limpo.size() != 2 * TamanhoChave || chave.size() != TamanhoChave || chave.toHex() != limpo.toLower())
        return {};
    return chave;
}

void gravaSomenteDono(const QString& arquivo, const QByteArray& conteudo)
{
    // O_EXCL makes creation fail when the file exists, and the owner-only mode applies from
    // creation, before any byte is written.
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw Erro(QFile::exists(arquivo) ? QStringLiteral("Já existe uma chave privada em %1; ela não será substituída.").arg(arquivo)
                                          : QStringLiteral("Não foi possível criar %1.").arg(arquivo));
    // A short write or a failed fsync counts as failure, and the partly written file is then
    // removed.
    const bool gravou = ::write(fd, conteudo.constData(), size_t(conteudo.size())) == conteudo.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!gravou) {
        QFile::remove(arquivo);
        throw Erro(QStringLiteral("Não foi possível gravar %1.").arg(arquivo));
    }
}

} // namespace

QByteArray geraPar(const QString& pasta)
{
    if (!QDir().mkpath(pasta))
        throw Erro(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));
    const ParChaves par = GeraParChaves();
    // The private key is written first, so an existing one stops the pair before the public file
    // is touched.
    gravaSomenteDono(QDir(pasta).filePath(ArquivoPrivada), par.privada.toHex() + '\n');
    QSaveFile publica(QDir(pasta).filePath(ArquivoPublica));
    if (!publica.open(QIODevice::WriteOnly) || publica.write(par.publica.toHex() + '\n') < 0 || !publica.commit())
        throw Erro(QStringLiteral("Não foi possível gravar %1.").arg(publica.fileName()));
    return par.publica;
}

QByteArray lePrivada(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível ler a chave privada %1.").arg(arquivo));
    struct stat situacao {};
    // The check uses the opened handle, so it applies to the very file being read; any group or
    // other permission bit causes a refusal.
    if (::fstat(f.handle(), &situacao) != 0 || (situacao.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw Erro(QStringLiteral("A chave privada %1 pode ser lida por outros usuários; deixe-a só para o dono (chmod 600).").arg(arquivo));
    // At most 128 bytes are read; anything that is not exactly 64 hex digits after trimming fails
    // in deHex.
    const QByteArray chave = deHex(f.read(4 * TamanhoChave));
    if (chave.isEmpty())
        throw Erro(QStringLiteral("%1 não é uma chave privada do lançador.").arg(arquivo));
    return chave;
}

QByteArray publicaDe(const QByteArray& privada)
{
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chave(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(privada.constData()),
                                     size_t(privada.size())),
        &EVP_PKEY_free);
    QByteArray publica(TamanhoChave, '\0');
    size_t tamanho = size_t(publica.size());
    // A private key of the wrong length makes key creation fail, and that case lands in the same
    // error.
    if (!chave || EVP_PKEY_get_raw_public_key(chave.get(), reinterpret_cast<unsigned char*>(publica.data()), &tamanho) != 1
        || tamanho != size_t(TamanhoChave))
        throw Erro(QStringLiteral("Chave privada inválida."));
    return publica;
}

} // namespace ChavesLancador
