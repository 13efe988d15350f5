#include "data/Arquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>

#ifndef Q_OS_WIN
#include <locale.h>
#include <unistd.h>
#endif

ErroDescompacta::ErroDescompacta(const QString& mensagem, bool passageira)
    : std::runtime_error(mensagem.toStdString())
    , FMensagem(mensagem)
    , FPassageira(passageira)
{
}

bool DiretorioExiste(const QString& pasta)
{
    return !pasta.isEmpty() && QFileInfo(pasta).isDir();
}

bool CriaDiretorio(const QString& pasta)
{
    if (DiretorioExiste(pasta))
        return true;
    return !pasta.isEmpty() && QDir().mkpath(pasta);
}

namespace {

#ifndef Q_OS_WIN
// libarchive converts entry names into the locale's character set and drops a
// name it cannot represent (a UTF-8 name under the C locale); a UTF-8 locale
// for this thread keeps every name.
class LocaleUtf8
{
public:
    LocaleUtf8()
        : FLocale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr)))
    {
        if (FLocale)
            FAnterior = uselocale(FLocale);
    }
    ~LocaleUtf8()
    {
        if (FLocale) {
            uselocale(FAnterior);
            freelocale(FLocale);
        }
    }
    LocaleUtf8(const LocaleUtf8&) = delete;
    LocaleUtf8& operator=(const LocaleUtf8&) = delete;

private:
    locale_t FLocale;
    locale_t FAnterior = LC_GLOBAL_LOCALE;
};
#endif

struct LiberaLeitor
{
    void operator()(archive* a) const { archive_read_free(a); }
};
using Leitor = std::unique_ptr<archive, LiberaLeitor>;

struct Conteudo
{
    QStringList arquivos;
    QStringList pastas;
};

ErroDescompacta ArquivoInvalido(const QString& zip)
{
    return ErroDescompacta(QStringLiteral("Arquivo compactado inválido ou incompleto: ") + zip);
}

ErroDescompacta FalhaGravacao(const QString& caminho)
{
    return ErroDescompacta(QStringLiteral("Não foi possível gravar o arquivo: ") + caminho, true);
}

ErroDescompacta FalhaPasta(const QString& pasta)
{
    return ErroDescompacta(QStringLiteral("Não foi possível criar a pasta: ") + pasta, true);
}

// The entry's path relative to the target folder, or empty when the name is
// absolute, climbs with "..", names a drive or a stream, or is empty.
// Backslashes count as separators: the archives are made on Windows.
QString CaminhoRelativoSeguro(QString nome)
{
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (nome.startsWith(QLatin1Char('/')))
        return {};
    QStringList partes;
    for (const QString& parte : nome.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (parte == QLatin1String("."))
            continue;
        if (parte == QLatin1String("..") || parte.contains(QLatin1Char(':')))
            return {};
        partes.append(parte);
    }
    return partes.join(QLatin1Char('/'));
}

Leitor AbreZip(const QString& zip)
{
    Leitor leitor(archive_read_new());
    if (!leitor)
        throw ArquivoInvalido(zip);
    // The seekable reader works from the central directory, so an archive
    // cut short fails instead of yielding whatever local headers survived.
    archive_read_support_format_zip_seekable(leitor.get());
    // Names without the UTF-8 flag are in the ZIP's original code page. Where
    // iconv lacks it they stay raw and are refused below as unreadable.
    archive_read_set_options(leitor.get(), "hdrcharset=CP437");
#ifdef Q_OS_WIN
    const int aberto = archive_read_open_filename_w(
        leitor.get(), reinterpret_cast<const wchar_t*>(zip.utf16()), 64 * 1024);
#else
    const int aberto = archive_read_open_filename(leitor.get(), QFile::encodeName(zip).constData(), 64 * 1024);
#endif
    if (aberto != ARCHIVE_OK)
        throw ArquivoInvalido(zip);
    return leitor;
}

