/*
 * Tests GeraDistribuidorDemo, which fills a server database with a demo distributor built from
 * ParametrosDemo. pequeno() gives the small parameter set used by both tests. conteudo() dumps
 * every generated table in a fixed order so that two databases can be compared as lists. The first
 * test checks that generation depends only on the parameters and changes with the seed. The second
 * checks counts, brands and the product and customer cases the client tells apart. It then signs
 * the demo user in with AcessoServidor and compares the local catalogue with the server's.
 */
#include "data/Globais.h"
#include "data/Compartilhados.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "sync/AcessoServidor.h"
#include "sync/demo/GeradorDemo.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ProgressoTeste.h"

#include <gtest/gtest.h>

namespace {

// The same key goes to the generator as chaveCriptografia and to c.Cripto before sign-in, so the
// sign-in reads with the key the demo was written with.
const QString Chave = QStringLiteral("270413");

// 400 products and 4 other customers keep generation quick. semente and referencia keep their
// defaults, and the second test reads referencia back through a fresh pequeno().
ParametrosDemo pequeno()
{
    ParametrosDemo p;
    p.produtos = 400;
    p.outrosClientes = 4;
    p.chaveCriptografia = Chave;
    return p;
}

// ORDER BY 1, 2 sorts by the first two columns, so equal data gives equal lists whatever the
// insertion order. Each listed table is therefore expected to have at least two columns.
QStringList conteudo(fb::Conexao& servidor)
{
    QStringList tudo;
    for (const char* tabela : {"CADPRO", "PROFOR", "CADFOR", "CADLINFOR", "CADGRU", "CADTRAN", "DESCAV", "PRAZOS",
                               "CADCLI", "CADVEN", "CADDOC", "CADPED", "CADOP", "CADCLI_LINHAS"})
        tudo << apoio::linhas(servidor, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(tabela)));
    return tudo;
}

// Three separate databases: a and b get identical parameters, and c differs only by semente + 1. A
// difference in any one table is enough for the inequality.
TEST(GeradorDemo, SameParametersSameDataAnotherSeedOthers)
{
    BancoServidorTeste a;
    BancoServidorTeste b;
    BancoServidorTeste c;
    GeraDistribuidorDemo(a.conexao(), pequeno());
    GeraDistribuidorDemo(b.conexao(), pequeno());
    ParametrosDemo outra = pequeno();
    outra.semente += 1;
    GeraDistribuidorDemo(c.conexao(), outra);
    EXPECT_EQ(conteudo(a.conexao()), conteudo(b.conexao()));
    EXPECT_NE(conteudo(a.conexao()), conteudo(c.conexao()));
}

