/*
 * An in-memory result table stored column by column, where each row has a storage id and a display
 * order. ordem_ maps each display row to an id, posicoes_ maps each id back to its display row (-1
 * once it is no longer shown), and situacoes_ records each id as loaded, altered or inserted. Data
 * arrives from a select (carrega), from ready-made columns (abreCom), or in paged mode (pagina): a
 * key list whose full rows a reader fetches block by block when first read. Edits record changed
 * columns, original values and deletions, and aplicaAlteracoes turns them into DELETE, UPDATE and
 * INSERT statements. Each structural change is bracketed by estruturaMudando and estruturaMudou.
 */
#include "data/ConjuntoDados.h"

#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Motor.h"
#include "data/fb/Transacao.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>

namespace {

// Whether a column of an open select is a blob, which the load reads only when asked to (each
// costs a round trip). A name the select repeats is read whatever it is: the engine is asked by name.
bool ehBlob(const fb::Comando& comando, int indice)
{
    const QString nome = comando.nomeCampo(indice);
    for (int i = 0; i < comando.quantidadeCampos(); ++i) {
        // A case-insensitive repeat makes lookup by name ambiguous, so the column is read whatever
        // its type.
        if (i != indice && comando.nomeCampo(i).compare(nome, Qt::CaseInsensitive) == 0)
            return false;
    }
    // Firebird type codes carry nullability in the low bit, so it is cleared before comparing with
    // the blob type.
    return (comando.formaCampo(nome).tipo & ~1u) == SQL_BLOB;
}

void exigeIdentificador(const QString& nome)
{
    // Table and column names are spliced into SQL text rather than bound, so only this plain
    // identifier shape is accepted: a letter or underscore, then letters, digits, '_' or '$'.
    // Quoted or accented names are refused.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!valido.match(nome).hasMatch())
        throw fb::ErroBanco(QStringLiteral("Nome de tabela ou coluna inválido: %1").arg(nome));
}

} // namespace

// ---- Linha ----

QVariant ConjuntoDados::Linha::valor(const QString& coluna) const
{
    // The lookup ignores case, and the row is addressed by storage id, not display position. An
    // unknown column gives a null value here and 0 from numero.
    const int c = conjunto_.indiceColuna(coluna);
    return c < 0 ? QVariant() : conjunto_.colunas_[size_t(c)].valor(id_);
}

double ConjuntoDados::Linha::numero(const QString& coluna) const
{
    const int c = conjunto_.indiceColuna(coluna);
    return c < 0 ? 0 : conjunto_.colunas_[size_t(c)].numero(id_);
}

void ConjuntoDados::Linha::define(const QString& coluna, const QVariant& valor)
{
    const int c = conjunto_.indiceColuna(coluna);
    // Writes made through a Linha go straight into the column and are not recorded as changes.
    // Only the debug build stops on an unknown column; a release build ignores the write.
    Q_ASSERT_X(c >= 0, "ConjuntoDados::Linha::define", qPrintable(coluna));
    if (c >= 0)
        conjunto_.colunas_[size_t(c)].define(id_, valor);
}

// ---- ConjuntoDados ----

ConjuntoDados::ConjuntoDados(QObject* parent) : QObject(parent) {}

void ConjuntoDados::adicionaCalculado(const QString& coluna)
{
    // Stored in upper case to match the keys of indices_.
    calculados_ << coluna.toUpper();
}

void ConjuntoDados::defineCalculo(Calculo calculo)
{
    calculo_ = std::move(calculo);
}

void ConjuntoDados::limpa()
{
    // Only data and state are cleared: calculados_ and calculo_ survive, and no signal is sent, so
    // callers emit around it.
    colunas_.clear();
    indices_.clear();
    idsCalculados_.clear();
    ordem_.clear();
    posicoes_.clear();
    situacoes_.clear();
    colunasAlteradas_.clear();
    originais_.clear();
    exclusoes_.clear();
    lista_.reset();
    colunaChaveLista_ = -1;
    leitor_ = nullptr;
    aberto_ = false;
}

