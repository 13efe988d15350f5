// The steps that only the two update variants run: the customer's bills and order history,
// products and supplier codes changed after the watermark, the line discounts and the carriers
// in turn. They write nothing in advance and upsert, so their cost follows the changes.
#include "sync/DownloadDados.h"

#include "data/Progresso.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Transacao.h"
#include "sync/ExecucaoProtegida.h"
#include "sync/LeituraProduto.h"
#include "sync/TextosDownload.h"

#include <QSet>

#include <memory>

using namespace TextosDownload;

namespace {

// A separate copy of the same text, file-local through the unnamed namespace.
const QString Ok = QStringLiteral(" OK");

// The statements of one product upsert, prepared once for the whole step.
struct EscritaProduto
{
    // Built once per product step by the preparaEscrita factory. It is held in a shared_ptr, so
    // the row callable reuses the same three prepared commands for every changed product.
    EscritaProduto(fb::Conexao& local, const QStringList& atualizacao, const QStringList& insercao)
        : atualiza(local, texto(atualizacao))
        , apagaCodigo(local, texto({QStringLiteral("DELETE FROM PRODUTOS"), QStringLiteral(" WHERE COD_PRODUTO = :Cod_Produto")}))
        , insere(local, texto(insercao))
    {
    }

    // Its affected-row count decides whether the delete and insert run for the row.
    fb::Comando atualiza;
    // Runs only after the update matched no row, deleting the row that holds this code under a
    // different number.
    fb::Comando apagaCodigo; // a code that moved to another number leaves its old row
    // Takes either the full insert form or the price form, depending on the variant.
    fb::Comando insere;
};

} // namespace

// Reads the overdue tolerance from CONTROLE, stores it in contexto_ (where diasAtrasoTitulo
// exposes it), then replaces DOCUMENTOS with the customer's open bills that are overdue by at
// least that many days. When CONTROLE has no row, 0 is used.
void DownloadDados::titulos()
{
    // The whole step is one guarded part.
    passoGuardado(QStringLiteral("Verificação dos Titulos em Aberto não concluída"), [this] {
        {
            // Inside its own block, so the command is destroyed before the copy starts.
            fb::Comando q(servidor_, texto({QStringLiteral("SELECT CT_DIAS_ATRASO_TITULO"), QStringLiteral("  FROM CONTROLE")}));
            q.abre(transacaoServidor_);
            contexto_.diasAtrasoTitulo = q.fim() ? 0 : q.campo(0).inteiro();
        }
        CopiaTabela p;
        p.tabela = QStringLiteral("DOCUMENTOS");
        p.verificando = QStringLiteral("Verificando Titulos em Aberto:");
        // With diasAtrasoTitulo = 5 the filter reads CR_DATVEN + 5 <= :Data, so a bill due on the
        // 1st appears from the 6th on. The results are ordered by due date.
        p.consulta = QStringList{
            QStringLiteral("SELECT CR_NUMDOC, CR_DESDOB,"),
            QStringLiteral("       c.CL_SEQCLI as Cliente, CR_DATEMI, CR_DATVEN, CR_VLRDOC"),
            QStringLiteral("  FROM CADDOC"),
            QStringLiteral(" INNER JOIN CADCLI c"),
            QStringLiteral("    ON c.CL_SEQCLI = CR_CODCLI"),
            // An integer read from the server: the one value written into the text.
            QStringLiteral("WHERE CR_DATPG1 IS NULL AND CR_TIPO = 'R' AND CR_DATVEN + %1 <= :Data AND c.CL_SEQCLI = :Cliente")
                .arg(contexto_.diasAtrasoTitulo),
            QStringLiteral("ORDER BY CR_DATVEN"),
        };
        // No count is set, so the progress bar has no maximum and registraEscrita gets -1.
        p.parametros = {{QStringLiteral("Data"), contexto_.dataServidor}, {QStringLiteral("Cliente"), contexto_.codCliente}};
        p.exclusao = QStringLiteral("DELETE FROM DOCUMENTOS");
        p.insercao = QStringList{
            QStringLiteral("INSERT INTO DOCUMENTOS(COD_DOCUMENTO, NUMERO, CLIENTE,"),
            QStringLiteral("EMISSAO, VENCIMENTO, V_PRODUTOS)"),
            QStringLiteral("VALUES(:COD_DOCUMENTO, :NUMERO, :CLIENTE,"),
            QStringLiteral(":EMISSAO, :VENCIMENTO, :V_PRODUTOS)"),
        };
        // EMISSAO and VENCIMENTO take the raw field value, and V_PRODUTOS is read as a real.
        p.preparaLigacao = [](const fb::Comando& c) -> LigaLinha {
            return [&c](fb::Comando& i) {
                i.parametro(QStringLiteral("COD_DOCUMENTO"), c.campo(0).texto());
                i.parametro(QStringLiteral("NUMERO"), c.campo(1).texto());
                i.parametro(QStringLiteral("CLIENTE"), c.campo(2).texto());
                i.parametro(QStringLiteral("EMISSAO"), c.campo(3).valor());
                i.parametro(QStringLiteral("VENCIMENTO"), c.campo(4).valor());
                i.parametro(QStringLiteral("V_PRODUTOS"), c.campo(5).real());
            };
        };
        copia(p);
    });
}

