/*
 * Maps the current row of a server product query onto the parameters of a local statement. The
 * constructor resolves every column name to an index once. A column that is optional for the given
 * FormaProduto becomes -1 when absent, instead of throwing. ligaLinhaAtual, estoque and linha then
 * read whatever row the query currently stands on, so the caller advances the query between calls.
 * The class keeps only a reference to the query, so the query must outlive the reader.
 */
#include "sync/LeituraProduto.h"

#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"

namespace {

// The name search runs once per column at construction, never per row. A missing required column
// throws ErroBanco with its name; a missing optional one yields -1.
int indice(const fb::Comando& consulta, const QString& nome, bool obrigatorio = true)
{
    for (int i = 0; i < consulta.quantidadeCampos(); ++i) {
        if (consulta.nomeCampo(i) == nome)
            return i;
    }
    if (!obrigatorio)
        return -1;
    throw fb::ErroBanco(QStringLiteral("Campo não encontrado: %1").arg(nome));
}

// Target parameter names in the same order as descontosMaximos_: entry n of both lists receives
// the value of LI_DESCMX(n+1).
const QString Nomes[] = {
    QStringLiteral("DESCONTO01"), QStringLiteral("DESCONTO02"), QStringLiteral("DESCONTO03"),
    QStringLiteral("DESCONTO04"), QStringLiteral("DESCONTO05"), QStringLiteral("DESCONTO06"),
    QStringLiteral("DESCONTO07"),
};
const QString NomesMaximos[] = {
    QStringLiteral("DESCONTO_MAX01"), QStringLiteral("DESCONTO_MAX02"), QStringLiteral("DESCONTO_MAX03"),
    QStringLiteral("DESCONTO_MAX04"), QStringLiteral("DESCONTO_MAX05"), QStringLiteral("DESCONTO_MAX06"),
    QStringLiteral("DESCONTO_MAX07"),
};

} // namespace

