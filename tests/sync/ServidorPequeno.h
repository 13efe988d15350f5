/*
 * Seeds a server database made from the DDL with one client's sign-in and a few products,
 * suppliers, lines, discounts, payment terms and carriers. insercaoProduto turns each Produto row
 * into an INSERT on CADPRO. preenche collects those, followed by the other tables' rows, into one
 * list for apoio::executa. Passwords are stored as the hex that TCriptografa produces under Chave,
 * and Usuario and Senha match the client inserted as 1234.
 */
#pragma once

#include "data/Criptografa.h"
#include "tests/sync/ApoioBanco.h"

// A small distributor on a server database made from the server DDL: every case the
// download tells apart, with values chosen so that a wrong rule gives a different result.
namespace servidorPequeno {

inline const QString Chave = QStringLiteral("270413");
inline const QString Usuario = QStringLiteral("LOJA");
inline const QString Senha = QStringLiteral("12345");
inline constexpr int Cliente = 1234;

inline QString cifra(const QString& texto)
{
    // Produces the stored form of a password with the same key the sign-in is given.
    TCriptografa cripto;
    cripto.SetKey(Chave);
    return cripto.TextToCriptoHex(texto);
}

// Sales per month, January first.
struct Produto
{
    const char* produto; // "NULL" for a product without number
    const char* codigo;
    const char* descricao;
    const char* unidade;
    // Packing goes to PR_EMBALAGEM, preco to PR_PRECO, promocao to PR_PRECO3 and the three stocks
    // to PR_QTDPRO1 to PR_QTDPRO3.
    double embalagem, preco, promocao, estoque1, estoque2, estoque3;
    int meses[12];
    const char* status;
    const char* liberado;
    const char* grupo;
    const char* linha;
    const char* cadastro; // "NULL" or 'yyyy-mm-dd'
    // Written with its own quotes like cadastro, because both go into the SQL unquoted.
    const char* alteracao;
};

// Product 103 is not released and the unnumbered product has a NULL PRODUTO, so the server query's
// WHERE drops both. Product 105 has stock only in places 2 and 3. Product 107 at a March server
// time reads February, January and December: 3000, 3000 and 0 average 2000, which gives a
// threshold of 200, above its stock of 5.
inline const Produto Produtos[] = {
    // Sold in October to December: at a January server time the threshold is 60, above its stock.
    {"101", "PF-1001", "PASTILHA DE FREIO DIANTEIRA", "JOGO", 2, 89.9, 79.9, 10, 5, 1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 600, 600, 600}, "L", "S", "1", "220", "'2020-03-15'", "'2024-05-01 10:00:00'"},
    // Negative prices; steady sales far above its stock in every month.
    {"102", "AM-2002", "AMORTECEDOR TRASEIRO", "PC", 1, -5, -1, 3, 0, 0,
     {300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300}, "F", "S", "X1", "300", "NULL", "'2024-06-02 08:30:00'"},
    {"103", "VE-3003", "VELA DE IGNICAO", "PC", 4, 12.5, 0, 50, 0, 0,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "", "N", "2", "300", "'2021-01-10'", "'2024-01-01 00:00:00'"},
    {"NULL", "LA-4004", "LAMPADA H4", "PC", 10, 9.9, 0, 80, 0, 0,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "", "S", "2", "300", "'2021-01-10'", "'2024-01-01 00:00:00'"},
    // No stock in place 1.
    {"105", "RO-5005", "ROLAMENTO DE RODA", "PC", 1, 55, 0, 0, 9, 9,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "", "S", "2", "806", "'2022-07-01'", "'2024-02-01 00:00:00'"},
    // One in stock and no sales: threshold 0.
    {"106", "JU-6006", "JUNTA DO CABECOTE", "PC", 1, 31.4, 29.9, 1, 0, 0,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "", "S", "2", "806", "'2022-07-01'", "'2024-02-01 00:00:00'"},
    // Sold in January to March only: available at a January server time, not at a March one.
    {"107", "FO-7007", "FILTRO DE OLEO", "PC", 12, 18.75, 15, 5, 0, 0,
     {3000, 3000, 3000, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "", "S", "1", "300", "'2023-11-20'", "'2024-03-01 00:00:00'"},
};

inline QString insercaoProduto(const Produto& p)
{
    QStringList meses;
    for (int m : p.meses)
        meses << QString::number(m);
    // QString::arg fills the lowest placeholders still left. The first call takes %1 to %4, each
    // numeric call takes the next one from %5 (packing) to %10 (stock 3), and the last call takes
    // %11 to %17. %11 is the twelve sales joined by commas, which fills PR_MES01 to PR_MES12 at
    // once. %1 and %2 recur in derived columns such as 'S-%2' and 'P%1'.
    return QStringLiteral(
               "INSERT INTO CADPRO (PRODUTO, PR_CODPRO, PR_DESCRI, PR_DESCRI2, PR_UNIPRO, PR_EMBALAGEM, PR_PRECO, "
               "PR_PRECO3, PR_QTDPRO1, PR_QTDPRO2, PR_QTDPRO3, PR_MES01, PR_MES02, PR_MES03, PR_MES04, PR_MES05, "
               "PR_MES06, PR_MES07, PR_MES08, PR_MES09, PR_MES10, PR_MES11, PR_MES12, PR_SIMILAR, PR_ORIGINAL, "
               "PR_NOME_IMAGEM, PR_STATUS, PR_LIBERADO, PR_APLICACAO, PR_PAGCAT, PR_GRUPO, PR_PESO, PR_SAIRLISTA, "
               "PR_CODLINFOR, CADASTRO, ALTERACAO) VALUES (%1, '%2', '%3', 'Segunda %3', '%4', %5, %6, %7, %8, %9, "
               "%10, %11, 'S-%2', 'OR-%2', '%2.JPG', '%12', '%13', 'Aplicação %2', 'P%1', '%14', 0.75, 'S', '%15', "
               "%16, %17)")
        .arg(QLatin1String(p.produto), QLatin1String(p.codigo), QLatin1String(p.descricao), QLatin1String(p.unidade))
        .arg(p.embalagem).arg(p.preco).arg(p.promocao).arg(p.estoque1).arg(p.estoque2).arg(p.estoque3)
        .arg(meses.join(QStringLiteral(", ")), QLatin1String(p.status), QLatin1String(p.liberado),
             QLatin1String(p.grupo), QLatin1String(p.linha), QLatin1String(p.cadastro), QLatin1String(p.alteracao));
}

// Client 1234 holds the sign-in: user LOJA with Senha passed through cifra, and seven line
// discounts from 5 down to 0.25. Client 1300 has the same seller but another user and password.
inline void preenche(fb::Conexao& servidor)
{
    QStringList sql;
    for (const Produto& p : Produtos)
        sql << insercaoProduto(p);
    // Besides the products, the rows cover edge cases: a supplier link with an empty code and one
    // with NULL, a carrier whose key is NULL, a line with zero discounts, and two payment-term
    // bands that meet at 1500 and 1500.01.
    sql << QStringLiteral("UPDATE CONTROLE SET CT_SENHA_SMTP = 'smtp-secreta', CT_SMTP = 'smtp.castova.com.br'")
        << QStringLiteral("INSERT INTO CADVEN VALUES (7, 70, 'Marcos Ribeiro', 'marcos@castova.com.br')")
        << QStringLiteral("INSERT INTO CADCLI (CL_SEQCLI, CL_RAZAO, USUARIO_ACESSO, SENHA, CL_MSG_VENDAS, REPRESENTANTE, "
                          "CL_CODFAT, CL_DESC_MAX, CL_TRANS, CL_MODFRETE, CL_DESCONTO01, CL_DESCONTO02, CL_DESCONTO03, "
                          "CL_DESCONTO04, CL_DESCONTO05, CL_DESCONTO06, CL_DESCONTO07, PEDIDO_SRV, PEDIDO_ITEM_SRV, "
                          "APAGA_INF_NOTEBOOK, CLIENTE) VALUES (1234, 'Auto Peças Boa Viagem Ltda', 'LOJA', '%1', "
                          "'Frete grátis acima de R$ 500,00.', 7, '10203', 'S', 15, 1, 5, 4, 3, 2, 1, 0.5, 0.25, 41, 230, "
                          "'F', 9001)").arg(cifra(Senha))
        << QStringLiteral("INSERT INTO CADCLI (CL_SEQCLI, CL_RAZAO, USUARIO_ACESSO, SENHA, REPRESENTANTE, CL_DESC_MAX, "
                          "PEDIDO_SRV, PEDIDO_ITEM_SRV, APAGA_INF_NOTEBOOK) VALUES (1300, 'Outra Loja', 'OUTRA', '%1', "
                          "7, 'N', 1, 1, 'F')").arg(cifra(QStringLiteral("99999")))
        << QStringLiteral("INSERT INTO CADGRU VALUES (1, 'Freios')")
        << QStringLiteral("INSERT INTO CADGRU VALUES (2, 'Motor')")
        << QStringLiteral("INSERT INTO CADGRU VALUES (3, 'Suspensão')")
        << QStringLiteral("INSERT INTO CADFOR VALUES (10, 'NORTEFREIO', 'S', 'N')")
        << QStringLiteral("INSERT INTO CADFOR VALUES (20, 'AMORTEX', 'N', 'S')")
        << QStringLiteral("INSERT INTO CADFOR VALUES (30, 'ROLATEC', 'S', 'S')")
        << QStringLiteral("INSERT INTO PROFOR VALUES ('PF-1001', 10, 'NF-88', 'S')")
        << QStringLiteral("INSERT INTO PROFOR VALUES ('PF-1001', 30, 'RT-1', 'N')")
        << QStringLiteral("INSERT INTO PROFOR VALUES ('AM-2002', 20, 'AX-77', 'S')")
        << QStringLiteral("INSERT INTO PROFOR VALUES ('AM-2002', 10, '', 'N')")
        << QStringLiteral("INSERT INTO PROFOR VALUES ('RO-5005', 30, NULL, 'S')")
        << QStringLiteral("INSERT INTO PROFOR VALUES ('FO-7007', 10, 'NF-7', 'N')")
        << QStringLiteral("INSERT INTO CADLINFOR VALUES ('220', 1, 1, 1, 1, 1, 10, 9, 8, 7, 6, 'S')")
        << QStringLiteral("INSERT INTO CADLINFOR VALUES ('300', 2, 2, 2, 2, 2, 20, 0, 0, 0, 0, 'N')")
        << QStringLiteral("INSERT INTO CADLINFOR VALUES ('806', 3, 3, 3, 3, 3, 12, 11, 0, 0, 0, 'S')")
        << QStringLiteral("INSERT INTO DESCAV VALUES ('1', 'À vista 5%', 5, 'AV')")
        << QStringLiteral("INSERT INTO DESCAV VALUES ('2', 'Antecipado 3%', 3, '7')")
        << QStringLiteral("INSERT INTO PRAZOS VALUES (1, '30/60/90', 0, 1500)")
        << QStringLiteral("INSERT INTO PRAZOS VALUES (2, '28/56', 1500.01, 99999)")
        << QStringLiteral("INSERT INTO CADTRAN VALUES (3, '3', 'Transportes Rápido Sul Ltda', 'RÁPIDO SUL', 'Centro', "
                          "'Curitiba', 'PR', '(41) 3333-0000')")
        << QStringLiteral("INSERT INTO CADTRAN VALUES (NULL, '9', 'Sem Chave Ltda', 'SEM CHAVE', 'Centro', 'Santos', "
                          "'SP', '(13) 1111-0000')")
        << QStringLiteral("INSERT INTO CADTRAN VALUES (15, '15', 'Expresso Paulista Ltda', 'EXPRESSO SP', 'Brás', "
                          "'São Paulo', 'SP', '(11) 2222-1111')");
    apoio::executa(servidor, sql);
}

} // namespace servidorPequeno
