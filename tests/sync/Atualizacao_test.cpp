/*
 * Tests the update that refreshes a shop's local database from the server after the shop has
 * signed in. The fixture fills a small server database, signs the shop in through AcessoServidor,
 * and then runs each update through atualiza(), which builds fresh shared state on its own
 * connections and feeds Atualizacao a fixed entry. Each test checks four things: the
 * ResultadoAtualizacao fields, rows of the local tables, the server's CADVEN_ACESSO log rows, and
 * the progress labels and messages recorded by the test doubles. Parameterized suites cover how
 * precise the watermark is, how the server's required version is compared, and what happens after
 * the data commits when the launcher runs.
 */
#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "sync/AcessoServidor.h"
#include "sync/Atualizacao.h"
#include "sync/AtualizacaoExclusiva.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ProgressoTeste.h"
#include "tests/sync/ServidorPequeno.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Second message that follows the main text on the failures checked below, as in the
// wrong-password and guarded-failure tests.
const QString Suporte = QStringLiteral("Entre em contato com o nosso suporte");

// Joins lines with newlines into a std::string so that gtest prints a failed comparison one row
// per line.
std::string texto(const QStringList& linhas)
{
    return linhas.join(QLatin1Char('\n')).toStdString();
}

// Progress double that sends the generic calls to ProgressoTeste, where the labels are recorded.
// It keeps every customer name the update reports, and it hands out a separate ProgressoTeste as
// the information line so the launcher tests can inspect that nested progress.
class ProgressoAtualizacaoTeste : public ProgressoTeste, public ProgressoAtualizacao
{
public:
    void texto(const QString& t) override { ProgressoTeste::texto(t); }
    void acrescenta(const QString& s) override { ProgressoTeste::acrescenta(s); }
    void maximo(int m) override { ProgressoTeste::maximo(m); }
    void posicao(int p) override { ProgressoTeste::posicao(p); }
    // Appends on every call, so a full update that reports its customer once leaves exactly one
    // name.
    void cliente(const QString& razao) override { clientes << razao; }
    Progresso& informacao() override { return linhaInformacao; }

    QStringList clientes;
    ProgressoTeste linhaInformacao;
};

// The update of a shop registered by a real server sign-in, on connections of its own.
class AtualizacaoTeste : public ::testing::Test
{
protected:
    // Order matters here: the server data must exist before the sign-in, and local customer 77 is
    // added first so the full update can be checked to leave it alone. The messages are cleared at
    // the end so tests see only what the update reports.
    void SetUp() override
    {
        servidorPequeno::preenche(servidor.conexao());
        apoio::executa(local.conexao(), {"INSERT INTO CLIENTES (CLIENTE, RAZAO) VALUES (77, 'Cliente da loja')"});
        // Both the main and the alternative server locations point at the test server, so any
        // fallback reaches the same database.
        Globais::atual().BancoServidor = servidor.localizacao();
        Globais::atual().BancoServidorAlternativo = servidor.localizacao();
        // The sign-in uses its own shared state, separate from the one each update builds in
        // atualiza().
        Compartilhados proprias;
        conecta(proprias);
        EntradaAcessoServidor entrada;
        entrada.usuario = servidorPequeno::Usuario;
        entrada.senha = servidorPequeno::Senha;
        entrada.versao = QStringLiteral("10.02.013");
        entrada.nomeComputador = QStringLiteral("ESTACAO-LOJA01");
        entrada.mascaraTransportadora = QStringLiteral("000");
        ProgressoTeste p;
        // A failed sign-in is a fatal failure in SetUp, so gtest skips the test body. A successful
        // one leaves the 'Atualização Inicial' log row that later tests count on.
        ASSERT_TRUE(AcessoServidor(proprias, p, mensagens).ConectaServidor(entrada).concluido);
        mensagens.limpa();
    }

    // Shared by the sign-in and every update: the local database path, the server password from
    // the rig and the cipher key of the small server.
    void conecta(Compartilhados& c)
    {
        c.dbCorvanta.defineBanco(local.caminho());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
        c.Cripto.SetKey(servidorPequeno::Chave);
    }

