/*
 * Handles the orders of the local database through the connection in Compartilhados. It reserves a
 * new order number as an early header row, cleans headers left reserved, loads and re-prices order
 * lines, saves header, lines and payment together, and reads products and stored orders. A header
 * reserved by NovoCodigoPedido stays in a process-wide set until GravaPedido saves it in include
 * mode or LiberaReserva or ExcluiReservado drops it. LimpaPedidosReservados skips every header in
 * that set. GravaPedido sums the TOTAL column that DeclaraLinhas adds to the line dataset.
 */
#include "orders/PedidoLocal.h"

#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Funcoes_f.h"
#include "data/Mensagens.h"
#include "data/Progresso.h"
#include "data/Texto.h"
#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

#include <QLocale>
#include <QSet>

namespace {

// Placeholder rows held by the entry screens of this program: never cleaned while held.
QSet<int>& reservados()
{
    // A function-local static: one set for the whole process, shared by every PedidoLocal.
    static QSet<int> conjunto;
    return conjunto;
}

double numero(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<fb::Decimal>())
        return v.value<fb::Decimal>().paraDouble();
    return v.toDouble();
}

// Flags are stored as "T" or "F".
QString simNao(bool valor)
{
    return valor ? QStringLiteral("T") : QStringLiteral("F");
}

// The LEFT JOINs keep a line whose product or requester row is gone, with nulls in the joined
// columns. The aliases PR_PRECO, PR_PRECO3 and DESCONTOPRO01..07 are what RecalculaItens reads as
// the product's current prices.
const char* const SqlLinhas =
    "SELECT pedi.*, "
    "       sol.Cod_Solicitante, sol.Nome as NomeSolicitante,"
    "       sol.Cod_Solicitante || ' - ' || sol.Nome as SolicitanteGrid,"
    "       pro.Cod_Produto, pro.Descricao as DescProduto,"
    "       pro.Cod_Produto || ' - ' || pro.Descricao as ProdutoGrid, pro.Peso, pro.Linha, pro.ESTCON,"
    "       pro.PRECO as PR_PRECO, pro.PROMOCAO as PR_PRECO3,"
    "      pro.DESCONTO01 as DESCONTOPRO01,  pro.DESCONTO02 as DESCONTOPRO02,  pro.DESCONTO03 as DESCONTOPRO03,"
    "      pro.DESCONTO04 as DESCONTOPRO04,  pro.DESCONTO05 as DESCONTOPRO05,  pro.DESCONTO06 as DESCONTOPRO06,"
    "      pro.DESCONTO07 as DESCONTOPRO07"
    "   FROM PEDIDOS_ITENS pedi"
    "     LEFT JOIN SOLICITANTES sol"
    "        ON pedi.Solicitante = sol.Solicitante"
    "     LEFT JOIN PRODUTOS pro"
    "        ON pedi.Produto = pro.Produto"
    " WHERE  pedi.Pedido = :Pedido"
    " ORDER BY pedi.PEDIDO_ITEM";

// Only released products match (LIBERADO = 'S'), so LeProduto returns nothing for any other.
const char* const SqlProduto =
    "SELECT PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO, ESTOQUE, DISPONIVEL,"
    "       DESCONTO01, DESCONTO02, DESCONTO03, DESCONTO04, DESCONTO05, DESCONTO06, DESCONTO07,"
    "       DESCONTO_MAX01, DESCONTO_MAX02, DESCONTO_MAX03, DESCONTO_MAX04, DESCONTO_MAX05, DESCONTO_MAX06, DESCONTO_MAX07,"
    "       DESCRICAO2, PR_SIMILAR, COD_ORIGINAL, NOME_IMAGEM, DESCONTO_AVISTA, LIBERADO, STATUS, PESO, LINHA, ESTCON"
    "  FROM PRODUTOS"
    " WHERE (COD_PRODUTO = :COD_PRODUTO) AND (LIBERADO = 'S')";

} // namespace

// The three commands are prepared once and reused, with their parameters rebound on each use.
PedidoLocal::PedidoLocal(Compartilhados& compartilhados)
    : c_(compartilhados),
      conexao_(compartilhados.dbCorvanta),
      produto_(std::make_unique<fb::Comando>(conexao_, QString::fromLatin1(SqlProduto))),
      linhas_(std::make_unique<fb::Comando>(conexao_, QString::fromLatin1(SqlLinhas))),
      temPagamento_(std::make_unique<fb::Comando>(
          conexao_, QStringLiteral("SELECT PEDIDO FROM PAGAMENTOS WHERE PEDIDO = :Pedido")))
{
}

PedidoLocal::~PedidoLocal() = default;

// A holder that ends while this one waits leaves a newer version of the row behind, which the
// engine reports as a conflict: the next try finds the row free.
void PedidoLocal::seguraNumeracao(fb::Transacao& trava)
{
    // The row lock belongs to trava and lasts until that transaction ends, so opening and closing
    // the cursor is enough to take it.
    fb::Comando q(conexao_, QStringLiteral("SELECT ID FROM TRAVA_NUMERACAO WHERE ID = 1 WITH LOCK"));
    // Up to five tries with no pause between them. Only a conflict is retried, and the fifth
    // failure or any other error is rethrown.
    for (int tentativa = 1;; ++tentativa) {
        try {
            q.abre(trava);
            q.fecha();
            return;
        } catch (const fb::ErroBanco& erro) {
            // Closing the command lets it be opened again on the next try.
            q.fecha();
            if (!erro.conflito() || tentativa == 5)
                throw;
        }
    }
}

