/*
 * Writes a ZIP file through libarchive, with one regular-file entry per EntradaZipDemo and a
 * single choice of deflate or store for the whole archive. The writer and each entry are held by
 * unique_ptrs with these deleters, so they are freed on every exit, including each throw.
 */
#include "sync/demo/ZipDemo.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

namespace {

struct LiberaEscritor
{
    void operator()(archive* a) const { archive_write_free(a); }
};
struct LiberaEntrada
{
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

} // namespace

void GravaZipDemo(const QString& caminho, const QList<EntradaZipDemo>& entradas, bool comprime)
{
    const std::unique_ptr<archive, LiberaEscritor> zip(archive_write_new());
    // Any failed setup step, including a path that cannot be opened, throws before an entry is
    // written.
    if (!zip || archive_write_set_format_zip(zip.get()) != ARCHIVE_OK ||
        archive_write_set_format_option(zip.get(), "zip", "compression", comprime ? "deflate" : "store") != ARCHIVE_OK ||
        archive_write_open_filename(zip.get(), QFile::encodeName(caminho).constData()) != ARCHIVE_OK)
        throw std::runtime_error("não foi possível criar " + caminho.toStdString());
    for (const auto& [nome, conteudo, executavel] : entradas) {
        const std::unique_ptr<archive_entry, LiberaEntrada> entrada(archive_entry_new());
        archive_entry_set_pathname_utf8(entrada.get(), nome.toUtf8().constData());
        archive_entry_set_filetype(entrada.get(), AE_IFREG);
        archive_entry_set_perm(entrada.get(), executavel ? 0755 : 0644);
        // The size is set before the header is written, so the entry declares its length. The
        // check after it requires every byte of conteudo to be written in one call.
        archive_entry_set_size(entrada.get(), conteudo.size());
        if (archive_write_header(zip.get(), entrada.get()) != ARCHIVE_OK ||
            archive_write_data(zip.get(), conteudo.constData(), size_t(conteudo.size())) != conteudo.size())
            throw std::runtime_error("não foi possível gravar " + caminho.toStdString());
    }
    if (archive_write_close(zip.get()) != ARCHIVE_OK)
        throw std::runtime_error("não foi possível fechar " + caminho.toStdString());
}
