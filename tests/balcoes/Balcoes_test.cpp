// Several counters on one shop database on the rig's Firebird server, each a process of its own:
// two type and save orders while a third updates the catalogue and sends the orders, and the
// updating one killed in the middle.
#include "data/Configuracoes.h"
#include "support/BancoTeste.h"
#include "support/Rig.h"
#include "sync/DownloadDados.h"
#include "sync/DownloadInterrompido.h"
#include "sync/demo/GeradorDemo.h"
#include "tests/balcoes/ProcessoBalcao.h"
#include "tests/sync/ApoioBanco.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int Produtos = 1500;
constexpr int LimiteMs = 120000;
const QString Sucesso = QStringLiteral("mensagem: Operação executada com sucesso!");

std::string texto(const QStringList& linhas) { return linhas.join(QLatin1Char('\n')).toStdString(); }

// Lines a counter added while another process's update ran.
int linhasEntre(const ProcessoBalcao& balcao, double inicio, double fim)
{
    int n = 0;
    for (const ProcessoBalcao::Linha& l : balcao.linhas())
        n += l.instante >= inicio && l.instante <= fim;
    return n;
}

class BalcoesTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ParametrosDemo demo;
        demo.produtos = Produtos;
        demo.chaveCriptografia = chave;
        demo.referencia = QDate::currentDate();
        GeraDistribuidorDemo(distribuidor.conexao(), demo);
        // The demo reprices a few products at every access row, which would hold back at the price
        // check the orders typed before the update; here only the counters are under test.
        apoio::executa(distribuidor.conexao(), {QStringLiteral("DROP TRIGGER DEMO_REAJUSTE")});

        auto primeiro = balcao(QStringLiteral("entra"), QStringLiteral("BALCAO-1"));
        esperaFim(*primeiro);
        ASSERT_TRUE(primeiro->eventos().contains(QStringLiteral("concluido"))) << primeiro->relato().toStdString();
        ASSERT_EQ(primeiro->mensagens(), QStringList{Sucesso});

        // Every product changed after the sign-in: the update has the whole catalogue to fetch. Its
        // prices stay, or the orders typed before it would be held back by the price check.
        const QString maisNova = apoio::valor(distribuidor.conexao(), QStringLiteral(
            "SELECT DATEADD(1 MINUTE TO MAX(ALTERACAO)) FROM CADPRO")).toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        alteracao = QDateTime::fromString(maisNova, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        apoio::executa(distribuidor.conexao(), {QStringLiteral(
            "UPDATE CADPRO SET ALTERACAO = '%1' WHERE PRODUTO IS NOT NULL").arg(maisNova)});
    }

    std::unique_ptr<ProcessoBalcao> balcao(const QString& papel, const QString& computador, const QStringList& opcoes = {})
    {
        const QString programa = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("corvanta-balcao-filho"));
        return std::make_unique<ProcessoBalcao>(
            programa, QStringList{papel, loja.localizacao(), distribuidor.localizacao(), computador} + opcoes,
            Rig::instancia().fbSenha(), chave);
    }
    std::unique_ptr<ProcessoBalcao> digitador(const QString& computador)
    {
        // A quick clerk: a line every 20 ms, orders of five lines.
        return balcao(QStringLiteral("digita"), computador, {QStringLiteral("--linhas"), QStringLiteral("5"),
                                                             QStringLiteral("--pausa"), QStringLiteral("20")});
    }

    static void esperaLinhas(const ProcessoBalcao& b, std::size_t quantas)
    {
        ASSERT_TRUE(esperaAte([&] { return b.linhas().size() >= quantas || b.terminou(); }, LimiteMs) && !b.terminou())
            << b.relato().toStdString();
    }
    static void esperaFim(const ProcessoBalcao& b)
    {
        ASSERT_TRUE(esperaAte([&] { return b.terminouBem() || (b.terminou() && !b.eventos().contains(QStringLiteral("fim"))); },
                              LimiteMs));
        ASSERT_TRUE(b.terminouBem()) << b.relato().toStdString();
    }
    static void para(ProcessoBalcao& b)
    {
        b.escreve("para");
        esperaFim(b);
        EXPECT_TRUE(b.mensagens().isEmpty()) << b.relato().toStdString();
    }

    bool marcaPendente()
    {
        return DownloadInterrompido(loja.conexao(), DownloadDados::tabelasReescritas()).pendente();
    }

    // Each typed order in the shop's database once, with the lines its counter saved and the
    // status given, and nothing else there but those orders.
    QStringList conferePedidosLocais(const QMap<int, int>& digitados, const QString& status)
    {
        QStringList faltas;
        const QStringList locais = apoio::linhas(loja.conexao(), QStringLiteral(
            "SELECT p.PEDIDO, p.STATUS, (SELECT COUNT(*) FROM PEDIDOS_ITENS i WHERE i.PEDIDO = p.PEDIDO) FROM PEDIDOS p"
            " ORDER BY p.PEDIDO"));
        QStringList esperados;
        for (auto i = digitados.cbegin(); i != digitados.cend(); ++i)
            esperados << QStringLiteral("%1|%2|%3").arg(i.key()).arg(status).arg(i.value());
        if (locais != esperados)
            faltas << QStringLiteral("no banco da loja:\n%1\nesperados:\n%2").arg(locais.join('\n'), esperados.join('\n'));
        const QStringList codigos = apoio::linhas(loja.conexao(), QStringLiteral(
            "SELECT COD_PEDIDO FROM PEDIDOS GROUP BY COD_PEDIDO HAVING COUNT(*) > 1"));
        if (!codigos.isEmpty())
            faltas << QStringLiteral("códigos repetidos: ") + codigos.join(QLatin1Char(' '));
        return faltas;
    }

    // On the distributor: one header per sent order, with as many lines as the shop's order, and
    // nothing else from these counters.
    QStringList conferePedidosNoServidor(const QStringList& computadores)
    {
        const QStringList locais = apoio::linhas(loja.conexao(), QStringLiteral(
            "SELECT p.PEDIDO_SRV, 1, (SELECT COUNT(*) FROM PEDIDOS_ITENS i WHERE i.PEDIDO = p.PEDIDO) FROM PEDIDOS p"
            " ORDER BY 1"));
        const QStringList remotos = apoio::linhas(distribuidor.conexao(), QStringLiteral(
            "SELECT p.PEDIDO_REP, COUNT(*), (SELECT COUNT(*) FROM CADITE_REP i WHERE i.PEDIDO_REP = p.PEDIDO_REP)"
            " FROM CADPED_REP p WHERE p.NOME_COMPUTADOR IN ('%1') GROUP BY p.PEDIDO_REP ORDER BY 1")
            .arg(computadores.join(QStringLiteral("', '"))));
        if (locais == remotos)
            return {};
        return {QStringLiteral("no distribuidor (pedido|cabeçalhos|linhas):\n%1\nna loja:\n%2")
                    .arg(remotos.join('\n'), locais.join('\n'))};
    }

    const QString chave = Configuracoes().chaveCriptografia();
    BancoServidorTeste distribuidor;
    BancoServidorTeste loja{QStringLiteral("local")};
    QDateTime alteracao;
};