void ConjuntoDados::substitui(ConjuntoDados& outro)
{
    // Everything moves over, including the calculated columns and the calculation, and outro is
    // left closed without them. outro itself sends no signals.
    Q_EMIT estruturaMudando();
    colunas_ = std::move(outro.colunas_);
    indices_ = std::move(outro.indices_);
    calculados_ = std::move(outro.calculados_);
    idsCalculados_ = std::move(outro.idsCalculados_);
    calculo_ = std::move(outro.calculo_);
    aberto_ = outro.aberto_;
    ordem_ = std::move(outro.ordem_);
    posicoes_ = std::move(outro.posicoes_);
    situacoes_ = std::move(outro.situacoes_);
    colunasAlteradas_ = std::move(outro.colunasAlteradas_);
    originais_ = std::move(outro.originais_);
    exclusoes_ = std::move(outro.exclusoes_);
    lista_ = std::move(outro.lista_);
    colunaChaveLista_ = outro.colunaChaveLista_;
    leitor_ = std::move(outro.leitor_);
    outro.limpa();
    outro.calculados_.clear();
    outro.calculo_ = nullptr;
    Q_EMIT estruturaMudou();
}

void ConjuntoDados::fecha()
{
    Q_EMIT estruturaMudando();
    limpa();
    Q_EMIT estruturaMudou();
}

void ConjuntoDados::criaColunas(const QStringList& nomes)
{
    for (const QString& original : nomes) {
        // A repeated name gets a suffix, so both columns stay reachable.
        QString nome = original.toUpper();
        // For example, three columns named "id" become ID, ID_1 and ID_2.
        for (int n = 1; indices_.contains(nome); ++n)
            nome = original.toUpper() + QStringLiteral("_%1").arg(n);
        indices_.insert(nome, int(colunas_.size()));
        colunas_.emplace_back(nome);
    }
    for (const QString& nome : calculados_)
        idsCalculados_.insert(indices_.value(nome));
}

void ConjuntoDados::carrega(fb::Comando& comando, fb::Transacao& transacao, const QStringList& blobsLidos)
{
    Q_EMIT estruturaMudando();
    limpa();
    try {
        // The field count and names are only known once the select is open.
        comando.abre(transacao);
        const int lidas = comando.quantidadeCampos();
        QStringList nomes;
        for (int i = 0; i < lidas; ++i)
            nomes << comando.nomeCampo(i);
        // Calculated columns are placed after the selected ones, so indexes below lidas match the
        // select's fields one to one.
        criaColunas(nomes + calculados_);
        std::vector<bool> ler(size_t(lidas), true);
        for (int i = 0; i < lidas; ++i)
            ler[size_t(i)] = !ehBlob(comando, i) || blobsLidos.contains(nomes.at(i), Qt::CaseInsensitive);
        int id = 0;
        // id counts the rows. Each row adds one value to every column (null for calculated ones),
        // then calcula fills the calculated values through a Linha.
        for (; !comando.fim(); comando.proximo(), ++id) {
            for (int i = 0; i < lidas; ++i)
                colunas_[size_t(i)].acrescenta(ler[size_t(i)] ? comando.campo(i).valor() : QVariant());
            for (size_t i = size_t(lidas); i < colunas_.size(); ++i)
                colunas_[i].acrescenta(QVariant());
            calcula(id);
        }
        comando.fecha();
        // Display order starts as identity: with 3 rows, ordem_ and posicoes_ are both {0, 1, 2}.
        ordem_.resize(size_t(id));
        std::iota(ordem_.begin(), ordem_.end(), 0);
        posicoes_ = ordem_;
        situacoes_.assign(size_t(id), Situacao::Carregada);
        aberto_ = true;
    } catch (...) {
        // Any failure leaves the set empty and closed, and the closing signal still pairs with
        // estruturaMudando before the error goes on.
        limpa();
        Q_EMIT estruturaMudou();
        throw;
    }
    Q_EMIT estruturaMudou();
}

void ConjuntoDados::calcula(int id)
{
    // Without a calculation, calculated columns stay null.
    if (!calculo_)
        return;
    Linha linha(*this, id);
    calculo_(linha);
}

QStringList ConjuntoDados::colunas() const
{
    QStringList nomes;
    for (const ColunaDados& c : colunas_)
        nomes << c.nome();
    return nomes;
}

