/*
 * Runs VerificaBanco on real databases built from the server script and checks the report it
 * returns: blocking problems, warnings, information lines and the closing line of its text.
 * DoSistema takes the expected columns from that same script, so every difference the report finds
 * comes from the ALTER, DROP and GRANT statements a test runs first. ContaDaLoja creates a server
 * user for one test and drops it afterwards, so the rights check can run under an account that
 * holds only chosen grants.
 */
#include "data/CriacaoBanco.h"
#include "data/fb/Conexao.h"
#include "CaminhosBuild.h"
#include "kit/EsquemaEsperado.h"
#include "kit/VerificaBanco.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

std::vector<ColunaEsperada> DoSistema()
{
    return ColunasDoScript(scriptDdl(QStringLiteral("servidor")));
}

TEST(VerificaBanco, AMissingColumnAndATooNarrowOneBlockTheShops)
{
    BancoTeste banco(QStringLiteral("servidor"));
    // A column's width is changed by dropping it and adding it again; the result is one missing
    // column, one narrower column and one wider column than the script.
    executaScript(banco.conexao(), QStringLiteral(
        "ALTER TABLE CADCLI DROP CL_CODFAT;\n"
        "ALTER TABLE CADPED_REP DROP CN_RAZAO;\n"
        "ALTER TABLE CADPED_REP ADD CN_RAZAO VARCHAR(40);\n"
        "ALTER TABLE CADVEN DROP VD_NOMVEN;\n"
        "ALTER TABLE CADVEN ADD VD_NOMVEN VARCHAR(80);\n"));

    const RelatorioBanco relatorio = VerificaBanco(banco.conexao(), DoSistema());

    // Only the missing and the narrower column block; the wider one is a warning.
    EXPECT_EQ(relatorio.bloqueios,
              QStringList({QStringLiteral("falta a coluna CADCLI.CL_CODFAT (VARCHAR(5))."),
                           QStringLiteral("a coluna CADPED_REP.CN_RAZAO é VARCHAR(40), mais estreita que VARCHAR(100) do sistema.")}));
    EXPECT_EQ(relatorio.avisos,
              QStringList({QStringLiteral("a coluna CADVEN.VD_NOMVEN é VARCHAR(80), mais larga que VARCHAR(60) do sistema: "
                                          "um texto mais longo não cabe no banco da loja.")}));
    EXPECT_TRUE(relatorio.bloqueia());
    // The summary counts the two blocks and leaves the warning out.
    EXPECT_TRUE(relatorio.texto().endsWith(QStringLiteral("Resultado: 2 problema(s) impedem as lojas de usar o sistema.\n")));
}

TEST(VerificaBanco, AMissingTableIsNamedOnce)
{
    BancoTeste banco(QStringLiteral("servidor"));
    executaScript(banco.conexao(), QStringLiteral("DROP TABLE SACITENS;\n"));

    // The table's missing columns do not each add a line of their own.
    EXPECT_EQ(VerificaBanco(banco.conexao(), DoSistema()).bloqueios,
              QStringList({QStringLiteral("falta a tabela SACITENS.")}));
}

TEST(VerificaBanco, TheDemoDistributorPasses)
{
    const QString demo = QFileInfo(QStringLiteral(CORVANTA_BANCO_MODELO)).dir().filePath(QStringLiteral("../demo/CASTOVA.FDB"));
    ASSERT_TRUE(QFile::exists(demo)) << "the build makes the demo distributor: " << demo.toStdString();
    // The check runs on a copy in a temporary folder, so the file the build made is left as it is.
    QTemporaryDir pasta;
    const QString copia = pasta.filePath(QStringLiteral("CASTOVA.FDB"));
    ASSERT_TRUE(QFile::copy(demo, copia));
    fb::Conexao::Parametros parametros;
    parametros.banco = copia;
    fb::Conexao conexao(parametros);

    const RelatorioBanco relatorio = VerificaBanco(conexao, DoSistema());

    EXPECT_TRUE(relatorio.bloqueios.isEmpty()) << relatorio.texto().toStdString();
    EXPECT_TRUE(relatorio.avisos.isEmpty()) << relatorio.texto().toStdString();
    EXPECT_TRUE(relatorio.informacoes.contains(QStringLiteral("Conta: SYSDBA (administrador do banco)")));
    EXPECT_TRUE(relatorio.informacoes.contains(QStringLiteral("Conjunto de caracteres padrão do banco: UTF8")));
    EXPECT_TRUE(relatorio.texto().endsWith(QStringLiteral("Resultado: o banco atende ao sistema.\n")));
}