// Copies the current entry's data, counting what was really unpacked: the
// declared size of a damaged or hostile entry may lie.
void GravaDados(archive* leitor, const QString& zip, const QString& nome, const QString& alvo,
                qint64& totalGravado)
{
    QFile saida(alvo);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FalhaGravacao(alvo);
    std::array<char, 64 * 1024> bloco;
    qint64 gravado = 0;
    for (;;) {
        const la_ssize_t lidos = archive_read_data(leitor, bloco.data(), bloco.size());
        if (lidos == 0)
            break;
        if (lidos < 0)
            throw ArquivoInvalido(zip);
        gravado += lidos;
        totalGravado += lidos;
        if (gravado > LimiteEntradaDescompacta)
            throw ErroDescompacta(QStringLiteral("Arquivo compactado com entrada grande demais: ") + nome);
        if (totalGravado > LimiteTotalDescompacta)
            throw ErroDescompacta(QStringLiteral("Arquivo compactado grande demais: ") + zip);
        if (saida.write(bloco.data(), lidos) != lidos)
            throw FalhaGravacao(alvo);
    }
    if (!saida.flush())
        throw FalhaGravacao(alvo);
#ifndef Q_OS_WIN
    if (::fsync(saida.handle()) != 0)
        throw FalhaGravacao(alvo);
#endif
}

struct EntradaAceita
{
    archive_entry* entrada;
    QString nome;
    QString relativo;
    bool pasta;
};

// Reads the next header and refuses it unless it is a plain file or folder
// with a name inside the target and a declared size within the limits.
// Empty at the end of the archive.
std::optional<EntradaAceita> ProximaEntrada(archive* leitor, const QString& zip, qint64& totalDeclarado)
{
    archive_entry* entrada = nullptr;
    const int lido = archive_read_next_header(leitor, &entrada);
    if (lido == ARCHIVE_EOF)
        return std::nullopt;
    if (lido != ARCHIVE_OK)
        throw ArquivoInvalido(zip);

    const char* nomeUtf8 = archive_entry_pathname_utf8(entrada);
    if (!nomeUtf8)
        throw ErroDescompacta(QStringLiteral("Arquivo compactado com nome ilegível: ") + zip);
    const QString nome = QString::fromUtf8(nomeUtf8);
    const QString relativo = CaminhoRelativoSeguro(nome);
    if (relativo.isEmpty())
        throw ErroDescompacta(QStringLiteral("Arquivo compactado com nome não permitido: ") + nome);

    const auto tipo = archive_entry_filetype(entrada);
    if (tipo == AE_IFDIR)
        return EntradaAceita{entrada, nome, relativo, true};
    if (tipo != AE_IFREG || archive_entry_hardlink(entrada) || archive_entry_symlink(entrada))
        throw ErroDescompacta(QStringLiteral("Arquivo compactado com vínculo ou tipo não permitido: ") + nome);

    if (archive_entry_size_is_set(entrada)) {
        const qint64 declarado = archive_entry_size(entrada);
        if (declarado > LimiteEntradaDescompacta)
            throw ErroDescompacta(QStringLiteral("Arquivo compactado com entrada grande demais: ") + nome);
        totalDeclarado += declarado;
        if (totalDeclarado > LimiteTotalDescompacta)
            throw ErroDescompacta(QStringLiteral("Arquivo compactado grande demais: ") + zip);
    }
    return EntradaAceita{entrada, nome, relativo, false};
}

// A first pass over the headers alone refuses a hostile archive before any
// data is unpacked; the second pass checks again while unpacking into the
// work folder.
Conteudo ExtraiPara(const QString& zip, const QString& trabalho)
{
#ifndef Q_OS_WIN
    const LocaleUtf8 locale;
#endif
    {
        const Leitor leitor = AbreZip(zip);
        qint64 totalDeclarado = 0;
        while (ProximaEntrada(leitor.get(), zip, totalDeclarado)) {
        }
    }

    const Leitor leitor = AbreZip(zip);
    Conteudo conteudo;
    qint64 totalDeclarado = 0;
    qint64 totalGravado = 0;
    while (const std::optional<EntradaAceita> aceita = ProximaEntrada(leitor.get(), zip, totalDeclarado)) {
        const QString alvo = trabalho + QLatin1Char('/') + aceita->relativo;
        if (aceita->pasta) {
            if (!QDir().mkpath(alvo))
                throw FalhaGravacao(alvo);
            conteudo.pastas.append(aceita->relativo);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(alvo).path()))
            throw FalhaGravacao(alvo);
        GravaDados(leitor.get(), zip, aceita->nome, alvo, totalGravado);
        // Keeps a program file runnable; set-id and sticky bits are not kept.
        if (archive_entry_perm(aceita->entrada) & 0111)
            QFile::setPermissions(alvo, QFile::permissions(alvo) | QFile::ExeOwner | QFile::ExeGroup
                                            | QFile::ExeOther);
        conteudo.arquivos.append(aceita->relativo);
    }
    conteudo.arquivos.removeDuplicates();
    conteudo.pastas.removeDuplicates();
    return conteudo;
}

