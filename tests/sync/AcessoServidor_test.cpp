/*
 * Signs in against a copy of the installed local database and a small distributor prepared on the
 * rig's server, then checks the result, the local rows, the server's access log and the progress
 * texts. Each test starts from a freshly filled server; entra builds the engine's own connections
 * on every call, so the test's connections to the same files can read the outcome afterwards. The
 * refusal cases are run once for each set of credentials, and the later tests cover missing
 * internet, the wipe order, time precision, the order counters and a link broken mid-download.
 */
#include "data/Globais.h"
#include "data/Compartilhados.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "sync/AcessoServidor.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ProgressoTeste.h"
#include "tests/sync/ProxyTcp.h"
#include "tests/sync/ServidorPequeno.h"

#include <gtest/gtest.h>

namespace {

// Second line of the message shown when the order counters cannot be brought over.
const QString Suporte = QStringLiteral("Entre em contato com o nosso suporte");

// The server sign-in on a copy of the installed local database and a small distributor on the
// rig's server; the engine runs on connections of its own, as on the worker thread.
class AcessoServidorTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        servidorPequeno::preenche(servidor.conexao());
        // Filled before the server settings are pointed at it, so even the first sign-in finds the
        // distributor complete.
        apontaServidor(servidor.localizacao());
    }

    void apontaServidor(const QString& localizacao)
    {
        // Both the main and the alternative server name the same place, so a fallback cannot reach
        // another database.
        Globais::atual().BancoServidor = localizacao;
        Globais::atual().BancoServidorAlternativo = localizacao;
    }

    // The defaults are the small distributor's valid account; refusal tests pass other
    // credentials.
    ResultadoAcessoServidor entra(const QString& usuario = servidorPequeno::Usuario,
                                  const QString& senha = servidorPequeno::Senha)
    {
        // The engine's own connections, closed before the test reads the local file again.
        Compartilhados proprias;
        proprias.dbCorvanta.defineBanco(local.caminho());
        proprias.dbServer.defineSenha(Rig::instancia().fbSenha());
        proprias.Cripto.SetKey(servidorPequeno::Chave);
        EntradaAcessoServidor entrada;
        entrada.usuario = usuario;
        entrada.senha = senha;
        entrada.versao = QStringLiteral("10.02.013");
        entrada.nomeComputador = QStringLiteral("ESTACAO-LOJA01");
        entrada.mascaraTransportadora = QStringLiteral("0");
        AcessoServidor acesso(proprias, progresso, mensagens);
        return acesso.ConectaServidor(entrada);
    }

    QStringList acessosNoServidor()
    {
        // Rows come as columns joined by '|', ordered by time and then note, so two rows written
        // in the same second keep a fixed order.
        return apoio::linhas(servidor.conexao(),
                             "SELECT CLIENTE, QTDE_PEDIDOS, VERSAO, OBS, NOME_COMPUTADOR, REPRESENTANTE, V_PRODUTOS, TIPO "
                             "FROM CADVEN_ACESSO ORDER BY DATA, OBS");
    }

    BancoTeste local;
    BancoServidorTeste servidor;
    PlataformaTesteInstalada plataforma;
    ProgressoTeste progresso;
    MensagensTeste mensagens;
};

