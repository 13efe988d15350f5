#include "sync/ClienteFtp.h"

#include "data/fb/ErroBanco.h"

#include <QByteArray>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace {

void iniciaCurl()
{
    // libcurl's global set-up is not thread-safe; every session runs it through here once.
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Each segment percent-encoded, so a name cannot add a segment, a query or a command.
QByteArray Codifica(const QString& caminho)
{
    QByteArray codificado;
    for (const QString& parte : caminho.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        codificado += QUrl::toPercentEncoding(parte) + '/';
    return codificado;
}

struct Escrita
{
    const std::function<bool(const char*, qint64)>* escreve;
};

size_t EscreveDados(char* dados, size_t tamanho, size_t quantidade, void* contexto)
{
    const auto* escrita = static_cast<Escrita*>(contexto);
    const size_t n = tamanho * quantidade;
    return (*escrita->escreve)(dados, qint64(n)) ? n : 0;
}

size_t AcumulaTexto(char* dados, size_t tamanho, size_t quantidade, void* contexto)
{
    const size_t n = tamanho * quantidade;
    auto* texto = static_cast<QByteArray*>(contexto);
    // A listing is names only; a server sending megabytes of it is refused.
    if (texto->size() + qsizetype(n) > (qsizetype(8) << 20))
        return 0;
    texto->append(dados, qsizetype(n));
    return n;
}

// Requests without a body still hand curl's informational lines to the writer.
size_t Descarta(char*, size_t tamanho, size_t quantidade, void*)
{
    return tamanho * quantidade;
}

int InformaProgresso(void* contexto, curl_off_t total, curl_off_t recebidos, curl_off_t, curl_off_t)
{
    const auto* progresso = static_cast<const ProgressoBytes*>(contexto);
    if (!*progresso || recebidos == 0)
        return 0;
    return (*progresso)(qint64(recebidos), qint64(total)) ? 0 : 1;
}

// 234 answers AUTH TLS (or SSL) only: the server went over to TLS.
int ObservaRespostas(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* contexto)
{
    if (tipo == CURLINFO_HEADER_IN && tamanho >= 3 && std::memcmp(dados, "234", 3) == 0)
        *static_cast<bool*>(contexto) = true;
    return 0;
}

ErroOrigemArquivos ErroLembranca(const fb::ErroBanco& e)
{
    return ErroOrigemArquivos(
        QStringLiteral("Falha no servidor FTP: não foi possível consultar ou registrar no banco local os servidores "
                       "que usam TLS: ") + e.texto());
}

} // namespace

ClienteFtp::ClienteFtp(const ContaArquivos& conta)
    : OrigemArquivos(conta.limiteDownload)
    , conta_(conta)
{
    iniciaCurl();
    if (!conta_.bancoLocal.banco.isEmpty())
        servidoresComTls_ = std::make_unique<ServidoresComTls>(conta_.bancoLocal);
}

ClienteFtp::~ClienteFtp()
{
    encerra();
}

CURL* ClienteFtp::sessao()
{
    if (curl_)
        return curl_;
    long tls = CURLUSESSL_TRY;
    if (conta_.tls == Configuracoes::TlsFtp::Exigido)
        tls = CURLUSESSL_ALL;
    else if (conta_.tls == Configuracoes::TlsFtp::Proibido)
        tls = CURLUSESSL_NONE;
    servidorLembrado_ = false;
    tlsAceito_ = false;
    if (tls == CURLUSESSL_TRY && servidoresComTls_) {
        try {
            servidorLembrado_ = servidoresComTls_->exigeTls(conta_.host, conta_.porta);
        } catch (const fb::ErroBanco& e) {
            throw ErroLembranca(e);
        }
        if (servidorLembrado_)
            tls = CURLUSESSL_ALL;
    }
    curl_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (!curl_ || !multi_)
        throw ErroOrigemArquivos(QStringLiteral("Falha na conexão com o servidor FTP: sem memória"));
    const int limite = conta_.tempoLimiteSegundos > 0 ? conta_.tempoLimiteSegundos : 30;
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, erro_);
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl_, CURLOPT_USERNAME, conta_.usuario.toUtf8().constData());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, conta_.senha.toUtf8().constData());
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, long(limite));
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(limite));
    // A transfer below 1 byte/s for the whole limit is taken as stalled.
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(limite));
    // Passive mode (EPSV, then PASV); the server's PASV address is ignored for its control one.
    curl_easy_setopt(curl_, CURLOPT_FTPPORT, nullptr);
    curl_easy_setopt(curl_, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    curl_easy_setopt(curl_, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    // The curl command line's receive size: fewer, larger writes into the archive.
    curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, 100L * 1024);
    curl_easy_setopt(curl_, CURLOPT_USE_SSL, tls);
    // The server's answers are watched for its acceptance of AUTH TLS (verbose output goes
    // only to this observer).
    curl_easy_setopt(curl_, CURLOPT_DEBUGFUNCTION, &ObservaRespostas);
    curl_easy_setopt(curl_, CURLOPT_DEBUGDATA, &tlsAceito_);
    curl_easy_setopt(curl_, CURLOPT_VERBOSE, 1L);
    if (!conta_.certificadosCa.isEmpty())
        curl_easy_setopt(curl_, CURLOPT_CAINFO, conta_.certificadosCa.toLocal8Bit().constData());
    return curl_;
}

