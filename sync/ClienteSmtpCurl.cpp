/*
 * Sends one message over SMTP with a single libcurl easy handle that lives from ConectaSmtp to
 * DesconectaSmtp. configura fills the handle with the address, time limits, TLS and, only with
 * TLS, the account. ConectaSmtp proves the opening with a NOOP. envia reuses the same handle, so
 * libcurl keeps the connection it opened, and it clears every pointer it lent before returning.
 * executa runs each request and turns a failure into falha_.
 */
#include "sync/ClienteSmtpCurl.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>
#include <optional>

// libcurl writes up to CURL_ERROR_SIZE bytes into the buffer given as CURLOPT_ERRORBUFFER, so the
// array declared in the header must match that size.
static_assert(CURL_ERROR_SIZE == 256, "the error buffer in the header holds CURL_ERROR_SIZE bytes");

namespace {

void iniciaCurl()
{
    // curl_global_init runs once per process, even when clients start on several threads, and
    // before the first easy handle is made.
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The replies of NOOP and QUIT are not wanted anywhere.
size_t descarta(char*, size_t tamanho, size_t quantidade, void*)
{
    // Claims every byte as handled; returning less would make libcurl fail the request.
    return tamanho * quantidade;
}

// The message being uploaded and how far libcurl has read into it; it lives on envia's stack for
// one call.
struct Leitura
{
    const QByteArray* dados;
    qint64 posicao = 0;
};

size_t le(char* destino, size_t tamanho, size_t quantidade, void* contexto)
{
    auto* leitura = static_cast<Leitura*>(contexto);
    // Copies as much of what is left as fits in libcurl's buffer. For example, a 10000-byte
    // message and a 16384-byte buffer give 10000 bytes, then 0, and 0 tells libcurl the upload is
    // complete.
    const qint64 n = qMin<qint64>(qint64(tamanho * quantidade), leitura->dados->size() - leitura->posicao);
    memcpy(destino, leitura->dados->constData() + leitura->posicao, size_t(n));
    leitura->posicao += n;
    return size_t(n);
}

// libcurl passes the download figures first and the upload figures last; only the upload ones are
// reported, and not while the total is still 0. Returning 0 lets the transfer go on.
int progride(void* contexto, curl_off_t, curl_off_t, curl_off_t total, curl_off_t enviados)
{
    const auto* progresso = static_cast<const std::function<void(qint64, qint64)>*>(contexto);
    if (*progresso && total > 0)
        (*progresso)(enviados, total);
    return 0;
}

// The system's authorities (libcurl's own bundle) followed by the extra ones, as one PEM text.
std::optional<QByteArray> autoridades(CURL* curl, const QString& arquivoExtra, QString& falha)
{
    // The extra file is opened first, so a missing one fails the setup with its name and the
    // reason.
    QFile extra(arquivoExtra);
    if (!extra.open(QIODevice::ReadOnly)) {
        falha = QStringLiteral("arquivo de certificados %1: %2").arg(arquivoExtra, extra.errorString());
        return std::nullopt;
    }
    QByteArray pem;
    char* padrao = nullptr;
    // CURLINFO_CAINFO gives the bundle path libcurl was built with; when there is none, or it
    // cannot be read, the extra authorities are used alone. The newline keeps the last block of
    // one file from running into the first block of the next.
    if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &padrao) == CURLE_OK && padrao) {
        QFile sistema(QString::fromLocal8Bit(padrao));
        if (sistema.open(QIODevice::ReadOnly))
            pem = sistema.readAll() + '\n';
    }
    return pem + extra.readAll();
}

} // namespace

ClienteSmtpCurl::ClienteSmtpCurl(ContaSmtp conta)
    : conta_(std::move(conta))
{
    iniciaCurl();
}

ClienteSmtpCurl::~ClienteSmtpCurl()
{
    DesconectaSmtp();
}