    // By default the stored password is the ciphered sign-in password. The wrong-password test
    // passes another value to make authentication fail.
    ResultadoAtualizacao atualiza(TipoAtualizacao tipo, const QString& senha = servidorPequeno::cifra(servidorPequeno::Senha))
    {
        Compartilhados proprias;
        conecta(proprias);
        EntradaAtualizacao entrada;
        entrada.tipo = tipo;
        entrada.codCliente = servidorPequeno::Cliente;
        entrada.senhaUsuario = senha;
        entrada.versao = QStringLiteral("10.02.013");
        entrada.nomeComputador = QStringLiteral("ESTACAO-LOJA01");
        // Representative 7 and the computer name come back in every log row
        // ('…|ESTACAO-LOJA01|7|C'). The version matches the 'Same' case of VersaoDoServidor, and
        // diasAtrasoTitulo is echoed back in ResultadoAtualizacao::DiasAtrasoTitulo.
        entrada.representante = 7;
        entrada.empresaNome = QStringLiteral("CASTOVA");
        entrada.mascaraTransportadora = QStringLiteral("000");
        entrada.diasAtrasoTitulo = 5;
        // Progress, messages and launcher are fixture members, so they pile up across several
        // updates in one test. That is why tests call mensagens.limpa() between runs.
        Atualizacao atualizacao(proprias, progresso, mensagens, lancador);
        return atualizacao.Atualiza(entrada);
    }

    // Local rows as text; the expectations show fields joined by '|', NULL as '<null>' and
    // timestamps in ISO form with milliseconds.
    QStringList local_(const QString& sql) { return apoio::linhas(local.conexao(), sql); }
    QStringList acessos()
    {
        // Ordered by time and then text, so the sign-in's row comes first and last() is the newest
        // update's row.
        return apoio::linhas(servidor.conexao(), "SELECT CLIENTE, OBS, VERSAO, NOME_COMPUTADOR, REPRESENTANTE, TIPO "
                                                 "FROM CADVEN_ACESSO ORDER BY DATA, OBS");
    }

    BancoTeste local;
    BancoServidorTeste servidor;
    PlataformaTesteInstalada plataforma;
    ProgressoAtualizacaoTeste progresso;
    MensagensTeste mensagens;
    // Default-constructed here; LancadorAposAtualizacao replaces it with a fake that counts its
    // calls and stores each request in pedidosLancador.
    AtualizaLancador lancador;
    QList<PedidoLancador> pedidosLancador;
};

TEST_F(AtualizacaoTeste, FullUpdateLogsAdvancesTheWatermarkAndWritesOnlyTheShopsRow)
{
    // Server-side changes that a full update must carry over: a new price and change time for
    // product 106, the shop's name, carrier and billing code, and the company's name and site.
    apoio::executa(servidor.conexao(),
                   {"UPDATE CADPRO SET PR_PRECO = 12.34, ALTERACAO = '2024-08-01 10:00:00' WHERE PRODUTO = 106",
                    "UPDATE CADCLI SET CL_RAZAO = 'Auto Peças Boa Viagem S.A.', CL_TRANS = 3, CL_CODFAT = '20304' "
                    "WHERE CL_SEQCLI = 1234",
                    "UPDATE CONTROLE SET CT_NOMEEMPRESA = 'CASTOVA', CT_SITE = 'www.castova.net'"});

    const ResultadoAtualizacao r = atualiza(TipoAtualizacao::Cadastro);

    EXPECT_TRUE(mensagens.textos().isEmpty()) << texto(mensagens.textos());
    ASSERT_TRUE(r.concluida);
    EXPECT_EQ(r.RazaoCliente, "Auto Peças Boa Viagem S.A.");
    EXPECT_EQ(r.CodFat, "20304");
    EXPECT_EQ(r.DiasAtrasoTitulo, 5);
    EXPECT_EQ(progresso.clientes, QStringList{"Auto Peças Boa Viagem S.A."});
    EXPECT_EQ(local_("SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 106"), QStringList{"12.34"});
    // The watermark equals product 106's change time, and EMPRESA_SITE takes the site set above.
    // The expected row also holds DESC_MAX 'S' and CEP '20304', the same text given to CL_CODFAT.
    EXPECT_EQ(local_("SELECT ATUALIZACAO, DESC_MAX, EMPRESA_SITE, CEP FROM PARAMETROS"),
              QStringList{"2024-08-01T10:00:00.000|S|www.castova.net|20304"});
    // Customer 77, added only locally, keeps its NULL carrier: only the shop's row 1234 is
    // written.
    EXPECT_EQ(texto(local_("SELECT CLIENTE, RAZAO, TRANSPORTADORA FROM CLIENTES ORDER BY 1")),
              texto({"77|Cliente da loja|<null>", "1234|Auto Peças Boa Viagem S.A.|3"}));
    EXPECT_EQ(texto(acessos()), texto({"1234|Atualização Inicial|10.02.013|ESTACAO-LOJA01|7|C",
                                       "1234|Atualização do Cadastro|10.02.013|ESTACAO-LOJA01|7|C"}));
    // The first three steps finish in this order: authentication, update date, product update
    // date.
    EXPECT_EQ(texto(progresso.concluidos().mid(0, 3)),
              texto({"Autenticando Cliente: OK", "Verificando Data de Atualização: OK",
                     "Verificando Data de Atualização dos Produtos: OK"}));
    EXPECT_EQ(progresso.concluidos().last(), "Finalizando Atualizações: OK");
}