TEST_F(BalcoesTeste, TwoCountersTypeWhileTheThirdUpdatesThenItSendsEveryOrderOnce)
{
    auto primeiro = digitador(QStringLiteral("BALCAO-1"));
    auto segundo = digitador(QStringLiteral("BALCAO-2"));
    esperaLinhas(*primeiro, 1);
    esperaLinhas(*segundo, 1);

    auto terceiro = balcao(QStringLiteral("atualiza"), QStringLiteral("BALCAO-3"));
    esperaFim(*terceiro);
    EXPECT_TRUE(terceiro->mensagens().isEmpty()) << terceiro->relato().toStdString();
    const double inicio = terceiro->instante(QStringLiteral("inicio"));
    const double fim = terceiro->instante(QStringLiteral("concluida"));
    ASSERT_GT(fim, 0) << terceiro->relato().toStdString();
    // Typing went on during the update, not only around it.
    EXPECT_GT(linhasEntre(*primeiro, inicio, fim), 0);
    EXPECT_GT(linhasEntre(*segundo, inicio, fim), 0);
    EXPECT_EQ(apoio::valor(loja.conexao(), QStringLiteral("SELECT ATUALIZACAO FROM PARAMETROS")).toDateTime(), alteracao);

    para(*primeiro);
    para(*segundo);
    QMap<int, int> digitados = primeiro->pedidos();
    digitados.insert(segundo->pedidos());
    ASSERT_EQ(digitados.size(), primeiro->pedidos().size() + segundo->pedidos().size()) << "one order on two counters";
    ASSERT_GE(digitados.size(), 2);

    auto envio = balcao(QStringLiteral("envia"), QStringLiteral("BALCAO-3"));
    esperaFim(*envio);
    EXPECT_EQ(envio->enviados(), digitados.keys());
    EXPECT_EQ(envio->mensagens().count(Sucesso), digitados.size()) << envio->relato().toStdString();
    for (const QString& m : envio->mensagens())
        EXPECT_TRUE(m == Sucesso || m.startsWith(QStringLiteral("pergunta: Enviar Pedido No. "))) << m.toStdString();

    EXPECT_EQ(texto(conferePedidosLocais(digitados, QStringLiteral("Enviado"))), "");
    EXPECT_EQ(texto(conferePedidosNoServidor({QStringLiteral("BALCAO-1"), QStringLiteral("BALCAO-2")})), "");
}

