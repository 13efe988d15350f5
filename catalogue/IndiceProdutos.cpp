/*
 * Builds and searches an in-memory index of products. adiciona gives each product the next
 * position, which follows DESCRICAO order. It stores the key, the description and the status bits,
 * and splits the code and the four texts into pieces for two Vocabulario objects. conclui packs
 * each vocabulary into per-piece product lists and sorts the positions by key. Every adiciona must
 * come before conclui, and candidatos, lista, posicao and descricao only after it.
 */
#include "catalogue/IndiceProdutos.h"

#include <algorithm>
#include <cstring>
#include <numeric>

PesquisaCodigo PesquisaDoCodigo(const QString& codigo)
{
    PesquisaCodigo pesquisa;
    // Any space switches to word mode, even a trailing one: "ABC " gives the words "ABC" and "".
    pesquisa.porPalavras = codigo.contains(QLatin1Char(' '));
    if (!pesquisa.porPalavras) {
        const QString v = codigo.trimmed();
        if (!v.isEmpty())
            pesquisa.palavras << v;
        return pesquisa;
    }
    // The text plus one space, cut at each space: "A  B" gives "A", "" and "B".
    QStringList palavras = (codigo + QLatin1Char(' ')).split(QLatin1Char(' '));
    // The appended space always produces one final empty element, which is dropped here.
    palavras.removeLast();
    for (const QString& palavra : std::as_const(palavras))
        pesquisa.palavras << palavra.trimmed();
    return pesquisa;
}

void IndiceProdutos::Vocabulario::adiciona(std::string_view peca, uint32_t produto)
{
    // A new piece gets the current map size as its number, so pieces are numbered 0, 1, 2 in the
    // order first seen. inicios_ therefore always holds one entry more than there are pieces.
    const auto [onde, nova] = numeros_.try_emplace(std::string(peca), uint32_t(numeros_.size()));
    const uint32_t numero = onde->second;
    if (nova) {
        textos_.append(peca);
        inicios_.push_back(uint32_t(textos_.size()));
        ultimoProduto_.push_back(UINT32_MAX);
    }
    // Products arrive with rising positions, so a piece that repeats within one product adds a
    // single pair.
    if (ultimoProduto_[numero] == produto)
        return;
    ultimoProduto_[numero] = produto;
    pares_.emplace_back(numero, produto);
}

void IndiceProdutos::Vocabulario::conclui()
{
    // This is a counting sort. Counts are stored one slot ahead and then summed: two pairs for
    // piece 0 and one for piece 1 give [0,2,1], then [0,2,3].
    const size_t pecas = inicios_.size() - 1;
    inicioProdutos_.assign(pecas + 1, 0);
    for (const auto& par : pares_)
        ++inicioProdutos_[par.first + 1];
    for (size_t i = 0; i < pecas; ++i)
        inicioProdutos_[i + 1] += inicioProdutos_[i];
    produtos_.resize(pares_.size());
    // proximo holds one write cursor per piece, starting at that piece's first slot.
    std::vector<uint32_t> proximo(inicioProdutos_.begin(), inicioProdutos_.end() - 1);
    // The pairs came product by product, so each piece's list comes out ascending.
    for (const auto& par : pares_)
        produtos_[proximo[par.first]++] = par.second;
    // Swapping with an empty container releases the memory, which clear would keep. After this,
    // adiciona can no longer be used.
    decltype(numeros_)().swap(numeros_);
    decltype(pares_)().swap(pares_);
    decltype(ultimoProduto_)().swap(ultimoProduto_);
    textos_.shrink_to_fit();
    inicios_.shrink_to_fit();
}