// Counters sharing the shop's database: while one downloads, an update started on another is
// refused at once with a clear text and writes nothing; once the first ends, it runs.
TEST_F(AtualizacaoTeste, AnUpdateWhileAnotherCounterDownloadsIsRefusedAndRunsOnceThatEnds)
{
    apoio::executa(servidor.conexao(),
                   {"UPDATE CADPRO SET PR_PRECO = 12.34, ALTERACAO = '2024-08-01 10:00:00' WHERE PRODUTO = 106"});
    // A second connection to the same local database stands for another counter. It holds the
    // exclusivity object for as long as the unique_ptr lives.
    fb::Conexao outroBalcao(local.parametros());
    auto outro = std::make_unique<AtualizacaoExclusiva>(outroBalcao);
    ASSERT_TRUE(outro->obtem());

    // Both update types are refused with just the busy text, and neither writes a price or a log
    // row.
    for (const TipoAtualizacao tipo : {TipoAtualizacao::Cadastro, TipoAtualizacao::Precos}) {
        mensagens.limpa();
        EXPECT_FALSE(atualiza(tipo).concluida);
        EXPECT_EQ(mensagens.textos(), QStringList{AtualizacaoExclusiva::mensagemOcupada()});
    }
    EXPECT_NE(local_("SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 106"), QStringList{"12.34"});
    EXPECT_EQ(acessos().size(), 1) << "only the sign-in's row";

    // Destroying the other counter's object is the only step taken before the next update succeeds
    // and writes the price.
    outro.reset();
    mensagens.limpa();
    EXPECT_TRUE(atualiza(TipoAtualizacao::Cadastro).concluida) << texto(mensagens.textos());
    EXPECT_EQ(local_("SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 106"), QStringList{"12.34"});
}

TEST_F(AtualizacaoTeste, PriceUpdateLogsItsOwnTextAndKeepsTheCarrier)
{
    // The carrier is changed on the server before a price update, which must still leave 15
    // locally.
    apoio::executa(servidor.conexao(), {"UPDATE CADCLI SET CL_TRANS = 15 WHERE CL_SEQCLI = 1234"});
    ASSERT_TRUE(atualiza(TipoAtualizacao::Precos).concluida);
    EXPECT_EQ(acessos().last(), "1234|Atualização do Preço|10.02.013|ESTACAO-LOJA01|7|C");
    EXPECT_EQ(local_("SELECT TRANSPORTADORA FROM CLIENTES WHERE CLIENTE = 1234"), QStringList{"15"})
        << "the sign-in wrote 15 already";
}

// One watermark case: the update type to run, and optionally a mark written straight into
// PARAMETROS instead of produced by a first update.
struct CasoMarca
{
    const char* nome;
    TipoAtualizacao tipo;
    const char* marcaAnterior; // PARAMETROS.ATUALIZACAO kept by an earlier version, or nullptr
};

class MarcaDaAtualizacao : public AtualizacaoTeste, public ::testing::WithParamInterface<CasoMarca> {};