// Reserves the next order code. It locks the counter row, cleans leftovers, reads the next code,
// formats it with the mask, inserts the header, marks it with this attachment and reads its server
// id. It returns nothing when the lock fails (after two messages), when no next code comes back,
// or when the insert yields id 0.
std::optional<PedidoLocal::CodigoNovo> PedidoLocal::NovoCodigoPedido(const QString& mascaraPedido)
{
    // The counters may share the database: the leftovers are cleaned, the number read and its
    // header inserted and marked as this attachment's (each committed by itself) while this row
    // is held, so two counters never take the same number nor clean each other's new header.
    fb::Transacao trava(conexao_);
    fb::TransacaoGuarda guardaTrava(trava);
    try {
        seguraNumeracao(trava);
    } catch (const fb::ErroBanco&) {
        mensagens().erro(QStringLiteral("Ocorreu um erro ao verificar o Maior Código."));
        mensagens().informacao(QStringLiteral("Entre em contato com o nosso suporte."));
        return std::nullopt;
    }
    try {
        // Runs in its own transaction, committed apart from trava.
        LimpaPedidosReservados();
    } catch (const fb::ErroBanco&) {
        // Cleaning is a courtesy: a locked row stays for the next time.
    }
    const QString proximo = ProximoCodigoTipo(c_, QStringLiteral("PEDIDOS"), QStringLiteral("COD_PEDIDO"),
                                              QStringLiteral("V"));
    if (proximo.isEmpty())
        return std::nullopt;
    CodigoNovo r;
    // The next code is read as a number and rewritten with the mask.
    r.codigo = FormataComMascara(proximo.toDouble(), mascaraPedido);
    r.codigoID = InsereCodigoInterno(c_, QStringLiteral("PEDIDOS"), QStringLiteral("COD_PEDIDO"), r.codigo);
    if (r.codigoID == 0)
        return std::nullopt;
    // The id enters the set before the owner mark is written, so cleaning in this process skips it
    // from here on.
    reservados().insert(r.codigoID);
    {
        // CURRENT_CONNECTION is the attachment id that LimpaPedidosReservados compares with
        // MON$ATTACHMENT_ID. It is written in the local transaction, not in trava.
        fb::Comando dono(conexao_, QStringLiteral("UPDATE PEDIDOS SET ANEXO_RESERVA = CURRENT_CONNECTION WHERE PEDIDO = :Pedido"));
        dono.parametro(QStringLiteral("Pedido"), r.codigoID);
        dono.executa(c_.transacaoLocal());
    }
    // Committing trava releases the counter row only after the insert and the mark are done.
    guardaTrava.confirma();
    fb::Comando q(conexao_, QStringLiteral("SELECT PEDIDO_SRV FROM PEDIDOS WHERE PEDIDO = :Pedido"));
    q.parametro(QStringLiteral("Pedido"), r.codigoID);
    q.abre(c_.transacaoLocal());
    // 0 when the header row is not found.
    r.codigoIDSrv = q.fim() ? 0 : q.campo(0).inteiro();
    q.fecha();
    return r;
}

// Deletes headers with no status, customer, lines or payment whose reserving attachment no longer
// exists, except those in this process's set. It returns how many it tried to delete. A null
// ANEXO_RESERVA matches no attachment, so such a header counts as an orphan.
int PedidoLocal::LimpaPedidosReservados()
{
    fb::Transacao t(conexao_);
    fb::TransacaoGuarda guarda(t);
    fb::Comando busca(conexao_, QStringLiteral(
        "SELECT p.PEDIDO FROM PEDIDOS p"
        " WHERE p.STATUS IS NULL AND p.CLIENTE IS NULL"
        // Another counter's reservation stays while its attachment lives.
        "   AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS a WHERE a.MON$ATTACHMENT_ID = p.ANEXO_RESERVA)"
        "   AND NOT EXISTS (SELECT 1 FROM PEDIDOS_ITENS i WHERE i.PEDIDO = p.PEDIDO)"
        "   AND NOT EXISTS (SELECT 1 FROM PAGAMENTOS g WHERE g.PEDIDO = p.PEDIDO)"));
    // Ids are collected first and deleted only after the search cursor is closed.
    QList<int> orfaos;
    for (busca.abre(t); !busca.fim(); busca.proximo()) {
        if (!reservados().contains(busca.campo(0).inteiro()))
            orfaos << busca.campo(0).inteiro();
    }
    busca.fecha();
    // STATUS IS NULL is checked again, so a header that received a status after the search stays.
    fb::Comando exclui(conexao_, QStringLiteral("DELETE FROM PEDIDOS WHERE PEDIDO = :PEDIDO AND STATUS IS NULL"));
    for (int pedido : orfaos) {
        exclui.parametro(QStringLiteral("PEDIDO"), pedido);
        exclui.executa(t);
    }
    guarda.confirma();
    return int(orfaos.size());
}

// Drops the reservation first, then deletes the header whatever its status, in the local
// transaction.
void PedidoLocal::ExcluiReservado(int codigoID)
{
    LiberaReserva(codigoID);
    fb::Comando exclui(conexao_, QStringLiteral("DELETE FROM PEDIDOS WHERE PEDIDO = :PEDIDO"));
    exclui.parametro(QStringLiteral("PEDIDO"), codigoID);
    exclui.executa(c_.transacaoLocal());
}

