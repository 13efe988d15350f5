/*
 * Runs the sign-in and both update kinds against a distributor database prepared in each
 * character-set form listed by the fixture namespace, and checks that every copied text arrives
 * locally as the form's expected reading. Each engine run gets its own freshly built shared state,
 * pointed at the test's local file and at the prepared server, so nothing is left open between
 * runs. The tests read the results back through the fixture's own connections and compare them
 * with what the form says.
 */
#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "sync/AcessoServidor.h"
#include "sync/Atualizacao.h"
#include "tests/sync/DistribuidorCaracteres.h"
#include "tests/sync/ProgressoTeste.h"

#include <gtest/gtest.h>

namespace {

using distribuidorCaracteres::Forma;

// Lets the update engine's progress calls land in the same recorder the sign-in tests use; the
// client name is ignored and the information line gets a recorder of its own.
class ProgressoAtualizacaoTeste : public ProgressoTeste, public ProgressoAtualizacao
{
public:
    void texto(const QString& t) override { ProgressoTeste::texto(t); }
    void acrescenta(const QString& s) override { ProgressoTeste::acrescenta(s); }
    void maximo(int m) override { ProgressoTeste::maximo(m); }
    void posicao(int p) override { ProgressoTeste::posicao(p); }
    void cliente(const QString&) override {}
    Progresso& informacao() override { return linhaInformacao; }

    ProgressoTeste linhaInformacao;
};

// The sign-in and both updates against each form of distributor database, with no setting: the
// engines run on connections of their own made from the built-in settings, as the program's.
class AcessoCaracteres : public ::testing::TestWithParam<Forma>
{
protected:
    void SetUp() override
    {
        // The server database is rebuilt in the parameter's form before the engine is pointed at
        // it; both server settings name it, so whichever one the engine tries reaches the same
        // database.
        distribuidorCaracteres::prepara(servidor, GetParam());
        Globais::atual().BancoServidor = servidor.localizacao();
        Globais::atual().BancoServidorAlternativo = servidor.localizacao();
    }

    void conecta(Compartilhados& c)
    {
        // Points the local database at the test's file, gives the server connection the rig's
        // password and sets the cipher key used for the stored passwords.
        c.dbCorvanta.defineBanco(local.caminho());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
        c.Cripto.SetKey(servidorPequeno::Chave);
    }

    ResultadoAcessoServidor entra()
    {
        // Built here rather than held by the fixture, so its connections end when the call returns
        // and the test can read the local file afterwards.
        Compartilhados proprias;
        conecta(proprias);
        EntradaAcessoServidor entrada;
        entrada.usuario = servidorPequeno::Usuario;
        entrada.senha = servidorPequeno::Senha;
        entrada.versao = QStringLiteral("10.02.013");
        entrada.nomeComputador = distribuidorCaracteres::NoComputador;
        entrada.mascaraTransportadora = QStringLiteral("0");
        ProgressoTeste progresso;
        return AcessoServidor(proprias, progresso, mensagens).ConectaServidor(entrada);
    }

    ResultadoAtualizacao atualiza(TipoAtualizacao tipo)
    {
        Compartilhados proprias;
        conecta(proprias);
        EntradaAtualizacao entrada;
        entrada.tipo = tipo;
        entrada.codCliente = servidorPequeno::Cliente;
        // The update takes the password already enciphered, the same value the sign-in returns;
        // the representative 7 and the 5 days match what the small distributor's sign-in
        // downloads.
        entrada.senhaUsuario = servidorPequeno::cifra(servidorPequeno::Senha);
        entrada.versao = QStringLiteral("10.02.013");
        entrada.nomeComputador = distribuidorCaracteres::NoComputador;
        entrada.representante = 7;
        entrada.empresaNome = QStringLiteral("CASTOVA");
        entrada.mascaraTransportadora = QStringLiteral("0");
        entrada.diasAtrasoTitulo = 5;
        ProgressoAtualizacaoTeste progresso;
        AtualizaLancador lancador;
        return Atualizacao(proprias, progresso, mensagens, lancador).Atualiza(entrada);
    }