// Replaces the local order history with the customer's orders from the 30 days before the server
// date, excluding quotes and orders in the CANCELADO or SALDOS status, and only for operations
// with OP_CONSTFAT = 'S'. No guard message is set, so any failure goes up unguarded.
void DownloadDados::historicoPedidos()
{
    CopiaTabela p;
    p.tabela = QStringLiteral("PEDIDOS_HISTORICO");
    p.verificando = QStringLiteral("Verificando Pedidos:");
    p.consulta = QStringList{
        QStringLiteral("SELECT PD_NUMPED, PD_DESPED, PD_CODCLI, PD_DATPED,"),
        QStringLiteral("       PD_FATURAM, PD_VLRTOT, PD_STATUS, PD_CODVEN,"),
        QStringLiteral("       c.CLIENTE, PD_NUMNF, PD_VLRNF"),
        QStringLiteral("  FROM CADPED"),
        QStringLiteral(" INNER JOIN CADVEN r"),
        QStringLiteral("    ON r.VD_CODVEN = PD_CODVEN"),
        QStringLiteral(" INNER JOIN CADCLI c"),
        QStringLiteral("    ON c.CL_SEQCLI = PD_CODCLI"),
        QStringLiteral("INNER JOIN CADOP"),
        QStringLiteral("   ON PD_CODOPE = OP_CODIGO"),
        QStringLiteral(" WHERE c.CL_SEQCLI = :Cliente"),
        QStringLiteral(" AND OP_CONSTFAT = 'S' AND"),
        QStringLiteral(" PD_COTACAO = 'N' AND"),
        QStringLiteral(" PD_STATUS NOT IN('CANCELADO', 'SALDOS') AND"),
        QStringLiteral(" PD_DATPED >= :Data - 30"),
    };
    p.parametros = {{QStringLiteral("Data"), contexto_.dataServidor}, {QStringLiteral("Cliente"), contexto_.codCliente}};
    p.exclusao = QStringLiteral("DELETE FROM PEDIDOS_HISTORICO");
    p.insercao = QStringList{
        QStringLiteral("INSERT INTO PEDIDOS_HISTORICO(PD_NUMPED, PD_DESPED, PD_CODCLI, PD_DATPED,"),
        QStringLiteral("       PD_FATURAM, PD_VLRTOT, PD_STATUS, PD_CODVEN,"),
        QStringLiteral("       CLIENTE, PD_NUMNF, PD_VLRNF)"),
        QStringLiteral("VALUES(:PD_NUMPED, :PD_DESPED, :PD_CODCLI, :PD_DATPED,"),
        QStringLiteral("       :PD_FATURAM, :PD_VLRTOT, :PD_STATUS, :PD_CODVEN,"),
        QStringLiteral("       :CLIENTE, :PD_NUMNF, :PD_VLRNF)"),
    };
    p.preparaLigacao = [](const fb::Comando& c) -> LigaLinha {
        return [&c](fb::Comando& i) {
            // Numeric fields keep SQL NULL: a null field binds an empty QVariant, otherwise its
            // real value. CLIENTE does the same with an integer.
            const auto numero = [&c](int n) { return c.campo(n).nulo() ? QVariant() : QVariant(c.campo(n).real()); };
            i.parametro(QStringLiteral("PD_NUMPED"), numero(0));
            i.parametro(QStringLiteral("PD_DESPED"), numero(1));
            i.parametro(QStringLiteral("PD_CODCLI"), numero(2));
            i.parametro(QStringLiteral("PD_DATPED"), c.campo(3).valor());
            i.parametro(QStringLiteral("PD_FATURAM"), c.campo(4).valor());
            i.parametro(QStringLiteral("PD_VLRTOT"), numero(5));
            i.parametro(QStringLiteral("PD_STATUS"), c.campo(6).texto());
            i.parametro(QStringLiteral("PD_CODVEN"), numero(7));
            i.parametro(QStringLiteral("CLIENTE"), c.campo(8).nulo() ? QVariant() : QVariant(c.campo(8).inteiro()));
            i.parametro(QStringLiteral("PD_NUMNF"), numero(9));
            i.parametro(QStringLiteral("PD_VLRNF"), numero(10));
        };
    };
    copia(p);
}