void PedidoLocal::LiberaReserva(int codigoID)
{
    reservados().remove(codigoID);
}

// Adds five computed columns that the lambda fills per row. Example: QTDE 4, PESO 1.25 and
// PRECO_LIQUIDO 10.5 give TOTAL 42, PESOGRID 5, PESOTEXTO "1,250" and PESOGRIDTEXTO "5,000". Nulls
// count as 0.
void PedidoLocal::DeclaraLinhas(ConjuntoDados& linhas)
{
    linhas.adicionaCalculado(QStringLiteral("TOTAL"));
    linhas.adicionaCalculado(QStringLiteral("PROMOCAOGRID"));
    linhas.adicionaCalculado(QStringLiteral("PESOGRID"));
    linhas.adicionaCalculado(QStringLiteral("PESOTEXTO"));
    linhas.adicionaCalculado(QStringLiteral("PESOGRIDTEXTO"));
    linhas.defineCalculo([](ConjuntoDados::Linha& l) {
        const double qtde = numero(l.valor(QStringLiteral("QTDE")));
        const double peso = numero(l.valor(QStringLiteral("PESO")));
        l.define(QStringLiteral("TOTAL"), numero(l.valor(QStringLiteral("PRECO_LIQUIDO"))) * qtde);
        // Any value other than "T" shows as "F".
        l.define(QStringLiteral("PROMOCAOGRID"), simNao(l.texto(QStringLiteral("PROMOCAO")) == QLatin1String("T")));
        l.define(QStringLiteral("PESOGRID"), peso * qtde);
        l.define(QStringLiteral("PESOTEXTO"), TextoPeso(peso));
        l.define(QStringLiteral("PESOGRIDTEXTO"), TextoPeso(peso * qtde));
    });
}

QString PedidoLocal::TextoPeso(double peso)
{
    // Brazilian format with three decimals and grouping: 1234.5 gives "1.234,500".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(peso, 'f', 3);
}

// Reuses the prepared linhas_ command with the order's id.
void PedidoLocal::CarregaLinhas(ConjuntoDados& linhas, int codigoID)
{
    linhas_->parametro(QStringLiteral("Pedido"), codigoID);
    linhas.carrega(*linhas_, c_.transacaoLocal());
}

// Inserts a row into the dataset and returns its index. The row reaches the database only when the
// dataset's changes are applied, as GravaPedido and RecalculaItens do.
int PedidoLocal::AcrescentaLinha(ConjuntoDados& linhas, const LinhaNova& n)
{
    const int i = linhas.insere();
    linhas.define(i, QStringLiteral("PEDIDO"), n.codigoID);
    linhas.define(i, QStringLiteral("PEDIDO_SRV"), n.codigoIDSrv);
    linhas.define(i, QStringLiteral("PEDIDO_ITEM_SRV"), n.codigoIDSrv);
    linhas.define(i, QStringLiteral("PRODUTO"), n.produto);
    linhas.define(i, QStringLiteral("PRECO"), n.preco);
    linhas.define(i, QStringLiteral("QTDE"), n.quantidade);
    linhas.define(i, QStringLiteral("EMBALAGEM"), n.embalagem);
    linhas.define(i, QStringLiteral("UNIDADE"), n.unidade);
    linhas.define(i, QStringLiteral("QTDE_PRODUZIDA"), 0);
    linhas.define(i, QStringLiteral("LIQUIDADO"), QStringLiteral("F"));
    linhas.define(i, QStringLiteral("PRECOOS"), n.partes.vlrOs);
    linhas.define(i, QStringLiteral("QTDEOS"), n.partes.qtdOs);
    linhas.define(i, QStringLiteral("PRECONF"), n.partes.vlrNf);
    linhas.define(i, QStringLiteral("QTDENF"), n.partes.qtdNf);
    linhas.define(i, QStringLiteral("PRECO_LIQUIDO"), n.partes.vlrLiq);
    linhas.define(i, QStringLiteral("DESCONTO_AVISTA"), n.descontoAVista);
    // Table "3" for a promotion price and "1" otherwise. PROMOCAO carries the same choice as "T"
    // or "F".
    linhas.define(i, QStringLiteral("TABELA"), n.precos.promocao ? QStringLiteral("3") : QStringLiteral("1"));
    linhas.define(i, QStringLiteral("PROMOCAO"), simNao(n.precos.promocao));
    // Seven discount positions, each with an NF column, an OS column and its maximum.
    for (int k = 0; k < 7; ++k) {
        linhas.define(i, NomeColunaDesconto(ColunasDesconto::Nf[k]), n.precos.nf[size_t(k)]);
        linhas.define(i, NomeColunaDesconto(ColunasDesconto::Os[k]), n.precos.os[size_t(k)]);
        linhas.define(i, QStringLiteral("DESCONTO_MAX0%1").arg(k + 1), n.precos.maximos[size_t(k)]);
    }
    return i;
}

// Linear search for the first row with this product id, returning -1 when none matches. A null
// PRODUTO reads as 0.
int PedidoLocal::LinhaDoProduto(const ConjuntoDados& linhas, int produto)
{
    const int coluna = linhas.indiceColuna(QStringLiteral("PRODUTO"));
    for (int i = 0; i < linhas.quantidade(); ++i) {
        if (linhas.valor(i, coluna).toInt() == produto)
            return i;
    }
    return -1;
}