bool ClienteSmtpCurl::configura()
{
    // The handle is kept in curl_ before any check, so a failure below leaves it for ConectaSmtp
    // to free.
    curl_ = curl_easy_init();
    if (!curl_) {
        falha_ = QStringLiteral("libcurl não iniciou");
        return false;
    }
    // Building the address through QUrl rejects a host it cannot encode; an empty host is refused
    // separately.
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(conta_.host);
    url.setPort(conta_.porta);
    if (conta_.host.isEmpty() || !url.isValid()) {
        falha_ = QStringLiteral("servidor de e-mail inválido: %1").arg(conta_.host);
        return false;
    }
    const long limite = conta_.tempoLimiteSegundos;
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, erroCurl_);
    curl_easy_setopt(curl_, CURLOPT_URL, url.toEncoded().constData());
    // Only the smtp scheme is allowed on this handle, and NOSIGNAL keeps libcurl's time limits
    // from relying on signals while it runs off the main thread.
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, descarta);
    // Connection with greeting, STARTTLS and AUTH; then every reply; then a stalled upload.
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, limite);
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, limite);
    // A transfer that moves less than 1 byte per second for the whole limit is cut; with 30
    // seconds, that means 30 seconds with nothing sent.
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, limite);
    if (conta_.conexaoSegura) {
        // CURLUSESSL_ALL makes STARTTLS mandatory, so a server that does not offer it fails the
        // request. The version is a minimum, and both the certificate and its host name are
        // checked.
        curl_easy_setopt(curl_, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl_, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!conta_.arquivoCa.isEmpty()) {
            const std::optional<QByteArray> pem = autoridades(curl_, conta_.arquivoCa, falha_);
            if (!pem)
                return false;
            // CURL_BLOB_COPY has libcurl keep its own copy, so pem may go away when this block
            // ends.
            curl_blob blob{const_cast<char*>(pem->constData()), size_t(pem->size()), CURL_BLOB_COPY};
            curl_easy_setopt(curl_, CURLOPT_CAINFO_BLOB, &blob);
        }
    } else {
        curl_easy_setopt(curl_, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }
    // The account never travels in clear: without TLS the message goes without AUTH, and a
    // server that insists refuses it (see envia).
    if (conta_.autentica && conta_.conexaoSegura) {
        curl_easy_setopt(curl_, CURLOPT_USERNAME, conta_.usuario.toUtf8().constData());
        curl_easy_setopt(curl_, CURLOPT_PASSWORD, conta_.senha.toUtf8().constData());
    }
    return true;
}

bool ClienteSmtpCurl::executa()
{
    // Cleared before each request, so the detail of an earlier failure is never appended to this
    // one.
    erroCurl_[0] = '\0';
    const CURLcode codigo = curl_easy_perform(curl_);
    if (codigo == CURLE_OK)
        return true;
    // The generic meaning of the code, followed by libcurl's specific detail when it wrote one.
    falha_ = QString::fromUtf8(curl_easy_strerror(codigo));
    if (erroCurl_[0])
        falha_ += QStringLiteral(": ") + QString::fromUtf8(erroCurl_);
    return false;
}

bool ClienteSmtpCurl::ConectaSmtp()
{
    // Any earlier handle is freed first, so each call starts a fresh session.
    DesconectaSmtp();
    falha_.clear();
    aviso_.clear();
    if (!configura()) {
        // configura may already have made the handle before it failed.
        DesconectaSmtp();
        return false;
    }
    // NOOP goes through the whole opening (greeting, EHLO, STARTTLS, AUTH) and proves it.
    curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, "NOOP");
    const bool conectado = executa();
    // Cleared again, so that the next request on this handle is the mail transfer rather than
    // another NOOP.
    curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, nullptr);
    if (!conectado)
        DesconectaSmtp();
    return conectado;
}

bool ClienteSmtpCurl::envia(const QByteArray& mime, const QString& remetente, const QStringList& destinatarios,
                            const std::function<void(qint64 enviados, qint64 total)>& progresso)
{
    falha_.clear();
    aviso_.clear();
    // Requires a successful ConectaSmtp, since the handle carries the connection it opened.
    if (!curl_) {
        falha_ = QStringLiteral("não conectado");
        return false;
    }
    curl_slist* rcpt = nullptr;
    for (const QString& destinatario : destinatarios)
        rcpt = curl_slist_append(rcpt, ('<' + destinatario.toUtf8() + '>').constData());
    Leitura leitura{&mime};
    curl_easy_setopt(curl_, CURLOPT_MAIL_FROM, ('<' + remetente.toUtf8() + '>').constData());
    curl_easy_setopt(curl_, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl_, CURLOPT_READFUNCTION, le);
    curl_easy_setopt(curl_, CURLOPT_READDATA, &leitura);
    curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, curl_off_t(mime.size()));
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, progride);
    // The callback gets the address of the caller's std::function, which lives only for this call.
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, &progresso);
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    const bool enviado = executa();
    long resposta = 0;
    // The last reply code read from the server; it stays 0 when none was read.
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &resposta);
    // 530: the server takes mail only after AUTH, which a link without TLS never gets from here.
    if (!enviado && !conta_.conexaoSegura && resposta == 530)
        aviso_ = SemAutenticacaoSemCriptografia;
    // Nothing of this message may outlive the call inside the handle.
    curl_easy_setopt(curl_, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(curl_, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, nullptr);
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 0L);
    // The list is freed only after the handle no longer points at it.
    curl_slist_free_all(rcpt);
    return enviado;
}

void ClienteSmtpCurl::DesconectaSmtp()
{
    // Does nothing when there is no handle, so the destructor and every failure path may call it.
    if (curl_) {
        curl_easy_cleanup(curl_);
        curl_ = nullptr;
    }
}