// Nothing is moved through a link or over a folder already inside the
// destination: every existing part of the path must be a real folder, and an
// existing file in the way must not be a folder.
void VerificaDestino(const QString& destino, const QString& relativo, bool ehPasta)
{
    const QStringList partes = relativo.split(QLatin1Char('/'));
    QString caminho = destino;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        caminho += QLatin1Char('/') + partes.at(i);
        const QFileInfo info(caminho);
        if (!info.exists() && !info.isSymLink())
            return;
        if (i == partes.size() - 1 && !ehPasta) {
            if (info.isDir() && !info.isSymLink())
                throw ErroDescompacta(QStringLiteral("Já existe uma pasta com o nome do arquivo: ") + caminho);
            return;
        }
        if (!info.isDir() || info.isSymLink())
            throw ErroDescompacta(QStringLiteral("Caminho de destino não permitido: ") + caminho);
    }
}

std::filesystem::path CaminhoNativo(const QString& caminho)
{
    return std::filesystem::path(caminho.toStdU16String());
}

std::function<void(int)>& ganchoInstalacao()
{
    static std::function<void(int)> gancho;
    return gancho;
}

// Before each step of an install that a crash could cut short, so that a test can end the
// process right there.
void Passo(int& numero)
{
    if (ganchoInstalacao())
        ganchoInstalacao()(numero);
    ++numero;
}

void Renomeia(const QString& de, const QString& para)
{
    // rename replaces an existing file (or a link, never its target) at once.
    std::error_code erro;
    std::filesystem::rename(CaminhoNativo(de), CaminhoNativo(para), erro);
    if (erro)
        throw FalhaGravacao(para);
}

// Written whole to the disk before it is named: what the rename publishes survives a crash.
void GravaDuravel(const QString& caminho, const QByteArray& dados)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(dados) != dados.size()
        || !arquivo.flush())
        throw FalhaGravacao(caminho);
#ifndef Q_OS_WIN
    if (::fsync(arquivo.handle()) != 0)
        throw FalhaGravacao(caminho);
#endif
}

const QString NomeDiario = QStringLiteral(".instalacao-pendente");
const QString PrefixoTrabalho = QStringLiteral(".descompacta-");

// The journal of an install: its work folder's name, then every folder it creates (ending in
// "/") and every file it moves into the destination. Once the journal is in place the install
// counts as done, and whoever finds it finishes it from the work folder's "conteudo"; without
// it, a work folder left behind is thrown away and the destination was never touched.
QString CaminhoDiario(const QString& destino)
{
    return destino + QLatin1Char('/') + NomeDiario;
}

QString DiarioProvisorio(const QString& destino)
{
    return CaminhoDiario(destino) + QStringLiteral(".tmp");
}

