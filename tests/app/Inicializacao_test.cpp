/*
 * Runs the start-up sequence Inicializacao against a temporary local database, a test platform and
 * a recording message sink, and checks each way the start can end. The fixture gives every test a
 * fresh database and a settings file inside a temporary folder. Each test calls executa on that
 * folder, then inspects the connections in Compartilhados, the fields of Globais and the recorded
 * messages. The outcomes covered are a missing launcher, an unsuitable display, unreadable
 * parameters, pictures that fail to load, a missing database, and a completed start that upgrades
 * the schema and fills the state. executaDeNovo lets one test run the sequence several times by
 * resetting the globals and the messages between runs.
 */
#include "data/Configuracoes.h"
#include "data/Globais.h"
#include "app/Inicializacao.h"
#include "data/Compartilhados.h"
#include "data/Criptografa.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Registro = MensagensTeste::Registro;

// Second message of the error pair. Every failing case below expects it right after its own error
// text.
const QString Suporte = QStringLiteral("Entre em contato com o nosso suporte.");
// Expected main server when no marker file exists. It is also expected as the alternative server
// in both marker cases.
const QString ServidorInternet = QStringLiteral("db.castova.com.br:C:\\Castova\\dados\\CASTOVA.FDB");

// Builds the upper-case hex cipher text the start-up is expected to leave stored. Tests seed the
// database with its lower-case form and compare after the run.
QString cifraHex(const QString& texto)
{
    TCriptografa cifra;
    cifra.SetKey(QStringLiteral("270413"));
    return cifra.TextToCriptoHex(texto);
}

class InicializacaoTeste : public ::testing::Test
{
protected:
    // If the temporary folder fails, ASSERT_TRUE only stops SetUp and the test is then skipped.
    // The database path goes to both g.BancoLocal and the connection, because the start reads the
    // global and the helpers use the connection.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        g.BancoLocal = banco.caminho();
        c.dbCorvanta.defineBanco(banco.caminho());
        // The settings file lives in the temporary folder, so no test sees settings written by an
        // earlier one.
        configuracoes = std::make_unique<Configuracoes>(pasta.filePath(QStringLiteral("corvanta.ini")));
    }

    FimInicializacao executa()
    {
        // The temporary folder is the program folder. Every path the start derives, such as
        // CaminhoSistema, is built from it.
        return Inicializacao(plataforma, mensagens, *configuracoes, c, g).executa(pasta.path());
    }

    // Starts again from a fresh global state, as a new run would.
    FimInicializacao executaDeNovo()
    {
        // Globais() clears BancoLocal too, so it is set again before the run. The messages are
        // cleared so that each round is judged only on its own records.
        g = Globais();
        g.BancoLocal = banco.caminho();
        mensagens.limpa();
        return executa();
    }

    // Seeds the database before executa. Named parameters are bound in the order given, and the
    // statement runs in the local transaction of c.
    void sql(const QString& texto, const QList<QPair<QString, QVariant>>& parametros = {})
    {
        fb::Comando q(c.dbCorvanta, texto);
        for (const auto& [nome, valor] : parametros)
            q.parametro(nome, valor);
        q.executa(c.transacaoLocal());
    }

    // Returns the first column of the first row as text, or an empty QString when the query yields
    // no row.
    QString valor(const QString& consulta)
    {
        fb::Comando q(c.dbCorvanta, consulta);
        q.abre(c.transacaoLocal());
        const QString resultado = q.fim() ? QString() : q.campo(0).texto();
        q.fecha();
        return resultado;
    }

    // Declared first, so it is destroyed last, after the connections in c that use its file.
    BancoTeste banco;
    QTemporaryDir pasta;
    Compartilhados c;
    Globais g;
    // The start reaches the user and the machine only through these two. Tests set janelas, nome,
    // tamanho and profundidade, and read registros and processosEncerrados.
    MensagensTesteInstalado mensagens;
    PlataformaTesteInstalada plataforma;
    std::unique_ptr<Configuracoes> configuracoes;
};

TEST_F(InicializacaoTeste, WithoutTheLauncherOnlyTellsAndOpensNothing)
{
    // With no windows listed, the launcher is not found, which leads to the SemLancador result.
    plataforma.janelas.clear();

    EXPECT_EQ(executa(), FimInicializacao::SemLancador);

    EXPECT_EQ(mensagens.registros(),
              (std::vector<Registro>{{Registro::Informacao,
                                      QStringLiteral("Para abrir o sistema executar o arquivo ZuziroRevedav.exe")}}));
    // The launcher check comes before everything else: no database is opened, no process is ended
    // and no path is filled.
    EXPECT_FALSE(c.dbCorvanta.aberta());
    EXPECT_TRUE(plataforma.processosEncerrados.isEmpty());
    EXPECT_TRUE(g.CaminhoSistema.isEmpty());
}

