/*
 * Checks Ed25519 signatures through OpenSSL, and builds, publishes and reads back the signed
 * launcher manifest. TextoManifesto gives the exact bytes that are signed, and PublicacaoManifesto
 * appends a hex signature line to them. ManifestoConfere splits that last line off, verifies the
 * signature over everything before it, then reparses the four fields strictly. ComparaVersoes
 * orders version strings of the form the manifest accepts.
 */
#include "sync/AssinaturaArquivo.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace {

// Raw sizes in bytes of an Ed25519 public key and signature; their hex forms are twice as long.
constexpr int TamanhoChave = 32;
constexpr int TamanhoAssinatura = 64;

// Deleters that let unique_ptr free the OpenSSL key and context on every return path.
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
        // A character outside Latin-1 becomes 0 under toLatin1 and is refused, so fromHex is never
        // handed digits it would skip.
        if (!isxdigit(c.toLatin1()))
            return {};
    }
    return QByteArray::fromHex(limpo.toLatin1());
}

bool AssinaturaConfere(const QByteArray& conteudo, const QByteArray& assinatura, const QByteArray& chavePublica)
{
    // Wrong sizes are refused before OpenSSL is called.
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

namespace {

const QByteArray CabecalhoManifesto = QByteArrayLiteral("manifesto-lancador 1\n");
const QByteArray PrefixoAssinatura = QByteArrayLiteral("assinatura ");

bool VersaoValida(const QString& versao)
{
    // At most nine digits per part, so toLongLong in ComparaVersoes cannot overflow.
    static const QRegularExpression formato(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
    return formato.match(versao).hasMatch();
}

bool NomeValido(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto) {
        // Any whitespace, newlines included, or any control character makes the value invalid.
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

QByteArray TextoManifesto(const ManifestoLancador& m)
{
    return CabecalhoManifesto + "arquivo " + m.arquivo.toUtf8() + "\nsha256 " + m.sha256.toHex() + "\nversao "
           + m.versao.toUtf8() + "\nempresa " + m.empresa.toUtf8() + "\n";
}

QByteArray PublicacaoManifesto(const ManifestoLancador& manifesto, const QByteArray& assinatura)
{
    return TextoManifesto(manifesto) + PrefixoAssinatura + assinatura.toHex() + "\n";
}

std::optional<ManifestoLancador> ManifestoConfere(const QByteArray& publicacao, const QByteArray& chavePublica)
{
    QByteArray texto = publicacao;
    if (texto.endsWith('\n'))
        texto.chop(1);
    // With the final newline chopped, this points just past the last remaining newline, at the
    // start of the signature line; text with no newline gives 0 and is refused.
    const qsizetype inicioAssinatura = texto.lastIndexOf('\n') + 1;
    if (inicioAssinatura == 0 || !texto.mid(inicioAssinatura).startsWith(PrefixoAssinatura))
        return std::nullopt;
    // The signed part keeps its trailing newline, the same bytes TextoManifesto produced.
    const QByteArray assinado = texto.left(inicioAssinatura);
    const QByteArray hex = texto.mid(inicioAssinatura + PrefixoAssinatura.size());
    // The round trip through fromHex rejects any non-hex character, because fromHex drops it;
    // upper-case digits pass because the comparison is made against the lower-case form.
    if (hex.size() != 2 * TamanhoAssinatura || QByteArray::fromHex(hex).toHex() != hex.toLower())
        return std::nullopt;
    if (!AssinaturaConfere(assinado, QByteArray::fromHex(hex), chavePublica))
        return std::nullopt;

    // Signed, yet read strictly: the same fields in the same order, nothing else.
    const QByteArray corpo = assinado.mid(CabecalhoManifesto.size());
    if (!assinado.startsWith(CabecalhoManifesto) || !corpo.endsWith('\n'))
        return std::nullopt;
    // Dropping the last newline before splitting gives exactly the four field lines; an empty or
    // extra line changes the count and is refused.
    const QList<QByteArray> linhas = corpo.chopped(1).split('\n');
    const char* campos[] = {"arquivo", "sha256", "versao", "empresa"};
    if (linhas.size() != 4)
        return std::nullopt;
    QStringList valores;
    for (int i = 0; i < 4; ++i) {
        const QByteArray prefixo = QByteArray(campos[i]) + ' ';
        if (!linhas.at(i).startsWith(prefixo))
            return std::nullopt;
        valores << QString::fromUtf8(linhas.at(i).mid(prefixo.size()));
    }
    ManifestoLancador m{valores.at(0), QByteArray::fromHex(valores.at(1).toLatin1()), valores.at(2), valores.at(3)};
    // The hash must decode to 32 bytes and re-encode to the same digits, so stray characters or an
    // odd length fail here.
    if (!NomeValido(m.arquivo) || m.sha256.size() != 32 || m.sha256.toHex() != valores.at(1).toLatin1().toLower()
        || !VersaoValida(m.versao) || !NomeValido(m.empresa))
        return std::nullopt;
    return m;
}

std::optional<int> ComparaVersoes(const QString& a, const QString& b)
{
    if (!VersaoValida(a) || !VersaoValida(b))
        return std::nullopt;
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    // A missing part counts as zero. For "10.2" against "10.02.0", 10=10, 2=2 and 0=0, so the
    // result is 0.
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qint64 x = i < pa.size() ? pa.at(i).toLongLong() : 0;
        const qint64 y = i < pb.size() ? pb.at(i).toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