int ConjuntoDados::indiceColuna(const QString& coluna) const
{
    return indices_.value(coluna.toUpper(), -1);
}

QVariant ConjuntoDados::valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= quantidade() || coluna < 0 || coluna >= int(colunas_.size()))
        return {};
    // idDaLinha may read a block from the database in paged mode.
    return colunas_[size_t(coluna)].valor(idDaLinha(linha));
}

QVariant ConjuntoDados::valor(int linha, const QString& coluna) const
{
    return valor(linha, indiceColuna(coluna));
}

double ConjuntoDados::soma(const QString& coluna) const
{
    const int c = indiceColuna(coluna);
    if (c < 0)
        return 0;
    double total = 0;
    // Each display row goes through idDaLinha, so in paged mode this reads every block of the
    // list.
    for (int linha = 0; linha < quantidade(); ++linha)
        total += colunas_[size_t(c)].numero(idDaLinha(linha));
    return total;
}

void ConjuntoDados::ordena(const QString& coluna, bool descendente)
{
    const int c = indiceColuna(coluna);
    // Paged sets and unknown columns are left as they are. stable_sort keeps rows that compare
    // equal in their previous order.
    if (c < 0 || paginado())
        return;
    Q_EMIT estruturaMudando();
    const ColunaDados& dados = colunas_[size_t(c)];
    std::stable_sort(ordem_.begin(), ordem_.end(), [&](int a, int b) {
        const int r = dados.compara(a, b);
        return descendente ? r > 0 : r < 0;
    });
    // Only ids still shown are in ordem_, so deleted rows keep posicoes_ at -1.
    reconstroiPosicoes(0);
    Q_EMIT estruturaMudou();
}

int ConjuntoDados::localiza(const QString& coluna, const QString& texto) const
{
    // The list's own copy of the column answers without reading a row.
    if (paginado() && lista_->indiceColuna(coluna) >= 0)
        return lista_->localiza(coluna, texto);
    const int c = indiceColuna(coluna);
    if (c < 0)
        return -1;
    const QString procurado = texto.trimmed();
    const ColunaDados& dados = colunas_[size_t(c)];
    for (int linha = 0; linha < quantidade(); ++linha) {
        if (dados.comecaCom(idDaLinha(linha), procurado))
            return linha;
    }
    return -1;
}

int ConjuntoDados::linhaDoMarcador(Marcador marcador) const
{
    // In paged mode ids are renumbered when read rows are forgotten, so a marker is taken as the
    // display row itself.
    if (paginado())
        return marcador >= 0 && marcador < quantidade() ? marcador : -1;
    if (marcador < 0 || marcador >= int(posicoes_.size()))
        return -1;
    // Otherwise a marker is a storage id, which survives sorting; a deleted row gives -1.
    return posicoes_[size_t(marcador)];
}

void ConjuntoDados::pagina(ConjuntoDados& lista, const QString& colunaChave, LeitorLinhas leitor)
{
    Q_EMIT estruturaMudando();
    // The key list is moved into a set this object owns, and the caller's set is left empty.
    auto nova = std::make_unique<ConjuntoDados>();
    nova->substitui(lista);
    colunaChaveLista_ = nova->indiceColuna(colunaChave);
    Q_ASSERT_X(colunaChaveLista_ >= 0, "ConjuntoDados::pagina", qPrintable(colunaChave));
    lista_ = std::move(nova);
    leitor_ = std::move(leitor);
    colunasAlteradas_.clear();
    originais_.clear();
    exclusoes_.clear();

    // The rows already read keep their values where the list has their keys: near the top, as
    // they came first in the same order.
    const int chaveAqui = indiceColuna(colunaChave);
    // Only the first 2 × quantidade() + LinhasPorBloco list keys are hashed. For example, with 100
    // rows already read, 200 + LinhasPorBloco keys are searched.
    const int total = lista_->quantidade();
    QHash<QString, int> posicaoDaChave;
    const int procuradas = qMin(total, 2 * quantidade() + LinhasPorBloco);
    for (int p = 0; p < procuradas; ++p)
        posicaoDaChave.insert(lista_->texto(p, colunaChave), p);
    // In the new ordem_, -1 at a position means "not read yet". Read rows whose key is not found
    // keep their storage but get position -1.
    std::vector<int> lidas = std::move(ordem_);
    ordem_.assign(size_t(total), -1);
    posicoes_.assign(situacoes_.size(), -1);
    for (int id : lidas) {
        // If this set has no key column, no row is kept.
        const int p = chaveAqui < 0 ? -1 : posicaoDaChave.value(colunas_[size_t(chaveAqui)].valor(id).toString(), -1);
        // When two read rows share a key, the first one to arrive takes the position.
        if (p >= 0 && ordem_[size_t(p)] < 0) {
            ordem_[size_t(p)] = id;
            posicoes_[size_t(id)] = p;
        }
    }
    aberto_ = true;
    Q_EMIT estruturaMudou();
}