TEST_F(InicializacaoTeste, ThroughTheLauncherEndsItAndFillsTheState)
{
    // Seeds the codes the start copies into g.CodCliente and g.Representante.
    sql(QStringLiteral("UPDATE USUARIOS SET USUARIO = 42"));
    sql(QStringLiteral("UPDATE REPRESENTANTES SET REPRESENTANTE = 7"));
    // Digit counts become masks of zeros: 6 gives "000000", 0 gives an empty mask, 8 gives
    // "00000000". The older VERSAO makes the upgrades run.
    sql(QStringLiteral("UPDATE PARAMETROS SET DIG_COD_CLI = 6, DIG_COD_REP = 0, DIG_COD_TRA = 3, "
                       "DIG_COD_PED = 8, VERSAO = '09.00.000'"));
    // A 25-character name. The start keeps the first 20 characters in upper case, as checked
    // below.
    plataforma.nome = QStringLiteral("estacao-balcao-da-loja-01");
    // Height 1180 is the highest one the display check accepts. AlturaTela is still expected to be
    // 1152, not the platform's 1180.
    plataforma.tamanho = QSize(1600, 1180);

    ASSERT_EQ(executa(), FimInicializacao::Concluida);

    EXPECT_TRUE(mensagens.registros().empty());
    // On success the launcher process is ended, and only once.
    EXPECT_EQ(plataforma.processosEncerrados, QStringList{QStringLiteral("zuziro-revedav")});
    // Every derived path ends with a slash, so subfolders and files are appended directly.
    const QString programa = pasta.path() + QLatin1Char('/');
    EXPECT_EQ(g.CaminhoSistema, programa);
    EXPECT_EQ(g.CaminhoImagens, programa + QStringLiteral("imagem/"));
    EXPECT_EQ(g.ArquivoAnimacao, programa + QStringLiteral("ldi.tmp"));
    EXPECT_EQ(g.FtpHost, configuracoes->ftpHost());
    EXPECT_EQ(g.FtpUsuario, QStringLiteral("corvanta1"));
    EXPECT_EQ(g.FtpSenha, configuracoes->ftpSenha());
    EXPECT_EQ(g.FtpPasta, QStringLiteral("Web/castova"));
    EXPECT_EQ(g.CodCliente, 42);
    EXPECT_EQ(g.Representante, 7);
    EXPECT_EQ(g.MascaraCliente, QStringLiteral("000000"));
    EXPECT_EQ(g.MascaraRepresentante, QString());
    // The upgrades run before the masks are read and put DIG_COD_TRA back to 1.
    EXPECT_EQ(g.MascaraTransportadora, QStringLiteral("0"));
    EXPECT_EQ(g.MascaraPedido, QStringLiteral("00000000"));
    // "estacao-balcao-da-loja-01" cut to 20 characters is "estacao-balcao-da-lo", which is then
    // upper-cased.
    EXPECT_EQ(g.NomeComputador, QStringLiteral("ESTACAO-BALCAO-DA-LO"));
    EXPECT_EQ(g.AlturaTela, 1152);
    EXPECT_EQ(g.LarguraTela, 1600);
    // The upgrades bring the stored version from 09.00.000 to the current one.
    EXPECT_EQ(valor(QStringLiteral("SELECT VERSAO FROM PARAMETROS")), QStringLiteral("10.02.013"));
    EXPECT_TRUE(c.dbCorvanta.aberta());
    EXPECT_EQ(c.dbCorvanta.parametros().senha, configuracoes->senhaBancoLocal());
    EXPECT_EQ(c.dbServer.parametros().banco, ServidorInternet);
    // Deciphers the stored server password with the settings key. The emptiness check keeps the
    // comparison below from passing on two empty strings.
    TCriptografa cifra;
    cifra.SetKey(configuracoes->chaveCriptografia());
    cifra.SetCriptoHex(configuracoes->senhaServidorCifrada());
    EXPECT_FALSE(cifra.Text().isEmpty());
    EXPECT_EQ(c.dbServer.parametros().senha, cifra.Text());
    EXPECT_EQ(g.CorFundo, QColor(0xFF, 0xFF, 0xEA));
    EXPECT_TRUE(g.CorRelatorio.isValid());
}