// An account of the server's own, with only the rights given here; removed afterwards.
class ContaDaLoja
{
public:
    // Ten characters of a fresh UUID keep the user name apart from any other run's, and the user
    // exists from construction on.
    explicit ContaDaLoja(fb::Conexao& administrador)
        : administrador_(administrador)
        , nome_(QStringLiteral("LOJA_") + QUuid::createUuid().toString(QUuid::Id128).left(10).toUpper())
    {
        executaScript(administrador_, QStringLiteral("CREATE USER %1 PASSWORD 'Loja123';\n").arg(nome_));
    }
    // The user is dropped over the same administrator connection, which must therefore outlive
    // this object.
    ~ContaDaLoja() { executaScript(administrador_, QStringLiteral("DROP USER %1;\n").arg(nome_)); }
    const QString& nome() const { return nome_; }

private:
    fb::Conexao& administrador_;
    QString nome_;
};

TEST(VerificaBanco, TheAccountMustReadEveryTableAndWriteWhereTheUploadWrites)
{
    BancoServidorTeste banco(QStringLiteral("servidor"));
    ContaDaLoja conta(banco.conexao());
    QString direitos;
    QStringList tabelas;
    for (const ColunaEsperada& c : DoSistema()) {
        if (!tabelas.contains(c.tabela))
            tabelas << c.tabela;
    }
    // Each table gets SELECT for the account except CADGRU, granted to PUBLIC only, and CADPRO,
    // granted nothing. The expected report blocks on CADPRO alone, so a PUBLIC grant counts.
    for (const QString& tabela : tabelas) {
        if (tabela == QLatin1String("CADGRU"))
            direitos += QStringLiteral("GRANT SELECT ON CADGRU TO PUBLIC;\n");
        else if (tabela != QLatin1String("CADPRO"))
            direitos += QStringLiteral("GRANT SELECT ON %1 TO %2;\n").arg(tabela, conta.nome());
    }
    // INSERT is granted only on these two tables; the expected report then lacks INSERT on
    // CADVEN_ACESSO and UPDATE on CADCLI.
    direitos += QStringLiteral("GRANT INSERT ON CADPED_REP TO %1;\nGRANT INSERT ON CADITE_REP TO %1;\n").arg(conta.nome());
    // CONFERIDO is NOT NULL with no default and is reported; ORIGEM is also NOT NULL but has a
    // default, so it passes.
    direitos += QStringLiteral("ALTER TABLE CADPED_REP ADD CONFERIDO INTEGER NOT NULL;\n"
                               "ALTER TABLE CADPED_REP ADD ORIGEM VARCHAR(10) DEFAULT 'LOJA' NOT NULL;\n");
    executaScript(banco.conexao(), direitos);
    // Same server and database as the administrator; only the login changes to the new user.
    fb::Conexao::Parametros parametros = banco.parametros();
    parametros.usuario = conta.nome();
    parametros.senha = QStringLiteral("Loja123");
    fb::Conexao daLoja(parametros);

    const RelatorioBanco relatorio = VerificaBanco(daLoja, DoSistema());

    const QString& n = conta.nome();
    EXPECT_EQ(relatorio.bloqueios,
              QStringList({QStringLiteral("a conta %1 não pode ler (SELECT) a tabela CADPRO.").arg(n),
                           QStringLiteral("a coluna CADPED_REP.CONFERIDO é obrigatória (NOT NULL, sem valor padrão) e o sistema não a preenche."),
                           QStringLiteral("a conta %1 não pode incluir (INSERT) na tabela CADVEN_ACESSO.").arg(n),
                           QStringLiteral("a conta %1 não pode alterar (UPDATE) na tabela CADCLI.").arg(n)}));
    EXPECT_TRUE(relatorio.informacoes.contains(QStringLiteral("Conta: ") + n));
    // The shop's connection is closed before ContaDaLoja's destructor drops the user it logged in
    // as.
    daLoja.fecha();
}

} // namespace