void ConjuntoDados::reordena(const std::vector<int>& linhas)
{
    // This is asserted only: the set must be neither paged nor holding pending edits. linhas lists
    // display rows in their new order.
    Q_ASSERT_X(!paginado() && !temAlteracoes(), "ConjuntoDados::reordena", "lista com alterações");
    Q_EMIT estruturaMudando();
    std::vector<int> ids;
    ids.reserve(linhas.size());
    for (int linha : linhas)
        ids.push_back(ordem_[size_t(linha)]);
    // A subset compacts storage to the kept rows, renumbered in the new order. For example, with 5
    // rows and linhas {3, 1}, the values of ordem_[3] and ordem_[1] become ids 0 and 1. A full
    // list only reorders the ids.
    if (ids.size() < situacoes_.size()) {
        std::vector<ColunaDados> mantidas;
        mantidas.reserve(colunas_.size());
        for (const ColunaDados& coluna : colunas_) {
            ColunaDados mantida(coluna.nome());
            mantida.reserva(int(ids.size()));
            for (int id : ids)
                mantida.acrescenta(coluna.valor(id));
            mantidas.push_back(std::move(mantida));
        }
        colunas_ = std::move(mantidas);
        std::iota(ids.begin(), ids.end(), 0);
        situacoes_.assign(ids.size(), Situacao::Carregada);
    }
    ordem_ = std::move(ids);
    posicoes_.assign(situacoes_.size(), -1);
    reconstroiPosicoes(0);
    Q_EMIT estruturaMudou();
}

void ConjuntoDados::abreCom(std::vector<ColunaDados> colunas)
{
    Q_EMIT estruturaMudando();
    limpa();
    const int linhas = colunas.empty() ? 0 : colunas.front().tamanho();
    QStringList nomes;
    for (const ColunaDados& coluna : colunas) {
        // Every column must have as many values as the first one; this is asserted only.
        Q_ASSERT_X(coluna.tamanho() == linhas, "ConjuntoDados::abreCom", qPrintable(coluna.nome()));
        nomes << coluna.nome();
    }
    criaColunas(nomes);
    // The given columns replace the empty ones criaColunas made, so they sit at the positions
    // indices_ gives.
    for (size_t c = 0; c < colunas.size(); ++c)
        colunas_[c] = std::move(colunas[c]);
    ordem_.resize(size_t(linhas));
    std::iota(ordem_.begin(), ordem_.end(), 0);
    posicoes_ = ordem_;
    situacoes_.assign(size_t(linhas), Situacao::Carregada);
    aberto_ = true;
    Q_EMIT estruturaMudou();
}

int ConjuntoDados::idDaLinha(int linha) const
{
    // -1 appears only in paged mode, for a row not yet read. The const_cast lets const readers
    // trigger that read.
    const int id = ordem_[size_t(linha)];
    // Reading a block only fills rows in: the list's order and length stay.
    return id >= 0 ? id : const_cast<ConjuntoDados*>(this)->leBloco(linha);
}

