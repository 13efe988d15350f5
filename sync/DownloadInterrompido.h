#pragma once

#include <QString>
#include <QStringList>

class Progresso;
namespace fb { class Conexao; }

// A download rewrites whole tables in one transaction. When its process dies before the commit,
// the rows it wrote are gone but their index entries stay behind, and the next download walks
// them over and over (a sign-in after a late kill took nearly twice a clean one). A marker
// file beside the local database lives from the start of a download to its commit; finding it
// means the last one never finished, so the indexes of the rewritten tables are rebuilt first.
class DownloadInterrompido
{
public:
    DownloadInterrompido(fb::Conexao& local, QStringList tabelas);

    static QString caminhoMarca(const QString& banco);

    bool pendente() const;
    // Before the download's transaction starts: after an unfinished download, rebuilds the
    // indexes, shown as one step. A failure only costs speed, so it is swallowed and the
    // marker stays for the next time.
    void reparaSeNecessario(Progresso& progresso);
    // Just before the first row is written.
    void marca();
    // After the commit.
    void conclui();

private:
    fb::Conexao& local_;
    QStringList tabelas_;
    QString marca_; // empty when the database is not a local file
};

// Rebuilds every index of these tables, each step committed on its own: the ordinary ones are
// switched off, the constraint ones (which cannot be) rebuilt in place, then the ordinary ones
// switched on again. Returns how many were rebuilt.
int reconstroiIndices(fb::Conexao& conexao, const QStringList& tabelas);