double PedidoLocal::Numero(const ConjuntoDados& linhas, int linha, const QString& coluna)
{
    return numero(linhas.valor(linha, coluna));
}

// Saves in one transaction: the line changes, the header update, then the payment row, inserted or
// updated. It commits only when all three succeed. A database error shows a message, reloads the
// lines as stored and returns false. Other exceptions are not caught here.
bool PedidoLocal::GravaPedido(ConjuntoDados& linhas, const CabecalhoPedido& cab, const PagamentoPedido& pag,
                              const ContextoGravacao& ctx, Mensagens& mensagens)
{
    // This company-name test decides whether the PRAZOOS columns are written to the payment.
    const bool talmor = ctx.empresaNome == QLatin1String("TALMOR");
    const bool inc = ctx.modo == ModoPedido::Inc;
    try {
        fb::Transacao t(conexao_);
        fb::TransacaoGuarda guarda(t);
        // The lines go first, in the same transaction as the header.
        linhas.aplicaAlteracoes(t, QStringLiteral("PEDIDOS_ITENS"), QStringLiteral("PEDIDO_ITEM"));

        fb::Comando q(conexao_);
        q.adiciona(QStringLiteral("UPDATE PEDIDOS SET COD_PEDIDO = :COD_PEDIDO,"));
        q.adiciona(QStringLiteral(" CLIENTE = :Cliente, CONDICAO_PGTO = :Condicao_Pgto, Cotacao = :Cotacao,"));
        q.adiciona(QStringLiteral(" OBS = :Obs, EMISSAO = :Emissao, REPRESENTANTE = :Representante, TRANSPORTADORA = :Transportadora,"));
        q.adiciona(QStringLiteral(" CEP = :CEP, V_PRODUTOS = :V_Produtos, AVISTA = :AVista, CONPAG = :CONPAG, DESCONTO_AVISTA = :Desconto_AVista,"));
        q.adiciona(QStringLiteral(" RETIRA = :Retira, PICADO = :Picado, COMPLEMENTO = :Complemento, EMAIL = :Email,"));
        q.adiciona(QStringLiteral(" NOME_COMPUTADOR = :NOME_COMPUTADOR,"));
        q.adiciona(QStringLiteral(" TIPO_FRETE = :Tipo_Frete, CN = :CN,"));
        // The CN_ columns are written only for an unregistered customer. Otherwise their stored
        // values stay as they are.
        if (cab.clienteNovo) {
            q.adiciona(QStringLiteral(" CN_RAZAO = :CN_Razao, CN_ENDERECO = :CN_Endereco, CN_BAIRRO = :CN_Bairro,"));
            q.adiciona(QStringLiteral(" CN_CEP = :CN_Cep, CN_NUMERO = :CN_Numero, CN_FIS_JUR = :CN_Fis_Jur,"));
            q.adiciona(QStringLiteral(" CN_CNPJ = :CN_Cnpj, CN_CPF = :CN_Cpf, CN_RG = :CN_Rg, CN_INSC_ESTADUAL = :CN_Insc_Estadual,"));
            q.adiciona(QStringLiteral(" CN_FONE1 = :CN_Fone1, CN_FAX = :CN_Fax, CN_CIDADE = :CN_Cidade, CN_UF = :CN_Uf,"));
            q.adiciona(QStringLiteral(" CN_EMAIL = :CN_Email, CN_HOME_PAGE = :CN_Home_Page,"));
        }
        // The last fragment of each branch has no trailing comma and closes the SET list. Include
        // mode sets release, type, status and creation data, while edit mode sets only the change
        // moment and user.
        if (inc) {
            q.adiciona(QStringLiteral(" LIBERADO = :Liberado,"));
            q.adiciona(QStringLiteral("TIPO_PEDIDO = :Tipo_Pedido, STATUS = :Status, CADASTRO = :CADASTRO, USUARIO_INC = :USUARIO_INC, USUARIO_LIB = :USUARIO_LIB"));
        } else {
            q.adiciona(QStringLiteral("ALTERACAO = :ALTERACAO, USUARIO_ALT = :USUARIO_ALT"));
        }
        q.adiciona(QStringLiteral(" WHERE PEDIDO = :PEDIDO"));

        q.parametro(QStringLiteral("COD_PEDIDO"), cab.codPedido);
        q.parametro(QStringLiteral("Cliente"), cab.cliente);
        q.parametro(QStringLiteral("Condicao_Pgto"), cab.condicaoPgto);
        q.parametro(QStringLiteral("Cotacao"), cab.cotacao);
        q.parametro(QStringLiteral("Obs"), cab.obs);
        // An invalid date is written as null, and a valid one as midnight of that day.
        q.parametro(QStringLiteral("Emissao"), cab.emissao.isValid() ? QVariant(cab.emissao.startOfDay()) : QVariant());
        q.parametro(QStringLiteral("Representante"), cab.representante);
        // Carrier 0 is stored as 1.
        q.parametro(QStringLiteral("Transportadora"), cab.transportadora == 0 ? 1 : cab.transportadora);
        q.parametro(QStringLiteral("CEP"), cab.cep);
        // The sum of the computed TOTAL column, or 0 when there are no lines.
        q.parametro(QStringLiteral("V_Produtos"), linhas.vazio() ? 0.0 : linhas.soma(QStringLiteral("TOTAL")));
        q.parametro(QStringLiteral("AVista"), simNao(cab.aVista));
        // CONPAG is "AV" only for a cash sale with prazo "AV", and an empty QString otherwise.
        q.parametro(QStringLiteral("CONPAG"),
                    cab.aVista && cab.prazoAVista == QLatin1String("AV") ? QStringLiteral("AV") : QString());
        // The cash discount is kept only for a cash sale.
        q.parametro(QStringLiteral("Desconto_AVista"), cab.aVista ? cab.descontoAVista : 0.0);
        q.parametro(QStringLiteral("Retira"), cab.retira);
        q.parametro(QStringLiteral("Picado"), cab.picado);
        q.parametro(QStringLiteral("Complemento"), cab.complemento);
        q.parametro(QStringLiteral("Email"), cab.email);
        q.parametro(QStringLiteral("NOME_COMPUTADOR"), cab.nomeComputador);
        q.parametro(QStringLiteral("Tipo_Frete"), cab.tipoFrete);
        q.parametro(QStringLiteral("CN"), simNao(cab.clienteNovo));
        if (cab.clienteNovo) {
            const ClienteNovoPedido& n = cab.cn;
            q.parametro(QStringLiteral("CN_Razao"), n.razao);
            q.parametro(QStringLiteral("CN_Endereco"), n.endereco);
            q.parametro(QStringLiteral("CN_Bairro"), n.bairro);
            q.parametro(QStringLiteral("CN_Cep"), n.cep);
            q.parametro(QStringLiteral("CN_Numero"), n.numero);
            q.parametro(QStringLiteral("CN_Fis_Jur"), n.fisJur);
            q.parametro(QStringLiteral("CN_Cnpj"), n.cnpj);
            q.parametro(QStringLiteral("CN_Cpf"), n.cpf);
            q.parametro(QStringLiteral("CN_Rg"), n.rg);
            q.parametro(QStringLiteral("CN_Insc_Estadual"), n.inscEstadual);
            q.parametro(QStringLiteral("CN_Fone1"), n.fone1);
            q.parametro(QStringLiteral("CN_Fax"), n.fax);
            q.parametro(QStringLiteral("CN_Cidade"), n.cidade);
            q.parametro(QStringLiteral("CN_Uf"), n.uf);
            q.parametro(QStringLiteral("CN_Email"), n.email);
            q.parametro(QStringLiteral("CN_Home_Page"), n.homePage);
        }
        if (inc) {
            // LIBERADO takes today's date at midnight, and CADASTRO the full moment.
            q.parametro(QStringLiteral("Liberado"), ctx.agora.date().startOfDay());
            q.parametro(QStringLiteral("Tipo_Pedido"), QStringLiteral("V"));
            q.parametro(QStringLiteral("Status"), QStringLiteral("Digitado"));
            q.parametro(QStringLiteral("CADASTRO"), ctx.agora);
            q.parametro(QStringLiteral("USUARIO_INC"), ctx.usuario);
            q.parametro(QStringLiteral("USUARIO_LIB"), ctx.usuario);
        } else {
            q.parametro(QStringLiteral("ALTERACAO"), ctx.agora);
            q.parametro(QStringLiteral("USUARIO_ALT"), ctx.usuario);
        }
        q.parametro(QStringLiteral("PEDIDO"), ctx.codigoID);
        q.executa(t);
        // With no row matched, the throw skips the commit, so the line changes applied above are
        // not committed either, and the catch reports the error.
        if (q.linhasAfetadas() == 0)
            throw fb::ErroBanco(QStringLiteral("Pedido %1 não encontrado.").arg(cab.codPedido));

        // Checked in the same transaction t, so the choice between insert and update sees this
        // save's own changes.
        temPagamento_->parametro(QStringLiteral("Pedido"), ctx.codigoID);
        temPagamento_->abre(t);
        const bool existe = !temPagamento_->fim();
        temPagamento_->fecha();

        // A stored order without a payment row gets one too, so its terms are never lost.
        fb::Comando p(conexao_);
        QString prazos, marcas, atribuicoes;
        // Builds the column list, placeholders and assignments with trailing commas, since fixed
        // columns follow each list. With two terms this gives "PRAZO1,PRAZO2,", ":PRAZO1,:PRAZO2,"
        // and "PRAZO1 = :PRAZO1,PRAZO2 = :PRAZO2,".
        for (int n = 1; n <= PrazosPagamento; ++n) {
            prazos += QStringLiteral("PRAZO%1,").arg(n);
            marcas += QStringLiteral(":PRAZO%1,").arg(n);
            atribuicoes += QStringLiteral("PRAZO%1 = :PRAZO%1,").arg(n);
        }
        if (talmor) {
            for (int n = 1; n <= PrazosPagamento; ++n) {
                prazos += QStringLiteral("PRAZOOS%1,").arg(n);
                marcas += QStringLiteral(":PRAZOOS%1,").arg(n);
                atribuicoes += QStringLiteral("PRAZOOS%1 = :PRAZOOS%1,").arg(n);
            }
        }
        if (existe) {
            p.adiciona(QStringLiteral("UPDATE PAGAMENTOS SET "));
            p.adiciona(atribuicoes + QStringLiteral(" PEDIDO = :PEDIDO, TIPO_PGTO = :TIPO_PGTO, N_PARCELAS = :N_PARCELAS, N_PARCELASOS = :N_PARCELASOS"));
            p.adiciona(QStringLiteral("WHERE PEDIDO = :PEDIDO"));
        } else {
            p.adiciona(QStringLiteral("INSERT INTO PAGAMENTOS"));
            p.adiciona(QStringLiteral("(") + prazos + QStringLiteral(" SAIDA, ENTRADA, PEDIDO, TIPO_PGTO, N_PARCELAS, N_PARCELASOS)"));
            p.adiciona(QStringLiteral("VALUES(") + marcas + QStringLiteral(" :SAIDA, :ENTRADA, :PEDIDO, :TIPO_PGTO, :N_PARCELAS, :N_PARCELASOS)"));
            // SAIDA and ENTRADA start at 0 on insert. An update never touches them.
            p.parametro(QStringLiteral("SAIDA"), 0);
            p.parametro(QStringLiteral("ENTRADA"), 0);
        }
        for (int n = 1; n <= PrazosPagamento; ++n) {
            p.parametro(QStringLiteral("PRAZO%1").arg(n), pag.prazos[size_t(n - 1)]);
            if (talmor)
                p.parametro(QStringLiteral("PRAZOOS%1").arg(n), pag.prazosOs[size_t(n - 1)]);
        }
        p.parametro(QStringLiteral("PEDIDO"), ctx.codigoID);
        p.parametro(QStringLiteral("TIPO_PGTO"), pag.tipoPgto);
        p.parametro(QStringLiteral("N_PARCELAS"), pag.nParcelas);
        p.parametro(QStringLiteral("N_PARCELASOS"), pag.nParcelasOs);
        p.executa(t);

        // The reservation ends only after the commit, so a failed save leaves the header protected
        // from cleaning.
        guarda.confirma();
        if (inc)
            LiberaReserva(ctx.codigoID);
        return true;
    } catch (const fb::ErroBanco& e) {
        mensagens.erro(QStringLiteral("Ocorreu um erro ao gravar o pedido: ") + e.texto());
        recarregaComoGravado(linhas, ctx.codigoID);
        return false;
    }
}

