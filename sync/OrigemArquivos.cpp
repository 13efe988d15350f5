/*
 * Fetches the distributor's files from either an FTP client or a local folder, chosen by
 * CriaOrigemArquivos, behind one interface whose baixa does the shared work. A source's transfere
 * only pushes bytes and progress. baixa wraps these in callbacks that cap the size and write to a
 * ".parcial" file. Only when the byte count matches does it rename that file onto the destination;
 * on every failure it removes the file and reports the reason as ErroOrigemArquivos. Callers open
 * a folder with abrePasta before listing, sizing or fetching names in it, and check listed names
 * with MotivoNomeRecusado before using them as local paths.
 */
#include "sync/OrigemArquivos.h"

#include "data/Globais.h"
#include "sync/ClienteFtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

// The QString is kept beside the std::string copy, so mensagem() returns the accented text exactly
// as built, while what() gets its UTF-8 form.
ErroOrigemArquivos::ErroOrigemArquivos(const QString& mensagem)
    : std::runtime_error(mensagem.toStdString())
    , mensagem_(mensagem)
{
}

namespace {

// The folder standing in for the FTP server.
class PastaLocal : public OrigemArquivos
{
public:
    // The download limit goes to the base class, which enforces it in baixa; the root is the
    // configured local folder.
    explicit PastaLocal(const ContaArquivos& conta) : OrigemArquivos(conta.limiteDownload), raiz_(conta.pastaLocal) {}

    void abrePasta(const QString& pasta) override
    {
        const QString caminho = QDir(raiz_).filePath(pasta);
        // Only an existing folder is accepted; when it is refused, pasta_ keeps the folder opened
        // before.
        if (!QFileInfo(caminho).isDir())
            throw ErroOrigemArquivos(QStringLiteral("Pasta não localizada: ") + caminho);
        pasta_ = caminho;
    }