int ConjuntoDados::leBloco(int linha)
{
    // Before storage would grow past LinhasGuardadas, all read rows are dropped and ids restart at
    // 0.
    if (int(situacoes_.size()) + LinhasPorBloco > LinhasGuardadas)
        esqueceLinhasLidas();
    // Blocks are aligned: with blocks of B rows, row 2B+3 reads positions 2B to 3B-1.
    const int inicio = linha - linha % LinhasPorBloco;
    const int fim = qMin(quantidade(), inicio + LinhasPorBloco);
    QVariantList chaves;
    QHash<QString, int> posicaoDaChave;
    // Only unread positions are asked for. A key's text maps back to its list position.
    for (int p = inicio; p < fim; ++p) {
        if (ordem_[size_t(p)] >= 0)
            continue;
        const QVariant chave = lista_->valor(p, colunaChaveLista_);
        chaves << chave;
        posicaoDaChave.insert(chave.toString(), p);
    }

    ConjuntoDados lidas;
    try {
        // The reader fills lidas with rows for those keys, in any order, since rows are matched by
        // key text.
        leitor_(chaves, lidas);
    } catch (const std::exception& erro) {
        // Painting asked for the row: it shows empty rather than end the program.
        qWarning("ConjuntoDados: linhas não lidas: %s", erro.what());
        lidas.fecha();
    }
    // The first block takes its column layout from what the reader returned. origem holds -1 for a
    // column the reader lacks, which then reads as null.
    if (colunas_.empty())
        criaColunas(lidas.colunas());
    std::vector<int> origem;
    for (const ColunaDados& c : colunas_)
        origem.push_back(lidas.indiceColuna(c.nome()));
    const QString nomeChave = lista_->colunas_[size_t(colunaChaveLista_)].nome();
    const int chaveLida = lidas.indiceColuna(nomeChave);
    // Each row found becomes a new id at the end of storage, linked to its list position in both
    // directions.
    auto acrescenta = [&](int p, const std::function<QVariant(int coluna)>& valorDe) {
        const int id = int(situacoes_.size());
        for (size_t c = 0; c < colunas_.size(); ++c)
            colunas_[c].acrescenta(valorDe(int(c)));
        situacoes_.push_back(Situacao::Carregada);
        posicoes_.push_back(p);
        ordem_[size_t(p)] = id;
    };
    // If the reader returned no key column, nothing matches and every position falls to the
    // key-only rows below.
    for (int r = 0; r < lidas.quantidade() && chaveLida >= 0; ++r) {
        const auto achada = posicaoDaChave.constFind(lidas.texto(r, nomeChave));
        if (achada == posicaoDaChave.cend())
            continue;
        const int p = achada.value();
        // Erasing the match means a second returned row with the same key is skipped.
        posicaoDaChave.erase(achada);
        acrescenta(p, [&](int c) { return lidas.valor(r, origem[size_t(c)]); });
    }
    // A row gone since the list was read shows its key only.
    const int chaveAqui = indiceColuna(nomeChave);
    // Rows the reader did not return, including every row after a failed read, still take an id,
    // so the position is not read again.
    for (auto it = posicaoDaChave.cbegin(); it != posicaoDaChave.cend(); ++it)
        acrescenta(it.value(), [&](int c) { return c == chaveAqui ? lista_->valor(it.value(), colunaChaveLista_) : QVariant(); });
    return ordem_[size_t(linha)];
}

void ConjuntoDados::esqueceLinhasLidas()
{
    // Read positions go back to -1, while the list's length and order stay. Columns are emptied
    // but keep their names.
    for (int p : posicoes_) {
        if (p >= 0)
            ordem_[size_t(p)] = -1;
    }
    for (ColunaDados& c : colunas_)
        c = ColunaDados(c.nome());
    situacoes_.clear();
    posicoes_.clear();
}

void ConjuntoDados::reconstroiPosicoes(int aPartirDe)
{
    // Each shown id gets its display position from aPartirDe on. After a deletion, only the rows
    // after it have moved.
    for (size_t p = size_t(aPartirDe); p < ordem_.size(); ++p)
        posicoes_[size_t(ordem_[p])] = int(p);
}

// A snapshot of every column of one id. It serves as a row's original values and as a deletion
// record.
std::vector<QVariant> ConjuntoDados::valoresDaLinha(int id) const
{
    std::vector<QVariant> valores;
    valores.reserve(colunas_.size());
    for (const ColunaDados& c : colunas_)
        valores.push_back(c.valor(id));
    return valores;
}

