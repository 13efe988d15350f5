#pragma once

#include <QString>
#include <QStringList>

class Progresso;
namespace fb { class Conexao; }

// A download rewrites whole tables in one transaction. When its process dies before the commit,
// the rows it wrote are gone but their index entries stay behind, and the next download walks
// them over and over (a sign-in after a late kill took nearly twice a clean one). A marker row in
// the database (DOWNLOAD_INTERROMPIDO), committed on its own, lives from the start of a download to
// its commit; finding it means the last one never finished, so the indexes of the rewritten tables
// are rebuilt first. The marker is in the database, not beside it, because the shop's counters may
// share one database on a server, and any of them may run the next download.
// A caller that records its steps makes the repair proportional: only the tables whose steps had
// started are looked at, and of those only the ones the step could have filled a good part of.
class DownloadInterrompido
{
public:
    DownloadInterrompido(fb::Conexao& local, QStringList tabelas);

    bool pendente() const;
    // Before the download's transaction starts: after an unfinished download, rebuilds the
    // indexes, shown as one step. Switching an index off would stop the other counters' searches,
    // so while another program is attached to the database the repair waits for a later download.
    // A failure only costs speed, so it is swallowed; the repair is then still owed, and this
    // download's marker asks for all of it and outlives its commit.
    void reparaSeNecessario(Progresso& progresso);
    // Just before the first row is written. Recording by step: the download names each table
    // before writing it (registraTabela); otherwise every table is repaired.
    void marca(bool porPasso = false);
    // Before a step writes: the table and the most rows the step can write there (-1: the whole
    // table, or not known). Appended to the marker and committed; each table once.
    void registraTabela(const QString& tabela, int linhasNoMaximo = -1);
    // After the commit.
    void conclui();

    // The marker as it stands (empty: none).
    static QString textoMarca(fb::Conexao& local);

    // The tables a repair would rebuild now, as the marker records them.
    QStringList tabelasAReparar() const;

private:
    void gravaMarca(const QString& linhas, bool acrescenta);

    fb::Conexao& local_;
    QStringList tabelas_;
    QStringList registradas_;
    bool reparoAdiado_ = false;
};

// Whether a program other than this one is attached to the database (another counter, a tool).
bool OutroProgramaAnexado(fb::Conexao& conexao);

// Rebuilds every index of these tables, each step committed on its own: the ordinary ones are
// switched off, the constraint ones (which cannot be) rebuilt in place, then the ordinary ones
// switched on again. Returns how many were rebuilt.
int reconstroiIndices(fb::Conexao& conexao, const QStringList& tabelas);