// The demo exercises what the client tells apart, and its shop signs in with the documented
// user and password.
TEST(GeradorDemo, FullCatalogueAndTheDemoShopsSignIn)
{
    BancoServidorTeste servidor;
    GeraDistribuidorDemo(servidor.conexao(), pequeno());
    fb::Conexao& s = servidor.conexao();

    // The product count equals the 400 asked for in pequeno().
    EXPECT_EQ(apoio::valor(s, "SELECT COUNT(*) FROM CADPRO").toInt(), 400);
    // Each named brand appears as exactly one supplier row; the streamed marca names the failing
    // brand.
    for (const char* marca : {"NORTEFREIO", "VELAMAX", "ROLATEC", "FILTRON BR", "AMORTEX", "CORREIAS SUL", "LUMIPEC", "TERMOFLUX"})
        EXPECT_EQ(apoio::valor(s, QStringLiteral("SELECT COUNT(*) FROM CADFOR WHERE FR_FANTASIA = '%1'").arg(QLatin1String(marca))).toInt(), 1) << marca;
    // Each query counts one case the generator must produce. The loop below requires at least one
    // row per case, and p.oQue names a case that is missing.
    const struct { const char* oQue; const char* filtro; } presentes[] = {
        {"lançamentos", "SELECT COUNT(*) FROM CADPRO WHERE PR_STATUS = 'L'"},
        {"fora de linha", "SELECT COUNT(*) FROM CADPRO WHERE PR_STATUS = 'F'"},
        {"não liberados", "SELECT COUNT(*) FROM CADPRO WHERE PR_LIBERADO = 'N'"},
        {"promoções", "SELECT COUNT(*) FROM CADPRO WHERE PR_PRECO3 > 0"},
        {"sem estoque", "SELECT COUNT(*) FROM CADPRO WHERE PR_QTDPRO1 = 0"},
        {"vários códigos de fornecedor", "SELECT COUNT(*) FROM (SELECT FR_CODPRO FROM PROFOR GROUP BY 1 HAVING COUNT(*) > 1)"},
        {"marcas ocultas", "SELECT COUNT(*) FROM CADFOR WHERE FR_MOSTRASISCLI = 'N'"},
        {"estoque a consultar", "SELECT COUNT(*) FROM CADFOR WHERE FR_ESTCONSISCLI = 'S'"},
        {"títulos em aberto", "SELECT COUNT(*) FROM CADDOC WHERE CR_DATPG1 IS NULL AND CR_CODCLI = 1001"},
        {"títulos pagos", "SELECT COUNT(*) FROM CADDOC WHERE CR_DATPG1 IS NOT NULL AND CR_CODCLI = 1001"},
        {"pedidos faturados", "SELECT COUNT(*) FROM CADPED WHERE PD_STATUS = 'FATURADO' AND PD_CODCLI = 1001"},
        {"vendas por mês", "SELECT COUNT(*) FROM CADPRO WHERE PR_MES01 > 0"},
    };
    for (const auto& p : presentes)
        EXPECT_GT(apoio::valor(s, QString::fromUtf8(p.filtro)).toInt(), 0) << p.oQue;
    // apoio::linhas returns one entry per row, so this asserts exactly one DESCAV row with term
    // 'AV'.
    EXPECT_EQ(apoio::linhas(s, "SELECT DE_PRAZO FROM DESCAV WHERE DE_PRAZO = 'AV'"), QStringList{"AV"});
    // No product description is longer than 50 characters.
    EXPECT_EQ(apoio::valor(s, "SELECT MAX(CHAR_LENGTH(PR_DESCRI)) FROM CADPRO").toInt() <= 50, true);
    // The shop's "last update" shows the newest change: never a time after the demo was made.
    const QString depoisDaReferencia = QStringLiteral("SELECT COUNT(*) FROM CADPRO WHERE ALTERACAO > '%1 00:00:00'")
                                           .arg(pequeno().referencia.toString(Qt::ISODate));
    EXPECT_EQ(apoio::valor(s, depoisDaReferencia).toInt(), 0);

    // Same setup as the ExecutaAcessoServidor fixture, but it calls AcessoServidor directly, with
    // ProgressoTeste and MensagemTeste recording what the screen would show.
    BancoTeste local;
    PlataformaTesteInstalada plataforma;
    Globais::atual().BancoServidor = servidor.localizacao();
    Globais::atual().BancoServidorAlternativo = servidor.localizacao();
    Compartilhados c;
    c.dbCorvanta.defineBanco(local.caminho());
    c.dbServer.defineSenha(Rig::instancia().fbSenha());
    c.Cripto.SetKey(Chave);
    ProgressoTeste progresso;
    MensagensTeste mensagens;
    EntradaAcessoServidor entrada;
    entrada.usuario = UsuarioDemo;
    entrada.senha = SenhaDemo;
    entrada.mascaraTransportadora = QStringLiteral("0");
    const ResultadoAcessoServidor r = AcessoServidor(c, progresso, mensagens).ConectaServidor(entrada);
    // On failure the assertion prints every recorded message, one per line, to show where the
    // sign-in stopped.
    ASSERT_TRUE(r.concluido) << mensagens.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.CodCliente, ClienteDemo);
    // The local PRODUTOS count must equal the server products that have a PRODUTO value and
    // PR_LIBERADO = 'S'. Only those reach the shop.
    EXPECT_EQ(apoio::valor(local.conexao(), "SELECT COUNT(*) FROM PRODUTOS").toInt(),
              apoio::valor(s, "SELECT COUNT(*) FROM CADPRO WHERE PRODUTO IS NOT NULL AND PR_LIBERADO = 'S'").toInt());
}

} // namespace