// The flags make a column optional only in some forms. For example, PR_DESCRI may be absent from a
// PrecosCurta query but throws when missing in any other form. FR_FORCOD is required only in
// AtualizacaoCompleta and PrecosInteira. FR_MOSTRASISCLI and CADASTRO are required only in Acesso
// and AtualizacaoCompleta.
LeituraProduto::LeituraProduto(const fb::Comando& consulta, const QStringList& colunasMeses,
                               const RegrasEmpresa& regras, FormaProduto forma)
    : consulta_(consulta)
    , regras_(regras)
    , forma_(forma)
    , produto_(indice(consulta, QStringLiteral("PRODUTO")))
    , codPro_(indice(consulta, QStringLiteral("PR_CODPRO")))
    , descri_(indice(consulta, QStringLiteral("PR_DESCRI"), forma != FormaProduto::PrecosCurta))
    , uniPro_(indice(consulta, QStringLiteral("PR_UNIPRO"), forma != FormaProduto::PrecosCurta))
    , embalagem_(indice(consulta, QStringLiteral("PR_EMBALAGEM")))
    , preco_(indice(consulta, QStringLiteral("PR_PRECO")))
    , preco3_(indice(consulta, QStringLiteral("PR_PRECO3")))
    , qtd1_(indice(consulta, QStringLiteral("PR_QTDPRO1")))
    , qtd2_(indice(consulta, QStringLiteral("PR_QTDPRO2")))
    , qtd3_(indice(consulta, QStringLiteral("PR_QTDPRO3")))
    , descri2_(indice(consulta, QStringLiteral("PR_DESCRI2"), forma != FormaProduto::PrecosCurta))
    , similar_(indice(consulta, QStringLiteral("PR_SIMILAR"), forma != FormaProduto::PrecosCurta))
    , original_(indice(consulta, QStringLiteral("PR_ORIGINAL"), forma != FormaProduto::PrecosCurta))
    , nomeImagem_(indice(consulta, QStringLiteral("PR_NOME_IMAGEM"), forma != FormaProduto::PrecosCurta))
    , status_(indice(consulta, QStringLiteral("PR_STATUS"), forma != FormaProduto::PrecosCurta))
    , liberado_(indice(consulta, QStringLiteral("PR_LIBERADO"), forma != FormaProduto::PrecosCurta))
    , aplicacao_(indice(consulta, QStringLiteral("PR_APLICACAO"), forma != FormaProduto::PrecosCurta))
    , pagCat_(indice(consulta, QStringLiteral("PR_PAGCAT"), forma != FormaProduto::PrecosCurta))
    , nomFor_(indice(consulta, QStringLiteral("FR_NOMFOR"), forma != FormaProduto::PrecosCurta))
    , forCod_(indice(consulta, QStringLiteral("FR_FORCOD"), forma == FormaProduto::AtualizacaoCompleta || forma == FormaProduto::PrecosInteira))
    , mostraSisCli_(indice(consulta, QStringLiteral("FR_MOSTRASISCLI"), forma == FormaProduto::Acesso || forma == FormaProduto::AtualizacaoCompleta))
    , estConSisCli_(indice(consulta, QStringLiteral("FR_ESTCONSISCLI")))
    , grupo_(indice(consulta, QStringLiteral("PR_GRUPO"), forma != FormaProduto::PrecosCurta))
    , peso_(indice(consulta, QStringLiteral("PR_PESO"), forma != FormaProduto::PrecosCurta))
    , sairLista_(indice(consulta, QStringLiteral("PR_SAIRLISTA")))
    , codLinFor_(indice(consulta, QStringLiteral("PR_CODLINFOR")))
    , descAv_(indice(consulta, QStringLiteral("LI_DESCAV")))
    , cadastro_(indice(consulta, QStringLiteral("CADASTRO"), forma == FormaProduto::Acesso || forma == FormaProduto::AtualizacaoCompleta))
    , infoComplementar_(indice(consulta, QStringLiteral("PR_INFOCOMPLEMENTAR"), forma == FormaProduto::AtualizacaoCompleta))
{
    // The number is padded to two digits: n = 0 gives "LI_DESCMX01", n = 6 gives "LI_DESCMX07".
    // All seven are required in every form.
    for (int n = 0; n < 7; ++n)
        descontosMaximos_[size_t(n)] = indice(consulta, QStringLiteral("LI_DESCMX%1").arg(n + 1, 2, 10, QLatin1Char('0')));
    // PrecosCurta skips the lookup and marks all three months -1. The other forms look up the
    // first three names in colunasMeses, which must hold at least three entries because at() is
    // used.
    for (int m = 0; m < 3; ++m)
        meses_[size_t(m)] = forma == FormaProduto::PrecosCurta ? -1 : indice(consulta, colunasMeses.at(m));
}

int LeituraProduto::linha() const
{
    return InteiroOuZero(consulta_.campo(codLinFor_).texto());
}

double LeituraProduto::estoque() const
{
    const fb::Comando& c = consulta_;
    // All three quantities go through Estoque with the company rules copied at construction.
    return Estoque(regras_, c.campo(qtd1_).real(), c.campo(qtd2_).real(), c.campo(qtd3_).real());
}

