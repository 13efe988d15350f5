/*
 * Checks the database schema the program depends on, both in a freshly installed database and in
 * an old one after the update routine has run. The helper `esquema` reads every user column from
 * the Firebird system tables into a map of `TABLE.COLUMN` to `type/subtype/length/scale`. Tests
 * compare that map against the column list from `esperado`, against specific type strings, or
 * against another database's map. `valor` and `executa` each run one statement in their own
 * autocommit transaction, so every step is committed before the next one reads.
 * `aplicaAtualizacoes` is the single entry point to the schema update under test.
 */
#include "data/AtualizacaoBanco.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "support/BancoTeste.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Builds numbered column names from `de` to `ate` inclusive, zero-padded to `digitos` places:
// `faixa("DESCONTO", 1, 7)` gives DESCONTO01 to DESCONTO07. With `digitos` 1 nothing is padded, so
// `faixa("PRAZO", 1, 20, 1)` gives PRAZO1 to PRAZO9, then PRAZO10 to PRAZO20. Returns an empty
// list when `de` is greater than `ate`.
QStringList faixa(const QString& prefixo, int de, int ate, int digitos = 2)
{
    QStringList r;
    for (int i = de; i <= ate; ++i)
        r << prefixo + QStringLiteral("%1").arg(i, digitos, 10, QLatin1Char('0'));
    return r;
}

