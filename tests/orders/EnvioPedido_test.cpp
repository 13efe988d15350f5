/*
 * Tests the order upload against a real local file and a real server database. Each TEST_F starts
 * from a freshly prepared scenario, sends either through envia or through a hand-built
 * EnvioPedido, and checks the messages shown, the situation returned, the local status and the
 * server rows. Tests that loop over cases on one fixture reset, before each send, the rows or
 * status that the previous case changed. Failures are forced with triggers, a wrong password, a
 * relay that has been cut and the aoPassar hook, and several tests end by checking that
 * RecuperaEnviosInterrompidos finds nothing left prepared.
 */
#include "data/Globais.h"
#include "orders/EnvioPedido.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "tests/orders/EnvioPedidoCenario.h"
#include "tests/sync/ProxyTcp.h"

#include <gtest/gtest.h>

namespace {

using Situacao = ResultadoEnvioPedido::Situacao;

using pedidoTeste::Pergunta;
using pedidoTeste::Sucesso;

// Each term is padded to three digits and the terms are joined by '/': {28, 56} gives "028/056",
// and no terms give an empty string.
TEST(TextoPrazos, ThreeDigitsJoinedBySlash)
{
    EXPECT_EQ(TextoPrazos({28, 56}), QStringLiteral("028/056"));
    EXPECT_EQ(TextoPrazos({30, 60, 90}), QStringLiteral("030/060/090"));
    EXPECT_EQ(TextoPrazos({}), QString());
}

TEST_F(EnvioPedidoTeste, WritesHeaderLinesAccessRowAndCountersAndMarksSent)
{
    MensagensTeste m;
    m.respondePergunta(true);
    // respondePergunta(true) answers yes to the confirmation, whose text Pergunta comes first in
    // the message list.
    EXPECT_EQ(envia(m).situacao, Situacao::Enviado);
    EXPECT_EQ(m.textos(), (QStringList{Pergunta, Sucesso}));
    EXPECT_EQ(status(), QStringLiteral("Enviado"));

    // PEDIDO_SRV is read from the local row after the send, and the expected header and line rows
    // embed it as PEDIDO_REP, tying both sides to one number.
    const int pedidoSrv = apoio::valor(c.dbCorvanta, QStringLiteral("SELECT PEDIDO_SRV FROM PEDIDOS WHERE PEDIDO = 10")).toInt();
    // The expected header shows the conversions: COD_PEDIDO "000123" becomes 123, customer row 5
    // becomes its code 77, representative 7 becomes 42, carrier 3 becomes 9, EMISSAO loses its
    // milliseconds, and terms 28 and 56 become "028/056", with the single OS term as "030".
    EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral(
                  "SELECT PD_NUMPED, PD_DESPED, TIPO, PD_CODCLI, PD_VLRTOT, PD_DATPED, PD_CODVEN, PD_CODTRA, PD_CODFAT,"
                  " PD_OBS, PD_STATUS, PD_JALIST, PD_CODTEL, PD_COTACAO, PEDIDO, PD_CONPAG, PD_CONDPAGOS,"
                  " PD_COMPLEMENTO, PD_RETIRA, PD_PICADO, PD_TIPOFRETE, PEDIDO_REP, NOME_COMPUTADOR, CN_RAZAO, CN"
                  " FROM CADPED_REP")).join(QLatin1Char('\n')).toStdString(),
              (QStringList{QStringLiteral("123|1|C|77|150.5000|2026-03-04T10:11:12.000|42|9|12345|Atenção: entrega só à tarde|"
                                          "EXTERNO|N|0|S|10|028/056|030|N|S|N|CIF|%1|LOJA-01|<null>|F").arg(pedidoSrv)}).join(QLatin1Char('\n')).toStdString());
    // On each line, PRECO_LIQUIDO 9, PRECONF 9.5 and PRECOOS 8.5 become IT_VLRLIQ, IT_VLRNF and
    // IT_VLROS, and the two discounts travel as they are.
    EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral(
                  "SELECT IT_NUMPED, IT_DESPED, IT_CODPRO, IT_DESC01, IT_DESC17, IT_QTDPED, IT_PREUNI, PEDIDO, IT_QTDNF,"
                  " IT_QTDOS, IT_VLRLIQ, IT_VLRNF, IT_VLROS, PEDIDO_REP, REPRESENTANTE FROM CADITE_REP ORDER BY IT_CODPRO")),
              (QStringList{QStringLiteral("123|1|PC-1|5|1.5|2|10.0000|10|1|1|9.0000|9.5000|8.5000|%1|42").arg(pedidoSrv),
                           QStringLiteral("123|1|PC-2|5|1.5|2|10.0000|10|1|1|9.0000|9.5000|8.5000|%1|42").arg(pedidoSrv),
                           QStringLiteral("123|1|PC-3|5|1.5|2|10.0000|10|1|1|9.0000|9.5000|8.5000|%1|42").arg(pedidoSrv)}));
    // One access row for shop 1234, counting one order and carrying the input's version and
    // station name and the order's product total of 150.5.
    EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral(
                  "SELECT CLIENTE, QTDE_PEDIDOS, VERSAO, OBS, NOME_COMPUTADOR, REPRESENTANTE, V_PRODUTOS, TIPO FROM CADVEN_ACESSO")),
              QStringList{QStringLiteral("1234|1|10.02.013|Envio de Pedido - Teste 12/05/2023|ESTACAO|42|150.5000|C")});
    // GEN_ID with step 0 reads a generator without moving it, so this requires the server counters
    // of shop 1234 to end equal to the local generators.
    EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral("SELECT PEDIDO_SRV, PEDIDO_ITEM_SRV FROM CADCLI WHERE CL_SEQCLI = 1234")),
              apoio::linhas(c.dbCorvanta, QStringLiteral("SELECT GEN_ID(PEDIDO_SRV, 0), GEN_ID(PEDIDO_ITEM_SRV, 0) FROM RDB$DATABASE")));
    // The item numbers on the server are each line's own.
    EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral("SELECT PEDIDO_ITEM, PEDIDO_ITEM_REP FROM CADITE_REP ORDER BY PEDIDO_ITEM")),
              apoio::linhas(c.dbCorvanta, QStringLiteral("SELECT PEDIDO_ITEM, PEDIDO_ITEM_SRV FROM PEDIDOS_ITENS ORDER BY PEDIDO_ITEM")));

    // The second send has no answer set and is refused before the confirmation: the order is now
    // "Enviado", so only the already-sent text appears and the server still holds one header.
    MensagensTeste segunda;
    EXPECT_EQ(envia(segunda).situacao, Situacao::Recusado);
    EXPECT_EQ(segunda.textos(), QStringList{QStringLiteral("Pedido já enviado para CASTOVA")});
    EXPECT_EQ(noServidor("CADPED_REP"), 1);
}