int ConjuntoDados::insere()
{
    Q_ASSERT_X(!paginado(), "ConjuntoDados::insere", "lista somente de leitura");
    if (paginado())
        return -1;
    // New ids are always the next storage slot, so ids stay dense and match each column's length.
    const int id = int(situacoes_.size());
    const int linha = quantidade();
    Q_EMIT linhaInserindo(linha);
    for (ColunaDados& c : colunas_)
        c.acrescenta(QVariant());
    situacoes_.push_back(Situacao::Inserida);
    // The empty entry makes the row count as a pending change even if no value is set, and it is
    // then inserted with DEFAULT VALUES.
    colunasAlteradas_.insert(id, {});
    ordem_.push_back(id);
    posicoes_.push_back(linha);
    calcula(id);
    Q_EMIT linhaInserida(linha);
    return linha;
}

void ConjuntoDados::define(int linha, const QString& coluna, const QVariant& valor)
{
    const int c = indiceColuna(coluna);
    Q_ASSERT_X(c >= 0 && linha >= 0 && linha < quantidade(), "ConjuntoDados::define", qPrintable(coluna));
    if (c < 0 || linha < 0 || linha >= quantidade() || paginado())
        return;
    const int id = ordem_[size_t(linha)];
    // The first change to a loaded row snapshots its values. UPDATE then finds the row by its old
    // key even if the key column changes. Inserted rows need no snapshot.
    if (situacoes_[size_t(id)] == Situacao::Carregada) {
        originais_.insert(id, valoresDaLinha(id));
        situacoes_[size_t(id)] = Situacao::Alterada;
    }
    colunasAlteradas_[id].insert(c);
    colunas_[size_t(c)].define(id, valor);
    // The calculation runs again, since calculated columns may depend on the new value.
    calcula(id);
    Q_EMIT valorAlterado(linha);
}

void ConjuntoDados::exclui(int linha)
{
    if (linha < 0 || linha >= quantidade() || paginado())
        return;
    const int id = ordem_[size_t(linha)];
    Q_EMIT linhaExcluindo(linha);
    switch (situacoes_[size_t(id)]) {
    // A loaded row queues its current values; an altered row queues its snapshot, so the DELETE
    // uses the key it had in the database; an inserted row was never written and is simply
    // dropped.
    case Situacao::Carregada: exclusoes_.push_back(valoresDaLinha(id)); break;
    case Situacao::Alterada: exclusoes_.push_back(originais_.take(id)); break;
    case Situacao::Inserida: break;
    }
    colunasAlteradas_.remove(id);
    // The values stay in storage; only the display order loses the row.
    ordem_.erase(ordem_.begin() + linha);
    posicoes_[size_t(id)] = -1;
    reconstroiPosicoes(linha);
    Q_EMIT linhaExcluida(linha);
}

bool ConjuntoDados::temAlteracoes() const
{
    // Pending inserts count through their entry in colunasAlteradas_, even with no column set.
    return !colunasAlteradas_.isEmpty() || !exclusoes_.empty();
}