void DownloadDados::produtosAlterados()
{
    // precos selects the short price forms of the query, statements and reader. The catalogue
    // sample just below must be taken before any product is written here, because every written
    // product takes the current discounts and would make the sample agree. When descontosPorLinha
    // is set, the flag stays false and descontosCliente always runs its pass.
    const bool precos = contexto_.variante == VarianteDownload::AtualizacaoPrecos;
    // Per-line discounts are left out: a line no longer listed must go back to the customer's
    // discounts through the customer step's pass over the catalogue.
    if (!regras_.descontosPorLinha)
        catalogoJaTinhaDescontos_ = catalogoTemDescontos(descontosDoCliente());
    CopiaTabela p;
    p.tabela = QStringLiteral("PRODUTOS");
    p.verificando = QStringLiteral("Verificando Produtos:");
    p.atualizando = QStringLiteral("Atualizando Produtos:");
    // Only the full form takes the server time; the price query has no date-dependent text.
    p.consulta = precos ? consultaPrecosAlterados() : consultaProdutosAlterados(contexto_.dataServidor);
    p.okAposConsulta = true;
    p.contagem = contagemProdutos() + QStringList{filtroProdutosAlterados()};
    // Each changed product is one update, or one stale row deleted and one insert.
    p.contagemLimitaEscrita = true;
    // :Alteracao is bound on both the query and the count, so each sees only products changed
    // after the watermark.
    p.parametros = {{QStringLiteral("Alteracao"), contexto_.alteracao}};
    // In the price update the query and the count run unguarded. falhaLinhas stays empty in both
    // forms, so a failed write goes up unguarded.
    if (!precos) {
        p.falhaConsulta = QStringLiteral("Verificação dos Produtos não concluída");
        p.falhaContagem = p.falhaConsulta;
    }
    const QStringList meses = ColunasMeses(contexto_.dataServidor);
    // Runs once per step. It prepares the local statements, one reader over the open query and a
    // server command for a full read by code, all shared with the returned row callable through
    // shared_ptr.
    p.preparaEscrita = [this, precos, meses](const fb::Comando& c) -> EscreveLinha {
        auto escrita = std::make_shared<EscritaProduto>(local_, precos ? atualizacaoPrecoProduto() : atualizacaoCompletaProduto(),
                                                        precos ? insercaoPrecoProduto() : insercaoCompletaProduto());
        auto leitura = std::make_shared<LeituraProduto>(c, meses, regras_,
                                                        precos ? FormaProduto::PrecosCurta : FormaProduto::AtualizacaoCompleta);
        // The price update reads a product it does not know yet in full, by its code.
        auto inteira = std::make_shared<fb::Comando>(servidor_, texto(leituraInteiraPorCodigo(contexto_.dataServidor)));
        // For each row: update by number and stop if a row matched. Otherwise, delete any row
        // holding the same code under another number, then insert. The full update inserts from
        // the changed row itself. The price update reads the product in full by code and inserts
        // nothing when that read returns no row.
        return [this, &c, precos, meses, escrita, leitura, inteira] {
            // Known by its number: updated in place; an update that finds no row makes it new.
            leitura->ligaLinhaAtual(escrita->atualiza);
            ligaDescontosCliente(escrita->atualiza, leitura->linha());
            escrita->atualiza.executa(transacaoLocal_);
            if (escrita->atualiza.linhasAfetadas() > 0)
                return;
            // Column 1 of the changed-row query holds the product code used as COD_PRODUTO.
            const QString codigo = c.campo(1).texto();
            escrita->apagaCodigo.parametro(QStringLiteral("Cod_Produto"), codigo);
            escrita->apagaCodigo.executa(transacaoLocal_);
            if (!precos) {
                leitura->ligaLinhaAtual(escrita->insere);
                ligaDescontosCliente(escrita->insere, leitura->linha());
                escrita->insere.executa(transacaoLocal_);
                return;
            }
            inteira->parametro(QStringLiteral("PR_CODPRO"), codigo);
            // Opened once per product that needs an insert, and closed after it, so it can be
            // opened again for the next code.
            inteira->abre(transacaoServidor_);
            if (!inteira->fim()) {
                const LeituraProduto nova(*inteira, meses, regras_, FormaProduto::PrecosInteira);
                nova.ligaLinhaAtual(escrita->insere);
                ligaDescontosCliente(escrita->insere, nova.linha());
                // The stock of the changed row read first, every other value from the full read.
                escrita->insere.parametro(QStringLiteral("ESTOQUE"), leitura->estoque());
                escrita->insere.executa(transacaoLocal_);
            }
            inteira->fecha();
        };
    };
    copia(p);
}