void ClienteFtp::preparaPedido(const QString& nome)
{
    CURL* curl = sessao();
    const QByteArray endereco = "ftp://" + QUrl::toPercentEncoding(conta_.host, ":[]") + ':'
                                + QByteArray::number(conta_.porta) + '/' + Codifica(pasta_)
                                + (nome.isEmpty() ? QByteArray() : QUrl::toPercentEncoding(nome));
    curl_easy_setopt(curl, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 0L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Descarta);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    erro_[0] = '\0';
}

int ClienteFtp::realiza()
{
    // libcurl 7.88 can leave a request waiting for a wake-up that never comes when the server
    // answers PASV/EPSV at once (a near server): the data connection then starts only when its
    // one-second poll runs out, a second per file. So the request is driven here, and a pass
    // that leaves nothing to wait on is run once more at once instead of sleeping.
    curl_multi_add_handle(multi_, curl_);
    int ativos = 1;
    CURLMcode estado = CURLM_OK;
    while (estado == CURLM_OK && ativos > 0) {
        estado = curl_multi_perform(multi_, &ativos);
        if (estado != CURLM_OK || ativos == 0)
            break;
        int prontos = 0;
        estado = curl_multi_poll(multi_, nullptr, 0, 0, &prontos);
        if (estado != CURLM_OK || prontos > 0)
            continue;
        estado = curl_multi_perform(multi_, &ativos);
        if (estado != CURLM_OK || ativos == 0)
            break;
        long espera = -1;
        curl_multi_timeout(multi_, &espera);
        if (espera < 0 || espera > 1000)
            espera = 1000;
        estado = curl_multi_poll(multi_, nullptr, 0, int(espera), nullptr);
    }
    CURLcode resultado = estado == CURLM_OK ? CURLE_OK : CURLE_OUT_OF_MEMORY;
    int restantes = 0;
    while (CURLMsg* mensagem = curl_multi_info_read(multi_, &restantes)) {
        if (mensagem->msg == CURLMSG_DONE && mensagem->easy_handle == curl_)
            resultado = mensagem->data.result;
    }
    curl_multi_remove_handle(multi_, curl_);
    if (resultado == CURLE_OK)
        lembraTls();
    return resultado;
}

void ClienteFtp::lembraTls()
{
    if (!tlsAceito_ || servidorLembrado_ || !servidoresComTls_)
        return;
    try {
        servidoresComTls_->registra(conta_.host, conta_.porta);
    } catch (const fb::ErroBanco& e) {
        encerra();
        throw ErroLembranca(e);
    }
    servidorLembrado_ = true;
}