TEST_F(AcessoServidorTeste, FirstSignInDownloadsRecordsAndCommits)
{
    const ResultadoAcessoServidor r = entra();

    // The success message is the only one shown.
    EXPECT_EQ(mensagens.textos(), QStringList{"Operação executada com sucesso!"});
    ASSERT_TRUE(r.concluido);
    EXPECT_EQ(r.CodCliente, 1234);
    EXPECT_EQ(r.UsuarioAcesso, "LOJA");
    EXPECT_EQ(r.RazaoCliente, "Auto Peças Boa Viagem Ltda");
    EXPECT_EQ(r.SenhaUsuario, servidorPequeno::cifra(servidorPequeno::Senha));
    EXPECT_EQ(r.MsgVendasRep, "Frete grátis acima de R$ 500,00.");
    EXPECT_EQ(r.Representante, 7);
    EXPECT_EQ(r.NomeRepresentante, "Marcos Ribeiro");
    EXPECT_EQ(r.EmailRepresentante, "marcos@castova.com.br");
    EXPECT_EQ(r.CodFat, "10203");
    EXPECT_EQ(r.DescMax, "S");
    EXPECT_EQ(r.EmpresaNome, "CASTOVA");
    EXPECT_EQ(r.DiasAtrasoTitulo, 5);

    fb::Conexao& l = local.conexao();
    EXPECT_EQ(apoio::linhas(l, "SELECT USUARIO, COD_USUARIO, USUARIO_ACESSO, NOME, SENHA, INICIAL FROM USUARIOS"),
              QStringList{"1234|1234|LOJA|Auto Peças Boa Viagem Ltda|" + servidorPequeno::cifra("12345") + "|T"});
    EXPECT_EQ(apoio::linhas(l, "SELECT CLIENTE, COD_CLIENTE, RAZAO, TRANSPORTADORA, MODFRETE FROM CLIENTES"),
              QStringList{"1234|001234|Auto Peças Boa Viagem Ltda|15|1"});
    EXPECT_EQ(apoio::linhas(l, "SELECT REPRESENTANTE, COD_REPRESENTANTE, RAZAO, EMAIL FROM REPRESENTANTES"),
              QStringList{"7|000007|Marcos Ribeiro|marcos@castova.com.br"});
    EXPECT_EQ(apoio::linhas(l, "SELECT CLIENTE, REPRESENTANTE, DESC_MAX, DIAS_ATRASO_TITULO, ATUALIZACAO, CEP FROM PARAMETROS"),
              QStringList{"1234|7|S|5|2024-06-02T08:30:00.000|10203"});
    TCriptografa cripto;
    cripto.SetKey(servidorPequeno::Chave);
    // Every company and mail setting is copied as a single row, the SMTP method and mode as their
    // names.
    EXPECT_EQ(apoio::linhas(l, "SELECT EMPRESA_NOME, EMPRESA_RAZAO, EMPRESA_CIDADE, EMPRESA_BAIRRO, EMPRESA_CEP, "
                               "EMPRESA_FONE1, EMPRESA_FAX, EMPRESA_EMAIL, EMPRESA_ENDERECO, EMPRESA_UF, EMPRESA_SITE, "
                               "EMPRESA_HOST, N_PORTA_SMTP, AUTENTICA_SMTP, CONEXAO_SEGURA_SMTP, "
                               "METODO_CONEXAO_SEGURA_SMTP, MODO_CONEXAO_SEGURA_SMTP FROM PARAMETROS"),
              QStringList{"CASTOVA|Castova Distribuidora de Autopeças Ltda.|Osasco|Vila Yara|06020-010|(11) 3681-4400|"
                          "(11) 3681-4401|vendas@castova.com.br|Avenida dos Autonomistas, 1520|SP|www.castova.com.br|"
                          "smtp.castova.com.br|587|S|S|sslvTLSv1_2|utUseExplicitTLS"});
    // The SMTP password is kept enciphered; the messages are kept whole.
    EXPECT_EQ(cripto.CriptoHexToText(apoio::valor(l, "SELECT EMPRESA_SENHA FROM PARAMETROS").toString()), "smtp-secreta");
    // Deciphering gives the SMTP password back, while the stored text differs from it, so it is
    // kept enciphered.
    EXPECT_NE(apoio::valor(l, "SELECT EMPRESA_SENHA FROM PARAMETROS").toString(), "smtp-secreta");
    EXPECT_EQ(QString::fromUtf8(apoio::valor(l, "SELECT MSG_VENDAS FROM PARAMETROS").toByteArray()),
              "Pedidos recebidos até as 15h são faturados no mesmo dia.");
    EXPECT_EQ(QString::fromUtf8(apoio::valor(l, "SELECT MSG_VENDAS_REP FROM PARAMETROS").toByteArray()),
              "Frete grátis acima de R$ 500,00.");
    // The local order numbers continue from the server's.
    EXPECT_EQ(apoio::linhas(l, "SELECT GEN_ID(PEDIDO_SRV, 0), GEN_ID(PEDIDO_ITEM_SRV, 0) FROM RDB$DATABASE"),
              QStringList{"41|230"});
    // Five products and two carriers: the small distributor's whole catalogue came down.
    EXPECT_EQ(apoio::valor(l, "SELECT COUNT(*) FROM PRODUTOS").toInt(), 5);
    EXPECT_EQ(apoio::valor(l, "SELECT COUNT(*) FROM TRANSPORTADORAS").toInt(), 2);

    // One log row on the server, marked as the first update and stamped with this machine's name.
    EXPECT_EQ(acessosNoServidor(), QStringList{"1234|0|10.02.013|Atualização Inicial|ESTACAO-LOJA01|7|0.0000|C"});
}