// Every table and column the program names.
QMap<QString, QStringList> esperado()
{
    // Keys are upper-case because the schema map holds the names exactly as Firebird stores them.
    // The check only requires these columns to exist, so extra columns in the database do not fail
    // it.
    QMap<QString, QStringList> t;
    t["PARAMETROS"] = QStringList{"CLIENTE", "REPRESENTANTE", "DESC_MAX", "DIAS_ATRASO_TITULO", "EMPRESA_NOME",
        "EMPRESA_RAZAO", "EMPRESA_CIDADE", "EMPRESA_BAIRRO", "EMPRESA_CEP", "EMPRESA_FONE1", "EMPRESA_FAX",
        "EMPRESA_EMAIL", "EMPRESA_ENDERECO", "EMPRESA_UF", "EMPRESA_SITE", "EMPRESA_HOST", "EMPRESA_SENHA",
        "N_PORTA_SMTP", "AUTENTICA_SMTP", "CONEXAO_SEGURA_SMTP", "METODO_CONEXAO_SEGURA_SMTP",
        "MODO_CONEXAO_SEGURA_SMTP", "MSG_VENDAS", "MSG_VENDAS_REP", "MSG_VENDAS_TMP", "CEP", "ATUALIZACAO",
        "QTDE_ATU_CADTRAN", "PERCENTUAL_PRECO", "VERSAO", "DIG_COD_CLI", "DIG_COD_REP", "DIG_COD_TRA",
        "DIG_COD_PRO", "DIG_COD_PED", "DIG_COD_CON_PGTO"};
    t["USUARIOS"] = QStringList{"USUARIO", "COD_USUARIO", "USUARIO_ACESSO", "NOME", "SENHA", "SENHA_NET", "SEXO", "INICIAL"};
    t["CLIENTES"] = QStringList{"CLIENTE", "COD_CLIENTE", "RAZAO", "FANTASIA", "CONTATO", "FIS_JUR", "ENDERECO",
        "BAIRRO", "CIDADE", "CEP", "UF", "CNPJ", "INSC_ESTADUAL", "RG", "CPF", "CONCEITO", "VENDEDOR",
        "REPRESENTANTE", "TRANSPORTADORA", "ENDERECO_COB", "BAIRRO_COB", "CEP_COB", "CIDADE_COB", "UF_COB",
        "ENDERECO_ENT", "BAIRRO_ENT", "CEP_ENT", "CIDADE_ENT", "UF_ENT", "CADASTRO", "ALTERACAO", "FONE1",
        "FONE2", "FONE3", "FAX", "SITE", "EMAIL", "BLOQUEADO", "INATIVO", "TAG", "OBS", "ANIVERSARIO",
        "USUARIO_INC", "USUARIO_ALT", "FONE_CONV", "ULTIMA_COMPRA", "V_ULTIMA_COMPRA", "MODFRETE"}
        + faixa("DESCONTO", 1, 7);
    t["REPRESENTANTES"] = QStringList{"REPRESENTANTE", "COD_REPRESENTANTE", "RAZAO", "EMAIL"};
    t["TRANSPORTADORAS"] = QStringList{"TRANSPORTADORA", "COD_TRANSPORTADORA", "RAZAO", "FANTASIA", "CONTATO",
        "BAIRRO", "CIDADE", "UF", "FONE1", "EMAIL", "CNPJ", "INSC_ESTADUAL"};
    t["PRODUTOS"] = QStringList{"PRODUTO", "COD_PRODUTO", "DESCRICAO", "DESCRICAO2", "APLICACAO", "UNIDADE",
        "EMBALAGEM", "PRECO", "PROMOCAO", "ESTOQUE", "DISPONIVEL", "DESCONTO_AVISTA", "PR_SIMILAR",
        "COD_ORIGINAL", "NOME_IMAGEM", "STATUS", "LIBERADO", "PAGINA_CATALOGO", "COD_PRODUTO_FOR", "RAZAO_FOR",
        "GRUPO", "PESO", "SAIR_LISTA", "LINHA", "MONTADORA", "CADASTRO", "ESTCON", "INFOCOMPLEMENTAR", "ORIGINAL"}
        + faixa("DESCONTO", 1, 7) + faixa("DESCONTO_MAX", 1, 7);
    t["PRODUTOS_FOR"] = QStringList{"COD_PRODUTO", "COD_PRODUTO_FOR"};
    t["GRUPOS"] = QStringList{"GRUPO", "COD_GRUPO", "DESCRICAO"};
    // Seven discount columns per line and client, numbered the same way as in CLIENTES and
    // PRODUTOS.
    t["CLIENTES_LINHAS"] = QStringList{"LINHA", "CLIENTE"} + faixa("DESCONTO", 1, 7);
    t["DESCONTOS_AVISTA"] = QStringList{"DESCONTO_AVISTA", "DESCRICAO", "DESCONTO", "PRAZO"};
    t["PRAZOS"] = QStringList{"PRAZO", "PRAZOS", "VALOR_INICIAL", "VALOR_FINAL"};
    t["PEDIDOS"] = QStringList{"PEDIDO", "COD_PEDIDO", "TIPO_PEDIDO", "STATUS", "EMISSAO", "CLIENTE",
        "REPRESENTANTE", "TRANSPORTADORA", "CONDICAO_PGTO", "FORNECEDOR", "VENDEDOR", "PLANO_CONTA", "OBS",
        "ENTREGA", "DIAS_ENTREGA", "SOLICITANTE", "CONTATO", "EMAIL", "DATA_EMAIL", "EMAIL_ENVIADO",
        "USUARIO_EMAIL", "USUARIO_LIB", "USUARIO_CAN", "USUARIO_INC", "USUARIO_ALT", "LIBERADO", "CANCELADO",
        "CADASTRO", "ALTERACAO", "FATURADO", "ENVIADO", "MOTIVO_CANCEL", "TAG", "COD_PEDIDO_CF", "CEP",
        "COTACAO", "AVISTA", "RETIRA", "PICADO", "COMPLEMENTO", "CN", "V_PRODUTOS", "CONPAG", "DESCONTO_AVISTA",
        "TIPO_FRETE", "PEDIDO_SRV", "NOME_COMPUTADOR", "CN_RAZAO", "CN_FIS_JUR", "CN_CNPJ", "CN_RG", "CN_CPF",
        "CN_INSC_ESTADUAL", "CN_FONE1", "CN_FONE2", "CN_FAX", "CN_CIDADE", "CN_UF", "CN_EMAIL", "CN_HOME_PAGE",
        "CN_ENDERECO", "CN_BAIRRO", "CN_CEP", "CN_NUMERO"};
    // Items carry 13 plain discount columns but only 7 maximum-discount columns, so the two ranges
    // are built separately.
    t["PEDIDOS_ITENS"] = QStringList{"PEDIDO_ITEM", "PEDIDO", "PRODUTO", "SOLICITANTE", "QTDE", "QTDEOS",
        "QTDE_PRODUZIDA", "QTDENF", "PRECO", "PRECOOS", "PRECONF", "PRECO_LIQUIDO", "IPI", "DESCONTO17",
        "DESCONTO_AVISTA", "PROMOCAO", "TABELA", "EMBALAGEM", "UNIDADE", "PEDIDO_SRV", "PEDIDO_ITEM_SRV",
        "LOCAL_ESTOQUE", "LOTE", "COD_PRODUTO_CLI", "LIQUIDADO", "TAG", "PCP", "FORMULACAO"}
        + faixa("DESCONTO", 1, 13) + faixa("DESCONTO_MAX", 1, 7);
    // The payment terms use single-digit padding, so the names run PRAZO1 to PRAZO20 and PRAZOOS1
    // to PRAZOOS20 with no leading zero.
    t["PAGAMENTOS"] = QStringList{"PEDIDO", "TIPO_PGTO", "N_PARCELAS", "N_PARCELASOS", "SAIDA", "ENTRADA"}
        + faixa("PRAZO", 1, 20, 1) + faixa("PRAZOOS", 1, 20, 1);
    t["PEDIDOS_HISTORICO"] = QStringList{"PD_NUMPED", "PD_DESPED", "PD_CODCLI", "PD_DATPED", "PD_FATURAM",
        "PD_VLRTOT", "PD_STATUS", "PD_CODVEN", "CLIENTE", "PD_NUMNF", "PD_VLRNF", "PD_CREDITO", "PD_DATADIG"};
    t["DOCUMENTOS"] = QStringList{"COD_DOCUMENTO", "NUMERO", "CLIENTE", "EMISSAO", "VENCIMENTO", "V_PRODUTOS", "TIPO"};
    t["ARQUIVOS_IMG"] = QStringList{"ARQUIVO", "NOME_COMPUTADOR"};
    t["ATUALIZACAO_EM_CURSO"] = QStringList{"ID"};
    t["DOWNLOAD_INTERROMPIDO"] = QStringList{"TEXTO"};
    t["IMAGENS"] = QStringList{"NOME_ARQUIVO"};
    t["UFS"] = QStringList{"COD_UF", "DESCRICAO"};
    t["TIPOS_EMPRESA"] = QStringList{"TIPO_EMPRESA", "COD_TIPO_EMPRESA", "DESCRICAO"};
    t["TIPOS_EMPRESA_CLI"] = QStringList{"TIPO_EMPRESA_CLI", "TIPO_EMPRESA", "CLIENTE"};
    t["TIPOS_PGTO"] = QStringList{"TIPO_PGTO", "DESCRICAO"};
    t["SOLICITANTES"] = QStringList{"SOLICITANTE", "COD_SOLICITANTE", "NOME"};
    t["VENDAS"] = QStringList{"PEDIDO", "COD_VENDA", "FATURADO"};
    t["CONDICOES_PGTO"] = QStringList{"CONDICAO_PGTO", "COD_CONDICAO_PGTO", "DESCRICAO"};
    return t;
}