// After a rolled-back save the list shows the lines as stored, so the screen never shows a line
// that is not in the database (nor hides one that is).
void PedidoLocal::recarregaComoGravado(ConjuntoDados& linhas, int codigoID)
{
    try {
        CarregaLinhas(linhas, codigoID);
    } catch (const fb::ErroBanco&) {
        // When the reload itself fails, the dataset is closed, so it shows no lines rather than
        // unsaved ones.
        linhas.fecha();
    }
}

// Re-prices every line through RecalculaLinha from the product values loaded with it, then applies
// all changes in one transaction. No lines returns true at once. A save error reports, reloads the
// lines as stored and returns false.
bool PedidoLocal::RecalculaItens(ConjuntoDados& linhas, int codigoID, const ContextoPreco& contexto,
                                 const QString& codFat, Progresso& progresso, Mensagens& mensagens)
{
    if (linhas.vazio())
        return true;
    progresso.texto(QStringLiteral("Aguarde, recalculando preços."));
    // Progress runs from 1 to the line count, one step per line.
    progresso.maximo(linhas.quantidade());
    static const QString Pro[7] = {QStringLiteral("DESCONTOPRO01"), QStringLiteral("DESCONTOPRO02"),
                                   QStringLiteral("DESCONTOPRO03"), QStringLiteral("DESCONTOPRO04"),
                                   QStringLiteral("DESCONTOPRO05"), QStringLiteral("DESCONTOPRO06"),
                                   QStringLiteral("DESCONTOPRO07")};
    for (int i = 0; i < linhas.quantidade(); ++i) {
        progresso.posicao(i + 1);
        LinhaParaRecalcular l;
        // Prices and the seven discounts come from the product columns joined by SqlLinhas, not
        // from the prices stored on the line.
        l.precoProduto = Numero(linhas, i, QStringLiteral("PR_PRECO"));
        l.promocaoProduto = Numero(linhas, i, QStringLiteral("PR_PRECO3"));
        for (int k = 0; k < 7; ++k)
            l.descontosProduto[size_t(k)] = Numero(linhas, i, Pro[k]);
        l.linhaProduto = linhas.valor(i, QStringLiteral("LINHA")).toInt();
        l.descontoAVista = linhas.texto(i, QStringLiteral("DESCONTO_AVISTA"));
        l.quantidade = Numero(linhas, i, QStringLiteral("QTDE"));
        const LinhaRecalculada r = RecalculaLinha(l, contexto, codFat);
        linhas.define(i, QStringLiteral("PRECO"), r.preco);
        linhas.define(i, QStringLiteral("TABELA"), r.tabela);
        linhas.define(i, QStringLiteral("PROMOCAO"), r.promocao);
        linhas.define(i, QStringLiteral("PRECO_LIQUIDO"), r.partes.vlrLiq);
        linhas.define(i, QStringLiteral("PRECOOS"), r.partes.vlrOs);
        linhas.define(i, QStringLiteral("QTDEOS"), r.partes.qtdOs);
        linhas.define(i, QStringLiteral("PRECONF"), r.partes.vlrNf);
        linhas.define(i, QStringLiteral("QTDENF"), r.partes.qtdNf);
        // Every position but the OS seventh, which re-pricing leaves as stored.
        for (int k = 0; k < 7; ++k)
            linhas.define(i, NomeColunaDesconto(ColunasDesconto::Nf[k]), r.nf[size_t(k)]);
        for (int k = 0; k < 6; ++k)
            linhas.define(i, NomeColunaDesconto(ColunasDesconto::Os[k]), r.os[size_t(k)]);
    }
    try {
        fb::Transacao t(conexao_);
        fb::TransacaoGuarda guarda(t);
        // Changes are applied only after every line has been re-priced.
        linhas.aplicaAlteracoes(t, QStringLiteral("PEDIDOS_ITENS"), QStringLiteral("PEDIDO_ITEM"));
        guarda.confirma();
        return true;
    } catch (const fb::ErroBanco& e) {
        mensagens.erro(QStringLiteral("Ocorreu um erro ao gravar o pedido: ") + e.texto());
        recarregaComoGravado(linhas, codigoID);
        return false;
    }
}