    QStringList lista() override
    {
        // Only files, hidden ones included, sorted by name; subfolders are left out, since
        // transfere refuses them anyway.
        return QDir(pasta_).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    qint64 tamanho(const QString& nome) override
    {
        const QFileInfo info(caminho(nome));
        // Gives -1 both for a missing name and for a folder, matching what transfere refuses.
        return info.isFile() ? info.size() : -1;
    }

    void encerra() override { pasta_.clear(); }

protected:
    bool transfere(const QString& nome, const std::function<bool(const char*, qint64)>& escreve,
                   const ProgressoBytes& progresso) override
    {
        QFile origem(caminho(nome));
        // Checked before opening, so a missing file or a folder returns false with nothing
        // written, as the contract of transfere requires.
        if (!QFileInfo(origem).isFile())
            return false;
        if (!origem.open(QIODevice::ReadOnly))
            throw ErroOrigemArquivos(QStringLiteral("Falha na leitura de ") + origem.fileName());
        const qint64 total = origem.size();
        // Reads in 1 MiB blocks, so memory use stays fixed whatever the file's size.
        QByteArray bloco(1 << 20, Qt::Uninitialized);
        qint64 lidos = 0;
        for (;;) {
            const qint64 n = origem.read(bloco.data(), bloco.size());
            if (n < 0)
                throw ErroOrigemArquivos(QStringLiteral("Falha na leitura de ") + origem.fileName());
            if (n == 0)
                break;
            // A refusal from either callback still returns true because the file exists; baixa
            // works out from its own flags why it stopped.
            if (!escreve(bloco.constData(), n))
                return true;
            lidos += n;
            // The file's size is passed as the announced total, so baixa compares it with the
            // expected size after each block.
            if (progresso && !progresso(lidos, total))
                return true;
        }
        return true;
    }

private:
    QString caminho(const QString& nome) const { return QDir(pasta_).filePath(nome); }

    QString raiz_;
    QString pasta_;
};

ErroOrigemArquivos FalhaGravacao(const QString& caminho)
{
    return ErroOrigemArquivos(QStringLiteral("Não foi possível gravar o arquivo: ") + caminho);
}

ErroOrigemArquivos AcimaDoLimite(const QString& nome, qint64 limite)
{
    // limite >> 20 shows whole megabytes, rounding down: the default 512 << 20 shows 512, and a
    // limit of 1.5 MB would show 1.
    return ErroOrigemArquivos(QStringLiteral("Arquivo maior que o limite de download (%1 MB, ftp/limiteDownloadMB): %2")
                                  .arg(limite >> 20)
                                  .arg(nome));
}

} // namespace

bool OrigemArquivos::baixa(const QString& nome, const QString& destino, qint64 esperado,
                           const ProgressoBytes& progresso)
{
    // A size known in advance that is above the limit fails before any file is created.
    if (esperado > limiteDownload_)
        throw AcimaDoLimite(nome, limiteDownload_);
    // A fixed temporary name: what an interrupted run left is simply overwritten next time.
    const QString parcial = destino + QStringLiteral(".parcial");
    QFile saida(parcial);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FalhaGravacao(parcial);
    // No byte past the size expected, else past the one the transfer announced, is written;
    // and never more than the limit, whatever the source says.
    qint64 anunciado = 0;
    // With esperado 1000 the cap is 1000. With -1 and an announced 3000 it is min(3000, limit).
    // With -1 and nothing announced, it is the limit alone.
    const auto teto = [&] {
        if (esperado >= 0)
            return esperado;
        return anunciado > 0 ? std::min(anunciado, limiteDownload_) : limiteDownload_;
    };
    bool gravou = true;
    bool interrompido = false;
    bool passou = false;
    qint64 recebidos = 0;
    bool existe = false;
    try {
        existe = transfere(
            nome,
            [&](const char* dados, qint64 n) {
                // Checked before writing, so an oversized block is dropped whole: with esperado
                // 1000, a first block of 1500 bytes writes nothing and sets passou.
                passou = recebidos + n > teto();
                if (passou)
                    return false;
                // A short write stops the transfer through the return value and is reported
                // afterwards as a failed write.
                gravou = saida.write(dados, n) == n;
                recebidos += n;
                return gravou;
            },
            [&](qint64 recebidosAgora, qint64 total) {
                anunciado = std::max(anunciado, total);
                // An announced total above the expected size, or above the limit when no size is
                // expected, stops the transfer at once; the caller's progress is then not called.
                passou = passou || anunciado > (esperado >= 0 ? esperado : limiteDownload_);
                interrompido = !passou && progresso && !progresso(recebidosAgora, total);
                return !passou && !interrompido;
            });
    } catch (...) {
        saida.close();
        QFile::remove(parcial);
        throw;
    }
    // No such file: the empty partial file is removed and destino is left untouched.
    if (!existe) {
        saida.close();
        QFile::remove(parcial);
        return false;
    }
    // With -1, the announced total becomes the size to check, so a transfer that ends short of it
    // counts as incomplete.
    if (esperado < 0 && anunciado > 0)
        esperado = anunciado;
    const bool fechou = saida.flush() && gravou;
    saida.close();
    // The error is picked in order of priority. For example, esperado 1000 with 800 bytes received
    // and nothing else wrong ends in "Transferência incompleta" with "800 de 1000".
    if (!fechou || interrompido || passou || (esperado >= 0 && recebidos != esperado)) {
        QFile::remove(parcial);
        if (!fechou)
            throw FalhaGravacao(parcial);
        // Passing a size that lies within the limit means the transfer sent more than announced;
        // anything else that passed is the limit. Example: -1 expected and 600 MB announced
        // against a 512 MB limit make esperado 600 MB, so this branch is skipped and the limit
        // error follows.
        if (passou && esperado >= 0 && esperado <= limiteDownload_)
            throw ErroOrigemArquivos(QStringLiteral("Transferência maior que o anunciado: %1 (mais de %2 bytes)")
                                         .arg(nome)
                                         .arg(esperado));
        if (passou)
            throw AcimaDoLimite(nome, limiteDownload_);
        if (interrompido)
            throw ErroOrigemArquivos(QStringLiteral("Transferência interrompida: ") + nome);
        throw ErroOrigemArquivos(QStringLiteral("Transferência incompleta: %1 (%2 de %3 bytes)")
                                     .arg(nome).arg(recebidos).arg(esperado));
    }
    std::error_code erro;
    // The paths go through UTF-16 so non-ASCII names survive; std::filesystem::rename replaces an
    // existing destino.
    std::filesystem::rename(std::filesystem::path(parcial.toStdU16String()),
                            std::filesystem::path(destino.toStdU16String()), erro);
    if (erro) {
        QFile::remove(parcial);
        throw FalhaGravacao(destino);
    }
    return true;
}

ContaArquivos ContaArquivos::daConfiguracao(const Configuracoes& configuracoes)
{
    ContaArquivos conta;
    conta.host = configuracoes.ftpHost();
    conta.porta = configuracoes.ftpPorta();
    conta.usuario = configuracoes.ftpUsuario();
    conta.senha = configuracoes.ftpSenha();
    conta.tls = configuracoes.ftpTls();
    conta.certificadosCa = configuracoes.ftpCertificadosCa();
    conta.pastaLocal = configuracoes.ftpPastaLocal();
    conta.tempoLimiteSegundos = configuracoes.ftpTempoLimite();
    conta.limiteDownload = configuracoes.ftpLimiteDownload();
    // bancoLocal is the account of the local database of the current installation, as Globais
    // reports it.
    conta.bancoLocal = configuracoes.contaBancoLoja(Globais::atual().BancoLocal);
    return conta;
}

std::unique_ptr<OrigemArquivos> CriaOrigemArquivos(const ContaArquivos& conta)
{
    // A non-empty local folder wins over any FTP fields, which then go unused.
    if (!conta.pastaLocal.isEmpty())
        return std::make_unique<PastaLocal>(conta);
    return std::make_unique<ClienteFtp>(conta);
}

QString MotivoNomeRecusado(const QString& nome)
{
    if (nome.isEmpty())
        return QStringLiteral("nome vazio");
    if (nome == QLatin1String(".") || nome == QLatin1String(".."))
        return QStringLiteral("nome de pasta");
    // Characters are checked in order and the first match gives the reason: "a:b/c" reports the
    // colon, which comes before the slash. The control category includes tab and newline.
    for (const QChar c : nome) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("contém separador de pasta");
        if (c == QLatin1Char(':'))
            return QStringLiteral("contém dois-pontos (unidade ou fluxo)");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("contém caractere de controle");
    }
    return {};
}