TEST_F(EnvioPedidoTeste, RefusalsBeforeWritingLeaveEverythingAsItWas)
{
    struct Caso
    {
        const char* nome;
        QStringList preparo;
        QStringList esperadas;
    };
    const Caso casos[] = {
        {"customer 0", {QStringLiteral("UPDATE PEDIDOS SET CLIENTE = 0")},
         {QStringLiteral("Pedido N. 000123 sem Cliente informado"), QStringLiteral("Incluir Cliente no Pedido antes do envio")}},
        {"new customer without name", {QStringLiteral("UPDATE PEDIDOS SET CN = 'T', CN_RAZAO = ''")},
         {QStringLiteral("Pedido N. 000123 sem Cliente informado"), QStringLiteral("Incluir Cliente no Pedido antes do envio")}},
        {"cancelled", {QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Cancelado'")}, {QStringLiteral("Pedido já enviado para CASTOVA")}},
    };
    // Each case breaks the order, expects a refusal with no confirmation, then restores customer
    // 5, CN 'F' and "Digitado" so the next case starts from a valid order.
    for (const Caso& caso : casos) {
        apoio::executa(c.dbCorvanta, caso.preparo);
        MensagensTeste m;
        // A "Cancelado" order gets the same refusal text as one already sent.
        EXPECT_EQ(envia(m).situacao, Situacao::Recusado) << caso.nome;
        EXPECT_EQ(m.textos(), caso.esperadas) << caso.nome;
        apoio::executa(c.dbCorvanta, {QStringLiteral("UPDATE PEDIDOS SET CLIENTE = 5, CN = 'F', STATUS = 'Digitado'")});
    }
    // With no internet the send is refused before the confirmation. The flag is set back
    // afterwards so the remaining cases reach the server.
    plataforma.internet = false;
    MensagensTeste semInternet;
    EXPECT_EQ(envia(semInternet).situacao, Situacao::Recusado);
    EXPECT_EQ(semInternet.textos(), QStringList{QStringLiteral("Conexão com Internet Inexistente")});
    plataforma.internet = true;

    // A required client version in CONTROLE other than the input's is refused only after the user
    // confirms. Clearing CT_VERSAO_CLI afterwards lets the password case get past that check.
    apoio::executa(c.dbServer, {QStringLiteral("UPDATE CONTROLE SET CT_VERSAO_CLI = '10.02.014'")});
    MensagensTeste versao;
    versao.respondePergunta(true);
    EXPECT_EQ(envia(versao).situacao, Situacao::Recusado);
    EXPECT_EQ(versao.textos(), (QStringList{Pergunta, QStringLiteral("Existe uma atualização obrigatória do sistema. Favor providenciar a atualização.")}));
    apoio::executa(c.dbServer, {QStringLiteral("UPDATE CONTROLE SET CT_VERSAO_CLI = ''")});

    // entrada is not restored here because this is the last case before the final checks.
    entrada.senhaUsuario = QStringLiteral("FFFF");
    MensagensTeste senha;
    senha.respondePergunta(true);
    EXPECT_EQ(envia(senha).situacao, Situacao::Recusado);
    EXPECT_EQ(senha.textos(), (QStringList{Pergunta, QStringLiteral("Usuário ou Senha não localizado"),
                                           QStringLiteral("Entre em contato com o nosso suporte")}));

    // Every refusal above leaves the local status and the server tables as they were.
    EXPECT_EQ(status(), QStringLiteral("Digitado"));
    EXPECT_EQ(noServidor("CADPED_REP"), 0);
    EXPECT_EQ(noServidor("CADVEN_ACESSO"), 0);
}

// The header already there names its customer by code as text: a registered one (as typed or
// zero-padded) or none at all for a customer typed into the order.
TEST_F(EnvioPedidoTeste, OrderAlreadyOnTheServerFromThisStationIsNotWrittenAgain)
{
    const struct
    {
        const char* caso;
        const char* codCli;
        const char* cn;
        const char* cliente;
    } casos[] = {
        {"registered customer", "77", "F", "CLIENTE DA LOJA"},
        {"registered customer, zero-padded code", "000077", "F", "CLIENTE DA LOJA"},
        {"customer typed into the order", "", "T", ""},
    };
    // The local PEDIDO_SRV is placed into the fake server header below, so together with number
    // 123 and this station's name the send treats that header as this order.
    const int pedidoSrv = apoio::valor(c.dbCorvanta, QStringLiteral("SELECT PEDIDO_SRV FROM PEDIDOS WHERE PEDIDO = 10")).toInt();
    for (const auto& caso : casos) {
        // Each case replaces the header, so exactly one is present and only its customer code and
        // CN differ between cases.
        apoio::executa(c.dbServer, {QStringLiteral("DELETE FROM CADPED_REP"),
                                    QStringLiteral("INSERT INTO CADPED_REP (PD_NUMPED, PD_CODCLI, PEDIDO_REP, NOME_COMPUTADOR, CN)"
                                                   " VALUES (123, '%1', %2, 'LOJA-01', '%3')")
                                        .arg(QLatin1String(caso.codCli))
                                        .arg(pedidoSrv)
                                        .arg(QLatin1String(caso.cn))});
        // CN_RAZAO is filled in every case, yet the expected message shows the registered name for
        // CN 'F' (with "77" or "000077" alike) and nothing for CN 'T'. The name shown therefore
        // comes from the server's customer code, not from the local row.
        apoio::executa(c.dbCorvanta, {QStringLiteral("UPDATE PEDIDOS SET CN = '%1', CN_RAZAO = 'OFICINA NOVA LTDA'")
                                          .arg(QLatin1String(caso.cn))});
        MensagensTeste m;
        m.respondePergunta(true);
        EXPECT_EQ(envia(m).situacao, Situacao::Recusado) << caso.caso;
        // The refusal shows the number with seven digits, while the confirmation shows six.
        EXPECT_EQ(m.textos(), (QStringList{Pergunta, QStringLiteral("Pedido No. 0000123 já enviado. Cliente: %1. Verificar na CASTOVA")
                                                         .arg(QString::fromUtf8(caso.cliente))}))
            << caso.caso;
        // Even though it is refused after the user confirms, the order stays "Digitado" and no
        // lines or access row are added.
        EXPECT_EQ(status(), QStringLiteral("Digitado")) << caso.caso;
        EXPECT_EQ(noServidor("CADPED_REP"), 1) << caso.caso;
        EXPECT_EQ(noServidor("CADITE_REP"), 0) << caso.caso;
        EXPECT_EQ(noServidor("CADVEN_ACESSO"), 0) << caso.caso;
    }
}

TEST_F(EnvioPedidoTeste, UnreachableServerLocationFallsBackToTheAlternate)
{
    // A relay that is cut at once gives a port where nothing answers. BancoServidor and c's
    // connection both use that port, while the alternate location still names the real server.
    ProxyTcp desligado(pedidoTeste::portaDe(servidor.localizacao()));
    desligado.corta();
    const QString inalcancavel = pedidoTeste::viaPorta(servidor.localizacao(), desligado.porta());
    Globais::atual().BancoServidor = inalcancavel;
    c.dbServer.defineBanco(inalcancavel);
    // The Digitacao variant with a customer chosen on screen sends without asking, so only the
    // success message is expected.
    entrada.variante = EntradaEnvioPedido::Variante::Digitacao;
    entrada.clienteTela = 5;
    MensagensTeste m;
    EXPECT_EQ(envia(m).situacao, Situacao::Enviado);
    EXPECT_EQ(m.textos(), QStringList{Sucesso});
    // After the fallback, c's server connection is left pointing at the alternate location, and
    // later reads go there.
    EXPECT_EQ(c.dbServer.parametros().banco, servidor.localizacao());
    EXPECT_EQ(noServidor("CADPED_REP"), 1);
}

TEST_F(EnvioPedidoTeste, NewCustomerAndCashOrderRowsOnTheServer)
{
    const struct
    {
        const char* caso;
        QString preparo;
        QString esperada;
    } casos[] = {
        {"new customer: its columns travel, no customer code",
         QStringLiteral("UPDATE PEDIDOS SET CN = 'T', CN_RAZAO = 'OFICINA NOVA LTDA', CN_ENDERECO = 'RUA A', CN_BAIRRO = 'CENTRO',"
                        " CN_CEP = '01001000', CN_NUMERO = '12', CN_FIS_JUR = 'J', CN_CNPJ = '11222333000181', CN_CIDADE = 'SÃO PAULO',"
                        " CN_UF = 'SP', CN_EMAIL = 'compras@oficina.com.br'"),
         QStringLiteral("|CADASTRO|028/056|T|OFICINA NOVA LTDA|RUA A|CENTRO|01001000|12|J|11222333000181|SÃO PAULO|SP|compras@oficina.com.br")},
        {"registered customer: new-customer columns stay empty even when the order holds some",
         QStringLiteral("UPDATE PEDIDOS SET CN = 'F', CN_RAZAO = 'RESTO DE DIGITAÇÃO'"),
         QStringLiteral("77|EXTERNO|028/056|F|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>")},
        {"cash order", QStringLiteral("UPDATE PEDIDOS SET AVISTA = 'T', CONPAG = 'AV'"),
         QStringLiteral("77|EXTERNO|AV|F|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>")},
        {"cash box ticked but another payment code: the terms travel",
         QStringLiteral("UPDATE PEDIDOS SET AVISTA = 'T', CONPAG = '30'"),
         QStringLiteral("77|EXTERNO|028/056|F|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>")},
    };
    for (const auto& caso : casos) {
        // Before each case the server rows are cleared and the order is reset to unsent,
        // registered customer, not cash and no payment code, so no case inherits another's
        // columns.
        apoio::executa(c.dbServer, {QStringLiteral("DELETE FROM CADITE_REP"), QStringLiteral("DELETE FROM CADPED_REP")});
        apoio::executa(c.dbCorvanta, {QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Digitado', CN = 'F', AVISTA = 'F', CONPAG = NULL"),
                                      caso.preparo});
        MensagensTeste m;
        m.respondePergunta(true);
        EXPECT_EQ(envia(m).situacao, Situacao::Enviado) << caso.caso;
        // Expected rows: a new customer sends an empty customer code, status CADASTRO and its CN_
        // columns; a registered one sends 77 and EXTERNO with null CN_ columns; only CONPAG "AV"
        // replaces the terms, while "30" with AVISTA set still sends "028/056".
        EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral(
                      "SELECT PD_CODCLI, PD_STATUS, PD_CONPAG, CN, CN_RAZAO, CN_ENDERECO, CN_BAIRRO, CN_CEP, CN_NUMERO,"
                      " CN_FIS_JUR, CN_CNPJ, CN_CIDADE, CN_UF, CN_EMAIL FROM CADPED_REP")),
                  QStringList{caso.esperada})
            << caso.caso;
    }
}