void DownloadDados::produtosForAlterados()
{
    CopiaTabela p;
    p.tabela = QStringLiteral("PRODUTOS_FOR");
    p.verificando = QStringLiteral("Verificando Produtos For:");
    p.atualizando = QStringLiteral("Atualizando Produtos For:");
    // The changed products lead: the server walks them by its index on ALTERACAO and fetches
    // their codes by key, instead of walking every supplier code of the catalogue (twice, with
    // the count). The filter on FR_FORCOD drops products without a code, so the rows are the same.
    p.consulta = QStringList{
        QStringLiteral("SELECT FR_CODPRO, FR_FORCOD"),
        QStringLiteral("  FROM CADPRO"),
        QStringLiteral(" LEFT JOIN PROFOR"),
        QStringLiteral("   ON FR_CODPRO = PR_CODPRO"),
        filtroCodigosFornecedor(),
        QStringLiteral("   AND Produto IS NOT NULL AND ALTERACAO > :Alteracao"),
    };
    // The count only sizes the progress bar here. contagemLimitaEscrita stays false, so the marker
    // gets -1 for PRODUTOS_FOR.
    p.contagem = QStringList{
        QStringLiteral("SELECT COUNT(FR_CODPRO) as Qtde"),
        QStringLiteral("  FROM CADPRO"),
        QStringLiteral(" LEFT JOIN PROFOR"),
        QStringLiteral("    ON FR_CODPRO = PR_CODPRO"),
        filtroCodigosFornecedor(),
        QStringLiteral("   AND Produto IS NOT NULL AND ALTERACAO > :Alteracao"),
        QStringLiteral("   AND PR_SAIRLISTA = 'S'"),
    };
    p.parametros = {{QStringLiteral("Alteracao"), contexto_.alteracao}};
    p.falhaConsulta = QStringLiteral("Verificação dos Produtos For não concluída");
    p.falhaLinhas = QStringLiteral("Atualização dos Produtos For não concluída");
    // For each product, its first row deletes all its local supplier codes, and later rows of the
    // same product only insert; renovados remembers which products were already cleared in this
    // step. Rows (A,x), (B,y), (A,z) delete A once and B once, then insert x, y and z.
    p.preparaEscrita = [this](const fb::Comando& c) -> EscreveLinha {
        auto apaga = std::make_shared<fb::Comando>(local_, QStringLiteral("DELETE FROM PRODUTOS_FOR WHERE COD_PRODUTO = :COD_PRODUTO"));
        auto insere = std::make_shared<fb::Comando>(local_, texto(insercaoCodigoFornecedor()));
        // The rows of one product need not come together: its old codes go before its first new one.
        auto renovados = std::make_shared<QSet<QString>>();
        return [this, &c, apaga, insere, renovados] {
            const QString produto = c.campo(0).texto();
            if (!renovados->contains(produto)) {
                apaga->parametro(QStringLiteral("COD_PRODUTO"), produto);
                apaga->executa(transacaoLocal_);
                renovados->insert(produto);
            }
            insere->parametro(QStringLiteral("COD_PRODUTO"), produto);
            insere->parametro(QStringLiteral("COD_PRODUTO_FOR"), c.campo(1).texto());
            insere->executa(transacaoLocal_);
        };
    };
    copia(p);
}