// table.column -> "type/subtype/length/scale" for every user column.
QMap<QString, QString> esquema(fb::Conexao& c)
{
    // Autocommit is enough because the query only reads. Any earlier autocommitted changes are
    // already visible to it.
    fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
    // Firebird pads system-table names with blanks, so TRIM keeps the map keys comparable to plain
    // names. CHARACTER_LENGTH is preferred over FIELD_LENGTH so that text columns report
    // characters rather than bytes. The SYSTEM_FLAG filter drops Firebird's own relations.
    // COALESCE turns a missing subtype or scale into 0, so every value has four numeric parts.
    fb::Comando q(c, QStringLiteral(
        "SELECT TRIM(rf.RDB$RELATION_NAME) AS TABELA, TRIM(rf.RDB$FIELD_NAME) AS COLUNA,"
        " f.RDB$FIELD_TYPE AS TIPO, COALESCE(f.RDB$FIELD_SUB_TYPE, 0) AS SUBTIPO,"
        " COALESCE(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) AS TAMANHO, COALESCE(f.RDB$FIELD_SCALE, 0) AS ESCALA"
        "  FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
        "  JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME"
        " WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0"));
    QMap<QString, QString> r;
    // Uses insert on a QMap keyed by table and column, so a duplicate key would keep only the last
    // row. The result comes back sorted by key, which lets two maps be compared with ==.
    for (q.abre(t); !q.fim(); q.proximo())
        r.insert(q.campo("TABELA").texto() + "." + q.campo("COLUNA").texto(),
                 QStringLiteral("%1/%2/%3/%4").arg(q.campo("TIPO").inteiro()).arg(q.campo("SUBTIPO").inteiro())
                     .arg(q.campo("TAMANHO").inteiro()).arg(q.campo("ESCALA").inteiro()));
    return r;
}

// Returns the first column of the first row, or a null QVariant when the query returns no rows.
// Callers must tell "no row" apart from a NULL column themselves.
QVariant valor(fb::Conexao& c, const QString& sql)
{
    fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
    fb::Comando q(c, sql);
    q.abre(t);
    return q.fim() ? QVariant() : q.campo(0).valor();
}

// Each statement commits on its own, so a later `valor` call in another transaction sees its
// effect.
void executa(fb::Conexao& c, const QString& sql)
{
    fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
    fb::Comando(c, sql).executa(t);
}