    // The texts the sign-in and the updates copy, as the local database holds them.
    QStringList textosLocais()
    {
        fb::Conexao& l = local.conexao();
        const QStringList textos = {
            apoio::valor(l, QStringLiteral("SELECT DESCRICAO FROM PRODUTOS WHERE PRODUTO = 101")).toString(),
            QString::fromUtf8(apoio::valor(l, QStringLiteral("SELECT MSG_VENDAS_REP FROM PARAMETROS")).toByteArray()),
            apoio::valor(l, QStringLiteral("SELECT RAZAO FROM CLIENTES WHERE CLIENTE = 1234")).toString(),
            apoio::valor(l, QStringLiteral("SELECT EMPRESA_RAZAO FROM PARAMETROS")).toString(),
        };
        // Closes the test's connection once all four values are read, so the next engine run does
        // not find it open.
        l.fecha();
        return textos;
    }

    QStringList esperados() const
    {
        // Only the product description and the sales message change with the form; the customer
        // and company names must come out the same in every form.
        return {GetParam().lido, GetParam().lido, QStringLiteral("Auto Peças Boa Viagem Ltda"),
                QStringLiteral("Castova Distribuidora de Autopeças Ltda.")};
    }

    BancoTeste local;
    // Declared after the local database and before the platform, so it is prepared and its
    // location is ready by the time SetUp runs.
    BancoServidorTeste servidor{QStringLiteral("vazio")};
    PlataformaTesteInstalada plataforma;
    MensagensTeste mensagens;
};

TEST_P(AcessoCaracteres, FixtureDeclaresTheFormsCharacterSet)
{
    fb::Conexao& s = servidor.conexao();
    // Checks the fixture itself: both columns carry the form's character-set id, and product 101's
    // description is stored as the form's raw bytes.
    EXPECT_EQ(distribuidorCaracteres::conjuntoDaColuna(s, "CADPRO", "PR_DESCRI"), int(GetParam().idConjunto));
    EXPECT_EQ(distribuidorCaracteres::conjuntoDaColuna(s, "CADCLI", "CL_MSG_VENDAS"), int(GetParam().idConjunto));
    EXPECT_EQ(distribuidorCaracteres::bytes(s, QStringLiteral("PR_DESCRI"), QStringLiteral("FROM CADPRO WHERE PRODUTO = 101")),
              GetParam().guardado);
}

TEST_P(AcessoCaracteres, SignInDownloadsEveryTextAsTheDistributorHoldsIt)
{
    const ResultadoAcessoServidor r = entra();
    // Exactly one message, the success one; any warning about the texts would make this list
    // longer.
    EXPECT_EQ(mensagens.textos(), QStringList{"Operação executada com sucesso!"});
    ASSERT_TRUE(r.concluido);
    EXPECT_EQ(r.MsgVendasRep, GetParam().lido);
    EXPECT_EQ(textosLocais(), esperados());
    // The log row keeps the computer's name as the column can hold it.
    EXPECT_EQ(apoio::valor(servidor.conexao(), QStringLiteral("SELECT NOME_COMPUTADOR FROM CADVEN_ACESSO")).toString(),
              GetParam().computador);
}

TEST_P(AcessoCaracteres, BothUpdatesBringTheDistributorsTextsBack)
{
    // The local database needs a completed sign-in before either update can run.
    ASSERT_TRUE(entra().concluido);
    const struct { TipoAtualizacao tipo; const char* nome; } atualizacoes[] = {
        {TipoAtualizacao::Cadastro, "full update"}, {TipoAtualizacao::Precos, "price update"}};
    for (const auto& a : atualizacoes) {
        // Gone here and changed on the server since the last update: each update brings it whole.
        apoio::executa(local.conexao(), {QStringLiteral("DELETE FROM PRODUTOS WHERE PRODUTO = 101"),
                                         QStringLiteral("UPDATE PARAMETROS SET ATUALIZACAO = '2024-01-01 00:00:00'")});
        local.conexao().fecha();
        mensagens.limpa();
        const ResultadoAtualizacao r = atualiza(a.tipo);
        // Updates report nothing on success; any recorded message is printed joined by '|' to show
        // what went wrong.
        EXPECT_TRUE(mensagens.textos().isEmpty()) << a.nome << ": " << mensagens.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.concluida) << a.nome;
        EXPECT_EQ(textosLocais(), esperados()) << a.nome;
    }
}

// Each instance is named after the form, so a failure names the character set that broke.
INSTANTIATE_TEST_SUITE_P(Distribuidores, AcessoCaracteres, ::testing::ValuesIn(distribuidorCaracteres::Formas),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
