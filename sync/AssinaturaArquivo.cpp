#include "sync/AssinaturaArquivo.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr int TamanhoChave = 32;
constexpr int TamanhoAssinatura = 64;

struct LiberaChave
{
    void operator()(EVP_PKEY* chave) const { EVP_PKEY_free(chave); }
};
struct LiberaContexto
{
    void operator()(EVP_MD_CTX* contexto) const { EVP_MD_CTX_free(contexto); }
};

} // namespace

QByteArray ChavePublicaDeHex(const QString& hex)
{
    const QString limpo = hex.trimmed();
    if (limpo.size() != 2 * TamanhoChave)
        return {};
    for (const QChar c : limpo) {
        if (!isxdigit(c.toLatin1()))
            return {};
    }
    return QByteArray::fromHex(limpo.toLatin1());
}

bool AssinaturaConfere(const QByteArray& conteudo, const QByteArray& assinatura, const QByteArray& chavePublica)
{
    if (chavePublica.size() != TamanhoChave || assinatura.size() != TamanhoAssinatura)
        return false;
    const std::unique_ptr<EVP_PKEY, LiberaChave> chave(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(chavePublica.constData()), TamanhoChave));
    const std::unique_ptr<EVP_MD_CTX, LiberaContexto> contexto(EVP_MD_CTX_new());
    if (!chave || !contexto)
        return false;
    // Ed25519 hashes internally: no digest is named and the message goes in one call.
    if (EVP_DigestVerifyInit(contexto.get(), nullptr, nullptr, nullptr, chave.get()) != 1)
        return false;
    return EVP_DigestVerify(contexto.get(), reinterpret_cast<const unsigned char*>(assinatura.constData()),
                            size_t(assinatura.size()), reinterpret_cast<const unsigned char*>(conteudo.constData()),
                            size_t(conteudo.size()))
           == 1;
}
