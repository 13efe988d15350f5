#include "catalogue/ListaProdutos.h"

#include <algorithm>

LeituraLista LeituraListaProdutos(const FiltroProdutos& filtro, std::shared_ptr<const IndiceProdutos> indice,
                                  std::optional<CandidatosPesquisa> candidatos)
{
    const bool exatos = candidatos && candidatos->exatos;
    FiltroProdutos semCodigo = filtro;
    if (exatos)
        semCodigo.codigo.clear();
    LeituraLista leitura;
    leitura.consulta = ListaSemOrdemProdutos(MontaConsultaProdutos(semCodigo, candidatos, indice->produtos()));
    std::shared_ptr<const std::vector<int>> aceitos;
    if (exatos)
        aceitos = std::make_shared<const std::vector<int>>(std::move(candidatos->chaves));
    leitura.acabamento = [indice = std::move(indice), aceitos](ConjuntoDados& lista) {
        const int coluna = lista.indiceColuna(QStringLiteral("PRODUTO"));
        std::vector<std::pair<uint32_t, int>> lugares; // place in the grid's order, row
        lugares.reserve(size_t(lista.quantidade()));
        std::vector<int> desconhecidas;
        for (int linha = 0; linha < lista.quantidade(); ++linha) {
            const int produto = lista.valor(linha, coluna).toInt();
            if (aceitos && !std::binary_search(aceitos->begin(), aceitos->end(), produto))
                continue;
            if (const std::optional<uint32_t> lugar = indice->posicao(produto))
                lugares.emplace_back(*lugar, linha);
            else
                desconhecidas.push_back(linha);
        }
        std::sort(lugares.begin(), lugares.end());
        std::vector<int> ordem;
        ordem.reserve(lugares.size() + desconhecidas.size());
        for (const auto& lugar : lugares)
            ordem.push_back(lugar.second);
        ordem.insert(ordem.end(), desconhecidas.begin(), desconhecidas.end());
        lista.reordena(ordem);
    };
    return leitura;
}