// Runs only when the company uses per-line discounts. It replaces CLIENTES_LINHAS with the
// customer's rows from the server, then sets the products of each stored line to that line's seven
// discounts where they differ. It has no count and no guard.
void DownloadDados::descontosLinha()
{
    if (!regras_.descontosPorLinha)
        return;
    fb::Comando servidor(servidor_, texto({
        QStringLiteral("SELECT LC_CODLIN, LC_DESCONTO01, LC_DESCONTO02, LC_DESCONTO03, LC_DESCONTO04,"),
        QStringLiteral("       LC_DESCONTO05, LC_DESCONTO06, LC_DESCONTO07"),
        QStringLiteral("  FROM CADCLI_LINHAS"),
        QStringLiteral(" WHERE LC_CODCLI = :Cliente"),
    }));
    servidor.parametro(QStringLiteral("Cliente"), contexto_.codCliente);
    servidor.abre(transacaoServidor_);
    // Registered after the server query opens and before the delete, with -1 because the whole
    // table is replaced.
    registraEscrita(QStringLiteral("CLIENTES_LINHAS"));
    fb::Comando(local_, QStringLiteral("DELETE FROM CLIENTES_LINHAS")).executa(transacaoLocal_);
    fb::Comando insere(local_, texto({
        QStringLiteral("INSERT INTO CLIENTES_LINHAS(LINHA, CLIENTE, DESCONTO01, DESCONTO02, DESCONTO03,"),
        QStringLiteral("                                       DESCONTO04, DESCONTO05, DESCONTO06, DESCONTO07)"),
        QStringLiteral("               VALUES(:LINHA, :CLIENTE, :DESCONTO01, :DESCONTO02, :DESCONTO03,"),
        QStringLiteral("                                        :DESCONTO04, :DESCONTO05, :DESCONTO06, :DESCONTO07)"),
    }));
    // Same padding as doisDigitos elsewhere: 1 gives DESCONTO01, the parameter names shared by the
    // insert and the assignment text.
    const auto nivel = [](int n) { return QStringLiteral("DESCONTO%1").arg(n, 2, 10, QLatin1Char('0')); };
    for (; !servidor.fim(); servidor.proximo()) {
        insere.parametro(QStringLiteral("LINHA"), servidor.campo(0).inteiro());
        insere.parametro(QStringLiteral("CLIENTE"), contexto_.codCliente);
        for (int n = 1; n <= 7; ++n)
            insere.parametro(nivel(n), servidor.campo(n).real());
        insere.executa(transacaoLocal_);
    }
    servidor.fecha();

    // Reads back the table just filled inside the same local transaction, so it sees exactly the
    // rows inserted above.
    fb::Comando linhas(local_, QStringLiteral(
        "SELECT LINHA, DESCONTO01, DESCONTO02, DESCONTO03, DESCONTO04, DESCONTO05, DESCONTO06, DESCONTO07\n  FROM CLIENTES_LINHAS"));
    fb::Comando atualiza(local_, texto(AtribuicaoDescontosProdutos()
                                       << QStringLiteral(" WHERE LINHA = :Linha") << QStringLiteral("   AND ") + DescontosDiferentes()));
    for (linhas.abre(transacaoLocal_); !linhas.fim(); linhas.proximo()) {
        atualiza.parametro(QStringLiteral("Linha"), linhas.campo(0).inteiro());
        for (int n = 1; n <= 7; ++n)
            atualiza.parametro(nivel(n), linhas.campo(n).real());
        atualiza.executa(transacaoLocal_);
    }
    linhas.fecha();
    progresso_.acrescenta(Ok);
}

