/*
 * Wraps OpenSSL's Ed25519 calls for key generation and signing; the unique_ptr deleters free every
 * OpenSSL object on all paths, exceptions included. AssinaManifesto builds a manifest from the
 * archive's SHA-256 and passes its text form to Assina.
 */
#include "sync/ChavesAssinatura.h"

#include "sync/AssinaturaArquivo.h"
#include "sync/AtualizaLancador.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace {

struct LiberaChave
{
    void operator()(EVP_PKEY* chave) const { EVP_PKEY_free(chave); }
};
struct LiberaContexto
{
    void operator()(EVP_PKEY_CTX* contexto) const { EVP_PKEY_CTX_free(contexto); }
    void operator()(EVP_MD_CTX* contexto) const { EVP_MD_CTX_free(contexto); }
};
using Chave = std::unique_ptr<EVP_PKEY, LiberaChave>;

// Raw Ed25519 keys are 32 bytes, so the buffer has that size, and a failed extraction or any other
// reported length throws.
QByteArray Bruta(EVP_PKEY* chave, int (*extrai)(const EVP_PKEY*, unsigned char*, size_t*))
{
    QByteArray bytes(32, '\0');
    size_t tamanho = size_t(bytes.size());
    if (extrai(chave, reinterpret_cast<unsigned char*>(bytes.data()), &tamanho) != 1 || tamanho != 32)
        throw std::runtime_error("chave Ed25519 ilegível");
    return bytes;
}

} // namespace

ParChaves GeraParChaves()
{
    const std::unique_ptr<EVP_PKEY_CTX, LiberaContexto> contexto(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY* gerada = nullptr;
    if (!contexto || EVP_PKEY_keygen_init(contexto.get()) != 1 || EVP_PKEY_keygen(contexto.get(), &gerada) != 1)
        throw std::runtime_error("não foi possível gerar o par de chaves Ed25519");
    const Chave chave(gerada);
    return {Bruta(chave.get(), &EVP_PKEY_get_raw_private_key), Bruta(chave.get(), &EVP_PKEY_get_raw_public_key)};
}

QByteArray Assina(const QByteArray& conteudo, const QByteArray& privada)
{
    // A private key that is not 32 raw bytes makes this call fail; the resulting null chave is
    // turned into an exception by the check below.
    const Chave chave(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                                   reinterpret_cast<const unsigned char*>(privada.constData()),
                                                   size_t(privada.size())));
    const std::unique_ptr<EVP_MD_CTX, LiberaContexto> contexto(EVP_MD_CTX_new());
    QByteArray assinatura(64, '\0');
    size_t tamanho = size_t(assinatura.size());
    // Ed25519 is used in one-shot mode: no digest is passed to EVP_DigestSignInit, and
    // EVP_DigestSign signs the whole content in one call, writing the 64-byte signature.
    if (!chave || !contexto || EVP_DigestSignInit(contexto.get(), nullptr, nullptr, nullptr, chave.get()) != 1 ||
        EVP_DigestSign(contexto.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                       reinterpret_cast<const unsigned char*>(conteudo.constData()), size_t(conteudo.size())) != 1)
        throw std::runtime_error("não foi possível assinar");
    return assinatura;
}

QByteArray AssinaManifesto(const QByteArray& arquivo, const QString& versao, const QString& empresa,
                               const QByteArray& privada)
{
    // The manifest always names ArquivoLancador, the file name RecusaDoManifesto requires on the
    // client.
    const ManifestoLancador manifesto{ArquivoLancador, QCryptographicHash::hash(arquivo, QCryptographicHash::Sha256),
                                      versao, empresa};
    return PublicacaoManifesto(manifesto, Assina(TextoManifesto(manifesto), privada));
}
