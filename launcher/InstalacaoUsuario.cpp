/*
 * Keeps a per-user copy of the installed program folder. prepara copies every file of the
 * installed folder that the user's copy lacks, and copies the two executables again when the
 * package's version mark is newer than the version recorded in the copy; that record is written
 * only after all copies succeed. Each copy goes through a temporary file renamed into place.
 */
#include "launcher/InstalacaoUsuario.h"

#include "launcher/Lancador.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVersionNumber>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace InstalacaoUsuario {

namespace {

fs::path caminho(const QString& arquivo)
{
    // encodeName gives the bytes the local file system expects for the name.
    return fs::path(QFile::encodeName(arquivo).toStdString());
}

QString versao(const QString& arquivo)
{
    QFile marca(arquivo);
    if (!marca.open(QIODevice::ReadOnly))
        return {};
    // An unreadable or missing mark gives an empty version.
    return QString::fromUtf8(marca.readAll()).trimmed();
}

bool programaMaisNovo(const QString& versaoPacote, const QString& versaoCopia)
{
    // No recorded version always renews; otherwise the comparison is numeric, so "1.10" beats
    // "1.9" and equal versions do not renew.
    return versaoCopia.isEmpty()
        || QVersionNumber::compare(QVersionNumber::fromString(versaoPacote), QVersionNumber::fromString(versaoCopia)) > 0;
}

bool ehPrograma(const QString& nome)
{
    return nome == Lancador::Executavel || nome == Lancador::ExecutavelCliente;
}

// Copied beside the target and renamed over it, so a copy cut short never leaves a partial file
// under the real name; the user may always write their copy.
void copia(const QString& origem, const QString& destino)
{
    const fs::path alvo = caminho(destino);
    fs::path temporario = alvo;
    temporario += ".copiando";
    std::error_code erro;
    fs::copy_file(caminho(origem), temporario, fs::copy_options::overwrite_existing, erro);
    if (!erro)
        fs::permissions(temporario, fs::status(caminho(origem)).permissions() | fs::perms::owner_read | fs::perms::owner_write, erro);
    if (!erro)
        fs::rename(temporario, alvo, erro);
    if (erro) {
        // The error_code overload keeps a failed removal from throwing in place of the Erro thrown
        // next.
        fs::remove(temporario, erro);
        throw Erro(QStringLiteral("Não foi possível copiar %1 para %2").arg(origem, destino));
    }
}

} // namespace

bool instaladaPorPacote(const QString& pastaPrograma)
{
    return QFile::exists(QDir(pastaPrograma).filePath(MarcaPacote));
}

QString pastaDoUsuario()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/corvanta");
}

void prepara(const QString& pastaPrograma, const QString& pastaUsuario)
{
    if (!QDir().mkpath(pastaUsuario))
        throw Erro(QStringLiteral("Não foi possível criar a pasta ") + pastaUsuario);
    const QDir instalada(pastaPrograma);
    const QDir usuario(pastaUsuario);
    const QString versaoPacote = versao(instalada.filePath(MarcaPacote));
    const bool renovaProgramas = programaMaisNovo(versaoPacote, versao(usuario.filePath(VersaoDaCopia)));
    // Only plain files, hidden ones included; subfolders are not copied.
    for (const QString& nome : instalada.entryList(QDir::Files | QDir::Hidden)) {
        if (nome == MarcaPacote)
            continue;
        const QString destino = usuario.filePath(nome);
        // Other files the user already has are left as they are, even when the package's version
        // is newer.
        if ((renovaProgramas && ehPrograma(nome)) || !QFile::exists(destino))
            copia(instalada.filePath(nome), destino);
    }
    // Written last: a copy cut short is done again at the next start.
    if (renovaProgramas) {
        QSaveFile marca(usuario.filePath(VersaoDaCopia));
        if (!marca.open(QIODevice::WriteOnly) || marca.write(versaoPacote.toUtf8() + '\n') < 0 || !marca.commit())
            throw Erro(QStringLiteral("Não foi possível gravar ") + marca.fileName());
    }
}

} // namespace InstalacaoUsuario