void LeituraProduto::ligaLinhaAtual(fb::Comando& destino) const
{
    const fb::Comando& c = consulta_;
    const auto texto = [&c](int i) { return c.campo(i).texto(); };
    const auto liga = [&destino](const QString& nome, const QVariant& valor) { destino.parametro(nome, valor); };
    // Availability uses only the first raw quantity, unlike ESTOQUE, which combines all three.
    const double estoque1 = c.campo(qtd1_).real();
    // The brand and the supplier code under FR_MOSTRASISCLI, except for a product new to the
    // price update, which copies them without the test.
    const bool mostraMarca = forma_ == FormaProduto::PrecosInteira
                             || (mostraSisCli_ >= 0 && texto(mostraSisCli_) == QLatin1String("S"));

    liga(QStringLiteral("PRODUTO"), c.campo(produto_).inteiro());
    liga(QStringLiteral("COD_PRODUTO"), texto(codPro_));
    liga(QStringLiteral("EMBALAGEM"), c.campo(embalagem_).real());
    liga(QStringLiteral("PRECO"), PrecoNaoNegativo(c.campo(preco_).real()));
    liga(QStringLiteral("PROMOCAO"), PrecoNaoNegativo(c.campo(preco3_).real()));
    liga(QStringLiteral("ESTOQUE"), estoque());
    // The three month indexes are set together and are all valid whenever the first is, so testing
    // meses_[0] covers them all.
    if (meses_[0] >= 0) {
        const double limite = LimiteDisponibilidade(c.campo(meses_[0]).inteiro(), c.campo(meses_[1]).inteiro(),
                                                    c.campo(meses_[2]).inteiro());
        liga(QStringLiteral("DISPONIVEL"), Disponivel(estoque1, limite));
    }
    // Each LI_DESCMXnn value is bound twice, as both DESCONTOnn and DESCONTO_MAXnn, so the
    // discount starts equal to its maximum.
    for (size_t n = 0; n < 7; ++n) {
        const double maximo = c.campo(descontosMaximos_[n]).real();
        liga(Nomes[n], maximo);
        liga(NomesMaximos[n], maximo);
    }
    liga(QStringLiteral("DESCONTO_AVISTA"), texto(descAv_));
    liga(QStringLiteral("SAIR_LISTA"), texto(sairLista_));
    liga(QStringLiteral("LINHA"), linha());
    // Only an exact "S" gives "S"; empty text, "s" or any other value gives "N".
    liga(QStringLiteral("ESTCON"), texto(estConSisCli_) == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"));
    // PrecosCurta stops here, because the columns below may be -1 in that form.
    if (forma_ == FormaProduto::PrecosCurta)
        return;

    liga(QStringLiteral("DESCRICAO"), texto(descri_));
    // Only the first three characters of the unit are kept.
    liga(QStringLiteral("UNIDADE"), texto(uniPro_).left(3));
    liga(QStringLiteral("DESCRICAO2"), texto(descri2_));
    liga(QStringLiteral("PR_SIMILAR"), texto(similar_));
    liga(QStringLiteral("COD_ORIGINAL"), texto(original_));
    // The browser's original-code filter searches ORIGINAL: it holds the same maker's number.
    liga(QStringLiteral("ORIGINAL"), texto(original_));
    liga(QStringLiteral("NOME_IMAGEM"), texto(nomeImagem_));
    liga(QStringLiteral("STATUS"), texto(status_));
    liga(QStringLiteral("LIBERADO"), texto(liberado_));
    liga(QStringLiteral("APLICACAO"), texto(aplicacao_));
    liga(QStringLiteral("PAGINA_CATALOGO"), texto(pagCat_));
    // When the brand may not be shown, it is bound as an empty string rather than left unbound.
    liga(QStringLiteral("RAZAO_FOR"), mostraMarca ? texto(nomFor_) : QString());
    // In a query without FR_FORCOD, COD_PRODUTO_FOR is not bound at all.
    if (forCod_ >= 0)
        liga(QStringLiteral("COD_PRODUTO_FOR"), mostraMarca ? texto(forCod_) : QString());
    liga(QStringLiteral("GRUPO"), InteiroOuZero(texto(grupo_)));
    liga(QStringLiteral("PESO"), c.campo(peso_).real());
    // Every form that reaches this point binds MONTADORA empty, except PrecosInteira, which leaves
    // it unbound.
    if (forma_ != FormaProduto::PrecosInteira)
        liga(QStringLiteral("MONTADORA"), QString());
    if (cadastro_ >= 0) {
        // A product without a registration date keeps none instead of a made-up one.
        const QDate cadastro = c.campo(cadastro_).data();
        liga(QStringLiteral("CADASTRO"), cadastro.isValid() ? QVariant(cadastro) : QVariant());
    }
    if (infoComplementar_ >= 0)
        liga(QStringLiteral("INFOCOMPLEMENTAR"),
             c.campo(infoComplementar_).nulo() ? QVariant() : QVariant(texto(infoComplementar_)));
}