// The newest change is kept in whole seconds: a product stamped in that second by a transaction
// that committed after the update read the newest change is fetched by the next update.
TEST_P(MarcaDaAtualizacao, KeepsWholeSecondsSoALateProductOfThatSecondIsFetchedNextTime)
{
    // Product 106 is stamped at 10:00:05.3. Without marcaAnterior, the first update must store
    // 10:00:05.000. With it, the mark with milliseconds is written directly and read back as
    // 10:00:05.300.
    apoio::executa(servidor.conexao(), {"UPDATE CADPRO SET ALTERACAO = '2024-08-01 10:00:05.3000' WHERE PRODUTO = 106"});
    if (GetParam().marcaAnterior)
        apoio::executa(local.conexao(), {QStringLiteral("UPDATE PARAMETROS SET ATUALIZACAO = '%1'")
                                             .arg(QLatin1String(GetParam().marcaAnterior))});
    else
        ASSERT_TRUE(atualiza(GetParam().tipo).concluida) << texto(mensagens.textos());
    EXPECT_EQ(local_("SELECT ATUALIZACAO FROM PARAMETROS"),
              QStringList{GetParam().marcaAnterior ? "2024-08-01T10:00:05.300" : "2024-08-01T10:00:05.000"});
    // Product 107 is stamped 10:00:05.1, earlier than 106 but in the same second. Against a mark
    // of .300 it would be skipped. Because the update compares whole seconds, it must fetch 19.99
    // and leave the mark at 10:00:05.000, which also truncates the old .300 mark.
    apoio::executa(servidor.conexao(),
                   {"UPDATE CADPRO SET PR_PRECO = 19.99, ALTERACAO = '2024-08-01 10:00:05.1000' WHERE PRODUTO = 107"});
    ASSERT_TRUE(atualiza(GetParam().tipo).concluida) << texto(mensagens.textos());

    EXPECT_EQ(local_("SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 107"), QStringList{"19.99"});
    EXPECT_EQ(local_("SELECT ATUALIZACAO FROM PARAMETROS"), QStringList{"2024-08-01T10:00:05.000"});
    // Counts log rows whose seconds have a fraction; zero means every row was written in whole
    // seconds.
    EXPECT_EQ(apoio::linhas(servidor.conexao(), "SELECT COUNT(*) FROM CADVEN_ACESSO "
                                                "WHERE EXTRACT(SECOND FROM DATA) <> FLOOR(EXTRACT(SECOND FROM DATA))"),
              QStringList{"0"})
        << "the log rows keep whole seconds too";
}

// The test names come from nome, for example
// MarcaDaAtualizacao/…/PricesAfterAMarkWithMilliseconds.
INSTANTIATE_TEST_SUITE_P(
    Marcas, MarcaDaAtualizacao,
    ::testing::Values(CasoMarca{"Full", TipoAtualizacao::Cadastro, nullptr},
                      CasoMarca{"Prices", TipoAtualizacao::Precos, nullptr},
                      CasoMarca{"FullAfterAMarkWithMilliseconds", TipoAtualizacao::Cadastro, "2024-08-01 10:00:05.3000"},
                      CasoMarca{"PricesAfterAMarkWithMilliseconds", TipoAtualizacao::Precos, "2024-08-01 10:00:05.3000"}),
    [](const auto& info) { return std::string(info.param.nome); });

// versao is spliced into the SQL as it stands, so it carries its own quotes, and the Null case is
// the bare keyword NULL.
struct CasoVersao
{
    const char* nome;
    const char* versao; // CT_VERSAO_CLI
    bool roda;
};

class VersaoDoServidor : public AtualizacaoTeste, public ::testing::WithParamInterface<CasoVersao> {};