void aplicaAtualizacoes(fb::Conexao& c)
{
    // `AplicaAtualizacoes` receives a command bound to the connection rather than the connection
    // itself.
    fb::Comando qrAux1(c);
    AplicaAtualizacoes(qrAux1);
}

TEST(Esquema, InstalledDatabaseHasAllTablesAndColumns)
{
    BancoTeste banco;
    // The map is read once and then only looked up, so all checks below see the same snapshot of
    // the schema.
    const QMap<QString, QString> atual = esquema(banco.conexao());
    const auto tabelas = esperado();
    for (auto it = tabelas.begin(); it != tabelas.end(); ++it)
        for (const QString& coluna : it.value())
            EXPECT_TRUE(atual.contains(it.key() + "." + coluna)) << (it.key() + "." + coluna).toStdString();

    // In the `type/subtype/length/scale` layout, the expected string encodes the DECIMAL(15,10)
    // that the failure message names: storage length 8 and scale -10, meaning ten decimal places.
    EXPECT_EQ(atual.value("PEDIDOS_ITENS.QTDE"), QStringLiteral("16/2/8/-10")) << "QTDE must be DECIMAL(15,10)";
    // Only the type and subtype are compared, because a blob's reported length is not fixed by its
    // declaration.
    EXPECT_EQ(atual.value("PARAMETROS.MSG_VENDAS").section('/', 0, 1), QStringLiteral("261/0")) << "binary blob";
    // Pins the product code to a length of 20 characters with no scale.
    EXPECT_EQ(atual.value("PRODUTOS.COD_PRODUTO"), QStringLiteral("37/0/20/0"));
}

TEST(Esquema, InstalledDatabaseHasItsRowsAndGenerators)
{
    BancoTeste banco;
    fb::Conexao& c = banco.conexao();
    // PARAMETROS must hold exactly one row, and every single-value query below relies on that.
    EXPECT_EQ(valor(c, "SELECT COUNT(*) FROM PARAMETROS").toInt(), 1);
    EXPECT_EQ(valor(c, "SELECT DIG_COD_CLI FROM PARAMETROS").toInt(), 6);
    EXPECT_EQ(valor(c, "SELECT DIG_COD_PED FROM PARAMETROS").toInt(), 6);
    EXPECT_EQ(valor(c, "SELECT COUNT(*) FROM USUARIOS").toInt(), 1);
    EXPECT_EQ(valor(c, "SELECT INICIAL FROM USUARIOS").toString(), QStringLiteral("T"));
    // COALESCE makes a NULL and an empty string both compare equal to an empty QString.
    EXPECT_EQ(valor(c, "SELECT COALESCE(USUARIO_ACESSO, '') FROM USUARIOS").toString(), QString());
    EXPECT_EQ(valor(c, "SELECT COUNT(*) FROM REPRESENTANTES").toInt(), 1);
    EXPECT_EQ(valor(c, "SELECT COUNT(*) FROM CLIENTES").toInt(), 1);
    EXPECT_EQ(valor(c, "SELECT COUNT(*) FROM UFS").toInt(), 27);
    EXPECT_EQ(valor(c, "SELECT COUNT(*) FROM ATUALIZACAO_EM_CURSO").toInt(), 1) << "the row a download locks";
    // Checks that the accented text survives the round trip through the database's character set.
    EXPECT_EQ(valor(c, "SELECT DESCRICAO FROM UFS WHERE COD_UF = 'SP'").toString(), QStringLiteral("São Paulo"));
    // Both generators must exist before any order is inserted, because the next test sets and
    // reads them directly.
    EXPECT_EQ(valor(c, "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME IN ('PEDIDO_SRV', 'PEDIDO_ITEM_SRV')").toInt(), 2);
}

