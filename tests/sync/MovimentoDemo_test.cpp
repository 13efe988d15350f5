#include "reports/QrpSac01_f.h"
#include "support/BancoTeste.h"
#include "sync/demo/GeradorDemo.h"
#include "tests/sync/ApoioBanco.h"

#include <gtest/gtest.h>

namespace {

// The demo shop's updates have work to do: overdue bills, recent invoiced orders, and products
// changed after the newest change a shop saw when it logged its sign-in or update.
TEST(MovimentoDemo, EachLoggedSignInOrUpdateLeavesProductsChangedAfterIt)
{
    BancoServidorTeste servidor;
    ParametrosDemo p;
    p.produtos = 600;
    p.outrosClientes = 1;
    p.referencia = QDate(2025, 6, 2);
    p.chaveCriptografia = QStringLiteral("270413");
    GeraDistribuidorDemo(servidor.conexao(), p);
    fb::Conexao& s = servidor.conexao();

    EXPECT_GE(apoio::valor(s, QStringLiteral("SELECT COUNT(*) FROM CADDOC WHERE CR_CODCLI = %1 AND CR_DATPG1 IS NULL "
                                             "AND CR_DATVEN + 5 <= TIMESTAMP '2025-06-02 12:00:00'").arg(ClienteDemo)).toInt(), 3);
    EXPECT_GE(apoio::valor(s, QStringLiteral("SELECT COUNT(*) FROM CADPED WHERE PD_CODCLI = %1 AND PD_STATUS = 'FATURADO' "
                                             "AND PD_DATPED >= DATE '2025-05-03'").arg(ClienteDemo)).toInt(), 6);

    EXPECT_EQ(apoio::valor(s, "SELECT CT_ATUALIZA_ACESSO_CLIENTE FROM CONTROLE").toString(), "T");

    // The warranty report finds the shop's cases with their items and products.
    TQrpSac01 sac(s);
    sac.abre(ClienteDemo);
    ASSERT_EQ(sac.quantidade(), 3);
    EXPECT_EQ(sac.cdGrid1.texto(0, QStringLiteral("SC_STATUS")), QStringLiteral("ENCERRADO"));
    EXPECT_EQ(sac.cdGrid1.texto(2, QStringLiteral("SC_STATUS")), QStringLiteral("EM ANÁLISE"));
    for (int linha = 0; linha < 3; ++linha)
        EXPECT_FALSE(sac.cdGrid1.texto(linha, QStringLiteral("PR_DESCRI")).isEmpty()) << linha;

    const QDateTime marca = apoio::valor(s, "SELECT MAX(ALTERACAO) FROM CADPRO").toDateTime();
    apoio::executa(s, {QStringLiteral("INSERT INTO CADVEN_ACESSO (CLIENTE, OBS, TIPO) VALUES (%1, 'Atualização Inicial', 'C')")
                           .arg(ClienteDemo)});
    const int alterados = apoio::valor(s, QStringLiteral("SELECT COUNT(*) FROM CADPRO WHERE ALTERACAO > '%1'")
                                              .arg(marca.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))).toInt();
    EXPECT_GE(alterados, 2);
    EXPECT_LE(alterados, 20);

    // The server's wipe order changes nothing.
    const QDateTime depois = apoio::valor(s, "SELECT MAX(ALTERACAO) FROM CADPRO").toDateTime();
    apoio::executa(s, {QStringLiteral("INSERT INTO CADVEN_ACESSO (CLIENTE, OBS, TIPO) VALUES (%1, 'Bloqueado', 'C')").arg(ClienteDemo)});
    EXPECT_EQ(apoio::valor(s, "SELECT MAX(ALTERACAO) FROM CADPRO").toDateTime(), depois);
}

} // namespace
