/*
 * Builds the reading that fills a product list with each product's key and description, in the
 * index's order, without the engine's sort. LeituraListaProdutos picks one of two lambdas. One
 * builds the list from the IndiceProdutos alone and never touches the connection. The other runs
 * the assembled statement and then reorders the loaded rows by the index's places. Both keep the
 * index alive through the shared_ptr they capture. Exact candidates are copied into a shared
 * vector that both helpers read, and its binary_search lookups need that vector sorted ascending.
 */
#include "catalogue/ListaProdutos.h"

#include "data/fb/Comando.h"

#include <algorithm>

namespace {

// The list as the index alone gives it.
void listaDoIndice(const IndiceProdutos& indice, const std::vector<int>* candidatos, bool soEmLinha,
                   ConjuntoDados& destino)
{
    // Each position returned addresses the index's key and description arrays. Candidates and the
    // in-line flag are applied by the index, not here.
    const std::vector<uint32_t> posicoes = indice.lista(candidatos, soEmLinha);
    ColunaDados chaves(QStringLiteral("PRODUTO"));
    ColunaDados descricoes(QStringLiteral("DESCRICAO"));
    // Both columns grow together row by row, so the two columns always hold the same number of
    // entries.
    chaves.reserva(int(posicoes.size()));
    descricoes.reserva(int(posicoes.size()));
    for (uint32_t posicao : posicoes) {
        chaves.acrescenta(indice.chave(posicao));
        const std::optional<std::string_view> descricao = indice.descricao(posicao);
        // A product without a description gets a null cell rather than an empty string.
        descricoes.acrescenta(descricao ? QVariant(QString::fromUtf8(descricao->data(), qsizetype(descricao->size())))
                                        : QVariant());
    }
    destino.abreCom({std::move(chaves), std::move(descricoes)});
}

// The rows `lista` read, only the candidates among them when given, in the index's order.
void poeEmOrdem(const IndiceProdutos& indice, const std::vector<int>* candidatos, ConjuntoDados& lista)
{
    // The key column is looked up by name once, not per row.
    const int coluna = lista.indiceColuna(QStringLiteral("PRODUTO"));
    std::vector<std::pair<uint32_t, int>> lugares; // place in the grid's order, row
    lugares.reserve(size_t(lista.quantidade()));
    std::vector<int> desconhecidas;
    for (int linha = 0; linha < lista.quantidade(); ++linha) {
        const int produto = lista.valor(linha, coluna).toInt();
        // Rows whose product is not a candidate never enter the order vector, so they are left out
        // of the reordering.
        if (candidatos && !std::binary_search(candidatos->begin(), candidatos->end(), produto))
            continue;
        // Unknown products keep their read order and are appended after all known ones.
        if (const std::optional<uint32_t> lugar = indice.posicao(produto))
            lugares.emplace_back(*lugar, linha);
        else
            desconhecidas.push_back(linha);
    }
    // Pairs sort by index place and then by row. For example, (5,0) and (2,1) plus unknown row 2
    // give the order 1, 0, 2.
    std::sort(lugares.begin(), lugares.end());
    std::vector<int> ordem;
    ordem.reserve(lugares.size() + desconhecidas.size());
    for (const auto& lugar : lugares)
        ordem.push_back(lugar.second);
    ordem.insert(ordem.end(), desconhecidas.begin(), desconhecidas.end());
    lista.reordena(ordem);
}

} // namespace

CargaConjunto::Leitura LeituraListaProdutos(const FiltroProdutos& filtro, std::shared_ptr<const IndiceProdutos> indice,
                                            std::optional<CandidatosPesquisa> candidatos)
{
    // Exact only when candidates were given and marked exact; otherwise aceitos stays null and no
    // row is filtered by key.
    const bool exatos = candidatos && candidatos->exatos;
    std::shared_ptr<const std::vector<int>> aceitos;
    if (exatos)
        aceitos = std::make_shared<const std::vector<int>>(candidatos->chaves);

    const bool semCodigo = PesquisaDoCodigo(filtro.codigo).palavras.isEmpty();
    // The index-only path needs a filter that holds just the code and the out-of-line mark, and a
    // code that is either answered exactly or blank.
    if (SoCodigoEForaDeLinha(filtro) && (exatos || semCodigo)) {
        return [indice = std::move(indice), aceitos, soEmLinha = filtro.ignorarForaLinha](
                   fb::Conexao&, fb::Transacao&, ConjuntoDados& destino) {
            listaDoIndice(*indice, aceitos.get(), soEmLinha, destino);
        };
    }

    FiltroProdutos resto = filtro;
    // The index already answered the code, so the statement drops its LIKE conditions. The
    // candidates still go to MontaConsultaProdutos.
    if (exatos)
        resto.codigo.clear();
    // The statement is built once here and copied into the lambda, so each run reuses it.
    const ConsultaMontada consulta = ListaSemOrdemProdutos(MontaConsultaProdutos(resto, candidatos, indice->produtos()));
    return [consulta, indice = std::move(indice), aceitos](fb::Conexao& conexao, fb::Transacao& transacao,
                                                           ConjuntoDados& destino) {
        fb::Comando comando(conexao);
        consulta.aplicaEm(comando);
        destino.carrega(comando, transacao);
        // Ordering happens after the load, because the statement carries no ORDER BY of its own.
        poeEmOrdem(*indice, aceitos.get(), destino);
    };
}