TEST(Esquema, DatabaseAssignsKeysAndServerNumbers)
{
    BancoTeste banco;
    fb::Conexao& c = banco.conexao();
    // No key is given in these inserts, so CLIENTE must be filled by the database. The test only
    // asks that the key is positive and differs between rows.
    executa(c, "INSERT INTO CLIENTES (COD_CLIENTE) VALUES ('000077')");
    executa(c, "INSERT INTO CLIENTES (COD_CLIENTE) VALUES ('000078')");
    const int a = valor(c, "SELECT CLIENTE FROM CLIENTES WHERE COD_CLIENTE = '000077'").toInt();
    const int b = valor(c, "SELECT CLIENTE FROM CLIENTES WHERE COD_CLIENTE = '000078'").toInt();
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);

    // Setting the generator to 41 makes the next value 42, which is what the inserted order must
    // receive in PEDIDO_SRV.
    executa(c, "SET GENERATOR PEDIDO_SRV TO 41");
    executa(c, "SET GENERATOR PEDIDO_ITEM_SRV TO 500");
    executa(c, "INSERT INTO PEDIDOS (COD_PEDIDO) VALUES ('000001')");
    EXPECT_GT(valor(c, "SELECT PEDIDO FROM PEDIDOS WHERE COD_PEDIDO = '000001'").toInt(), 0);
    EXPECT_EQ(valor(c, "SELECT PEDIDO_SRV FROM PEDIDOS WHERE COD_PEDIDO = '000001'").toInt(), 42);
    // Both inserts use the same values. The test then counts generator steps: each insert advances
    // PEDIDO_ITEM_SRV by one, so 500 becomes 502.
    executa(c, "INSERT INTO PEDIDOS_ITENS (PEDIDO, PEDIDO_ITEM, PEDIDO_SRV, PEDIDO_ITEM_SRV) VALUES (1, 1, 42, 42)");
    executa(c, "INSERT INTO PEDIDOS_ITENS (PEDIDO, PEDIDO_ITEM, PEDIDO_SRV, PEDIDO_ITEM_SRV) VALUES (1, 1, 42, 42)");
    // GEN_ID with an increment of 0 reads the current generator value without advancing it.
    EXPECT_EQ(valor(c, "SELECT GEN_ID(PEDIDO_ITEM_SRV, 0) FROM RDB$DATABASE").toLongLong(), 502);
}

TEST(Esquema, UpdatedOldVersionMatchesTheInstalledDatabase)
{
    BancoTeste novo;
    // A second test database, built from the older layout named by the argument, sits beside the
    // freshly installed one.
    BancoTeste antigo(QStringLiteral("antigo"));
    fb::Conexao& c = antigo.conexao();
    // These two ASSERTs make sure the starting point really is old and holds text in MSG_VENDAS,
    // so the update has work to do. They stop the test early otherwise.
    ASSERT_FALSE(esquema(c).contains("PRODUTOS.ESTCON"));
    ASSERT_FALSE(valor(c, "SELECT MSG_VENDAS FROM PARAMETROS").toString().isEmpty());

    aplicaAtualizacoes(c);

    // Equality of the full maps means the updated database has exactly the same user columns and
    // types as a fresh install, with nothing extra and nothing missing.
    EXPECT_EQ(esquema(c), esquema(novo.conexao()));
    EXPECT_TRUE(valor(c, "SELECT MSG_VENDAS FROM PARAMETROS").isNull()) << "the old text column is replaced by an empty blob";
    EXPECT_EQ(valor(c, "SELECT MSG_VENDAS_TMP FROM PARAMETROS").toString(), QStringLiteral("0"));
    EXPECT_EQ(valor(c, "SELECT DIG_COD_TRA FROM PARAMETROS").toInt(), 1);
    EXPECT_EQ(valor(c, "SELECT COUNT(*) FROM ATUALIZACAO_EM_CURSO").toInt(), 1) << "the row a download locks";
}

TEST(Esquema, UpdatingTwiceChangesNothingButTheCarrierDigits)
{
    BancoTeste banco;
    fb::Conexao& c = banco.conexao();
    // Gives the carrier digits a value other than 1, so the reset by the update can be seen.
    executa(c, "UPDATE PARAMETROS SET DIG_COD_TRA = 6");
    {
        fb::Transacao t(c, fb::Transacao::Modo::Autocommit);
        // The text goes in through a parameter inside a scoped transaction. The block ends before
        // the schema is read, so the change is committed first.
        fb::Comando q(c, QStringLiteral("UPDATE PARAMETROS SET MSG_VENDAS = :Msg"));
        q.parametro("Msg", QStringLiteral("Promoção de freios até sexta"));
        q.executa(t);
    }
    // Taken after the setup writes, so the comparison below isolates what the two update runs
    // change.
    const QMap<QString, QString> antes = esquema(c);

    aplicaAtualizacoes(c);
    // A second run over an already-updated database must change neither the schema nor the stored
    // data.
    aplicaAtualizacoes(c);

    EXPECT_EQ(esquema(c), antes);
    // The blob comes back as bytes and is decoded as UTF-8, so accented text must keep its
    // encoding through both runs.
    EXPECT_EQ(QString::fromUtf8(valor(c, "SELECT MSG_VENDAS FROM PARAMETROS").toByteArray()),
              QStringLiteral("Promoção de freios até sexta"));
    // The carrier-digit count is the one value the update rewrites every time: 6 goes back to 1.
    EXPECT_EQ(valor(c, "SELECT DIG_COD_TRA FROM PARAMETROS").toInt(), 1);
}

} // namespace