void ClienteFtp::executa(const QString& oQue)
{
    falhou(realiza(), oQue);
}

void ClienteFtp::falhou(int codigo, const QString& oQue)
{
    const auto resultado = CURLcode(codigo);
    if (resultado == CURLE_OK)
        return;
    QString detalhe = erro_[0] ? QString::fromUtf8(erro_) : QString::fromUtf8(curl_easy_strerror(resultado));
    // The TLS refusals in words the shop can pass on; nothing was sent in clear before them.
    if (resultado == CURLE_USE_SSL_FAILED && servidorLembrado_)
        detalhe = QStringLiteral("o servidor %1, porta %2, já ofereceu conexão segura (TLS) e agora a recusou; "
                                 "por segurança, usuário e senha não foram enviados (a conexão pode estar "
                                 "sendo interceptada)")
                      .arg(conta_.host)
                      .arg(conta_.porta);
    else if (resultado == CURLE_USE_SSL_FAILED)
        detalhe = QStringLiteral("o servidor não oferece TLS, exigido pela configuração (ftp/tls)");
    else if (resultado == CURLE_PEER_FAILED_VERIFICATION)
        detalhe = QStringLiteral("certificado do servidor não reconhecido (ftp/certificadosCa): ") + detalhe;
    // A broken session is not reused: the next request connects again.
    encerra();
    throw ErroOrigemArquivos(QStringLiteral("Falha no servidor FTP (%1): %2").arg(oQue, detalhe.trimmed()));
}

void ClienteFtp::abrePasta(const QString& pasta)
{
    pasta_ = pasta;
    // Connects, signs in and changes to the folder, without a listing.
    preparaPedido({});
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    executa(QStringLiteral("acesso à pasta ") + pasta);
}

QStringList ClienteFtp::lista()
{
    preparaPedido({});
    QByteArray texto;
    curl_easy_setopt(curl_, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &AcumulaTexto);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &texto);
    executa(QStringLiteral("listagem"));
    QStringList nomes;
    for (const QByteArray& linha : texto.split('\n')) {
        const QByteArray nome = linha.endsWith('\r') ? linha.chopped(1) : linha;
        if (!nome.isEmpty())
            nomes << QString::fromUtf8(nome);
    }
    return nomes;
}

qint64 ClienteFtp::tamanho(const QString& nome)
{
    preparaPedido(nome);
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    const auto resultado = CURLcode(realiza());
    if (resultado == CURLE_REMOTE_FILE_NOT_FOUND || resultado == CURLE_FTP_COULDNT_RETR_FILE)
        return -1;
    falhou(resultado, QStringLiteral("tamanho de ") + nome);
    curl_off_t bytes = -1;
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &bytes);
    return qint64(bytes);
}

bool ClienteFtp::transfere(const QString& nome, const std::function<bool(const char*, qint64)>& escreve,
                           const ProgressoBytes& progresso)
{
    // No SIZE of our own: libcurl asks it before RETR, passes it to the progress as the total
    // and fails a transfer that ends short of it.
    preparaPedido(nome);
    Escrita escrita{&escreve};
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &EscreveDados);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &escrita);
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &InformaProgresso);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, &progresso);
    const auto resultado = CURLcode(realiza());
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 1L);
    // Stopped from this side (the writer or the progress said so): the caller knows why.
    if (resultado == CURLE_ABORTED_BY_CALLBACK || resultado == CURLE_WRITE_ERROR) {
        encerra();
        return true;
    }
    // Refused by RETR (550): the control connection is fine and stays for the next file.
    if (resultado == CURLE_REMOTE_FILE_NOT_FOUND)
        return false;
    falhou(resultado, QStringLiteral("download de ") + nome);
    return true;
}

void ClienteFtp::encerra()
{
    // The multi handle keeps the connection: its clean-up sends QUIT on a live one and closes it.
    if (multi_) {
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }
    if (curl_) {
        curl_easy_cleanup(curl_);
        curl_ = nullptr;
    }
}