void IndiceProdutos::Vocabulario::marca(std::string_view fragmento, bool soInicio, std::vector<uint8_t>& marcas,
                                        uint8_t de) const
{
    const char* inicio = textos_.data();
    const char* fim = inicio + textos_.size();
    const char* busca = inicio;
    while (busca < fim) {
        // The pieces are stored with no separator between them, so a hit can straddle two pieces;
        // the check below rejects those.
        const void* achado = memmem(busca, size_t(fim - busca), fragmento.data(), fragmento.size());
        if (!achado)
            return;
        const uint32_t posicao = uint32_t(static_cast<const char*>(achado) - inicio);
        // Example: with inicios_ [0,3,7], position 4 has upper_bound at index 2, so it lies in
        // piece 1.
        const size_t peca = size_t(std::upper_bound(inicios_.begin(), inicios_.end(), posicao) - inicios_.begin()) - 1;
        const uint32_t fimPeca = inicios_[peca + 1];
        if (posicao + fragmento.size() > fimPeca || (soInicio && posicao != inicios_[peca])) {
            // Across two pieces, or not at the start: the next place may still be in this piece.
            busca = inicio + posicao + 1;
            continue;
        }
        for (uint32_t i = inicioProdutos_[peca]; i < inicioProdutos_[peca + 1]; ++i) {
            uint8_t& m = marcas[produtos_[i]];
            // Only products already at `de` move up. A product that holds the fragment in several
            // pieces, or in both vocabularies, still climbs once. One that missed an earlier
            // fragment never catches up.
            if (m == de)
                m = uint8_t(de + 1);
        }
        // Every product of this piece is already marked, so the search resumes at the piece's end.
        busca = inicio + fimPeca;
    }
}

size_t IndiceProdutos::Vocabulario::tamanho() const
{
    // Counts capacities rather than sizes, so this is the memory reserved.
    return textos_.capacity() + sizeof(uint32_t) * (inicios_.capacity() + inicioProdutos_.capacity() + produtos_.capacity());
}

void IndiceProdutos::adiciona(const Produto& produto)
{
    const uint32_t posicao = uint32_t(chaves_.size());
    chaves_.push_back(produto.chave);
    semDescricao_.push_back(produto.semDescricao);
    // Only the first text, DESCRICAO, is kept whole for descricao().
    if (!produto.textos.empty())
        descricoes_.append(produto.textos.front().constData(), size_t(produto.textos.front().size()));
    inicioDescricoes_.push_back(uint32_t(descricoes_.size()));
    situacoes_.push_back(uint8_t((produto.liberado && !produto.semCodigo ? Listavel : 0) | (produto.emLinha ? EmLinha : 0)));
    const QByteArray& codigo = produto.codigo;
    // An empty code is never indexed, so code fragments cannot match the product.
    if (!codigo.isEmpty())
        codigos_.adiciona(std::string_view(codigo.constData(), size_t(codigo.size())), posicao);
    for (const QByteArray& texto : produto.textos) {
        const char* p = texto.constData();
        const char* fim = p + texto.size();
        while (p < fim) {
            const char* espaco = static_cast<const char*>(std::memchr(p, ' ', size_t(fim - p)));
            const char* fimPeca = espaco ? espaco : fim;
            // Runs of spaces give empty pieces, and those are skipped.
            if (fimPeca > p)
                textos_.adiciona(std::string_view(p, size_t(fimPeca - p)), posicao);
            p = fimPeca + 1;
        }
    }
}

void IndiceProdutos::conclui()
{
    textos_.conclui();
    codigos_.conclui();
    chaves_.shrink_to_fit();
    semDescricao_.shrink_to_fit();
    descricoes_.shrink_to_fit();
    inicioDescricoes_.shrink_to_fit();
    situacoes_.shrink_to_fit();
    // Positions sorted by key let posicao find a key by binary search.
    posicoesPorChave_.resize(chaves_.size());
    std::iota(posicoesPorChave_.begin(), posicoesPorChave_.end(), 0u);
    std::sort(posicoesPorChave_.begin(), posicoesPorChave_.end(),
              [this](uint32_t a, uint32_t b) { return chaves_[a] < chaves_[b]; });
}

std::optional<std::string_view> IndiceProdutos::descricao(uint32_t posicao) const
{
    if (semDescricao_[posicao])
        return std::nullopt;
    return std::string_view(descricoes_).substr(inicioDescricoes_[posicao],
                                                inicioDescricoes_[posicao + 1] - inicioDescricoes_[posicao]);
}