TEST_F(InicializacaoTeste, TheMarkerFileChoosesTheCompanysNetworkServer)
{
    // Only whether this file exists is judged; its content is never written.
    const QString marcador = pasta.filePath(QStringLiteral("ParametrosExp.dat"));
    const struct
    {
        bool comMarcador;
        QString principal;
    } casos[] = {
        {true, QStringLiteral("servidor:c:\\Castova\\Dados\\Castova.fdb")},
        {false, ServidorInternet},
    };
    for (const auto& caso : casos) {
        // Removed every round, so the case without a marker does not inherit the file from the
        // case before it.
        QFile::remove(marcador);
        if (caso.comMarcador) {
            QFile arquivo(marcador);
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(executaDeNovo(), FimInicializacao::Concluida);
        EXPECT_EQ(g.BancoServidor, caso.principal) << caso.comMarcador;
        EXPECT_EQ(c.dbServer.parametros().banco, caso.principal) << caso.comMarcador;
        // The alternative server does not depend on the marker.
        EXPECT_EQ(g.BancoServidorAlternativo, ServidorInternet) << caso.comMarcador;
    }
}

TEST_F(InicializacaoTeste, TheDisplayIsJudgedAtItsBounds)
{
    const QString cor = QStringLiteral("Para melhor visualização do sistema, é necessário qualidade da cor\n"
                                       "superior ou igual a 16 bits");
    const QString resolucao = QStringLiteral("Para melhor visualização do sistema, é necessário resolução da tela\n"
                                             "inferior ou igual a 1152 x 864 pixels");
    const struct
    {
        int profundidade;
        int altura;
        FimInicializacao fim;
        QString aviso;
    } casos[] = {
        {16, 1180, FimInicializacao::Concluida, {}},
        {15, 1180, FimInicializacao::VideoInadequado, cor},
        {16, 1181, FimInicializacao::VideoInadequado, resolucao},
        {8, 2000, FimInicializacao::VideoInadequado, cor},
    };
    for (const auto& caso : casos) {
        plataforma.profundidade = caso.profundidade;
        // The width stays at 1920 in every case; only depth and height vary.
        plataforma.tamanho = QSize(1920, caso.altura);
        const auto contexto = testing::Message() << caso.profundidade << " bits, " << caso.altura << " pixels";
        EXPECT_EQ(executaDeNovo(), caso.fim) << contexto;
        if (caso.aviso.isEmpty()) {
            EXPECT_TRUE(mensagens.registros().empty()) << contexto;
            // A filled mask shows that the settings were loaded after the display passed.
            EXPECT_EQ(g.MascaraCliente, QStringLiteral("000000")) << contexto;
        } else {
            EXPECT_EQ(mensagens.registros(), (std::vector<Registro>{{Registro::Aviso, caso.aviso}})) << contexto;
            // Nothing after the check ran: no settings were loaded.
            EXPECT_TRUE(g.MascaraCliente.isEmpty()) << contexto;
        }
    }
}

TEST_F(InicializacaoTeste, StoredEncipheredValuesComeBackInUpperCaseAndTheSettingsAreLoaded)
{
    // Seeded in lower-case hex. After the start, the column is expected in upper case (checked
    // below).
    sql(QStringLiteral("UPDATE USUARIOS SET SENHA = :Senha"), {{"Senha", cifraHex("12345").toLower()}});
    sql(QStringLiteral("UPDATE PARAMETROS SET EMPRESA_NOME = 'ELVORIN', EMPRESA_RAZAO = 'Elvorin Autopeças Ltda', "
                       "EMPRESA_EMAIL = 'vendas@elvorin.com.br', EMPRESA_HOST = 'smtp.elvorin.com.br', "
                       "EMPRESA_SENHA = :Senha, AUTENTICA_SMTP = 'S', CONEXAO_SEGURA_SMTP = 'N', "
                       "MSG_VENDAS = :Msg, MSG_VENDAS_REP = :MsgRep, DIAS_ATRASO_TITULO = 12, CEP = '04417', "
                       "DESC_MAX = 'S'"),
        {{"Senha", cifraHex("smtp-Senha1").toLower()},
         {"Msg", QStringLiteral("Promoção de pastilhas até sexta").toUtf8()},
         {"MsgRep", QStringLiteral("Ligar para o João").toUtf8()}});

    ASSERT_EQ(executa(), FimInicializacao::Concluida);

    EXPECT_EQ(valor(QStringLiteral("SELECT SENHA FROM USUARIOS")), cifraHex("12345"));
    EXPECT_EQ(valor(QStringLiteral("SELECT EMPRESA_SENHA FROM PARAMETROS")), cifraHex("smtp-Senha1"));
    // The stored value stays enciphered while the global gets the plain password.
    EXPECT_EQ(g.EmpresaSenha, QStringLiteral("smtp-Senha1"));
    EXPECT_EQ(g.EmpresaNome, QStringLiteral("ELVORIN"));
    EXPECT_EQ(g.EmpresaRazao, QStringLiteral("Elvorin Autopeças Ltda"));
    EXPECT_EQ(g.EmpresaEmail, QStringLiteral("vendas@elvorin.com.br"));
    EXPECT_EQ(g.EmpresaHost, QStringLiteral("smtp.elvorin.com.br"));
    EXPECT_EQ(g.AutenticaSmtp, QStringLiteral("S"));
    EXPECT_EQ(g.ConexaoSeguraSmtp, QStringLiteral("N"));
    EXPECT_EQ(g.MsgVendas, QStringLiteral("Promoção de pastilhas até sexta"));
    EXPECT_EQ(g.MsgVendasRep, QStringLiteral("Ligar para o João"));
    EXPECT_EQ(g.DiasAtrasoTitulo, 12);
    // The CEP column is what fills CodFat.
    EXPECT_EQ(g.CodFat, QStringLiteral("04417"));
    EXPECT_EQ(g.DescMax, QStringLiteral("S"));
}

TEST_F(InicializacaoTeste, AnEmptyMailPasswordStaysEmpty)
{
    // An empty stored password is expected to give an empty plain text, not the result of
    // deciphering nothing.
    sql(QStringLiteral("UPDATE PARAMETROS SET EMPRESA_SENHA = ''"));
    ASSERT_EQ(executa(), FimInicializacao::Concluida);
    EXPECT_EQ(g.EmpresaSenha, QString());
}

TEST_F(InicializacaoTeste, SettingsThatCannotBeReadEndTheStartWithTheSupportPair)
{
    const std::vector<Registro> esperadas{
        {Registro::Erro, QStringLiteral("Ocorreu um erro ao Verificar as variáveis do sistema.")},
        {Registro::Informacao, Suporte}};
    // Two ways the parameters become unreadable: a column the start reads is gone, or the only row
    // is gone.
    const QString alteracoes[] = {
        QStringLiteral("ALTER TABLE PARAMETROS DROP DIG_COD_CON_PGTO"),
        QStringLiteral("DELETE FROM PARAMETROS"),
    };
    for (const QString& alteracao : alteracoes) {
        // A separate database per case, because each alteration is destructive and the fixture's
        // database stays bound to c.
        BancoTeste proprio;
        g = Globais();
        g.BancoLocal = proprio.caminho();
        mensagens.limpa();
        {
            Compartilhados preparo;
            preparo.dbCorvanta.defineBanco(proprio.caminho());
            fb::Comando(preparo.dbCorvanta, alteracao).executa(preparo.transacaoLocal());
        }
        // A fresh Compartilhados, so the run does not use the connection of c, which points at the
        // fixture's database.
        Compartilhados outro;
        EXPECT_EQ(Inicializacao(plataforma, mensagens, *configuracoes, outro, g).executa(pasta.path()),
                  FimInicializacao::FalhaParametros)
            << alteracao.toStdString();
        EXPECT_EQ(mensagens.registros(), esperadas) << alteracao.toStdString();
    }
}

TEST_F(InicializacaoTeste, PicturesThatCannotBeLoadedStopTheStartWithTheSupportPair)
{
    // The sixth argument replaces the picture loader. A loader that returns false leads to
    // FalhaImagens.
    const auto falha = [] { return false; };

    EXPECT_EQ(Inicializacao(plataforma, mensagens, *configuracoes, c, g, falha).executa(pasta.path()),
              FimInicializacao::FalhaImagens);

    EXPECT_EQ(mensagens.registros(),
              (std::vector<Registro>{
                  {Registro::Erro, QStringLiteral("Ocorreu um erro ao carregar os bitmaps do sistema.")},
                  {Registro::Informacao, Suporte}}));
}

TEST_F(InicializacaoTeste, AMissingLocalDatabaseEndsTheStartWithItsCause)
{
    // A path that does not exist makes opening the local database fail.
    g.BancoLocal = pasta.filePath(QStringLiteral("NaoExiste"));

    EXPECT_EQ(executa(), FimInicializacao::FalhaBanco);

    ASSERT_EQ(mensagens.registros().size(), 1u);
    EXPECT_EQ(mensagens.registros()[0].tipo, Registro::Erro);
    // Only the type and a non-empty text are checked. The text carries the cause reported by the
    // database layer.
    EXPECT_FALSE(mensagens.registros()[0].texto.isEmpty());
}

} // namespace