TEST_F(AcessoServidorTeste, LabelAndBarTextsInOrder)
{
    ASSERT_TRUE(entra().concluido);
    // The exact sequence of labels: each step sets its label and then the same label with " OK",
    // and steps with nothing to check first skip their "OK".
    EXPECT_EQ(progresso.rotulos,
              (QStringList{"Seja Bem Vindo!", "Autenticando Cliente:", "Autenticando Cliente: OK",
                           "Verificando Data de Atualização:", "Verificando Data de Atualização: OK",
                           "Verificando Data de Atualização dos Produtos:",
                           "Verificando Data de Atualização dos Produtos: OK",
                           "Atualizando Cliente/Representante/Desconto Máximo:", "Verificando Grupos:",
                           "Atualizando Grupos:", "Atualizando Grupos: OK", "Verificando Produtos:",
                           "Verificando Produtos: OK", "Atualizando Produtos:", "Atualizando Produtos: OK",
                           "Verificando Produtos For:", "Atualizando Produtos For:", "Atualizando Produtos For: OK",
                           "Verificando Descontos:", "Atualizando Descontos:", "Atualizando Descontos: OK",
                           "Verificando Prazos:", "Atualizando Prazos:", "Atualizando Prazos: OK",
                           "Verificando Transportadoras:", "Atualizando Transportadoras:",
                           "Atualizando Transportadoras: OK", "Registrando Usuário:", "Registrando Usuário: OK",
                           "Registrando Cliente:", "Registrando Cliente: OK", "Registrando Representante:",
                           "Registrando Representante: OK", "Registrando Data de Atualização:",
                           "Registrando Data de Atualização: OK", "Finalizando Atualizações:",
                           "Finalizando Atualizações: OK"}));
    // The bar is set twice, true then false, over the whole sign-in.
    EXPECT_EQ(progresso.barra, (QList<bool>{true, false}));
}

TEST_F(AcessoServidorTeste, UpdatesOnlyTheShopsOwnRowInCustomers)
{
    // A row that is not the shop (a higher key) must survive the registration untouched.
    apoio::executa(local.conexao(), {QStringLiteral("INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO, TRANSPORTADORA) "
                                                    "VALUES (50, '000050', 'Cliente da Loja', 3)")});
    ASSERT_TRUE(entra().concluido);
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT CLIENTE, COD_CLIENTE, RAZAO, TRANSPORTADORA FROM CLIENTES ORDER BY CLIENTE"),
              (QStringList{"50|000050|Cliente da Loja|3", "1234|001234|Auto Peças Boa Viagem Ltda|15"}));

    // Signing in again finds the shop by the key the first sign-in gave it.
    ASSERT_TRUE(entra().concluido);
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT CLIENTE, COD_CLIENTE FROM CLIENTES ORDER BY CLIENTE"),
              (QStringList{"50|000050", "1234|001234"}));

    // Another account on the same installation takes over the row registered before.
    ASSERT_TRUE(entra(QStringLiteral("OUTRA"), QStringLiteral("99999")).concluido);
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT CLIENTE, COD_CLIENTE, RAZAO, TRANSPORTADORA FROM CLIENTES ORDER BY CLIENTE"),
              (QStringList{"50|000050|Cliente da Loja|3", "1300|001300|Outra Loja|0"}));
    EXPECT_EQ(acessosNoServidor().size(), 3);
}

struct CasoRecusa
{
    const char* nome;
    const char* usuario;
    const char* senha;
    QStringList mensagens;
};

// Same fixture, one instance per credential case, each named by nome.
class RecusaDeAcesso : public AcessoServidorTeste, public ::testing::WithParamInterface<CasoRecusa> {};

