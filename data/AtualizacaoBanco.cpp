#include "data/AtualizacaoBanco.h"

#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

#include <QStringList>

namespace {

// The end of a trigger on PRODUTOS that counts its transaction, once, among the changes of the
// catalogue the product search's index holds.
const QStringList ContaVersaoCatalogo = {
    "  VERSAO = RDB$GET_CONTEXT('USER_TRANSACTION', 'CATALOGO_VERSAO');",
    "  IF (VERSAO IS NULL OR NOT EXISTS(SELECT 1 FROM CATALOGO_VERSOES WHERE VERSAO = :VERSAO)) THEN",
    "  BEGIN",
    "    VERSAO = NEXT VALUE FOR GEN_CATALOGO_VERSOES;",
    "    INSERT INTO CATALOGO_VERSOES (VERSAO) VALUES (:VERSAO);",
    "    RDB$SET_CONTEXT('USER_TRANSACTION', 'CATALOGO_VERSAO', :VERSAO);",
    "  END",
    "END",
};

void tenta(fb::Comando& q, fb::Transacao& t, const QStringList& linhas)
{
    try {
        q.defineSqlLiteral(linhas.join(QLatin1Char('\n')));
        q.executa(t);
    } catch (const fb::ErroBanco&) {
        // Applied before: nothing to do.
    }
}

} // namespace