void DownloadDados::vezTransportadoras()
{
    fb::Comando contador(local_, texto({QStringLiteral("SELECT QTDE_ATU_CADTRAN"), QStringLiteral("  FROM PARAMETROS")}));
    contador.abre(transacaoLocal_);
    // A counter never set counts as 0, so the turn still comes.
    const int vez = contador.fim() ? 0 : contador.campo(0).inteiro();
    contador.fecha();
    // The counter counts runs: 0 becomes 1, 1 becomes 2, 2 becomes 3, and at 3 the refresh runs
    // and the counter returns to 0. So carriers are refreshed on every fourth run of this step.
    const bool refresca = vez >= 3;
    if (refresca)
        transportadorasAlteradas();
    fb::Comando avanca(local_, QStringLiteral("UPDATE PARAMETROS SET QTDE_ATU_CADTRAN = :Qtde"));
    // Written in the local transaction, so a run that is rolled back also leaves the counter as it
    // was.
    avanca.parametro(QStringLiteral("Qtde"), refresca ? 0 : vez + 1);
    avanca.executa(transacaoLocal_);
}

void DownloadDados::transportadorasAlteradas()
{
    // Upserts every carrier on the server, with no watermark filter and no delete. Each carrier is
    // updated by Transportadora and inserted when no row matched. Both statements are prepared
    // once per step by the factory.
    CopiaTabela p = leituraTransportadoras();
    const QString mascara = contexto_.mascaraTransportadora;
    p.preparaEscrita = [this, mascara](const fb::Comando& c) -> EscreveLinha {
        auto atualiza = std::make_shared<fb::Comando>(local_, texto({
            QStringLiteral("UPDATE TRANSPORTADORAS SET COD_TRANSPORTADORA = :Cod_Transportadora, RAZAO = :Razao,"),
            QStringLiteral("                           FANTASIA = :Fantasia, BAIRRO = :Bairro, CIDADE = :Cidade,"),
            QStringLiteral("                           UF = :Uf, FONE1 = :Fone1"),
            QStringLiteral(" WHERE Transportadora = :Transportadora"),
        }));
        auto insere = std::make_shared<fb::Comando>(local_, texto({
            QStringLiteral("INSERT INTO TRANSPORTADORAS(TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO, FANTASIA, BAIRRO, CIDADE, UF, FONE1)"),
            QStringLiteral("    VALUES(:TRANSPORTADORA, :COD_TRANSPORTADORA, :RAZAO, :FANTASIA, :BAIRRO, :CIDADE, :UF, :FONE1)"),
        }));
        return [this, &c, mascara, atualiza, insere] {
            // The row is bound into both statements every time, so the insert is ready when the
            // update matches nothing.
            for (fb::Comando* q : {atualiza.get(), insere.get()})
                ligaTransportadora(c, mascara, *q);
            atualiza->executa(transacaoLocal_);
            if (atualiza->linhasAfetadas() == 0)
                insere->executa(transacaoLocal_);
        };
    };
    copia(p);
}