// Reads a released product by code through the prepared produto_ command, and returns nothing when
// no product matches. codigo is kept as passed, since the query returns no code column.
std::optional<ProdutoPedido> PedidoLocal::LeProduto(const QString& codigo)
{
    fb::Comando& q = *produto_;
    q.parametro(QStringLiteral("COD_PRODUTO"), codigo);
    q.abre(c_.transacaoLocal());
    if (q.fim()) {
        q.fecha();
        return std::nullopt;
    }
    ProdutoPedido p;
    p.produto = q.campo(QStringLiteral("PRODUTO")).inteiro();
    p.codigo = codigo;
    p.descricao = q.campo(QStringLiteral("DESCRICAO")).texto();
    p.unidade = q.campo(QStringLiteral("UNIDADE")).texto();
    p.embalagem = q.campo(QStringLiteral("EMBALAGEM")).real();
    p.estoque = q.campo(QStringLiteral("ESTOQUE")).real();
    p.liberado = q.campo(QStringLiteral("LIBERADO")).texto();
    p.status = q.campo(QStringLiteral("STATUS")).texto();
    p.peso = q.campo(QStringLiteral("PESO")).real();
    p.linha = q.campo(QStringLiteral("LINHA")).inteiro();
    p.estcon = q.campo(QStringLiteral("ESTCON")).texto();
    p.nomeImagem = q.campo(QStringLiteral("NOME_IMAGEM")).texto();
    p.similar = q.campo(QStringLiteral("PR_SIMILAR")).texto();
    p.precos.preco = q.campo(QStringLiteral("PRECO")).real();
    p.precos.promocao = q.campo(QStringLiteral("PROMOCAO")).real();
    for (int k = 0; k < 7; ++k) {
        p.precos.descontos[size_t(k)] = q.campo(QStringLiteral("DESCONTO0%1").arg(k + 1)).real();
        p.precos.maximos[size_t(k)] = q.campo(QStringLiteral("DESCONTO_MAX0%1").arg(k + 1)).real();
    }
    p.precos.descontoAVista = q.campo(QStringLiteral("DESCONTO_AVISTA")).texto();
    q.fecha();
    return p;
}

