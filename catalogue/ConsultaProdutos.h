#pragma once

#include "catalogue/IndiceProdutos.h"
#include "data/Filtro.h"

#include <QString>

#include <optional>

// What the filter panel of the product browser holds, as typed.
struct FiltroProdutos
{
    QString codigo;           // meCodigo: code or words
    QString numOriginal;      // edNumOriginal
    QString lancamentoInicial = TextoDataVazia; // meLancI, "dd/mm/yyyy"
    QString lancamentoFinal = TextoDataVazia;   // meLancF
    QString grupo;            // cbGrupo
    bool lancamento = false;
    bool promocao = false;
    bool catalogo = false;
    bool disponivel = false;
    bool ignorarForaLinha = true;
    QString razaoFor;         // edRazao_For
    QString codProdutoFor;    // edCod_Produto_For

    static inline const QString TextoDataVazia = QStringLiteral("  /  /    ");
};

// Candidates up to which a search reads the products by their key.
inline constexpr int LimiteCandidatosProdutos = 3000;

// The browser's statement: the ten lines of the main list, every filled filter appended to the
// WHERE line (line 9) in the browser's order, the ORDER BY line last. Typed values are bound,
// never pasted: quotes stay plain characters, while a typed "%" or "_" keeps its LIKE meaning.
// A launch date that is filled but not a real date matches no product.
ConsultaMontada MontaConsultaProdutos(const FiltroProdutos& filtro);

// The same statement over only the products the index finds for the code field: every
// condition stays, so the rows are exactly the statement's own. Up to `limite` of them are read
// through their keys; more, from the first to the last of them in the grid's order of
// descriptions. A field that restricts nothing leaves the statement as it is.
ConsultaMontada MontaConsultaProdutos(const FiltroProdutos& filtro, const IndiceProdutos& indice,
                                      int limite = LimiteCandidatosProdutos);
// The same with the candidates already found in an index of `produtosNoIndice` products.
ConsultaMontada MontaConsultaProdutos(const FiltroProdutos& filtro, const std::optional<CandidatosPesquisa>& candidatos,
                                      int produtosNoIndice, int limite = LimiteCandidatosProdutos);

// The key and description of every row of a statement built above, in no order; the group's
// join only when a condition names the group.
ConsultaMontada ListaSemOrdemProdutos(const ConsultaMontada& consulta);

// Whether the filter adds no condition but the code field's and the out-of-line mark's.
bool SoCodigoEForaDeLinha(const FiltroProdutos& filtro);

// The ORDER BY line every search starts with.
QString LinhaOrdemProdutos();

// The similar products of a PR_SIMILAR key (bound as "PR_Similar").
ConsultaMontada MontaConsultaSimilares(const QString& prSimilar);

// The column a title click orders by: the stock band by the stock, the net and resale prices
// by the list price, every other column by its own field.
QString CampoOrdemProdutos(const QString& campoGrade);