// Nothing local or on the server changes when the sign-in is refused.
TEST_P(RecusaDeAcesso, TouchesNothing)
{
    const QStringList antes = apoio::fotografiaLocal(local.conexao());
    const ResultadoAcessoServidor r = entra(QString::fromUtf8(GetParam().usuario), QString::fromUtf8(GetParam().senha));
    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(r.CodCliente, 0);
    EXPECT_EQ(mensagens.textos(), GetParam().mensagens);
    // The label never moved past the welcome text, so the refusal came before any step label was
    // set.
    EXPECT_EQ(progresso.rotulo, "Seja Bem Vindo!");
    EXPECT_EQ(apoio::fotografiaLocal(local.conexao()), antes);
    EXPECT_TRUE(acessosNoServidor().isEmpty());
}

const QStringList NaoLocalizado{"Usuário ou Senha não localizado", "Tente novamente"};

INSTANTIATE_TEST_SUITE_P(
    Credenciais, RecusaDeAcesso,
    ::testing::Values(CasoRecusa{"SenhaErrada", "LOJA", "54321", NaoLocalizado},
                      CasoRecusa{"SenhaDeOutraLoja", "LOJA", "99999", NaoLocalizado},
                      CasoRecusa{"UsuarioEmMinusculas", "loja", "12345", NaoLocalizado},
                      CasoRecusa{"UsuarioDesconhecido", "NINGUEM", "12345", NaoLocalizado},
                      // Bound, never pasted: a quote is just a character of the name.
                      CasoRecusa{"UsuarioComAspas", "LOJA' OR '1'='1", "12345", NaoLocalizado},
                      CasoRecusa{"UsuarioVazio", "   ", "12345", {"Usuário inválido"}},
                      CasoRecusa{"SenhaVazia", "LOJA", " ", {"Senha inválida"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AcessoServidorTeste, WithoutInternetTheServerIsNotEvenTried)
{
    plataforma.internet = false;
    // Port 1 and a path that does not exist: any try to reach the server would fail, and the
    // message would be a different one.
    apontaServidor(QStringLiteral("127.0.0.1/1:/nao/existe.fdb"));
    const ResultadoAcessoServidor r = entra();
    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(mensagens.textos(), QStringList{"Conexão com Internet Inexistente"});
    // The bar was never set, so the check ended the sign-in before it started.
    EXPECT_TRUE(progresso.barra.isEmpty());
}

TEST_F(AcessoServidorTeste, NullServerOrderDoesNotFinishAndKeepsNothing)
{
    ASSERT_TRUE(entra().concluido);
    // The group rename rides along to show that, once the counter is missing, nothing of the same
    // download is kept locally.
    apoio::executa(servidor.conexao(), {QStringLiteral("UPDATE CADCLI SET PEDIDO_SRV = NULL WHERE CL_SEQCLI = 1234"),
                                        QStringLiteral("UPDATE CADGRU SET GRU_DESGRU = 'Outro' WHERE GRU_CODGRU = 1")});
    const QStringList antes = apoio::fotografiaLocal(local.conexao());
    mensagens.limpa();

    EXPECT_FALSE(entra().concluido);

    EXPECT_EQ(mensagens.textos(), (QStringList{"Atualização do ID dos Pedidos não concluída", Suporte}));
    EXPECT_EQ(apoio::fotografiaLocal(local.conexao()), antes);
    // Only the first sign-in's row: the failed one logs nothing on the server.
    EXPECT_EQ(acessosNoServidor().size(), 1);
}

// Numbers already handed out here stay taken: an order typed but not sent keeps its number, and
// a later order must not get it again.
TEST_F(AcessoServidorTeste, OrderCountersNeverMoveBackBelowWhatThisShopAlreadyUsed)
{
    const struct
    {
        const char* caso;
        // Statements run on the local database before that case's sign-in; the cases share one
        // database, so each one starts where the previous left off.
        QStringList local;
        const char* esperado;
    } casos[] = {
        {"the server's counters are ahead", {}, "41|230"},
        {"the local counters are ahead",
         {QStringLiteral("SET GENERATOR PEDIDO_SRV TO 50"), QStringLiteral("SET GENERATOR PEDIDO_ITEM_SRV TO 300")}, "50|300"},
        // As after an older copy of the database counters was put back.
        {"stored orders are ahead of the counters",
         {QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, STATUS) VALUES (1, '000001', 'Digitado')"),
          QStringLiteral("UPDATE PEDIDOS SET PEDIDO_SRV = 60"),
          QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, PRODUTO, QTDE, PEDIDO_SRV, PEDIDO_ITEM_SRV) VALUES (1, 101, 1, 60, 400)"),
          QStringLiteral("SET GENERATOR PEDIDO_SRV TO 0"), QStringLiteral("SET GENERATOR PEDIDO_ITEM_SRV TO 0")},
         "60|400"},
    };
    for (const auto& caso : casos) {
        apoio::executa(local.conexao(), caso.local);
        // The local connection is closed before the engine opens the same file.
        local.conexao().fecha();
        mensagens.limpa();
        EXPECT_TRUE(entra().concluido) << caso.caso;
        EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT GEN_ID(PEDIDO_SRV, 0), GEN_ID(PEDIDO_ITEM_SRV, 0) FROM RDB$DATABASE"),
                  QStringList{QString::fromLatin1(caso.esperado)})
            << caso.caso;
    }
    // The server keeps its own value until an upload writes the local one back.
    EXPECT_EQ(apoio::linhas(servidor.conexao(), "SELECT PEDIDO_SRV, PEDIDO_ITEM_SRV FROM CADCLI WHERE CL_SEQCLI = 1234"),
              QStringList{"41|230"});
}

