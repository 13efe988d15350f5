#pragma once

#include "data/ColunaDados.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace fb {
class Comando;
class Transacao;
}

// The rows of a query held in memory for a grid: computed fields, sums, sorting, partial-key
// locate, bookmarks and pending changes written back to one table in one call.
//
// Rows are addressed by their position in the current order (0 .. quantidade()-1). A bookmark
// (Marcador) names a row for as long as the dataset stays loaded, across sorts, inserts and
// deletions. Column names are the query's upper-case names plus the computed ones; lookups
// ignore case.
//
//   ConjuntoDados cd;
//   cd.adicionaCalculado("TransportadoraGrid");
//   cd.defineCalculo([](ConjuntoDados::Linha& l) {
//       l.define("TransportadoraGrid", l.texto("COD_TRANSPORTADORA") + " - " + l.texto("RAZAOTRANSPORTADORA"));
//   });
//   consulta.aplicaEm(comando);
//   cd.carrega(comando, transacao);
//
// A long read-only list may instead be known by its keys only (pagina): the rows' values are
// read in blocks when first asked for and only the latest blocks are kept, so showing half a
// million rows costs the memory of their keys.
class ConjuntoDados : public QObject
{
    Q_OBJECT

public:
    using Marcador = int;

    // The row a computation reads and fills.
    class Linha
    {
    public:
        QVariant valor(const QString& coluna) const;
        QString texto(const QString& coluna) const { return valor(coluna).toString(); }
        double numero(const QString& coluna) const;
        void define(const QString& coluna, const QVariant& valor);

    private:
        friend class ConjuntoDados;
        Linha(ConjuntoDados& conjunto, int id) : conjunto_(conjunto), id_(id) {}
        ConjuntoDados& conjunto_;
        int id_;
    };
    using Calculo = std::function<void(Linha&)>;
    // Reads into `destino` (opening it) the rows of the keys given, every column, in any order;
    // a key it does not find is left out.
    using LeitorLinhas = std::function<void(const QVariantList& chaves, ConjuntoDados& destino)>;
    // Rows read at a time, and at most kept, in a list known by its keys.
    static constexpr int LinhasPorBloco = 100;
    static constexpr int LinhasGuardadas = 10000;

    explicit ConjuntoDados(QObject* parent = nullptr);

    // Computed fields are declared before loading; the computation runs once per row when the
    // row is loaded, inserted or changed, never while painting.
    void adicionaCalculado(const QString& coluna);
    void defineCalculo(Calculo calculo);

    // Opens the statement, reads every row and closes it. Blob columns are read only when named
    // in blobsLidos; the others stay null (one round trip less per row).
    void carrega(fb::Comando& comando, fb::Transacao& transacao, const QStringList& blobsLidos = {});
    // Takes the rows, columns and computation of another dataset (loaded elsewhere, perhaps on
    // another thread) in place, so the models and views over this one stay; `outro` is left closed.
    void substitui(ConjuntoDados& outro);
    // Makes the loaded rows the first ones of a longer list: `lista` holds every row of it, in
    // order, with the key column `colunaChave` and any other column (such as the one type-ahead
    // searches, which then needs no reading); the rows are read through `leitor` when first
    // asked for. The list becomes read-only and keeps its order; a new load changes it.
    // Takes `lista`'s rows, leaving it closed.
    void pagina(ConjuntoDados& lista, const QString& colunaChave, LeitorLinhas leitor);
    bool paginado() const { return lista_ != nullptr; }
    // Keeps only the rows now at `linhas`, in that order; the others go, memory and all. For a
    // list put in order in memory, without pending changes.
    void reordena(const std::vector<int>& linhas);
    // Opens with rows put together in memory: the columns, all of one length, row by row.
    void abreCom(std::vector<ColunaDados> colunas);
    // Drops the rows and any pending change.
    void fecha();
    bool aberto() const { return aberto_; }
    bool vazio() const { return quantidade() == 0; }
    int quantidade() const { return int(ordem_.size()); }

    QStringList colunas() const;
    int indiceColuna(const QString& coluna) const; // -1 when unknown
    QVariant valor(int linha, int coluna) const;
    QVariant valor(int linha, const QString& coluna) const;
    QString texto(int linha, const QString& coluna) const { return valor(linha, coluna).toString(); }

    // Sum of a column over the rows (nulls count 0).
    double soma(const QString& coluna) const;
    // Stable: rows with equal values keep their order. A list known by its keys stays as it is.
    void ordena(const QString& coluna, bool descendente = false);
    // First row, in the current order, whose value starts with the trimmed text ignoring case;
    // -1 when none.
    int localiza(const QString& coluna, const QString& texto) const;

    Marcador marcador(int linha) const { return paginado() ? linha : ordem_[size_t(linha)]; }
    int linhaDoMarcador(Marcador marcador) const; // -1 when the row is gone

    // Pending changes, kept until aplicaAlteracoes.
    int insere();                                  // a new empty row at the end; its position
    void define(int linha, const QString& coluna, const QVariant& valor);
    void exclui(int linha);
    bool temAlteracoes() const;
    // Writes the pending deletions, changes and inserts into `tabela` with bound values, inside
    // the caller's transaction, identifying rows by `colunaChave` (its value as loaded). Only the
    // columns that were set are written; an insert reads back the key the database gave it.
    // A change or deletion that finds no row is an error. On an error nothing is forgotten, so
    // the caller can roll back and try again; on success the rows become plain loaded rows.
    void aplicaAlteracoes(fb::Transacao& transacao, const QString& tabela, const QString& colunaChave);

Q_SIGNALS:
    void estruturaMudando();   // before loading, closing or sorting
    void estruturaMudou();
    void linhaInserindo(int linha);
    void linhaInserida(int linha);
    void linhaExcluindo(int linha);
    void linhaExcluida(int linha);
    void valorAlterado(int linha);

private:
    enum class Situacao : quint8 { Carregada, Inserida, Alterada };

    void criaColunas(const QStringList& nomes);
    void limpa();
    void calcula(int id);
    void reconstroiPosicoes(int aPartirDe);
    std::vector<QVariant> valoresDaLinha(int id) const;
    int idDaLinha(int linha) const;
    int leBloco(int linha);
    void esqueceLinhasLidas();

    std::vector<ColunaDados> colunas_;
    QHash<QString, int> indices_;           // upper-case name -> column
    QStringList calculados_;
    QSet<int> idsCalculados_;
    Calculo calculo_;
    bool aberto_ = false;

    std::vector<int> ordem_;                // row id at each position
    std::vector<int> posicoes_;             // position of each row id, -1 when deleted
    std::vector<Situacao> situacoes_;
    QHash<int, QSet<int>> colunasAlteradas_;         // row id -> columns set since loading
    QHash<int, std::vector<QVariant>> originais_;    // row id -> values as loaded, once changed
    std::vector<std::vector<QVariant>> exclusoes_;   // loaded rows deleted, as loaded

    // A list known by its keys: every row in order (ordem_ holds -1 for a row not read), its
    // key column there and the reader of the others.
    std::unique_ptr<ConjuntoDados> lista_;
    int colunaChaveLista_ = -1;
    LeitorLinhas leitor_;
};
