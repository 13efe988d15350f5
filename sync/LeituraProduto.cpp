#include "sync/LeituraProduto.h"

#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"

namespace {

int indice(const fb::Comando& consulta, const QString& nome)
{
    for (int i = 0; i < consulta.quantidadeCampos(); ++i) {
        if (consulta.nomeCampo(i) == nome)
            return i;
    }
    throw fb::ErroBanco(QStringLiteral("Campo não encontrado: %1").arg(nome));
}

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

LeituraProduto::LeituraProduto(const fb::Comando& consulta, const QStringList& colunasMeses,
                               const RegrasEmpresa& regras)
    : consulta_(consulta)
    , regras_(regras)
    , produto_(indice(consulta, QStringLiteral("PRODUTO")))
    , codPro_(indice(consulta, QStringLiteral("PR_CODPRO")))
    , descri_(indice(consulta, QStringLiteral("PR_DESCRI")))
    , uniPro_(indice(consulta, QStringLiteral("PR_UNIPRO")))
    , embalagem_(indice(consulta, QStringLiteral("PR_EMBALAGEM")))
    , preco_(indice(consulta, QStringLiteral("PR_PRECO")))
    , preco3_(indice(consulta, QStringLiteral("PR_PRECO3")))
    , qtd1_(indice(consulta, QStringLiteral("PR_QTDPRO1")))
    , qtd2_(indice(consulta, QStringLiteral("PR_QTDPRO2")))
    , qtd3_(indice(consulta, QStringLiteral("PR_QTDPRO3")))
    , descri2_(indice(consulta, QStringLiteral("PR_DESCRI2")))
    , similar_(indice(consulta, QStringLiteral("PR_SIMILAR")))
    , original_(indice(consulta, QStringLiteral("PR_ORIGINAL")))
    , nomeImagem_(indice(consulta, QStringLiteral("PR_NOME_IMAGEM")))
    , status_(indice(consulta, QStringLiteral("PR_STATUS")))
    , liberado_(indice(consulta, QStringLiteral("PR_LIBERADO")))
    , aplicacao_(indice(consulta, QStringLiteral("PR_APLICACAO")))
    , pagCat_(indice(consulta, QStringLiteral("PR_PAGCAT")))
    , nomFor_(indice(consulta, QStringLiteral("FR_NOMFOR")))
    , mostraSisCli_(indice(consulta, QStringLiteral("FR_MOSTRASISCLI")))
    , estConSisCli_(indice(consulta, QStringLiteral("FR_ESTCONSISCLI")))
    , grupo_(indice(consulta, QStringLiteral("PR_GRUPO")))
    , peso_(indice(consulta, QStringLiteral("PR_PESO")))
    , sairLista_(indice(consulta, QStringLiteral("PR_SAIRLISTA")))
    , codLinFor_(indice(consulta, QStringLiteral("PR_CODLINFOR")))
    , descAv_(indice(consulta, QStringLiteral("LI_DESCAV")))
    , cadastro_(indice(consulta, QStringLiteral("CADASTRO")))
{
    for (int n = 0; n < 7; ++n)
        descontosMaximos_[size_t(n)] = indice(consulta, QStringLiteral("LI_DESCMX%1").arg(n + 1, 2, 10, QLatin1Char('0')));
    for (int m = 0; m < 3; ++m)
        meses_[size_t(m)] = indice(consulta, colunasMeses.at(m));
}

void LeituraProduto::ligaLinhaAtual(fb::Comando& destino) const
{
    const fb::Comando& c = consulta_;
    const double estoque1 = c.campo(qtd1_).real();
    const double limite = LimiteDisponibilidade(c.campo(meses_[0]).inteiro(), c.campo(meses_[1]).inteiro(),
                                                c.campo(meses_[2]).inteiro());
    const bool mostraMarca = c.campo(mostraSisCli_).texto() == QLatin1String("S");
    const QDate cadastro = c.campo(cadastro_).data();

    destino.parametro(QStringLiteral("PRODUTO"), c.campo(produto_).inteiro());
    destino.parametro(QStringLiteral("COD_PRODUTO"), c.campo(codPro_).texto());
    destino.parametro(QStringLiteral("DESCRICAO"), c.campo(descri_).texto());
    destino.parametro(QStringLiteral("UNIDADE"), c.campo(uniPro_).texto().left(3));
    destino.parametro(QStringLiteral("EMBALAGEM"), c.campo(embalagem_).real());
    destino.parametro(QStringLiteral("PRECO"), PrecoNaoNegativo(c.campo(preco_).real()));
    destino.parametro(QStringLiteral("PROMOCAO"), PrecoNaoNegativo(c.campo(preco3_).real()));
    destino.parametro(QStringLiteral("ESTOQUE"),
                      Estoque(regras_, estoque1, c.campo(qtd2_).real(), c.campo(qtd3_).real()));
    destino.parametro(QStringLiteral("DISPONIVEL"), Disponivel(estoque1, limite));
    for (size_t n = 0; n < 7; ++n) {
        const double maximo = c.campo(descontosMaximos_[n]).real();
        destino.parametro(Nomes[n], maximo);
        destino.parametro(NomesMaximos[n], maximo);
    }
    destino.parametro(QStringLiteral("DESCRICAO2"), c.campo(descri2_).texto());
    destino.parametro(QStringLiteral("PR_SIMILAR"), c.campo(similar_).texto());
    destino.parametro(QStringLiteral("COD_ORIGINAL"), c.campo(original_).texto());
    // The browser's original-code filter searches ORIGINAL: it holds the same maker's number.
    destino.parametro(QStringLiteral("ORIGINAL"), c.campo(original_).texto());
    destino.parametro(QStringLiteral("NOME_IMAGEM"), c.campo(nomeImagem_).texto());
    destino.parametro(QStringLiteral("STATUS"), c.campo(status_).texto());
    destino.parametro(QStringLiteral("LIBERADO"), c.campo(liberado_).texto());
    destino.parametro(QStringLiteral("APLICACAO"), c.campo(aplicacao_).texto());
    destino.parametro(QStringLiteral("PAGINA_CATALOGO"), c.campo(pagCat_).texto());
    destino.parametro(QStringLiteral("RAZAO_FOR"), mostraMarca ? c.campo(nomFor_).texto() : QString());
    destino.parametro(QStringLiteral("DESCONTO_AVISTA"), c.campo(descAv_).texto());
    destino.parametro(QStringLiteral("GRUPO"), InteiroOuZero(c.campo(grupo_).texto()));
    destino.parametro(QStringLiteral("PESO"), c.campo(peso_).real());
    destino.parametro(QStringLiteral("SAIR_LISTA"), c.campo(sairLista_).texto());
    destino.parametro(QStringLiteral("LINHA"), InteiroOuZero(c.campo(codLinFor_).texto()));
    destino.parametro(QStringLiteral("MONTADORA"), QString());
    // A product without a registration date keeps none instead of a made-up one.
    destino.parametro(QStringLiteral("CADASTRO"), cadastro.isValid() ? QVariant(cadastro) : QVariant());
    destino.parametro(QStringLiteral("ESTCON"),
                      c.campo(estConSisCli_).texto() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"));
}