TEST_F(AcessoServidorTeste, WipeOrderEmptiesOrdersAndCatalogueAndRecordsTheBlock)
{
    ASSERT_TRUE(entra().concluido);
    apoio::executa(local.conexao(), {
        QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, STATUS) VALUES (1, '000001', 'Digitado')"),
        QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, PRODUTO) VALUES (1, 101)"),
        QStringLiteral("INSERT INTO PEDIDOS_HISTORICO (PD_NUMPED, CLIENTE) VALUES (77, 1234)"),
        QStringLiteral("INSERT INTO DOCUMENTOS (COD_DOCUMENTO, NUMERO, CLIENTE) VALUES ('NF-1', '1', 1234)"),
    });
    apoio::executa(servidor.conexao(), {QStringLiteral("UPDATE CADCLI SET APAGA_INF_NOTEBOOK = 'T' WHERE CL_SEQCLI = 1234")});
    mensagens.limpa();
    progresso.rotulos.clear();

    // Two attempts show that the block repeats on every sign-in while the server keeps the flag;
    // each one stops quietly after the date check.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        EXPECT_FALSE(entra().concluido);
        EXPECT_TRUE(mensagens.textos().isEmpty());
        EXPECT_EQ(progresso.rotulo, "Verificando Data de Atualização: OK OK.");
    }

    fb::Conexao& l = local.conexao();
    // The wipe empties the orders and their items, history and documents, as well as the products
    // and carriers.
    for (const char* tabela : {"PRODUTOS", "PEDIDOS", "PEDIDOS_ITENS", "PEDIDOS_HISTORICO", "DOCUMENTOS", "TRANSPORTADORAS"})
        EXPECT_EQ(apoio::valor(l, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt(), 0) << tabela;
    // The rest of the catalogue and the registration stay.
    EXPECT_EQ(apoio::valor(l, "SELECT COUNT(*) FROM GRUPOS").toInt(), 3);
    EXPECT_EQ(apoio::valor(l, "SELECT COUNT(*) FROM PRODUTOS_FOR").toInt(), 4);
    EXPECT_EQ(apoio::valor(l, "SELECT USUARIO_ACESSO FROM USUARIOS").toString(), "LOJA");
    // Every attempt is logged while the server keeps the order.
    EXPECT_EQ(acessosNoServidor(),
              (QStringList{"1234|0|10.02.013|Atualização Inicial|ESTACAO-LOJA01|7|0.0000|C",
                           "1234|0|10.02.013|Bloqueado|ESTACAO-LOJA01|7|0.0000|C",
                           "1234|0|10.02.013|Bloqueado|ESTACAO-LOJA01|7|0.0000|C"}));
}