TEST_F(BalcoesTeste, UpdateKilledMidwayLeavesTheOthersTypingAndTheNextOneCompletes)
{
    auto primeiro = digitador(QStringLiteral("BALCAO-1"));
    auto segundo = digitador(QStringLiteral("BALCAO-2"));
    esperaLinhas(*primeiro, 1);
    esperaLinhas(*segundo, 1);

    auto morto = balcao(QStringLiteral("atualiza"), QStringLiteral("BALCAO-3"), {QStringLiteral("--pausa-em"), QStringLiteral("300")});
    ASSERT_TRUE(esperaAte([&] { return morto->eventos().contains(QStringLiteral("pausado")) || morto->terminou(); }, LimiteMs));
    ASSERT_TRUE(morto->eventos().contains(QStringLiteral("pausado"))) << morto->relato().toStdString();
    // The shop's database is no file beside this counter: the unfinished download is recorded in it.
    EXPECT_TRUE(marcaPendente());
    morto->mata();

    // The others keep typing and saving.
    esperaLinhas(*primeiro, primeiro->linhas().size() + 10);
    esperaLinhas(*segundo, segundo->linhas().size() + 10);

    auto outro = balcao(QStringLiteral("atualiza"), QStringLiteral("BALCAO-4"));
    esperaFim(*outro);
    EXPECT_TRUE(outro->mensagens().isEmpty()) << outro->relato().toStdString();
    const double fim = outro->instante(QStringLiteral("concluida"));
    ASSERT_GT(fim, 0) << outro->relato().toStdString();
    EXPECT_GT(linhasEntre(*primeiro, outro->instante(QStringLiteral("inicio")), fim), 0);
    EXPECT_EQ(apoio::valor(loja.conexao(), QStringLiteral("SELECT ATUALIZACAO FROM PARAMETROS")).toDateTime(), alteracao);

    para(*primeiro);
    para(*segundo);
    QMap<int, int> digitados = primeiro->pedidos();
    digitados.insert(segundo->pedidos());
    EXPECT_EQ(texto(conferePedidosLocais(digitados, QStringLiteral("Digitado"))), "");

    // Alone on the database (this test's own attachment closed too), an update leaves nothing owed.
    loja.conexao().fecha();
    auto sozinho = balcao(QStringLiteral("atualiza"), QStringLiteral("BALCAO-3"));
    esperaFim(*sozinho);
    EXPECT_TRUE(sozinho->mensagens().isEmpty()) << sozinho->relato().toStdString();
    EXPECT_GT(sozinho->instante(QStringLiteral("concluida")), 0) << sozinho->relato().toStdString();
    EXPECT_FALSE(marcaPendente());
}

TEST_F(BalcoesTeste, TwoUpdatesStartedAtOnceNeverWriteTheCatalogueTogether)
{
    auto terceiro = balcao(QStringLiteral("atualiza"), QStringLiteral("BALCAO-3"));
    auto quarto = balcao(QStringLiteral("atualiza"), QStringLiteral("BALCAO-4"));
    esperaFim(*terceiro);
    esperaFim(*quarto);

    int concluidas = 0;
    for (const ProcessoBalcao* b : {terceiro.get(), quarto.get()}) {
        if (b->instante(QStringLiteral("concluida")) > 0) {
            ++concluidas;
            EXPECT_TRUE(b->mensagens().isEmpty()) << b->relato().toStdString();
        } else {
            // The one that did not run says so in one message of its own, not with the engine's error.
            EXPECT_EQ(b->mensagens().size(), 1) << b->relato().toStdString();
            EXPECT_FALSE(b->relato().contains(QStringLiteral("SQL"))) << b->relato().toStdString();
            EXPECT_LT(b->instante(QStringLiteral("produtos")), 0) << b->relato().toStdString();
        }
    }
    EXPECT_GE(concluidas, 1);
    if (concluidas == 2) {
        // The second waited: its products step began after the first one's commit.
        const auto [antes, depois] = std::minmax({terceiro.get(), quarto.get()}, [](auto* a, auto* b) {
            return a->instante(QStringLiteral("produtos")) < b->instante(QStringLiteral("produtos"));
        });
        EXPECT_GT(depois->instante(QStringLiteral("produtos")), antes->instante(QStringLiteral("concluida")));
    }
    EXPECT_EQ(apoio::valor(distribuidor.conexao(), QStringLiteral(
                  "SELECT COUNT(*) FROM CADVEN_ACESSO WHERE OBS = 'Atualização do Cadastro'"
                  " AND NOME_COMPUTADOR IN ('BALCAO-3', 'BALCAO-4')")).toInt(),
              concluidas);
    // The demo reprices a few products on every access row, so a second update moves the watermark on.
    EXPECT_GE(apoio::valor(loja.conexao(), QStringLiteral("SELECT ATUALIZACAO FROM PARAMETROS")).toDateTime(), alteracao);
}

} // namespace