TEST_F(EnvioPedidoTeste, FailedStepShowsItsMessageAndLeavesBothSidesUntouched)
{
    // Each trigger body raises E_RECUSA, so the guarded insert or update fails inside the upload.
    const QString recusa = QStringLiteral("AS BEGIN EXCEPTION E_RECUSA; END");
    const struct
    {
        const char* caso;
        bool noServidor;
        QString gatilho;
        QString mensagem;
    } casos[] = {
        {"header insert refused", true, QStringLiteral("CREATE TRIGGER T_RECUSA FOR CADPED_REP BEFORE INSERT ") + recusa,
         QStringLiteral("Atualização do Pedido não concluída")},
        {"line insert refused", true, QStringLiteral("CREATE TRIGGER T_RECUSA FOR CADITE_REP BEFORE INSERT ") + recusa,
         QStringLiteral("Atualização do Pedido não concluída")},
        {"access log refused", true, QStringLiteral("CREATE TRIGGER T_RECUSA FOR CADVEN_ACESSO BEFORE INSERT ") + recusa,
         QStringLiteral("Data de Atualização no Servidor não concluída")},
        {"counters refused", true, QStringLiteral("CREATE TRIGGER T_RECUSA FOR CADCLI BEFORE UPDATE ") + recusa,
         QStringLiteral("Atualização do ID do Cliente não concluída")},
        {"local status refused", false, QStringLiteral("CREATE TRIGGER T_RECUSA FOR PEDIDOS BEFORE UPDATE ") + recusa,
         QStringLiteral("Atualização do Pedido não concluída")},
    };
    // The exception is created on both databases because the cases put their triggers on either
    // one.
    for (fb::Conexao* banco : {&c.dbServer, &c.dbCorvanta})
        apoio::executa(*banco, {QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'")});
    // The local snapshot is taken once; each case, including the refused local status update, must
    // leave the database exactly as it was.
    const QStringList antesLocal = apoio::fotografiaLocal(c.dbCorvanta);
    for (const auto& caso : casos) {
        fb::Conexao& banco = caso.noServidor ? c.dbServer : c.dbCorvanta;
        apoio::executa(banco, {caso.gatilho});
        MensagensTeste m;
        m.respondePergunta(true);
        EXPECT_EQ(envia(m).situacao, Situacao::Falhou) << caso.caso;
        EXPECT_EQ(m.textos(), (QStringList{Pergunta, caso.mensagem, QStringLiteral("Entre em contato com o nosso suporte")}))
            << caso.caso;
        // The trigger is dropped right after its send, so neither the next case nor the final send
        // meets it.
        apoio::executa(banco, {QStringLiteral("DROP TRIGGER T_RECUSA")});

        EXPECT_EQ(apoio::fotografiaLocal(c.dbCorvanta), antesLocal) << caso.caso;
        for (const char* tabela : {"CADPED_REP", "CADITE_REP", "CADVEN_ACESSO"})
            EXPECT_EQ(noServidor(tabela), 0) << caso.caso << " " << tabela;
        // The shop counters stay "0|0", so even the CADCLI update case leaves no counter step
        // behind.
        EXPECT_EQ(apoio::linhas(c.dbServer, QStringLiteral("SELECT PEDIDO_SRV, PEDIDO_ITEM_SRV FROM CADCLI WHERE CL_SEQCLI = 1234")),
                  QStringList{QStringLiteral("0|0")})
            << caso.caso;
        // A recovery count of 0 means no half of the failed upload was left prepared.
        EXPECT_EQ(RecuperaEnviosInterrompidos(c), 0) << caso.caso << ": nothing may be left prepared";
    }
    MensagensTeste depois;
    depois.respondePergunta(true);
    // With every trigger gone, the same order still sends, so no case left it blocked.
    EXPECT_EQ(envia(depois).situacao, Situacao::Enviado);
}

// A password value the server cannot even compare (longer than its column) is a database error
// of the shop's re-check, not a wrong password.
TEST_F(EnvioPedidoTeste, DatabaseErrorInTheShopsRecheckNamesThatStep)
{
    entrada.senhaUsuario = QString(101, QLatin1Char('A'));
    MensagensTeste m;
    m.respondePergunta(true);
    // This check failure ends as Falhou with its own step message, not as the Recusado of a wrong
    // password.
    EXPECT_EQ(envia(m).situacao, Situacao::Falhou);
    EXPECT_EQ(m.textos(), (QStringList{Pergunta, QStringLiteral("Verificação do Cliente não concluída"),
                                       QStringLiteral("Entre em contato com o nosso suporte")}));
    EXPECT_EQ(status(), QStringLiteral("Digitado"));
    EXPECT_EQ(noServidor("CADPED_REP"), 0);
    // Nothing was written or left prepared by the failed check.
    EXPECT_EQ(RecuperaEnviosInterrompidos(c), 0);
}

// Stops the upload at a point of its own, as a killed process would stop there.
struct Parada
{
    // Thrown from the hook so that envia leaves at the chosen stage; the field only records which
    // stage that was.
    EtapaEnvio etapa;
};

TEST_F(EnvioPedidoTeste, StopBetweenTheCommitsEndsSentOnceOrUnsentAndResendable)
{
    // After the server insert nothing is prepared, so nothing is recovered and the order is
    // unsent. After the local prepare, one prepared transaction is rolled back and the order is
    // unsent. After the server commit, one is committed and the order is sent once.
    const struct { EtapaEnvio etapa; const char* statusDepois; int noServidorDepois; } casos[] = {
        {EtapaEnvio::ServidorGravado, "Digitado", 0},
        {EtapaEnvio::LocalPreparado, "Digitado", 0},
        {EtapaEnvio::ServidorConfirmado, "Enviado", 1},
    };
    for (const auto& caso : casos) {
        // Server rows and the local status are reset, so each case starts from an unsent order.
        apoio::executa(c.dbServer, {QStringLiteral("DELETE FROM CADPED_REP"), QStringLiteral("DELETE FROM CADITE_REP")});
        apoio::executa(c.dbCorvanta, {QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Digitado'")});
        {
            // A separate Compartilhados holds the dying send's connections and transactions, so
            // closing them leaves c open for the recovery and the resend.
            Compartilhados morto;
            morto.dbCorvanta.defineBanco(local.caminho());
            morto.dbServer.defineBanco(servidor.localizacao());
            morto.dbServer.defineSenha(Rig::instancia().fbSenha());
            MensagensTeste m;
            m.respondePergunta(true);
            EnvioPedido envio(morto, m);
            envio.aoPassar = [&](EtapaEnvio etapa) {
                if (etapa != caso.etapa)
                    return;
                // What the engine makes of a dead process: what was prepared waits in limbo,
                // everything else is rolled back.
                if (etapa == EtapaEnvio::ServidorGravado)
                    morto.TransacaoLocal.rollback();
                else
                    morto.TransacaoLocal.abandona();
                // At ServidorConfirmado the server has already committed, and the case expects its
                // header to remain after this rollback.
                morto.TransacaoServidor.rollback();
                morto.dbServer.fecha();
                morto.dbCorvanta.fecha();
                throw Parada{etapa};
            };
            EXPECT_THROW(envio.envia(entrada), Parada);
        }
        // Only the stages that left a local transaction prepared give a recovered count of 1.
        EXPECT_EQ(RecuperaEnviosInterrompidos(c), caso.etapa == EtapaEnvio::ServidorGravado ? 0 : 1);
        EXPECT_EQ(status(), QString::fromLatin1(caso.statusDepois)) << int(caso.etapa);
        EXPECT_EQ(noServidor("CADPED_REP"), caso.noServidorDepois) << int(caso.etapa);

        MensagensTeste de_novo;
        de_novo.respondePergunta(true);
        const Situacao s = envia(de_novo).situacao;
        // A resend is refused when the recovery found the order on the server and succeeds
        // otherwise; either way the end state is one header, three lines and "Enviado".
        EXPECT_EQ(s, caso.noServidorDepois ? Situacao::Recusado : Situacao::Enviado) << int(caso.etapa);
        EXPECT_EQ(status(), QStringLiteral("Enviado"));
        EXPECT_EQ(noServidor("CADPED_REP"), 1);
        EXPECT_EQ(noServidor("CADITE_REP"), 3);
    }
}

class EnvioPedidoGrande : public EnvioPedidoTeste
{
protected:
    // 500 lines, where a round trip per line would stand far above the bound the test allows.
    int linhas() const override { return 500; }
};

// Through a relay that counts the client's round trips: a line-by-line upload would make at least
// one per line, and lines in blocks of their own at least one per block. The lines go packed with
// the header, so the whole upload is the transaction's start, the block's prepare, execute and
// fetch, and the commit.
TEST_F(EnvioPedidoGrande, FiveHundredLinesAllArriveInAFewRequests)
{
    ProxyTcp proxy(pedidoTeste::portaDe(servidor.localizacao()));
    Globais::atual().BancoServidor = Globais::atual().BancoServidorAlternativo =
        pedidoTeste::viaPorta(servidor.localizacao(), proxy.porta());
    c.dbServer.defineBanco(Globais::atual().BancoServidor);
    // The connection is opened before the count is taken, so the attach's own round trips are not
    // counted.
    c.dbServer.abre();
    // As the order screen sends a new order: the price check, with round trips of its own, is not
    // part of the upload.
    EntradaEnvioPedido entrada = pedidoTeste::entrada();
    entrada.variante = EntradaEnvioPedido::Variante::Digitacao;
    entrada.clienteTela = 5;
    MensagensTeste m;
    const int antes = proxy.idasDosClientes();
    EXPECT_EQ(EnvioPedido(c, m).envia(entrada).situacao, Situacao::Enviado);
    EXPECT_EQ(m.textos(), QStringList{Sucesso});
    // At most 5 client round trips for the whole upload of 500 lines.
    EXPECT_LE(proxy.idasDosClientes() - antes, 5);
    EXPECT_EQ(noServidor("CADITE_REP"), 500);
    // 500 distinct PEDIDO_ITEM_REP values mean that every line got its own item number.
    EXPECT_EQ(apoio::valor(c.dbServer, QStringLiteral("SELECT COUNT(DISTINCT PEDIDO_ITEM_REP) FROM CADITE_REP")).toInt(), 500);
}

} // namespace
