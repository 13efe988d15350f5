#include "catalogue/IndiceCatalogo.h"

#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

qint64 VersaoCatalogo(fb::Conexao& conexao, fb::Transacao& transacao)
{
    fb::Comando q(conexao, QStringLiteral("SELECT COUNT(*) FROM CATALOGO_VERSOES"));
    q.abre(transacao);
    const qint64 versao = q.campo(0).inteiro64();
    q.fecha();
    return versao;
}

std::unique_ptr<IndiceProdutos> LeIndiceProdutos(fb::Conexao& conexao, const std::atomic_bool& cancelado)
{
    auto indice = std::make_unique<IndiceProdutos>();
    fb::Transacao t(conexao);
    fb::TransacaoGuarda guarda(t);
    // In the grid's order, so that the index knows where in it each product lies.
    fb::Comando q(conexao, QStringLiteral("SELECT PRODUTO, COD_PRODUTO, DESCRICAO, DESCRICAO2, INFOCOMPLEMENTAR, APLICACAO,"
                                          "       LIBERADO, STATUS"
                                          "  FROM PRODUTOS ORDER BY DESCRICAO"));
    IndiceProdutos::Produto produto;
    produto.textos.resize(4);
    for (q.abre(t); !q.fim(); q.proximo()) {
        if (cancelado)
            return nullptr;
        produto.chave = q.campo(0).inteiro();
        produto.codigo = q.campo(1).texto().toUtf8();
        produto.semCodigo = q.campo(1).nulo();
        for (int i = 0; i < 4; ++i)
            produto.textos[size_t(i)] = q.campo(2 + i).texto().toUtf8();
        produto.semDescricao = q.campo(2).nulo();
        // As the statement compares them: a null is neither 'S' nor different from 'F'.
        produto.liberado = !q.campo(6).nulo() && q.campo(6).texto() == QLatin1String("S");
        produto.emLinha = !q.campo(7).nulo() && q.campo(7).texto() != QLatin1String("F");
        indice->adiciona(produto);
    }
    q.fecha();
    indice->conclui();
    return indice;
}

IndiceCatalogo& IndiceCatalogo::doProcesso()
{
    static IndiceCatalogo unico;
    return unico;
}

IndiceCatalogo::~IndiceCatalogo()
{
    encerra();
}

std::shared_ptr<const IndiceProdutos> IndiceCatalogo::atual(fb::Conexao& conexao, fb::Transacao& transacao)
{
    qint64 versao = 0;
    try {
        versao = VersaoCatalogo(conexao, transacao);
    } catch (const fb::ErroBanco&) {
        return nullptr; // without its table of changes (not yet upgraded) no index can be trusted
    }
    {
        std::lock_guard trava(trava_);
        if (indice_ && banco_ == conexao.parametros().banco && versao_ == versao)
            return indice_;
    }
    prepara(conexao.parametros());
    return nullptr;
}

void IndiceCatalogo::prepara(const fb::Conexao::Parametros& banco)
{
    if (construindo_.exchange(true))
        return;
    if (construcao_.joinable())
        construcao_.join();
    cancelado_ = false;
    construcao_ = std::thread([this, banco] { constroi(banco); });
}

void IndiceCatalogo::constroi(fb::Conexao::Parametros banco)
{
    try {
        fb::Conexao conexao(banco);
        qint64 versao = 0;
        {
            // Read before the rows: a change committed while they are read makes the count
            // grow past it, and the next search builds again.
            fb::Transacao t(conexao);
            fb::TransacaoGuarda guarda(t);
            versao = VersaoCatalogo(conexao, t);
        }
        std::shared_ptr<const IndiceProdutos> indice = LeIndiceProdutos(conexao, cancelado_);
        conexao.fecha();
        if (indice) {
            std::lock_guard trava(trava_);
            indice_ = std::move(indice);
            banco_ = banco.banco;
            versao_ = versao;
        }
    } catch (const std::exception&) {
        // No index: the browser goes on with its plain statement and asks again next search.
    }
    construindo_ = false;
}

void IndiceCatalogo::aguarda()
{
    if (construcao_.joinable())
        construcao_.join();
}

void IndiceCatalogo::encerra()
{
    cancelado_ = true;
    if (construcao_.joinable())
        construcao_.join();
}