// All deletions run first, then updates and inserts in id order. Pending state is cleared only
// after every statement succeeds, so on an error nothing here changes.
void ConjuntoDados::aplicaAlteracoes(fb::Transacao& transacao, const QString& tabela, const QString& colunaChave)
{
    exigeIdentificador(tabela);
    exigeIdentificador(colunaChave);
    const int chave = indiceColuna(colunaChave);
    if (chave < 0)
        throw fb::ErroBanco(QStringLiteral("Coluna chave inexistente: %1").arg(colunaChave));

    // One prepared statement per distinct text, reused for every row of the same shape.
    std::map<QString, std::unique_ptr<fb::Comando>> preparados;
    // Statements are cached by SQL text. For example, two rows that both changed NOME and PRECO
    // share one prepared "UPDATE … SET NOME = :V0, PRECO = :V1 WHERE …".
    auto comandoPara = [&](const QString& sql) -> fb::Comando& {
        auto& c = preparados[sql];
        if (!c)
            c = std::make_unique<fb::Comando>(transacao.conexao(), sql);
        return *c;
    };
    auto exigeLinha = [&](const fb::Comando& comando, const QVariant& valorChave) {
        // A DELETE or UPDATE that matches no row in the table throws instead of passing silently.
        if (comando.linhasAfetadas() == 0)
            throw fb::ErroBanco(QStringLiteral("Registro não encontrado em %1: %2 = %3")
                                    .arg(tabela, colunaChave, valorChave.toString()));
    };
    // Calculated columns are never written. The sort makes the SQL text independent of the order
    // in which columns were edited.
    auto colunasGravadas = [&](int id) {
        QList<int> lista;
        for (int c : colunasAlteradas_.value(id)) {
            if (!idsCalculados_.contains(c))
                lista << c;
        }
        std::sort(lista.begin(), lista.end());
        for (int c : lista)
            exigeIdentificador(colunas_[size_t(c)].nome());
        return lista;
    };

    const QString onde = QStringLiteral(" WHERE %1 = :CHAVE").arg(colunaChave);
    for (const std::vector<QVariant>& excluida : exclusoes_) {
        fb::Comando& comando = comandoPara(QStringLiteral("DELETE FROM %1").arg(tabela) + onde);
        comando.parametro(QStringLiteral("CHAVE"), excluida[size_t(chave)]);
        comando.executa(transacao);
        exigeLinha(comando, excluida[size_t(chave)]);
    }

    QList<int> ids = colunasAlteradas_.keys();
    std::sort(ids.begin(), ids.end());
    QHash<int, QVariant> chavesNovas;
    for (int id : ids) {
        const QList<int> gravadas = colunasGravadas(id);
        // An altered row whose only changes were to calculated columns needs no UPDATE.
        if (situacoes_[size_t(id)] == Situacao::Alterada) {
            if (gravadas.isEmpty())
                continue;
            QStringList atribuicoes;
            for (int i = 0; i < gravadas.size(); ++i)
                atribuicoes << QStringLiteral("%1 = :V%2").arg(colunas_[size_t(gravadas[i])].nome()).arg(i);
            fb::Comando& comando =
                comandoPara(QStringLiteral("UPDATE %1 SET %2").arg(tabela, atribuicoes.join(QStringLiteral(", "))) + onde);
            for (int i = 0; i < gravadas.size(); ++i)
                comando.parametro(QStringLiteral("V%1").arg(i), colunas_[size_t(gravadas[i])].valor(id));
            // The WHERE uses the key from the snapshot taken at the first change.
            const QVariant valorChave = originais_.value(id)[size_t(chave)];
            comando.parametro(QStringLiteral("CHAVE"), valorChave);
            comando.executa(transacao);
            exigeLinha(comando, valorChave);
        } else {
            QStringList nomes, marcas;
            for (int i = 0; i < gravadas.size(); ++i) {
                nomes << colunas_[size_t(gravadas[i])].nome();
                marcas << QStringLiteral(":V%1").arg(i);
            }
            const QString sql = gravadas.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabela)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tabela, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
            // RETURNING reads back the key the database stored. The new keys are held until every
            // statement has run.
            fb::Comando& comando = comandoPara(sql + QStringLiteral(" RETURNING %1").arg(colunaChave));
            for (int i = 0; i < gravadas.size(); ++i)
                comando.parametro(QStringLiteral("V%1").arg(i), colunas_[size_t(gravadas[i])].valor(id));
            comando.executa(transacao);
            chavesNovas.insert(id, comando.campo(0).valor());
        }
    }

    // Everything was written: the rows become plain loaded rows.
    for (auto it = chavesNovas.cbegin(); it != chavesNovas.cend(); ++it) {
        // The new keys go into the rows only now, and the calculation runs again in case it uses
        // the key.
        colunas_[size_t(chave)].define(it.key(), it.value());
        calcula(it.key());
    }
    for (int id : ids)
        situacoes_[size_t(id)] = Situacao::Carregada;
    colunasAlteradas_.clear();
    originais_.clear();
    exclusoes_.clear();
    for (auto it = chavesNovas.cbegin(); it != chavesNovas.cend(); ++it) {
        // Views are told about each inserted row still shown, so they pick up its key.
        if (posicoes_[size_t(it.key())] >= 0)
            Q_EMIT valorAlterado(posicoes_[size_t(it.key())]);
    }
}