void AplicaAtualizacoes(fb::Comando& q)
{
    fb::Transacao t(q.conexao(), fb::Transacao::Modo::Autocommit);

    tenta(q, t, {"ALTER TABLE PARAMETROS", "      ADD MSG_VENDAS_TMP VARCHAR (1)"});

    // The two message columns become blobs once; the marker says it was done.
    q.defineSqlLiteral(QStringLiteral("SELECT MSG_VENDAS_TMP\n  FROM PARAMETROS"));
    q.abre(t);
    const bool pendente = q.fim() || q.campo(0).texto().isEmpty();
    q.fecha();
    if (pendente) {
        tenta(q, t, {"ALTER TABLE PARAMETROS", "      DROP MSG_VENDAS"});
        tenta(q, t, {"ALTER TABLE PARAMETROS", "      DROP MSG_VENDAS_REP"});
        tenta(q, t, {"UPDATE PARAMETROS SET MSG_VENDAS_TMP = '0'"});
    }

    tenta(q, t, {"ALTER TABLE PARAMETROS", "ADD MSG_VENDAS     BLOB SUB_TYPE 0 SEGMENT SIZE 80"});
    tenta(q, t, {"ALTER TABLE PARAMETROS", "ADD MSG_VENDAS_REP     BLOB SUB_TYPE 0 SEGMENT SIZE 80"});
    tenta(q, t, {"CREATE TABLE IMAGENS (NOME_ARQUIVO  VARCHAR(30))"});
    tenta(q, t, {"CREATE TABLE ARQUIVOS_IMG(", "            ARQUIVO VARCHAR(30))"});
    tenta(q, t, {"ALTER TABLE PEDIDOS_HISTORICO", "      ADD PD_NUMNF DOUBLE PRECISION, ADD PD_VLRNF DOUBLE PRECISION"});
    tenta(q, t, {"ALTER TABLE PRODUTOS", "      ADD ESTCON VARCHAR(1)"});
    tenta(q, t, {"ALTER TABLE CLIENTES", "      ADD MODFRETE INTEGER"});
    // Written only when it differs: the row may be held by a download on another counter.
    tenta(q, t, {"UPDATE PARAMETROS SET DIG_COD_TRA = 1 WHERE DIG_COD_TRA IS DISTINCT FROM 1"});
    tenta(q, t, {"ALTER TABLE PEDIDOS_ITENS ADD TABELA VARCHAR(2)"});
    // The order list's first rows, newest number first, without sorting every order.
    tenta(q, t, {"CREATE DESCENDING INDEX IX_PEDIDOS_COD_PEDIDO_DESC ON PEDIDOS (COD_PEDIDO)"});
    // What an interrupted upload's recovery reads to know the order of a limbo transaction.
    tenta(q, t, {"CREATE TABLE ENVIOS_PENDENTES (", "    TRANSACAO        BIGINT NOT NULL,",
                 "    PEDIDO           INTEGER,", "    PEDIDO_SRV       INTEGER,", "    NOME_COMPUTADOR  VARCHAR(60),",
                 "    CONSTRAINT PK_ENVIOS_PENDENTES PRIMARY KEY (TRANSACAO))"});
    // FTP servers seen to offer TLS, which is required of them from then on.
    tenta(q, t, {"CREATE TABLE SERVIDORES_TLS (", "    HOST   VARCHAR(253) NOT NULL,", "    PORTA  INTEGER NOT NULL,",
                 "    DESDE  TIMESTAMP,", "    CONSTRAINT PK_SERVIDORES_TLS PRIMARY KEY (HOST, PORTA))"});
    // The customer list's first rows in name order, without sorting every customer.
    tenta(q, t, {"CREATE INDEX IX_CLIENTES_RAZAO ON CLIENTES (RAZAO)"});
    // What tells the product search's index that the catalogue changed under it.
    tenta(q, t, {"CREATE TABLE CATALOGO_VERSOES (", "    VERSAO  BIGINT NOT NULL,",
                 "    CONSTRAINT PK_CATALOGO_VERSOES PRIMARY KEY (VERSAO))"});
    tenta(q, t, {"CREATE GENERATOR GEN_CATALOGO_VERSOES"});
    tenta(q, t, QStringList{"CREATE TRIGGER PRODUTOS_VERSAO_CATALOGO FOR PRODUTOS",
                            "ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10",
                            "AS",
                            "DECLARE VARIABLE VERSAO BIGINT;",
                            "BEGIN",
                            "  IF (UPDATING) THEN",
                            "    IF (NEW.PRODUTO IS NOT DISTINCT FROM OLD.PRODUTO",
                            "        AND NEW.COD_PRODUTO IS NOT DISTINCT FROM OLD.COD_PRODUTO",
                            "        AND NEW.DESCRICAO IS NOT DISTINCT FROM OLD.DESCRICAO",
                            "        AND NEW.DESCRICAO2 IS NOT DISTINCT FROM OLD.DESCRICAO2",
                            "        AND NEW.APLICACAO IS NOT DISTINCT FROM OLD.APLICACAO",
                            "        AND NEW.INFOCOMPLEMENTAR IS NOT DISTINCT FROM OLD.INFOCOMPLEMENTAR) THEN",
                            "      EXIT;"}
                    + ContaVersaoCatalogo);
    // The index also answers whether a product is released and in line.
    tenta(q, t, QStringList{"CREATE TRIGGER PRODUTOS_VERSAO_SITUACAO FOR PRODUTOS",
                            "ACTIVE AFTER UPDATE POSITION 11",
                            "AS",
                            "DECLARE VARIABLE VERSAO BIGINT;",
                            "BEGIN",
                            "  IF (NEW.STATUS IS NOT DISTINCT FROM OLD.STATUS",
                            "      AND NEW.LIBERADO IS NOT DISTINCT FROM OLD.LIBERADO) THEN",
                            "    EXIT;"}
                    + ContaVersaoCatalogo);
    // Downloads into a database the shop's counters share: one at a time, and their crash marker.
    tenta(q, t, {"CREATE TABLE ATUALIZACAO_EM_CURSO (", "    ID  SMALLINT NOT NULL,",
                 "    CONSTRAINT PK_ATUALIZACAO_EM_CURSO PRIMARY KEY (ID))"});
    tenta(q, t, {"INSERT INTO ATUALIZACAO_EM_CURSO (ID) SELECT 1 FROM RDB$DATABASE",
                 " WHERE NOT EXISTS (SELECT 1 FROM ATUALIZACAO_EM_CURSO)"});
    tenta(q, t, {"CREATE TABLE DOWNLOAD_INTERROMPIDO (", "    TEXTO  BLOB SUB_TYPE TEXT)"});
    // Each computer keeps the photos it fetched on its own disk.
    tenta(q, t, {"ALTER TABLE ARQUIVOS_IMG ADD NOME_COMPUTADOR VARCHAR(20)"});
    // New orders of counters sharing the database: numbered one at a time, reservations by attachment.
    tenta(q, t, {"CREATE TABLE TRAVA_NUMERACAO (", "    ID  SMALLINT NOT NULL,",
                 "    CONSTRAINT PK_TRAVA_NUMERACAO PRIMARY KEY (ID))"});
    tenta(q, t, {"INSERT INTO TRAVA_NUMERACAO (ID) SELECT 1 FROM RDB$DATABASE",
                 " WHERE NOT EXISTS (SELECT 1 FROM TRAVA_NUMERACAO)"});
    tenta(q, t, {"ALTER TABLE PEDIDOS ADD ANEXO_RESERVA BIGINT"});
}