QStringList PedidoLocal::Similares(const QString& similar)
{
    QStringList codigos;
    // A blank group code returns an empty list without running a query.
    if (similar.trimmed().isEmpty())
        return codigos;
    // Released products that share the group code, except one whose own code equals the group
    // code, ordered by description.
    fb::Comando q(conexao_, QStringLiteral(
        "SELECT COD_PRODUTO FROM PRODUTOS"
        " WHERE (PR_SIMILAR = :Similar) AND (PR_SIMILAR <> COD_PRODUTO) AND (LIBERADO = 'S')"
        " ORDER BY DESCRICAO"));
    q.parametro(QStringLiteral("Similar"), similar);
    for (q.abre(c_.transacaoLocal()); !q.fim(); q.proximo())
        codigos << q.campo(0).texto();
    q.fecha();
    return codigos;
}

// Matches any product, released or not. Returns an empty name when the id is not found.
QString PedidoLocal::NomeImagem(int produto)
{
    fb::Comando q(conexao_, QStringLiteral("SELECT NOME_IMAGEM  FROM PRODUTOS WHERE Produto = :Produto"));
    q.parametro(QStringLiteral("Produto"), produto);
    q.abre(c_.transacaoLocal());
    const QString nome = q.fim() ? QString() : q.campo(0).texto();
    q.fecha();
    return nome;
}

// Exact match on the description. When several products share it, the first row returned wins, in
// no set order. The result is COD_PRODUTO, the second column.
std::optional<QString> PedidoLocal::CodigoPorDescricao(const QString& descricao)
{
    fb::Comando q(conexao_, QStringLiteral("SELECT PRODUTO, COD_PRODUTO FROM PRODUTOS WHERE DESCRICAO = :DESCRICAO"));
    q.parametro(QStringLiteral("DESCRICAO"), descricao);
    q.abre(c_.transacaoLocal());
    std::optional<QString> codigo;
    if (!q.fim())
        codigo = q.campo(1).texto();
    q.fecha();
    return codigo;
}