// The statements write server times as "mm/dd/yyyy hh:nn:ss": the access log and the product
// watermark keep whole seconds, never the milliseconds of the server's clock.
TEST_F(AcessoServidorTeste, ServerTimesAreWrittenInWholeSeconds)
{
    // 750 ms past the second on the server must come out as exactly 08:30:00 locally.
    apoio::executa(servidor.conexao(), {QStringLiteral("UPDATE CADPRO SET ALTERACAO = '2024-06-02 08:30:00.750' WHERE PRODUTO = 101")});
    ASSERT_TRUE(entra().concluido);
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT ATUALIZACAO FROM PARAMETROS").toDateTime(),
              QDateTime(QDate(2024, 6, 2), QTime(8, 30)));

    apoio::executa(servidor.conexao(), {QStringLiteral("UPDATE CADCLI SET APAGA_INF_NOTEBOOK = 'T' WHERE CL_SEQCLI = 1234")});
    EXPECT_FALSE(entra().concluido);

    // Both log rows carry zero milliseconds and a time within the last ten minutes, so the value
    // is the server's current time cut to whole seconds.
    EXPECT_EQ(apoio::linhas(servidor.conexao(),
                            "SELECT OBS, EXTRACT(MILLISECOND FROM DATA), "
                            "DATA BETWEEN DATEADD(-10 MINUTE TO CURRENT_TIMESTAMP) AND CURRENT_TIMESTAMP "
                            "FROM CADVEN_ACESSO ORDER BY DATA, OBS"),
              (QStringList{"Atualização Inicial|0.0|true", "Bloqueado|0.0|true"}));
}

// The link to the server breaks in the middle of the products: nothing of the attempt is kept,
// and once the server answers again the sign-in completes.
TEST_F(AcessoServidorTeste, ServerFallingMidDownloadLeavesNothingLocal)
{
    ASSERT_TRUE(entra().concluido);
    apoio::executa(servidor.conexao(), {QStringLiteral("UPDATE CADPRO SET PR_PRECO = 1 WHERE PRODUTO = 101"),
                                        QStringLiteral("INSERT INTO CADGRU VALUES (9, 'Elétrica')"),
                                        QStringLiteral("DELETE FROM CADTRAN WHERE TRANSPORTADORA = 3")});
    // Taken after the server changes and before the failing attempt, to compare against
    // afterwards.
    const QStringList antes = apoio::fotografiaLocal(local.conexao());

    const QString endereco = servidor.localizacao();
    const qsizetype barra = endereco.indexOf(QLatin1Char('/'));
    const qsizetype doisPontos = endereco.indexOf(QLatin1Char(':'));
    ProxyTcp proxy(endereco.mid(barra + 1, doisPontos - barra - 1).toInt());
    // Same database path, reached through the proxy's port, so the test can cut the link.
    apontaServidor(QStringLiteral("127.0.0.1/%1:%2").arg(proxy.porta()).arg(endereco.mid(doisPontos + 1)));
    progresso.aoPosicionar = [&proxy](const QString& rotulo, int posicao) {
        // Cuts the link when the product download reports position 2, after it has started writing
        // and well before it can finish.
        if (rotulo == QLatin1String("Atualizando Produtos:") && posicao == 2)
            proxy.corta();
    };
    mensagens.limpa();

    EXPECT_FALSE(entra().concluido);

    // Some error is shown, and it is not the success message.
    EXPECT_FALSE(mensagens.textos().isEmpty());
    EXPECT_FALSE(mensagens.textos().contains(QStringLiteral("Operação executada com sucesso!")));
    EXPECT_EQ(apoio::fotografiaLocal(local.conexao()), antes);

    progresso.aoPosicionar = nullptr;
    // The hook is removed and the direct location restored before the retry, so the retry runs
    // unbroken.
    apontaServidor(servidor.localizacao());
    mensagens.limpa();
    ASSERT_TRUE(entra().concluido);
    // The retry brings every change: price 1, four groups (three plus group 9) and only carrier
    // 15.
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 101").toDouble(), 1.0);
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT COUNT(*) FROM GRUPOS").toInt(), 4);
    EXPECT_EQ(apoio::linhas(local.conexao(), "SELECT TRANSPORTADORA FROM TRANSPORTADORAS"), QStringList{"15"});
}

} // namespace