QStringList PastasDeTrabalho(const QString& destino)
{
    return QDir(destino).entryList({PrefixoTrabalho + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

bool HaPendencia(const QString& destino)
{
    return QFileInfo::exists(CaminhoDiario(destino)) || QFileInfo::exists(DiarioProvisorio(destino))
           || !PastasDeTrabalho(destino).isEmpty();
}

void RefazDoDiario(const QString& destino, const QStringList& linhas)
{
    const QString trabalho = linhas.value(0);
    if (!trabalho.startsWith(PrefixoTrabalho) || CaminhoRelativoSeguro(trabalho) != trabalho)
        return;
    const QString extraidos = destino + QLatin1Char('/') + trabalho + QStringLiteral("/conteudo/");
    for (const QString& linha : linhas.mid(1)) {
        const bool ehPasta = linha.endsWith(QLatin1Char('/'));
        const QString relativo = ehPasta ? linha.chopped(1) : linha;
        if (CaminhoRelativoSeguro(relativo) != relativo)
            continue;
        const QString alvo = destino + QLatin1Char('/') + relativo;
        if (!QDir().mkpath(ehPasta ? alvo : QFileInfo(alvo).path()))
            throw FalhaPasta(alvo);
        // Gone from the work folder: already moved before the crash.
        if (!ehPasta && QFileInfo::exists(extraidos + relativo))
            Renomeia(extraidos + relativo, alvo);
    }
}

void ConcluiSemTrava(const QString& destino)
{
    QFile diario(CaminhoDiario(destino));
    if (diario.open(QIODevice::ReadOnly)) {
        const QStringList linhas = QString::fromUtf8(diario.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        diario.close();
        RefazDoDiario(destino, linhas);
        if (!diario.remove())
            throw FalhaGravacao(diario.fileName());
    }
    QFile::remove(DiarioProvisorio(destino));
    for (const QString& resto : PastasDeTrabalho(destino))
        QDir(destino + QLatin1Char('/') + resto).removeRecursively();
}

// Every change the moves make to the destination, kept so that a failure part way puts the
// folder back as it was: files replaced go aside into the work folder first, and come back.
class MudancasNoDestino
{
public:
    explicit MudancasNoDestino(const QString& guarda) : guarda_(guarda) {}

    // Creates the missing folders of the path, one by one, remembering each.
    void criaPastas(const QString& pasta)
    {
        QStringList faltam;
        for (QString atual = pasta; !QFileInfo::exists(atual); atual = QFileInfo(atual).path())
            faltam.prepend(atual);
        for (const QString& nova : faltam) {
            if (!QDir().mkdir(nova))
                throw FalhaPasta(nova);
            pastasCriadas_.append(nova);
        }
    }

    void move(const QString& origem, const QString& alvo, int& passo)
    {
        Troca troca{origem, alvo, {}, false};
        if (QFileInfo::exists(alvo) || QFileInfo(alvo).isSymLink()) {
            troca.anterior = guarda_ + QLatin1Char('/') + QString::number(trocas_.size());
            Passo(passo);
            Renomeia(alvo, troca.anterior);
        }
        trocas_.push_back(troca);
        Passo(passo);
        Renomeia(origem, alvo);
        trocas_.back().novoNoLugar = true;
    }

    // Best effort in reverse order; each step that fails leaves the rest to run. A new file goes
    // back to the work folder rather than away, so that a crash here still leaves the journal
    // able to finish the install.
    void desfaz() noexcept
    {
        for (auto troca = trocas_.rbegin(); troca != trocas_.rend(); ++troca) {
            std::error_code erro;
            if (troca->novoNoLugar)
                std::filesystem::rename(CaminhoNativo(troca->alvo), CaminhoNativo(troca->origem), erro);
            if (!troca->anterior.isEmpty())
                std::filesystem::rename(CaminhoNativo(troca->anterior), CaminhoNativo(troca->alvo), erro);
        }
    }

    void removePastasCriadas() noexcept
    {
        for (auto pasta = pastasCriadas_.crbegin(); pasta != pastasCriadas_.crend(); ++pasta)
            QDir().rmdir(*pasta);
    }

private:
    struct Troca
    {
        QString origem;
        QString alvo;
        QString anterior; // where the replaced file waits; empty when the name was free
        bool novoNoLugar;
    };

    QString guarda_;
    std::vector<Troca> trocas_;
    QStringList pastasCriadas_;
};

void Publica(const Conteudo& conteudo, const QString& trabalho, const QString& destino, int& passo)
{
    const QString extraidos = trabalho + QStringLiteral("/conteudo");
    const QString guarda = trabalho + QStringLiteral("/anteriores");
    for (const QString& pasta : conteudo.pastas)
        VerificaDestino(destino, pasta, true);
    for (const QString& arquivo : conteudo.arquivos)
        VerificaDestino(destino, arquivo, false);

    if (!QDir().mkpath(guarda))
        throw FalhaPasta(guarda);
    QStringList linhas{QFileInfo(trabalho).fileName()};
    for (const QString& pasta : conteudo.pastas)
        linhas << pasta + QLatin1Char('/');
    linhas += conteudo.arquivos;

    MudancasNoDestino mudancas(guarda);
    bool diarioGravado = false;
    try {
        GravaDuravel(DiarioProvisorio(destino), linhas.join(QLatin1Char('\n')).toUtf8() + '\n');
        Passo(passo);
        Renomeia(DiarioProvisorio(destino), CaminhoDiario(destino));
        diarioGravado = true;
        for (const QString& pasta : conteudo.pastas)
            mudancas.criaPastas(destino + QLatin1Char('/') + pasta);
        for (const QString& arquivo : conteudo.arquivos) {
            mudancas.criaPastas(QFileInfo(destino + QLatin1Char('/') + arquivo).path());
            mudancas.move(extraidos + QLatin1Char('/') + arquivo, destino + QLatin1Char('/') + arquivo, passo);
        }
        Passo(passo);
        if (!QFile::remove(CaminhoDiario(destino)))
            throw FalhaGravacao(CaminhoDiario(destino));
    } catch (...) {
        mudancas.desfaz();
        if (diarioGravado)
            QFile::remove(CaminhoDiario(destino));
        QFile::remove(DiarioProvisorio(destino));
        mudancas.removePastasCriadas();
        throw;
    }
}

// One install or recovery at a time per destination, across processes; a lock left by a dead
// process is taken over.
class TravaDestino
{
public:
    explicit TravaDestino(const QString& destino) : trava_(destino + QStringLiteral("/.instalacao.trava"))
    {
        trava_.setStaleLockTime(0);
        if (!trava_.lock())
            throw ErroDescompacta(QStringLiteral("Não foi possível reservar a pasta: ") + destino, true);
    }

private:
    QLockFile trava_;
};

} // namespace

void ConcluiInstalacaoPendente(const QString& pasta)
{
    if (!DiretorioExiste(pasta))
        return;
    const QString destino = QFileInfo(pasta).canonicalFilePath();
    // Nothing to settle asks for no lock: the folder may well be read-only.
    if (!HaPendencia(destino))
        return;
    const TravaDestino trava(destino);
    ConcluiSemTrava(destino);
}

void DefineGanchoInstalacao(std::function<void(int passo)> gancho)
{
    ganchoInstalacao() = std::move(gancho);
}

bool Descompacta(const QString& zip, const QString& pasta, const QList<ArquivoAdicional>& adicionais)
{
    if (!QFileInfo(zip).isFile())
        throw ErroDescompacta(QStringLiteral("Arquivo não localizado: ") + zip);
    if (!CriaDiretorio(pasta))
        throw FalhaPasta(pasta);
    // The work folder sits inside the destination: same disk, so the final
    // moves are renames; a failure while extracting only touched the work
    // folder, and one while moving is undone from what the work folder kept.
    const QString destino = QFileInfo(pasta).canonicalFilePath();
    const TravaDestino trava(destino);
    ConcluiSemTrava(destino);
    QTemporaryDir trabalho(destino + QLatin1Char('/') + PrefixoTrabalho + QStringLiteral("XXXXXX"));
    if (!trabalho.isValid())
        throw FalhaPasta(destino);
    const QString extraidos = trabalho.path() + QStringLiteral("/conteudo");
    Conteudo conteudo = ExtraiPara(zip, extraidos);
    for (const ArquivoAdicional& adicional : adicionais) {
        const QString relativo = CaminhoRelativoSeguro(adicional.nome);
        if (relativo.isEmpty() || relativo.contains(QLatin1Char('/')))
            throw ErroDescompacta(QStringLiteral("Nome de arquivo não permitido: ") + adicional.nome);
        GravaDuravel(extraidos + QLatin1Char('/') + relativo, adicional.conteudo);
        conteudo.arquivos.removeAll(relativo);
        conteudo.arquivos.append(relativo);
    }
    int passo = 0;
    Passo(passo);
    Publica(conteudo, trabalho.path(), destino, passo);
    Passo(passo);
    return true;
}