// Reads the header with the names of its customer, representative and carrier, then its payment,
// both in the local transaction. Returns nothing when the header is missing. With no payment row,
// g.pagamento keeps its default values.
std::optional<PedidoGravado> PedidoLocal::CarregaPedido(int codigoID)
{
    fb::Transacao& t = c_.transacaoLocal();
    fb::Comando q(conexao_, QStringLiteral(
        "SELECT p.*, c.COD_CLIENTE, c.RAZAO as RAZAOCLIENTE, r.RAZAO as RAZAOREPRESENTANTE,"
        "       t.COD_TRANSPORTADORA, t.RAZAO as RAZAOTRANSPORTADORA"
        "  FROM PEDIDOS p"
        "  LEFT JOIN CLIENTES c ON c.CLIENTE = p.CLIENTE"
        "  LEFT JOIN REPRESENTANTES r ON r.REPRESENTANTE = p.REPRESENTANTE"
        "  LEFT JOIN TRANSPORTADORAS t ON t.TRANSPORTADORA = p.TRANSPORTADORA"
        " WHERE p.PEDIDO = :PEDIDO"));
    q.parametro(QStringLiteral("PEDIDO"), codigoID);
    q.abre(t);
    if (q.fim()) {
        q.fecha();
        return std::nullopt;
    }
    // Reads a text column by name from the current header row.
    auto texto = [&](const char* nome) { return q.campo(QString::fromLatin1(nome)).texto(); };
    PedidoGravado g;
    CabecalhoPedido& cab = g.cabecalho;
    cab.codPedido = texto("COD_PEDIDO");
    cab.cliente = q.campo(QStringLiteral("CLIENTE")).inteiro();
    cab.cotacao = texto("COTACAO");
    cab.retira = texto("RETIRA");
    cab.picado = texto("PICADO");
    cab.complemento = texto("COMPLEMENTO");
    cab.obs = texto("OBS");
    // Only the date part of EMISSAO is kept.
    cab.emissao = q.campo(QStringLiteral("EMISSAO")).dataHora().date();
    cab.representante = q.campo(QStringLiteral("REPRESENTANTE")).inteiro();
    cab.transportadora = q.campo(QStringLiteral("TRANSPORTADORA")).inteiro();
    cab.cep = texto("CEP");
    // These flags read true only for "T".
    cab.aVista = texto("AVISTA") == QLatin1String("T");
    cab.prazoAVista = texto("CONPAG");
    cab.descontoAVista = q.campo(QStringLiteral("DESCONTO_AVISTA")).real();
    cab.email = texto("EMAIL");
    cab.tipoFrete = texto("TIPO_FRETE");
    cab.clienteNovo = texto("CN") == QLatin1String("T");
    ClienteNovoPedido& n = cab.cn;
    n.razao = texto("CN_RAZAO");
    n.endereco = texto("CN_ENDERECO");
    n.bairro = texto("CN_BAIRRO");
    n.cep = texto("CN_CEP");
    n.numero = texto("CN_NUMERO");
    n.fisJur = texto("CN_FIS_JUR");
    n.cnpj = texto("CN_CNPJ");
    n.cpf = texto("CN_CPF");
    n.rg = texto("CN_RG");
    n.inscEstadual = texto("CN_INSC_ESTADUAL");
    n.fone1 = texto("CN_FONE1");
    n.fax = texto("CN_FAX");
    n.cidade = texto("CN_CIDADE");
    n.uf = texto("CN_UF");
    n.email = texto("CN_EMAIL");
    n.homePage = texto("CN_HOME_PAGE");
    g.status = texto("STATUS");
    g.emailEnviado = texto("EMAIL_ENVIADO");
    g.codCliente = texto("COD_CLIENTE");
    g.razaoCliente = texto("RAZAOCLIENTE");
    g.razaoRepresentante = texto("RAZAOREPRESENTANTE");
    g.codTransportadora = texto("COD_TRANSPORTADORA");
    g.razaoTransportadora = texto("RAZAOTRANSPORTADORA");
    g.planoConta = q.campo(QStringLiteral("PLANO_CONTA")).inteiro();
    g.pedidoSrv = q.campo(QStringLiteral("PEDIDO_SRV")).inteiro();
    q.fecha();

    fb::Comando p(conexao_, QStringLiteral(
        "SELECT p.*, tp.DESCRICAO"
        "  FROM PAGAMENTOS p"
        "  LEFT JOIN TIPOS_PGTO tp"
        "    ON p.TIPO_PGTO = tp.TIPO_PGTO"
        " WHERE p.PEDIDO = :PEDIDO"));
    p.parametro(QStringLiteral("PEDIDO"), codigoID);
    p.abre(t);
    // Only the first payment row is read, and both the PRAZO and PRAZOOS columns are read for
    // every order.
    if (!p.fim()) {
        PagamentoPedido& pg = g.pagamento;
        pg.tipoPgto = p.campo(QStringLiteral("TIPO_PGTO")).inteiro();
        pg.nParcelas = p.campo(QStringLiteral("N_PARCELAS")).inteiro();
        pg.nParcelasOs = p.campo(QStringLiteral("N_PARCELASOS")).inteiro();
        for (int k = 1; k <= PrazosPagamento; ++k) {
            pg.prazos[size_t(k - 1)] = p.campo(QStringLiteral("PRAZO%1").arg(k)).inteiro();
            pg.prazosOs[size_t(k - 1)] = p.campo(QStringLiteral("PRAZOOS%1").arg(k)).inteiro();
        }
    }
    p.fecha();
    return g;
}
