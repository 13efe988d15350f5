/*
 * Adds the demo shop's day-to-day movement to a database being filled inside the caller's open
 * transaction: seven open receivable bills spread around the reference day, six invoiced orders,
 * two warranty cases with their items, a flag on CONTROLE, and a trigger on CADVEN_ACESSO. Each
 * insert is one Comando whose parameters are rebound and executed once per row, all through the
 * same transaction, so none of it lands unless the caller commits. The warranty items point at
 * order 53001 and at products found by offset from the lowest PRODUTO, so they are inserted only
 * if those rows are already in that transaction.
 */
#include "sync/demo/MovimentoDemo.h"

#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Transacao.h"
#include "sync/demo/GeradorDemo.h"

void AcrescentaMovimentoDemo(fb::Conexao& servidor, fb::Transacao& transacao, const ParametrosDemo& p)
{
    fb::Comando titulo(servidor, QStringLiteral(
        "INSERT INTO CADDOC (CR_NUMDOC, CR_DESDOB, CR_CODCLI, CR_DATEMI, CR_DATVEN, CR_VLRDOC, CR_DATPG1, CR_TIPO) "
        "VALUES (:Numero, '1', :Cliente, :Emissao, :Vencimento, :Valor, NULL, 'R')"));
    // Days past due at the reference day: some beyond the tolerance, some inside it, some not due.
    const int atrasos[] = {42, 21, 12, 6, 2, -8, -25};
    // Bill numbers run from NF470001 to NF470007, one per entry of atrasos, because numero is
    // incremented before each use.
    int numero = 470000;
    for (const int atraso : atrasos) {
        // A positive delay puts the due date before the reference day: for 42 the bill fell due 42
        // days earlier and was issued 28 days before that, 70 days back.
        const QDate vencimento = p.referencia.addDays(-atraso);
        titulo.parametro(QStringLiteral("Numero"), QStringLiteral("NF%1").arg(++numero));
        titulo.parametro(QStringLiteral("Cliente"), ClienteDemo);
        titulo.parametro(QStringLiteral("Emissao"), vencimento.addDays(-28));
        titulo.parametro(QStringLiteral("Vencimento"), vencimento);
        // The value grows with the absolute delay: 42 gives 180 + 37.5 × 42 = 1755, and -8 gives
        // 180 + 300 = 480.
        titulo.parametro(QStringLiteral("Valor"), 180.0 + 37.5 * atraso * (atraso < 0 ? -1 : 1));
        titulo.executa(transacao);
    }

    fb::Comando pedido(servidor, QStringLiteral(
        "INSERT INTO CADPED (PD_NUMPED, PD_DESPED, PD_CODCLI, PD_DATPED, PD_FATURAM, PD_VLRTOT, PD_STATUS, PD_CODVEN, "
        "PD_NUMNF, PD_VLRNF, PD_CODOPE, PD_COTACAO) VALUES (:Numero, 1, :Cliente, :Data, :Faturamento, :Total, "
        "'FATURADO', 101, :Nota, :Total, 1, 'N')"));
    // Six orders three days apart: n = 1 is dated three days before the reference day, invoiced
    // the next day, numbered 53001 with invoice 89001 and total 535.25; n = 6 lies 18 days back
    // with total 1111.5. The same :Total fills both the order value and the invoice value.
    for (int n = 1; n <= 6; ++n) {
        const QDate data = p.referencia.addDays(-3 * n);
        pedido.parametro(QStringLiteral("Numero"), 53000 + n);
        pedido.parametro(QStringLiteral("Cliente"), ClienteDemo);
        pedido.parametro(QStringLiteral("Data"), data);
        pedido.parametro(QStringLiteral("Faturamento"), data.addDays(1));
        pedido.parametro(QStringLiteral("Total"), 420.0 + 115.25 * n);
        pedido.parametro(QStringLiteral("Nota"), 89000 + n);
        pedido.executa(transacao);
    }

    // Two warranty cases of the demo shop, one closed and one still open, so the warranty button
    // has a report to show. Their items name products of the catalogue, whatever its size.
    fb::Comando sac(servidor, QStringLiteral(
        "INSERT INTO SAC (SC_NUMSAC, SC_CODCLI, SC_DATA, SC_FINDATA, SC_STATUS) "
        "VALUES (:Numero, :Cliente, :Abertura, :Encerramento, :Status)"));
    struct Caso
    {
        int numero;
        int diasAbertura;
        int diasEncerramento; // 0: still open
        const char* status;
    };
    // Case 7101 opened 40 days before the reference day at 09:30 and closed 25 days before at
    // 16:00; case 7102 opened 6 days before and gets an empty QVariant for its closing time.
    for (const Caso& caso : {Caso{7101, 40, 25, "ENCERRADO"}, Caso{7102, 6, 0, "EM ANÁLISE"}}) {
        sac.parametro(QStringLiteral("Numero"), caso.numero);
        sac.parametro(QStringLiteral("Cliente"), ClienteDemo);
        sac.parametro(QStringLiteral("Abertura"), QDateTime(p.referencia.addDays(-caso.diasAbertura), QTime(9, 30)));
        if (caso.diasEncerramento > 0)
            sac.parametro(QStringLiteral("Encerramento"), QDateTime(p.referencia.addDays(-caso.diasEncerramento), QTime(16, 0)));
        else
            sac.parametro(QStringLiteral("Encerramento"), QVariant());
        sac.parametro(QStringLiteral("Status"), QString::fromUtf8(caso.status));
        sac.executa(transacao);
    }
    // The INSERT ... SELECT finds the product by its offset from the lowest PRODUTO, so an offset
    // with no matching row inserts nothing rather than failing.
    fb::Comando item(servidor, QStringLiteral(
        "INSERT INTO SACITENS (IS_NUMSAC, IS_CODPRO, IS_QTDE, IS_STATUS, IS_OCORRENCIA, IS_NUMPED, IS_DESPED, "
        "IS_SOLUCAO, IS_QTDNFRECU, IS_QTDNFLIB) "
        "SELECT :Sac, PR_CODPRO, :Qtde, :Status, :Ocorrencia, :Pedido, 1, :Solucao, :Recusada, :Liberada "
        "FROM CADPRO WHERE PRODUTO = (SELECT MIN(PRODUTO) FROM CADPRO) + :Deslocamento"));
    struct Item
    {
        int sac;
        int deslocamento;
        double quantidade;
        const char* status;
        const char* ocorrencia;
        const char* solucao;
        double recusada;
        double liberada;
    };
    const Item itens[] = {
        {7101, 3, 2, "Crédito concedido", "Ruído na frenagem", "CREDITO", 0, 2},
        {7101, 11, 1, "Sem defeito constatado", "Vazamento", "DEVOLVIDO", 1, 0},
        {7102, 7, 4, "Aguardando laudo do fabricante", "Desgaste prematuro", "", 0, 0},
    };
    for (const Item& i : itens) {
        item.parametro(QStringLiteral("Sac"), i.sac);
        item.parametro(QStringLiteral("Deslocamento"), i.deslocamento);
        item.parametro(QStringLiteral("Qtde"), i.quantidade);
        item.parametro(QStringLiteral("Status"), QString::fromUtf8(i.status));
        item.parametro(QStringLiteral("Ocorrencia"), QString::fromUtf8(i.ocorrencia));
        // Every item cites order 53001 with sequence 1, the first order inserted above.
        item.parametro(QStringLiteral("Pedido"), 53001);
        item.parametro(QStringLiteral("Solucao"), QString::fromUtf8(i.solucao));
        item.parametro(QStringLiteral("Recusada"), i.recusada);
        item.parametro(QStringLiteral("Liberada"), i.liberada);
        item.executa(transacao);
    }

    // The demo's file folder publishes a signed launcher archive, so every update fetches it.
    fb::Comando(servidor, QStringLiteral("UPDATE CONTROLE SET CT_ATUALIZA_ACESSO_CLIENTE = 'T'")).executa(transacao);

    // Each sign-in or update logged by a shop reprices 25 products after the newest change the
    // shop has seen, so the next update has them to fetch.
    fb::Comando gatilho(servidor);
    // The trigger stamps the repriced rows one second after the newest ALTERACAO, or after the
    // current time if that is later, so they sort after anything a shop has already fetched. Which
    // products change depends on the current second: one PRODUTO in every 120 consecutive values
    // matches the MOD test. An access logged with OBS 'Bloqueado' reprices nothing.
    gatilho.defineSqlLiteral(QStringLiteral(
        "CREATE TRIGGER DEMO_REAJUSTE FOR CADVEN_ACESSO AFTER INSERT AS\n"
        "DECLARE VARIABLE marca TIMESTAMP;\n"
        "BEGIN\n"
        "  IF (NEW.OBS <> 'Bloqueado') THEN\n"
        "  BEGIN\n"
        "    SELECT MAXVALUE(MAX(ALTERACAO), CURRENT_TIMESTAMP) FROM CADPRO INTO :marca;\n"
        "    UPDATE CADPRO SET PR_PRECO = PR_PRECO * 1.015, ALTERACAO = DATEADD(1 SECOND TO :marca)\n"
        "     WHERE PRODUTO IS NOT NULL AND MOD(PRODUTO + CAST(EXTRACT(SECOND FROM CURRENT_TIMESTAMP) AS INTEGER), 120) = 0;\n"
        "  END\n"
        "END"));
    // The trigger is created in the same transaction as the data, so it exists only once the
    // caller commits.
    gatilho.executa(transacao);
}