TEST_P(VersaoDoServidor, OnlyADifferentVersionStopsTheUpdate)
{
    apoio::executa(servidor.conexao(), {QStringLiteral("UPDATE CONTROLE SET CT_VERSAO_CLI = %1").arg(QLatin1String(GetParam().versao))});
    // A snapshot of the whole local database, compared after each refused run to prove nothing was
    // written.
    const QStringList antes = apoio::fotografiaLocal(local.conexao());
    for (const TipoAtualizacao tipo : {TipoAtualizacao::Cadastro, TipoAtualizacao::Precos}) {
        mensagens.limpa();
        const ResultadoAtualizacao r = atualiza(tipo);
        // The cases expect empty, blank and NULL versions to let the update run, while any other
        // text must equal the client's version exactly: '10.02.013 ' with a trailing blank stops
        // it.
        EXPECT_EQ(r.concluida, GetParam().roda);
        if (!GetParam().roda) {
            EXPECT_EQ(mensagens.textos(), QStringList{Atualizacao::mensagemVersao(tipo)});
            EXPECT_EQ(apoio::fotografiaLocal(local.conexao()), antes);
            // Progress stops at the authentication label, so the version check ends the update
            // inside that step.
            EXPECT_EQ(progresso.rotulo, "Autenticando Cliente:");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Versoes, VersaoDoServidor,
                         ::testing::Values(CasoVersao{"Same", "'10.02.013'", true}, CasoVersao{"Empty", "''", true},
                                           CasoVersao{"Blanks", "'   '", true}, CasoVersao{"Null", "NULL", true},
                                           CasoVersao{"Newer", "'10.02.014'", false},
                                           CasoVersao{"TrailingBlank", "'10.02.013 '", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AtualizacaoTeste, MessagesAreExactForTheTwoVersionTexts)
{
    // The full-update text says 'atualização de versão'; the price-update text leaves out 'de
    // versão'.
    EXPECT_EQ(Atualizacao::mensagemVersao(TipoAtualizacao::Cadastro),
              "Existe uma atualização de versão obrigatória do sistema. Favor providenciar a atualização.");
    EXPECT_EQ(Atualizacao::mensagemVersao(TipoAtualizacao::Precos),
              "Existe uma atualização obrigatória do sistema. Favor providenciar a atualização.");
}

TEST_F(AtualizacaoTeste, WrongStoredPasswordStopsBeforeAnyTransaction)
{
    const QStringList antes = apoio::fotografiaLocal(local.conexao());
    // '00' is not the stored form of the password, so authentication fails with the not-found text
    // followed by Suporte, and the local snapshot stays unchanged.
    EXPECT_FALSE(atualiza(TipoAtualizacao::Cadastro, QStringLiteral("00")).concluida);
    EXPECT_EQ(mensagens.textos(), (QStringList{"Usuário ou Senha não localizado", Suporte}));
    EXPECT_EQ(apoio::fotografiaLocal(local.conexao()), antes);
}

TEST_F(AtualizacaoTeste, WipeOrderDeletesAtOnceLogsBlockedAndDoesNotRegister)
{
    // The wipe flag on the shop's server row. The update then reports failure, yet it has already
    // emptied products and carriers, kept the watermark and logged 'Bloqueado'.
    apoio::executa(servidor.conexao(), {"UPDATE CADCLI SET APAGA_INF_NOTEBOOK = 'T' WHERE CL_SEQCLI = 1234"});
    const QStringList marca = local_("SELECT ATUALIZACAO FROM PARAMETROS");
    EXPECT_FALSE(atualiza(TipoAtualizacao::Cadastro).concluida);
    EXPECT_EQ(local_("SELECT COUNT(*) FROM PRODUTOS"), QStringList{"0"});
    EXPECT_EQ(local_("SELECT COUNT(*) FROM TRANSPORTADORAS"), QStringList{"0"});
    EXPECT_EQ(local_("SELECT ATUALIZACAO FROM PARAMETROS"), marca);
    EXPECT_EQ(acessos().last(), "1234|Bloqueado|10.02.013|ESTACAO-LOJA01|7|C");
    // The last label, with its trailing period, shows the wipe happens during the update-date
    // step.
    EXPECT_EQ(progresso.rotulo, "Verificando Data de Atualização: OK.");
}

// A failure in a step without a guard (the customer data of the full update) rolls back both
// databases: no log row, no watermark, and the next update starts afresh and commits.
TEST_F(AtualizacaoTeste, UnguardedFailureRollsBackBothAndTheNextUpdateCommits)
{
    // Emptying CADCLI_LINHAS and dropping CL_TRANS make the full update's customer step fail after
    // product 106 has a new price on the server.
    apoio::executa(servidor.conexao(),
                   {"UPDATE CADPRO SET PR_PRECO = 12.34, ALTERACAO = '2024-08-01 10:00:00' WHERE PRODUTO = 106",
                    "DELETE FROM CADCLI_LINHAS", "ALTER TABLE CADCLI DROP CL_TRANS"});
    const QStringList antes = apoio::fotografiaLocal(local.conexao());
    const QStringList acessosAntes = acessos();

    EXPECT_FALSE(atualiza(TipoAtualizacao::Cadastro).concluida);
    // Exactly one message, of type Erro. The local snapshot and the server log rows are both as
    // they were before.
    ASSERT_EQ(mensagens.registros().size(), 1u);
    EXPECT_EQ(mensagens.registros().front().tipo, MensagensTeste::Registro::Erro);
    EXPECT_EQ(apoio::fotografiaLocal(local.conexao()), antes);
    EXPECT_EQ(acessos(), acessosAntes);

    // The price update reads no carrier: it commits what the failed one had fetched.
    mensagens.limpa();
    // The price update succeeds against the same broken server and writes product 106's new price.
    ASSERT_TRUE(atualiza(TipoAtualizacao::Precos).concluida);
    EXPECT_EQ(local_("SELECT PRECO FROM PRODUTOS WHERE PRODUTO = 106"), QStringList{"12.34"});
}

TEST_F(AtualizacaoTeste, GuardedFailureTellsItsMessageAndRollsBack)
{
    // Dropping OBS makes the log write fail. That step reports its own text plus Suporte, and the
    // local snapshot stays unchanged.
    apoio::executa(servidor.conexao(), {"UPDATE CADPRO SET ALTERACAO = '2024-08-01 10:00:00' WHERE PRODUTO = 106",
                                        "ALTER TABLE CADVEN_ACESSO DROP OBS"});
    const QStringList antes = apoio::fotografiaLocal(local.conexao());
    EXPECT_FALSE(atualiza(TipoAtualizacao::Precos).concluida);
    EXPECT_EQ(mensagens.textos(), (QStringList{"Data de Atualização no Servidor não concluída", Suporte}));
    EXPECT_EQ(apoio::fotografiaLocal(local.conexao()), antes);
}

// pedido is the server flag, 'N' or 'T' in the cases below. instala is what the fake launcher
// answers, chamadas is the expected number of calls and recusado is the expected
// ResultadoAtualizacao::lancadorRecusado.
struct CasoLancador
{
    const char* nome;
    const char* pedido;     // CT_ATUALIZA_ACESSO_CLIENTE
    bool instala;
    int chamadas;
    bool recusado;
};

class LancadorAposAtualizacao : public AtualizacaoTeste, public ::testing::WithParamInterface<CasoLancador> {};

// The data update commits whatever happens to the launcher; a refusal is logged and reported.
TEST_P(LancadorAposAtualizacao, DataCommitsAndTheLogTellsTheLauncherOutcome)
{
    apoio::executa(servidor.conexao(), {QStringLiteral("UPDATE CONTROLE SET CT_ATUALIZA_ACESSO_CLIENTE = '%1'")
                                            .arg(QLatin1String(GetParam().pedido)),
                                        "UPDATE CONTROLE SET CT_NOMEEMPRESA = 'TALMOR'"});
    int chamadas = 0;
    // Captures by reference so the count and the stored requests stay visible after the update. It
    // drives the information line to 100 of 100 and answers success, or failure with a reason.
    lancador = [&](const PedidoLancador& pedido, Progresso& informacao) {
        ++chamadas;
        pedidosLancador << pedido;
        informacao.maximo(100);
        informacao.posicao(100);
        return GetParam().instala ? SituacaoLancador{true, {}}
                                  : SituacaoLancador{false, QStringLiteral("assinatura não confere")};
    };
    const ResultadoAtualizacao r = atualiza(TipoAtualizacao::Precos);
    ASSERT_TRUE(r.concluida);
    EXPECT_EQ(chamadas, GetParam().chamadas);
    EXPECT_EQ(r.lancadorRecusado, GetParam().recusado);
    EXPECT_TRUE(mensagens.textos().isEmpty());
    // Request type and labels are checked only when the launcher ran. A refusal's reason appears
    // in parentheses in the final label.
    if (GetParam().chamadas > 0) {
        EXPECT_EQ(pedidosLancador.front().tipo, TipoAtualizacao::Precos);
        EXPECT_EQ(progresso.linhaInformacao.rotulos.first(), "Acessando servidor:");
        EXPECT_EQ(progresso.rotulo, GetParam().recusado
                                        ? QStringLiteral("Atualizando aplicativo: não instalado (assinatura não confere)")
                                        : QStringLiteral("Atualizando aplicativo: OK"));
    }
    // In every case, including a refusal, the newest log row is the price update's and no message
    // is shown.
    EXPECT_EQ(acessos().last(), "1234|Atualização do Preço|10.02.013|ESTACAO-LOJA01|7|C");
}

// 'N' means the launcher is never called; 'T' calls it once, whether it installs or refuses.
INSTANTIATE_TEST_SUITE_P(Lancador, LancadorAposAtualizacao,
                         ::testing::Values(CasoLancador{"NotAsked", "N", true, 0, false},
                                           CasoLancador{"Installed", "T", true, 1, false},
                                           CasoLancador{"Refused", "T", false, 1, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