std::vector<uint32_t> IndiceProdutos::lista(const std::vector<int>* candidatos, bool soEmLinha) const
{
    // Both bits are required when soEmLinha is set, otherwise only Listavel.
    const uint8_t exigida = uint8_t(Listavel | (soEmLinha ? EmLinha : 0));
    std::vector<uint32_t> posicoes;
    for (uint32_t p = 0; p < uint32_t(chaves_.size()); ++p) {
        if ((situacoes_[p] & exigida) != exigida)
            continue;
        // binary_search relies on `candidatos` being ascending, as CandidatosPesquisa::chaves is.
        if (candidatos && !std::binary_search(candidatos->begin(), candidatos->end(), chaves_[p]))
            continue;
        posicoes.push_back(p);
    }
    return posicoes;
}

std::optional<uint32_t> IndiceProdutos::posicao(int produto) const
{
    const auto achada = std::lower_bound(posicoesPorChave_.begin(), posicoesPorChave_.end(), produto,
                                         [this](uint32_t p, int chave) { return chaves_[p] < chave; });
    if (achada == posicoesPorChave_.end() || chaves_[*achada] != produto)
        return std::nullopt;
    return *achada;
}

std::optional<CandidatosPesquisa> IndiceProdutos::candidatos(const PesquisaCodigo& pesquisa) const
{
    // Each piece of literal text between the wildcards must lie in one of the five columns;
    // every product climbs one mark per piece it holds, and the matches hold them all.
    std::vector<uint8_t> marcas(chaves_.size(), 0);
    // Each fragment moves marks from `exigidos` to `exigidos + 1`. A product still at the final
    // count therefore held every fragment.
    uint8_t exigidos = 0;
    bool algumCuringa = false;
    for (const QString& palavra : pesquisa.palavras) {
        const bool curinga = palavra.contains(QLatin1Char('%')) || palavra.contains(QLatin1Char('_'));
        algumCuringa = algumCuringa || curinga;
        // One word without wildcards: its code matches from the start only. With a wildcard
        // anywhere is wider, and the statement keeps only the real matches.
        const bool codigoDoInicio = !pesquisa.porPalavras && !curinga;
        const QByteArray texto = palavra.toUtf8();
        // Wildcards split a word into literal fragments: "AB%C_D" gives AB, C and D, so three
        // fragments are required.
        for (const QByteArray& pedaco : texto.split('%')) {
            for (const QByteArray& fragmento : pedaco.split('_')) {
                if (fragmento.isEmpty())
                    continue;
                // Marks are uint8_t, so at most 255 fragments can be counted.
                if (exigidos == UINT8_MAX)
                    return std::nullopt; // as many words as that are no longer a search worth narrowing
                const std::string_view f(fragmento.constData(), size_t(fragmento.size()));
                textos_.marca(f, false, marcas, exigidos);
                codigos_.marca(f, codigoDoInicio, marcas, exigidos);
                ++exigidos;
            }
        }
    }
    // A search with no literal text, such as "%%", restricts nothing.
    if (exigidos == 0)
        return std::nullopt;
    CandidatosPesquisa achados;
    achados.exatos = !algumCuringa;
    bool algumSemDescricao = false;
    for (size_t i = 0; i < marcas.size(); ++i) {
        if (marcas[i] != exigidos)
            continue;
        achados.chaves.push_back(chaves_[i]);
        algumSemDescricao = algumSemDescricao || semDescricao_[i];
    }
    // marcas is scanned in position order, which is DESCRICAO order, so front and back are the
    // first and last in the grid. This must happen before the sort below.
    if (!achados.chaves.empty() && !algumSemDescricao)
        achados.faixaDescricao = std::pair(achados.chaves.front(), achados.chaves.back());
    std::sort(achados.chaves.begin(), achados.chaves.end());
    return achados;
}

size_t IndiceProdutos::tamanho() const
{
    // semDescricao_ is a vector<bool> with one bit per entry, hence the division by 8.
    return sizeof(int) * chaves_.capacity() + sizeof(uint32_t) * (posicoesPorChave_.capacity() + inicioDescricoes_.capacity())
           + semDescricao_.capacity() / 8 + descricoes_.capacity() + situacoes_.capacity() + textos_.tamanho()
           + codigos_.tamanho();
}
