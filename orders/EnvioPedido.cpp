#include "orders/EnvioPedido.h"

#include "data/Compartilhados.h"
#include "data/Funcoes_f.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/Informacao.h"
#include "data/fb/Motor.h"
#include "orders/ConferenciaPrecos.h"
#include "orders/LinhasEmpacotadas.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <optional>
#include <vector>

namespace {

const QString Suporte = QStringLiteral("Entre em contato com o nosso suporte");

// One failure of a server step, carrying the message that names it.
struct FalhaEtapa
{
    QString mensagem;
};

QString flag(const QVariant& v)
{
    return v.toString().trimmed() == QLatin1String("T") ? QStringLiteral("S") : QStringLiteral("N");
}

// The server gets whole seconds, as the text form "mm/dd/yyyy hh:nn:ss" carried them.
QVariant segundos(const QDateTime& quando)
{
    if (!quando.isValid())
        return {};
    return QDateTime(quando.date(), QTime(quando.time().hour(), quando.time().minute(), quando.time().second()));
}

QVariant textoOuNulo(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
}

using Linha = QHash<QString, QVariant>;

Linha leLinha(const fb::Comando& q)
{
    Linha linha;
    for (int i = 0; i < q.quantidadeCampos(); ++i) {
        const QString nome = q.nomeCampo(i);
        if (!linha.contains(nome))
            linha.insert(nome, q.campo(i).valor());
    }
    return linha;
}

// CADITE_REP's columns in the order of its insert, and where each value comes from: the order's
// values (the same on every line) travel once as parameters I_<column>; each line's product code
// and numbers travel packed (LinhasEmpacotadas), the numbers named by their local column.
struct ColunaItem
{
    const char* nome;
    const char* numeroLocal; // null for the order's values and the product code
};
const ColunaItem colunasItem[] = {
    {"IT_NUMPED", nullptr}, {"IT_DESPED", nullptr}, {"IT_CODPRO", nullptr}, {"IT_DESC01", "DESCONTO01"},
    {"IT_DESC02", "DESCONTO02"}, {"IT_DESC03", "DESCONTO03"}, {"IT_DESC04", "DESCONTO04"}, {"IT_DESC05", "DESCONTO05"},
    {"IT_DESC06", "DESCONTO06"}, {"IT_DESC07", "DESCONTO07"}, {"IT_DESC08", "DESCONTO08"}, {"IT_DESC09", "DESCONTO09"},
    {"IT_DESC10", "DESCONTO10"}, {"IT_DESC11", "DESCONTO11"}, {"IT_DESC12", "DESCONTO12"}, {"IT_DESC13", "DESCONTO13"},
    {"IT_DESC17", "DESCONTO17"}, {"IT_QTDPED", "QTDE"}, {"IT_PREUNI", "PRECO"}, {"PEDIDO", nullptr},
    {"PEDIDO_ITEM", "PEDIDO_ITEM"}, {"IT_QTDNF", "QTDENF"}, {"IT_QTDOS", "QTDEOS"}, {"IT_VLRLIQ", "PRECO_LIQUIDO"},
    {"IT_VLRNF", "PRECONF"}, {"IT_VLROS", "PRECOOS"}, {"PEDIDO_REP", nullptr}, {"PEDIDO_ITEM_REP", "PEDIDO_ITEM_SRV"},
    {"REPRESENTANTE", nullptr},
};
const QLatin1String ColunaCodigo("IT_CODPRO");

bool doPedido(const ColunaItem& coluna)
{
    return !coluna.numeroLocal && QLatin1String(coluna.nome) != ColunaCodigo;
}

int quantidadeNumeros()
{
    int n = 0;
    for (const ColunaItem& coluna : colunasItem)
        n += coluna.numeroLocal ? 1 : 0;
    return n;
}

// A portion of lines is two pieces of 24,000 bytes (about 400 lines of typed values); the block's
// parameters stay within the 64 KB message Firebird 3 takes, the order's header included.
constexpr int PedacosPorPorcao = 2;
constexpr int BytesPorPedaco = 24000;

// The part of an EXECUTE BLOCK that inserts a portion of lines: its input parameters, its
// declarations and its statements. The line's code keeps the form the column's set takes (see
// LinhasEmpacotadas): Windows-1252 for a WIN1252 column, and for one in NONE (or OCTETS) when the
// connection writes undeclared text in Windows-1252 (K_TEXTO_WIN1252).
struct TrechoItens
{
    QStringList entradas;
    QString declaracoes;
    QString comandos;
};

TrechoItens trechoItens()
{
    TrechoItens trecho;
    QStringList pedacos;
    for (const ColunaItem& coluna : colunasItem) {
        if (doPedido(coluna))
            trecho.entradas << QStringLiteral("I_%1 TYPE OF COLUMN CADITE_REP.%1=:I_%1").arg(QLatin1String(coluna.nome));
    }
    trecho.entradas << QStringLiteral("K_TEXTO_WIN1252 SMALLINT=:K_TEXTO_WIN1252");
    for (int i = 1; i <= PedacosPorPorcao; ++i) {
        trecho.entradas << QStringLiteral("L%1 VARCHAR(%2) CHARACTER SET OCTETS=:L%1").arg(i).arg(BytesPorPedaco);
        pedacos << QStringLiteral("L%1").arg(i);
    }
    const int numeros = quantidadeNumeros();
    trecho.declaracoes = LinhasEmpacotadas::declaracoes(numeros, BytesPorPedaco, QStringLiteral("TYPE OF COLUMN CADITE_REP.IT_CODPRO"));

    QStringList colunas, comoTexto, comoDouble;
    int numero = 0;
    for (const ColunaItem& coluna : colunasItem) {
        const QLatin1String nome(coluna.nome);
        colunas << nome;
        if (coluna.numeroLocal) {
            ++numero;
            comoTexto << QStringLiteral(":\"V%1\"").arg(numero);
            comoDouble << QStringLiteral("NUMERO(:\"V%1\")").arg(numero);
        } else {
            const QString valor = nome == ColunaCodigo ? QStringLiteral(":\"TEXTO\"") : QStringLiteral(":\"I_%1\"").arg(nome);
            comoTexto << valor;
            comoDouble << valor;
        }
    }
    // A line with a number in binary form goes in from doubles, as exact as the text of the others.
    const QString insere = QStringLiteral("INSERT INTO CADITE_REP(") + colunas.join(QLatin1Char(',')) + QStringLiteral(")VALUES(");
    const QString comando = QStringLiteral("IF (BINARIO = 1) THEN ") + insere + comoDouble.join(QLatin1Char(','))
                            + QStringLiteral(");\nELSE ") + insere + comoTexto.join(QLatin1Char(',')) + QStringLiteral(");");
    trecho.comandos = LinhasEmpacotadas::escolheForma(QStringLiteral("CADITE_REP"), ColunaCodigo)
                      + LinhasEmpacotadas::leitura(numeros, pedacos, comando);
    return trecho;
}

// A line of the order as it travels: its product's code and its numbers in colunasItem's order.
struct LinhaItem
{
    QVariant codigo;
    QList<QVariant> numeros;
};

// The packed lines of an order; false when a line cannot travel (a code far longer than any column).
bool empacotaItens(const std::vector<LinhaItem>& itens, LinhasEmpacotadas& linhas)
{
    for (const LinhaItem& item : itens) {
        if (!linhas.adiciona(item.codigo, item.numeros))
            return false;
    }
    return true;
}

// Binds the order's values and one portion of lines (absent pieces null).
void parametrosItens(fb::Comando& q, const Linha& pedido, const std::vector<QByteArray>& porcao, int textoWin1252)
{
    const QString representante = pedido.value("COD_REPRESENTANTE").toString().trimmed();
    q.parametro(QStringLiteral("I_IT_NUMPED"), pedido.value("COD_PEDIDO").toString());
    q.parametro(QStringLiteral("I_IT_DESPED"), 1);
    q.parametro(QStringLiteral("I_PEDIDO"), pedido.value("PEDIDO"));
    q.parametro(QStringLiteral("I_PEDIDO_REP"), pedido.value("PEDIDO_SRV"));
    q.parametro(QStringLiteral("I_REPRESENTANTE"), representante.isEmpty() ? QVariant() : QVariant(representante.toInt()));
    q.parametro(QStringLiteral("K_TEXTO_WIN1252"), textoWin1252);
    for (int i = 0; i < PedacosPorPorcao; ++i)
        q.parametro(QStringLiteral("L%1").arg(i + 1), size_t(i) < porcao.size() ? QVariant(porcao[size_t(i)]) : QVariant());
}

// Where the server's block stopped: Concluida once every check passed and its rows are written.
enum EtapaServidor { Concluida = 0, Cliente, Versao, Data, Duplicado, Cabecalho, Acesso, Contadores, Itens };

// ERRO of the block when a row it writes was held by another transaction: another upload of the
// same shop (another station) updating its counters. The block then runs again, a bounded number
// of times, in a fresh transaction that sees the other's commit.
constexpr int ErroConflito = 2;
constexpr int TentativasDoBloco = 3;

struct RespostaServidor
{
    int etapa = Cliente;
    bool erro = false; // stopped by a database error, not by a check
    bool conflito = false; // that error was a row another upload held (the shop's counters)
    QString razao;     // the shop's CL_RAZAO
    QDateTime data;    // the server's time of this upload
    int numeroDuplicado = 0;
    QString razaoDuplicado;
};

class Envio
{
public:
    Envio(Compartilhados& c, Mensagens& m, const EntradaEnvioPedido& e, const std::function<void(EtapaEnvio)>& passo)
        : c_(c), m_(m), e_(e), passo_(passo)
    {
    }

    ResultadoEnvioPedido executa();

private:
    using Situacao = ResultadoEnvioPedido::Situacao;

    ResultadoEnvioPedido sai(Situacao s) { resultado_.situacao = s; return resultado_; }
    ResultadoEnvioPedido para(Situacao s, const QStringList& mensagens);
    bool leCabecalho();
    enum class TravaPedido { Obtida, EmEnvio, JaEnviado };
    TravaPedido travaPedido();
    bool iniciaServidor();
    bool recomecaServidor();
    RespostaServidor verificaEGrava(bool grava, const QVariant& geradorPedido, const QVariant& geradorItem);
    std::optional<ResultadoEnvioPedido> paradaNasVerificacoes(const RespostaServidor& r);
    void gravaTudo();
    void leItens();
    void insereRestoDosItens();
    QString prazos(const char* quantidade, const char* prefixo) const;
    void passa(EtapaEnvio etapa) { if (passo_) passo_(etapa); }
    void registraEnvio();
    void desfazAmbas();
    void soltaLocalPreparada();
    bool enviadoDepoisDaRecuperacao();

    Compartilhados& c_;
    Mensagens& m_;
    const EntradaEnvioPedido& e_;
    const std::function<void(EtapaEnvio)>& passo_;
    ResultadoEnvioPedido resultado_;
    Linha pedido_;
    Linha pagamento_;
    std::vector<LinhaItem> itens_;
    LinhasEmpacotadas linhas_{PedacosPorPorcao, BytesPorPedaco};
    QDateTime dataServidor_;
};

bool Envio::leCabecalho()
{
    fb::Comando& q = c_.dbCorvanta.comandoGuardado(QStringLiteral(
        "SELECT p.*, c.Cod_Cliente, r.Cod_Representante, t.Cod_Transportadora\n"
        "  FROM PEDIDOS p\n"
        " LEFT JOIN CLIENTES c\n"
        "   ON p.Cliente = c.Cliente\n"
        " LEFT JOIN REPRESENTANTES r\n"
        "   ON p.Representante = r.Representante\n"
        " LEFT JOIN TRANSPORTADORAS t\n"
        "   ON p.Transportadora = t.Transportadora\n"
        "  WHERE Pedido = :Pedido"));
    q.parametro("Pedido", e_.pedido);
    q.abre(c_.transacaoLocal());
    const bool achou = !q.fim();
    if (achou)
        pedido_ = leLinha(q);
    q.fecha();

    fb::Comando& pagamento = c_.dbCorvanta.comandoGuardado(QStringLiteral("SELECT * FROM Pagamentos WHERE Pedido = :Pedido"));
    pagamento.parametro("Pedido", e_.pedido);
    pagamento.abre(c_.transacaoLocal());
    pagamento_ = pagamento.fim() ? Linha() : leLinha(pagamento);
    pagamento.fecha();
    return achou;
}

void Envio::desfazAmbas()
{
    for (fb::Transacao* t : {&c_.TransacaoLocal, &c_.TransacaoServidor}) {
        try {
            t->rollback();
        } catch (const fb::ErroBanco&) {
        }
    }
}

// Leaves the prepared local half in limbo and lets go of the attachment that prepared it, so
// the recovery settles it through an attachment of its own.
void Envio::soltaLocalPreparada()
{
    c_.TransacaoLocal.abandona();
    c_.dbCorvanta.fecha();
}

// The order of the local transaction, committed on its own before that transaction is prepared,
// for the recovery of a limbo it may leave: the engine keeps no description of a limbo that a
// kill in the middle of its commit leaves behind. The upload's own commit deletes the record.
void Envio::registraEnvio()
{
    const qint64 transacao = c_.TransacaoLocal.numero();
    {
        fb::Transacao propria(c_.dbCorvanta, fb::Transacao::Modo::Autocommit);
        fb::Comando& q = c_.dbCorvanta.comandoGuardado(QStringLiteral(
            "INSERT INTO ENVIOS_PENDENTES (TRANSACAO, PEDIDO, PEDIDO_SRV, NOME_COMPUTADOR)"
            " VALUES (:Transacao, :Pedido, :Pedido_Srv, :Nome_Computador)"));
        q.parametro("Transacao", transacao);
        q.parametro("Pedido", e_.pedido);
        q.parametro("Pedido_Srv", pedido_.value("PEDIDO_SRV"));
        q.parametro("Nome_Computador", pedido_.value("NOME_COMPUTADOR"));
        q.executa(propria);
    }
    fb::Comando& q = c_.dbCorvanta.comandoGuardado(QStringLiteral("DELETE FROM ENVIOS_PENDENTES WHERE TRANSACAO = :Transacao"));
    q.parametro("Transacao", transacao);
    q.executa(c_.TransacaoLocal);
}

// The shop's counters may share the database: the order's row is held from here to the upload's
// commit, so no other counter sends it meanwhile, and one that another counter sent is not sent
// again. Any other failure is left to the reads that follow, which tell it as before.
Envio::TravaPedido Envio::travaPedido()
{
    try {
        if (!c_.TransacaoLocal.ativa())
            c_.TransacaoLocal.inicia();
        fb::Comando& q = c_.dbCorvanta.comandoGuardado(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE Pedido = :Pedido WITH LOCK"));
        q.parametro("Pedido", e_.pedido);
        q.abre(c_.TransacaoLocal);
        const bool enviado = !q.fim() && q.campo(0).texto().trimmed() == QLatin1String("Enviado");
        q.fecha();
        return enviado ? TravaPedido::JaEnviado : TravaPedido::Obtida;
    } catch (const fb::ErroBanco& erro) {
        return erro.conflito() ? TravaPedido::EmEnvio : TravaPedido::Obtida;
    }
}

// A commit whose answer was lost may still have reached the server.
bool Envio::enviadoDepoisDaRecuperacao()
{
    RecuperaEnviosInterrompidos(c_);
    try {
        fb::Comando& q = c_.ConsultaLocal;
        q.limpa();
        q.adiciona("SELECT STATUS FROM PEDIDOS WHERE Pedido = :Pedido");
        q.parametro("Pedido", e_.pedido);
        q.abre(c_.transacaoLocal());
        const bool enviado = !q.fim() && q.campo(0).texto().trimmed() == QLatin1String("Enviado");
        q.fecha();
        return enviado;
    } catch (const fb::ErroBanco&) {
        return false;
    }
}

QString Envio::prazos(const char* quantidade, const char* prefixo) const
{
    QList<int> dias;
    const int n = pagamento_.value(QString::fromLatin1(quantidade)).toInt();
    for (int i = 1; i <= n && i <= 20; ++i)
        dias << pagamento_.value(QString::fromLatin1(prefixo) + QString::number(i)).toInt();
    return TextoPrazos(dias);
}

ResultadoEnvioPedido Envio::para(Situacao situacao, const QStringList& mensagens)
{
    desfazAmbas();
    for (const QString& mensagem : mensagens)
        m_.informacao(mensagem);
    return sai(situacao);
}

// Starting the transaction attaches to the location in use; only when that cannot be reached does
// the probe run, falling back to the alternate location. Probing a location that works would cost
// five round trips more.
bool Envio::iniciaServidor()
{
    if (!c_.TransacaoServidor.ativa()) {
        try {
            c_.TransacaoServidor.inicia();
        } catch (const fb::ErroBanco&) {
            VerificaServidor(c_);
        }
    }
    try {
        if (!c_.TransacaoServidor.ativa())
            c_.TransacaoServidor.inicia();
        return true;
    } catch (const fb::ErroBanco&) {
        return false;
    }
}

// The server transaction rolled back and started afresh, for another run of the block.
bool Envio::recomecaServidor()
{
    try {
        c_.TransacaoServidor.rollback();
        c_.TransacaoServidor.inicia();
        return true;
    } catch (const fb::ErroBanco&) {
        return false;
    }
}

// The server's checks (the shop's password, the mandatory version, the server's time, the
// duplicate) and its rows (header, the first portion of lines, access row, counters) in one
// EXECUTE BLOCK: on a distant server each statement would pay a prepare and an execute, and a read
// in a round trip of its own. ETAPA tells where it stopped and ERRO whether a database error
// stopped it, so each step keeps its own message; the caller then rolls the whole transaction
// back. With `grava` false only the checks run. The writes sit in an inner
// block whose handler turns a row held by another transaction into ERRO 2: the engine answers a
// SUSPEND in the handler of that error with "request synchronization error".
RespostaServidor Envio::verificaEGrava(bool grava, const QVariant& geradorPedido, const QVariant& geradorItem)
{
    const bool clienteNovo = pedido_.value("CN").toString().trimmed() == QLatin1String("T");
    QStringList colunas = {"PD_NUMPED", "PD_DESPED", "TIPO", "PD_CODCLI", "PD_VLRTOT", "PD_DATPED", "PD_CODVEN",
                           "PD_CODTRA", "PD_CODFAT", "PD_OBS", "PD_STATUS", "PD_JALIST", "PD_CODTEL", "PD_COTACAO",
                           "PEDIDO", "PD_CONPAG", "PD_CONDPAGOS", "PD_COMPLEMENTO", "PD_RETIRA", "PD_PICADO",
                           "PD_ENVIADO", "PD_TIPOFRETE", "PEDIDO_REP", "NOME_COMPUTADOR"};
    const QStringList colunasClienteNovo = {"CN_RAZAO", "CN_ENDERECO", "CN_BAIRRO", "CN_CEP", "CN_NUMERO",
                                            "CN_FIS_JUR", "CN_CNPJ", "CN_CPF", "CN_RG", "CN_INSC_ESTADUAL",
                                            "CN_FONE1", "CN_FAX", "CN_CIDADE", "CN_UF", "CN_EMAIL", "CN_HOME_PAGE"};
    if (clienteNovo)
        colunas << colunasClienteNovo;
    colunas << QStringLiteral("CN");

    const QStringList colunasAcesso = {"CLIENTE", "DATA", "QTDE_PEDIDOS", "VERSAO", "OBS", "NOME_COMPUTADOR",
                                       "REPRESENTANTE", "V_PRODUTOS", "TIPO"};
    QStringList entrada = {
        QStringLiteral("K_CLIENTE TYPE OF COLUMN CADCLI.CL_SEQCLI=:K_CLIENTE"),
        QStringLiteral("K_SENHA TYPE OF COLUMN CADCLI.SENHA=:K_SENHA"),
        QStringLiteral("K_VERSAO VARCHAR(255)=:K_VERSAO"),
        QStringLiteral("K_PEDIDO_REP TYPE OF COLUMN CADPED_REP.PEDIDO_REP=:K_PEDIDO_REP"),
        QStringLiteral("K_NOME TYPE OF COLUMN CADPED_REP.NOME_COMPUTADOR=:K_NOME"),
        QStringLiteral("K_GRAVA SMALLINT=:K_GRAVA"),
    };
    const TrechoItens itens = trechoItens();
    entrada << itens.entradas;
    QStringList cabecalho;
    QStringList acesso;
    const auto declara = [&](const QString& prefixo, const char* tabela, const QString& coluna) {
        const QString nome = prefixo + coluna;
        entrada << nome + QStringLiteral(" TYPE OF COLUMN ") + QLatin1String(tabela) + QLatin1Char('.') + coluna
                       + QStringLiteral("=:") + nome;
        return QStringLiteral(":\"") + nome + QLatin1Char('"');
    };
    // The sent-at values are the server's time, taken inside the block in whole seconds.
    const QString enviado = QStringLiteral(":\"ENVIADO\"");
    for (const QString& coluna : colunas)
        cabecalho << (coluna == QLatin1String("PD_ENVIADO") ? enviado : declara(QStringLiteral("H_"), "CADPED_REP", coluna));
    for (const QString& coluna : colunasAcesso)
        acesso << (coluna == QLatin1String("DATA") ? enviado : declara(QStringLiteral("V_"), "CADVEN_ACESSO", coluna));
    const QString pedidoSrv = declara(QStringLiteral("C_"), "CADCLI", QStringLiteral("PEDIDO_SRV"));
    const QString itemSrv = declara(QStringLiteral("C_"), "CADCLI", QStringLiteral("PEDIDO_ITEM_SRV"));
    const QString seqCli = declara(QStringLiteral("C_"), "CADCLI", QStringLiteral("CL_SEQCLI"));

    fb::Comando& q = c_.dbServer.comandoGuardado(QStringLiteral("EXECUTE BLOCK(") + entrada.join(QLatin1Char(','))
                + QStringLiteral(")RETURNS(ETAPA INTEGER, ERRO SMALLINT, RAZAO TYPE OF COLUMN CADCLI.CL_RAZAO, DATA TIMESTAMP,"
                                 " NUMERO_DUPLICADO TYPE OF COLUMN CADPED_REP.PD_NUMPED,"
                                 " RAZAO_DUPLICADO TYPE OF COLUMN CADCLI.CL_RAZAO)AS\n"
                                 "DECLARE ACHOU SMALLINT = 0;\n"
                                 "DECLARE VERSAO TYPE OF COLUMN CONTROLE.CT_VERSAO_CLI;\n"
                                 "DECLARE ENVIADO TIMESTAMP;\n")
                + itens.declaracoes
                + QStringLiteral("BEGIN\nERRO = 0;\nETAPA = 1;\n"
                                 "SELECT 1, CL_RAZAO FROM CADCLI WHERE CL_SEQCLI = :\"K_CLIENTE\" AND SENHA = :\"K_SENHA\""
                                 " INTO :\"ACHOU\", :\"RAZAO\";\n"
                                 "IF (:\"ACHOU\" = 0) THEN BEGIN SUSPEND; EXIT; END\nETAPA = 2;\n"
                                 "SELECT FIRST 1 CT_VERSAO_CLI FROM CONTROLE INTO :\"VERSAO\";\n"
                                 "IF (TRIM(:\"VERSAO\") <> '' AND TRIM(:\"VERSAO\") <> COALESCE(:\"K_VERSAO\", '')) THEN BEGIN SUSPEND; EXIT; END\n"
                                 "ETAPA = 3;\nDATA = CURRENT_TIMESTAMP;\n"
                                 "ENVIADO = DATEADD(-EXTRACT(MILLISECOND FROM :\"DATA\") MILLISECOND TO :\"DATA\");\n"
                                 "ETAPA = 4;\n"
                                 "SELECT FIRST 1 p.PD_NUMPED, c.CL_RAZAO FROM CADPED_REP p LEFT JOIN CADCLI c ON c.CL_SEQCLI ="
                                 " CASE WHEN TRIM(p.PD_CODCLI) SIMILAR TO '[0-9]{1,9}' THEN CAST(TRIM(p.PD_CODCLI) AS INTEGER) END"
                                 " WHERE p.PEDIDO_REP = :\"K_PEDIDO_REP\" AND p.NOME_COMPUTADOR = :\"K_NOME\""
                                 " INTO :\"NUMERO_DUPLICADO\", :\"RAZAO_DUPLICADO\";\n"
                                 "IF (:\"NUMERO_DUPLICADO\" IS NOT NULL) THEN BEGIN SUSPEND; EXIT; END\n"
                                 "ETAPA = 5;\nIF (:\"K_GRAVA\" = 0) THEN BEGIN SUSPEND; EXIT; END\n")
                + QStringLiteral("BEGIN\nINSERT INTO CADPED_REP(") + colunas.join(QLatin1Char(',')) + QStringLiteral(") VALUES(")
                + cabecalho.join(QLatin1Char(',')) + QStringLiteral(");\nETAPA = 8;\n") + itens.comandos
                + QStringLiteral("ETAPA = 6;\nINSERT INTO CADVEN_ACESSO (")
                + colunasAcesso.join(QStringLiteral(", ")) + QStringLiteral(")\nVALUES (") + acesso.join(QStringLiteral(", "))
                + QStringLiteral(");\nETAPA = 7;\nUPDATE CADCLI SET PEDIDO_SRV = ") + pedidoSrv + QStringLiteral(", PEDIDO_ITEM_SRV = ")
                + itemSrv + QStringLiteral("\n WHERE CL_SEQCLI = ") + seqCli
                + QStringLiteral(";\nWHEN GDSCODE lock_conflict, GDSCODE update_conflict, GDSCODE deadlock DO ERRO = 2;\nEND\n"
                                 "IF (:\"ERRO\" = 0) THEN ETAPA = 0;\nSUSPEND;\nWHEN ANY DO BEGIN ERRO = 1; SUSPEND; END\nEND"));
    const auto parametro = [&](const char* prefixo, const QString& coluna, const QVariant& valor) {
        q.parametro(QLatin1String(prefixo) + coluna, valor);
    };

    QString conPag = prazos("N_PARCELAS", "PRAZO");
    if (pedido_.value("AVISTA").toString().trimmed() == QLatin1String("T")
        && pedido_.value("CONPAG").toString().trimmed() == QLatin1String("AV"))
        conPag = QStringLiteral("AV");
    const QString transportadora = pedido_.value("COD_TRANSPORTADORA").toString().trimmed();

    parametro("H_", QStringLiteral("PD_NUMPED"), pedido_.value("COD_PEDIDO").toString());
    parametro("H_", QStringLiteral("PD_DESPED"), 1);
    parametro("H_", QStringLiteral("TIPO"), QStringLiteral("C"));
    parametro("H_", QStringLiteral("PD_CODCLI"), clienteNovo ? QString() : pedido_.value("COD_CLIENTE").toString());
    parametro("H_", QStringLiteral("PD_VLRTOT"), pedido_.value("V_PRODUTOS"));
    parametro("H_", QStringLiteral("PD_DATPED"), segundos(pedido_.value("EMISSAO").toDateTime()));
    parametro("H_", QStringLiteral("PD_CODVEN"), textoOuNulo(pedido_.value("COD_REPRESENTANTE").toString()));
    parametro("H_", QStringLiteral("PD_CODTRA"), transportadora.isEmpty() ? QStringLiteral("0") : transportadora);
    parametro("H_", QStringLiteral("PD_CODFAT"), pedido_.value("CEP"));
    parametro("H_", QStringLiteral("PD_OBS"), pedido_.value("OBS"));
    parametro("H_", QStringLiteral("PD_STATUS"), clienteNovo ? QStringLiteral("CADASTRO") : QStringLiteral("EXTERNO"));
    parametro("H_", QStringLiteral("PD_JALIST"), QStringLiteral("N"));
    parametro("H_", QStringLiteral("PD_CODTEL"), 0);
    parametro("H_", QStringLiteral("PD_COTACAO"), flag(pedido_.value("COTACAO")));
    parametro("H_", QStringLiteral("PEDIDO"), pedido_.value("PEDIDO"));
    parametro("H_", QStringLiteral("PD_CONPAG"), conPag);
    parametro("H_", QStringLiteral("PD_CONDPAGOS"), prazos("N_PARCELASOS", "PRAZOOS"));
    parametro("H_", QStringLiteral("PD_COMPLEMENTO"), flag(pedido_.value("COMPLEMENTO")));
    parametro("H_", QStringLiteral("PD_RETIRA"), flag(pedido_.value("RETIRA")));
    parametro("H_", QStringLiteral("PD_PICADO"), flag(pedido_.value("PICADO")));
    parametro("H_", QStringLiteral("PD_TIPOFRETE"), pedido_.value("TIPO_FRETE"));
    parametro("H_", QStringLiteral("PEDIDO_REP"), pedido_.value("PEDIDO_SRV"));
    parametro("H_", QStringLiteral("NOME_COMPUTADOR"), pedido_.value("NOME_COMPUTADOR"));
    if (clienteNovo) {
        for (const QString& coluna : colunasClienteNovo)
            parametro("H_", coluna, pedido_.value(coluna));
    }
    parametro("H_", QStringLiteral("CN"), clienteNovo ? QStringLiteral("T") : QStringLiteral("F"));
    // DATA is the block's own ENVIADO.
    const QList<QVariant> valoresAcesso = {e_.codCliente, QVariant(), 1, e_.versao,
                                           QStringLiteral("Envio de Pedido - Teste 12/05/2023"), e_.nomeComputador,
                                           e_.representante, pedido_.value("V_PRODUTOS"), QStringLiteral("C")};
    for (int i = 0; i < colunasAcesso.size(); ++i) {
        if (colunasAcesso.at(i) != QLatin1String("DATA"))
            parametro("V_", colunasAcesso.at(i), valoresAcesso.at(i));
    }
    parametro("C_", QStringLiteral("PEDIDO_SRV"), geradorPedido);
    parametro("C_", QStringLiteral("PEDIDO_ITEM_SRV"), geradorItem);
    parametro("C_", QStringLiteral("CL_SEQCLI"), e_.codCliente);
    q.parametro(QStringLiteral("K_CLIENTE"), e_.codCliente);
    q.parametro(QStringLiteral("K_SENHA"), e_.senhaUsuario);
    q.parametro(QStringLiteral("K_VERSAO"), e_.versao);
    q.parametro(QStringLiteral("K_PEDIDO_REP"), pedido_.value("PEDIDO_SRV"));
    q.parametro(QStringLiteral("K_NOME"), pedido_.value("NOME_COMPUTADOR"));
    q.parametro(QStringLiteral("K_GRAVA"), grava ? 1 : 0);
    // The first portion of lines goes with the header; an order larger than that sends the rest
    // after this block (insereRestoDosItens).
    const auto& porcoes = linhas_.porcoes();
    parametrosItens(q, pedido_, porcoes.empty() ? std::vector<QByteArray>() : porcoes.front(), LinhasEmpacotadas::textoWin1252(c_.dbServer));
    // A block that returns values is a select to the engine: its one row says where it stopped.
    q.abre(c_.TransacaoServidor);
    if (q.fim())
        throw fb::ErroBanco(QStringLiteral("O bloco de envio não respondeu"));
    RespostaServidor r;
    r.etapa = q.campo(QStringLiteral("ETAPA")).inteiro();
    const int erro = q.campo(QStringLiteral("ERRO")).inteiro();
    r.erro = erro != 0;
    r.conflito = erro == ErroConflito;
    r.razao = q.campo(QStringLiteral("RAZAO")).texto();
    r.data = q.campo(QStringLiteral("DATA")).nulo() ? QDateTime() : q.campo(QStringLiteral("DATA")).dataHora();
    r.numeroDuplicado = q.campo(QStringLiteral("NUMERO_DUPLICADO")).inteiro();
    r.razaoDuplicado = q.campo(QStringLiteral("RAZAO_DUPLICADO")).texto();
    q.fecha();
    return r;
}

// The checks that stop the upload before anything is kept, in the order the user meets them.
std::optional<ResultadoEnvioPedido> Envio::paradaNasVerificacoes(const RespostaServidor& r)
{
    switch (r.etapa) {
    case Cliente:
        if (r.erro)
            return para(Situacao::Falhou, {QStringLiteral("Verificação do Cliente não concluída"), Suporte});
        return para(Situacao::Recusado, {QStringLiteral("Usuário ou Senha não localizado"), Suporte});
    case Versao:
        if (r.erro)
            return para(Situacao::Falhou, {QStringLiteral("Atualização do Pedido não concluída"), Suporte});
        return para(Situacao::Recusado,
                    {QStringLiteral("Existe uma atualização obrigatória do sistema. Favor providenciar a atualização.")});
    case Data:
        return para(Situacao::Falhou, {QStringLiteral("Verificação da Data de Atualização não concluída"), Suporte});
    default:
        resultado_.razaoCliente = r.razao;
        dataServidor_ = r.data;
        return std::nullopt;
    }
}

// Only what travels of each line: its product's code and its numbers, in colunasItem's order.
void Envio::leItens()
{
    static const QString consulta = [] {
        QStringList colunas{QStringLiteral("p.Cod_Produto")};
        for (const ColunaItem& coluna : colunasItem) {
            if (coluna.numeroLocal)
                colunas << QStringLiteral("pi.") + QLatin1String(coluna.numeroLocal);
        }
        return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
               + QStringLiteral(" FROM PEDIDOS_ITENS pi LEFT JOIN Produtos p ON pi.Produto = p.Produto WHERE pi.Pedido = :Pedido");
    }();
    itens_.clear();
    fb::Comando& q = c_.dbCorvanta.comandoGuardado(consulta);
    q.parametro("Pedido", e_.pedido);
    for (q.abre(c_.TransacaoLocal); !q.fim(); q.proximo()) {
        LinhaItem item;
        item.codigo = q.campo(0).valor();
        for (int i = 1; i < q.quantidadeCampos(); ++i)
            item.numeros << q.campo(i).valor();
        itens_.push_back(std::move(item));
    }
    q.fecha();
}

// The portions of lines after the first, each in one run of a block that only inserts them.
void Envio::insereRestoDosItens()
{
    const auto& porcoes = linhas_.porcoes();
    if (porcoes.size() < 2)
        return;
    const TrechoItens itens = trechoItens();
    fb::Comando& bloco = c_.dbServer.comandoGuardado(QStringLiteral("EXECUTE BLOCK(") + itens.entradas.join(QLatin1Char(','))
                                                     + QStringLiteral(")AS\n") + itens.declaracoes + QStringLiteral("BEGIN\n")
                                                     + itens.comandos + QStringLiteral("END"));
    for (std::size_t i = 1; i < porcoes.size(); ++i) {
        parametrosItens(bloco, pedido_, porcoes[i], LinhasEmpacotadas::textoWin1252(c_.dbServer));
        bloco.executa(c_.TransacaoServidor);
    }
}

void Envio::gravaTudo()
{
    // Steps whose failure has a message of its own.
    auto etapa = [&](const QString& mensagem, const std::function<void()>& passo) {
        try {
            passo();
        } catch (const fb::ErroBanco&) {
            throw FalhaEtapa{mensagem};
        }
    };
    const QString falhaPedido = QStringLiteral("Atualização do Pedido não concluída");
    etapa(falhaPedido, [&] {
        fb::Comando& q = c_.dbCorvanta.comandoGuardado(
            QStringLiteral("UPDATE PEDIDOS SET STATUS = :Status, ENVIADO = :Enviado WHERE Pedido = :Pedido"));
        q.parametro("Status", QStringLiteral("Enviado"));
        q.parametro("Enviado", dataServidor_);
        q.parametro("Pedido", e_.pedido);
        q.executa(c_.TransacaoLocal);
    });
    etapa(falhaPedido, [&] { insereRestoDosItens(); });
    passa(EtapaEnvio::ServidorGravado);

    // Local prepared first, server committed, local committed: no order "Enviado" here that
    // the server lacks, and a limbo left between has its order recorded.
    const QString falhaConfirmacao = QStringLiteral("Atualização não concluída");
    etapa(falhaConfirmacao, [&] {
        registraEnvio();
        c_.TransacaoLocal.prepara();
    });
    passa(EtapaEnvio::LocalPreparado);
    try {
        c_.TransacaoServidor.commit();
    } catch (const fb::ErroBanco&) {
        // Whether the server kept the order is unknown until it can be asked again.
        try {
            c_.TransacaoServidor.rollback();
        } catch (const fb::ErroBanco&) {
        }
        // A link that broke leaves a dead attachment; the recovery asks on a new one.
        c_.dbServer.fecha();
        soltaLocalPreparada();
        if (!enviadoDepoisDaRecuperacao())
            throw FalhaEtapa{falhaConfirmacao};
    }
    passa(EtapaEnvio::ServidorConfirmado);
    try {
        c_.TransacaoLocal.commit();
    } catch (const fb::ErroBanco&) {
        // The distributor has the order: the local half is settled now or at the next recovery.
        soltaLocalPreparada();
        RecuperaEnviosInterrompidos(c_);
    }
    passa(EtapaEnvio::AmbosConfirmados);
}

ResultadoEnvioPedido Envio::executa()
{
    // The entry variant's question was put by the screen before anything started.
    const bool unica = e_.variante == EntradaEnvioPedido::Variante::Unica;

    RecuperaEnviosInterrompidos(c_);
    if (!leCabecalho()) {
        m_.informacao(QStringLiteral("Atualização do Pedido não concluída"));
        m_.informacao(Suporte);
        return sai(Situacao::Falhou);
    }
    const QString codPedido = pedido_.value("COD_PEDIDO").toString();
    if (unica && pedido_.value("STATUS").toString().trimmed() != QLatin1String("Digitado")) {
        m_.informacao(QStringLiteral("Pedido já enviado para ") + e_.empresaNome);
        return sai(Situacao::Recusado);
    }
    if (!ConectadoInternet()) {
        m_.informacao(QStringLiteral("Conexão com Internet Inexistente"));
        return sai(Situacao::Recusado);
    }
    const bool clienteNovo = unica ? pedido_.value("CN").toString().trimmed() == QLatin1String("T") : e_.clienteNovoTela;
    const int cliente = unica ? pedido_.value("CLIENTE").toInt() : e_.clienteTela;
    const QString razaoNovo = unica ? pedido_.value("CN_RAZAO").toString() : e_.razaoNovoTela;
    if ((!clienteNovo && cliente == 0) || (clienteNovo && razaoNovo.trimmed().isEmpty())) {
        m_.informacao(QStringLiteral("Pedido N. ") + codPedido + QStringLiteral(" sem Cliente informado"));
        m_.informacao(QStringLiteral("Incluir Cliente no Pedido antes do envio"));
        return sai(Situacao::Recusado);
    }
    if (unica) {
        try {
            BuscaPrecosServidor(c_, e_.pedido);
        } catch (const fb::ErroBanco& erro) {
            // The refresh has no message of its own: the engine's text, as the default error box.
            m_.erro(erro.texto());
            return sai(Situacao::Falhou);
        }
        if (!ConferePrecos(c_, m_, e_.pedido))
            return sai(Situacao::PrecosDiferentes);
        if (!m_.pergunta(QStringLiteral("Enviar Pedido No. ") + codPedido + QStringLiteral(" para ") + e_.empresaNome))
            return sai(Situacao::Desistiu);
    }
    if (!iniciaServidor())
        return para(Situacao::Falhou, {QStringLiteral("Verificação do Cliente não concluída"), Suporte});

    // The local reads cost no round trip, so they go before the server's block, which then checks
    // and writes at once. A local failure is told in its place, after the server's checks.
    const auto tenta = [](const std::function<void()>& passo) {
        try {
            passo();
            return true;
        } catch (const fb::ErroBanco&) {
            return false;
        }
    };
    switch (travaPedido()) {
    case TravaPedido::Obtida:
        break;
    case TravaPedido::EmEnvio:
        return para(Situacao::Recusado, {QStringLiteral("O Pedido No. ") + codPedido
                                         + QStringLiteral(" está sendo enviado por outro computador da loja. "
                                                          "Confira a lista de pedidos.")});
    case TravaPedido::JaEnviado:
        return para(Situacao::Recusado, {QStringLiteral("Pedido já enviado para ") + e_.empresaNome});
    }
    bool lido = false;
    tenta([&] {
        if (!c_.TransacaoLocal.ativa())
            c_.TransacaoLocal.inicia();
        lido = leCabecalho();
    });
    QVariant geradorPedido, geradorItem;
    const bool geradoresLidos = lido && tenta([&] {
        fb::Comando& q = c_.dbCorvanta.comandoGuardado(QStringLiteral(
            "SELECT GEN_ID(pedido_srv,0) as Pedido, GEN_ID(pedido_Item_srv,0) as Pedido_Item FROM RDB$DATABASE"));
        q.abre(c_.TransacaoLocal);
        geradorPedido = q.campo("PEDIDO").valor();
        geradorItem = q.campo("PEDIDO_ITEM").valor();
        q.fecha();
    });
    const bool itensLidos = lido && tenta([&] { leItens(); }) && empacotaItens(itens_, linhas_);

    RespostaServidor r;
    for (int tentativa = 1;; ++tentativa) {
        try {
            r = verificaEGrava(lido && geradoresLidos && itensLidos, geradorPedido, geradorItem);
            if (!r.conflito || tentativa == TentativasDoBloco)
                break;
        } catch (const fb::ErroBanco& erro) {
            // The block did not run at all: its first step failed.
            if (!erro.conflito() || tentativa == TentativasDoBloco)
                return para(Situacao::Falhou, {QStringLiteral("Verificação do Cliente não concluída"), Suporte});
        }
        if (!recomecaServidor())
            return para(Situacao::Falhou, {QStringLiteral("Verificação do Cliente não concluída"), Suporte});
    }
    if (auto parada = paradaNasVerificacoes(r))
        return *parada;

    const QString falhaPedido = QStringLiteral("Atualização do Pedido não concluída");
    try {
        if (!lido)
            throw FalhaEtapa{falhaPedido};
        if (r.etapa == Duplicado) {
            if (r.erro)
                throw FalhaEtapa{falhaPedido};
            desfazAmbas();
            m_.informacao(QStringLiteral("Pedido No. ") + QStringLiteral("%1").arg(r.numeroDuplicado, 7, 10, QLatin1Char('0'))
                          + QStringLiteral(" já enviado. Cliente: ") + r.razaoDuplicado + QStringLiteral(". Verificar na ")
                          + e_.empresaNome);
            return sai(Situacao::Recusado);
        }
        if (!geradoresLidos)
            throw FalhaEtapa{QStringLiteral("Verificação do ID do Pedido não concluída")};
        if (!itensLidos)
            throw FalhaEtapa{falhaPedido};
        switch (r.etapa) {
        case Concluida:
            break;
        case Acesso:
            throw FalhaEtapa{QStringLiteral("Data de Atualização no Servidor não concluída")};
        case Contadores:
            throw FalhaEtapa{QStringLiteral("Atualização do ID do Cliente não concluída")};
        default:
            throw FalhaEtapa{falhaPedido};
        }
        gravaTudo();
    } catch (const FalhaEtapa& falha) {
        desfazAmbas();
        m_.informacao(falha.mensagem);
        m_.informacao(Suporte);
        return sai(Situacao::Falhou);
    } catch (const fb::ErroBanco&) {
        desfazAmbas();
        m_.informacao(falhaPedido);
        m_.informacao(Suporte);
        return sai(Situacao::Falhou);
    }
    m_.informacao(QStringLiteral("Operação executada com sucesso!"));
    return sai(Situacao::Enviado);
}

struct EnvioEmLimbo
{
    QVariant pedidoSrv;
    QString nomeComputador;
};

// The upload a limbo transaction belongs to, by the record committed before its prepare. That
// transaction deletes the record, so the read goes past the limbo to the committed version.
std::optional<EnvioEmLimbo> envioEmLimbo(fb::Conexao& local, qint64 id)
{
    fb::Comando q(local, QStringLiteral("SELECT PEDIDO_SRV, NOME_COMPUTADOR FROM ENVIOS_PENDENTES WHERE TRANSACAO = :Id"));
    q.parametro("Id", id);
    fb::Transacao leitura(local, fb::Transacao::Modo::Autocommit, 15, fb::Transacao::Leitura::IgnoraLimbo);
    q.abre(leitura);
    std::optional<EnvioEmLimbo> envio;
    if (!q.fim())
        envio = EnvioEmLimbo{q.campo(0).valor(), q.campo(1).texto()};
    q.fecha();
    return envio;
}

// Records of uploads that ended without their commit (rolled back, or killed before the prepare):
// those older than every transaction still running, none of them in limbo.
void esqueceEnviosEncerrados(fb::Conexao& local)
{
    const std::vector<qint64> maisAntiga = fb::informacao(local.anexo(), isc_info_oldest_active);
    if (maisAntiga.empty())
        return;
    fb::Comando& q = local.comandoGuardado(QStringLiteral("DELETE FROM ENVIOS_PENDENTES WHERE TRANSACAO < :Mais_Antiga"));
    q.parametro("Mais_Antiga", maisAntiga.front());
    fb::Transacao t(local, fb::Transacao::Modo::Autocommit);
    q.executa(t);
}

// Whether the server holds the order. A transaction still open there that wrote it (its commit
// may be on the way) is waited for; past the lock wait this fails and the limbo stays.
bool pedidoNoServidor(fb::Conexao& servidor, const EnvioEmLimbo& envio)
{
    fb::Comando q(servidor, QStringLiteral("SELECT COUNT(*) FROM CADPED_REP"
                                           " WHERE PEDIDO_REP = :Pedido_Rep AND NOME_COMPUTADOR = :Nome"));
    q.parametro("Pedido_Rep", envio.pedidoSrv);
    q.parametro("Nome", envio.nomeComputador);
    fb::Transacao leitura(servidor, fb::Transacao::Modo::Explicita, 10, fb::Transacao::Leitura::EsperaPendentes);
    fb::TransacaoGuarda guarda(leitura);
    q.abre(leitura);
    const bool chegou = q.campo(0).inteiro() > 0;
    q.fecha();
    guarda.confirma();
    return chegou;
}

void encerraEmLimbo(Firebird::IAttachment* anexo, qint64 id, bool confirma)
{
    // The engine takes a 4-byte number while it fits.
    const qint32 curto = qint32(id);
    const bool cabe = id <= std::numeric_limits<qint32>::max();
    fb::chama([&](Firebird::ThrowStatusWrapper& s) {
        Firebird::ITransaction* t =
            cabe ? anexo->reconnectTransaction(&s, sizeof curto, reinterpret_cast<const unsigned char*>(&curto))
                 : anexo->reconnectTransaction(&s, sizeof id, reinterpret_cast<const unsigned char*>(&id));
        if (confirma)
            t->commit(&s);
        else
            t->rollback(&s);
    });
}

} // namespace

EntradaEnvioPedido EntradaEnvioPedido::deGlobais(int pedido, Variante variante)
{
    const Globais& g = Globais::atual();
    EntradaEnvioPedido e;
    e.pedido = pedido;
    e.variante = variante;
    e.empresaNome = g.EmpresaNome;
    e.codCliente = g.CodCliente;
    e.senhaUsuario = g.SenhaUsuario;
    e.versao = g.Versao;
    e.nomeComputador = g.NomeComputador;
    e.representante = g.Representante;
    return e;
}

EnvioPedido::EnvioPedido(Compartilhados& c, Mensagens& mensagens) : c_(c), mensagens_(mensagens) {}

ResultadoEnvioPedido EnvioPedido::envia(const EntradaEnvioPedido& entrada)
{
    return Envio(c_, mensagens_, entrada, aoPassar).executa();
}

int RecuperaEnviosInterrompidos(Compartilhados& c)
{
    int resolvidos = 0;
    try {
        Firebird::IAttachment* anexo = c.dbCorvanta.anexo();
        bool restam = false;
        for (const qint64 id : fb::informacao(anexo, isc_info_limbo)) {
            const std::optional<EnvioEmLimbo> envio = envioEmLimbo(c.dbCorvanta, id);
            // A limbo with no record is no upload of ours (each records itself before it prepares):
            // rolling it back cannot leave an order "Enviado" here that the server lacks, and an
            // order it held stays "Digitado", which the duplicate check keeps from going twice.
            bool chegou = false;
            if (envio) {
                if (restam)
                    continue;
                try {
                    chegou = pedidoNoServidor(c.dbServer, *envio);
                } catch (const fb::ErroBanco&) {
                    // The server cannot be asked now (or a link that broke leaves a dead
                    // attachment): the uploads' limbos wait for the next call, which connects afresh.
                    c.dbServer.fecha();
                    restam = true;
                    continue;
                }
            }
            encerraEmLimbo(anexo, id, chegou);
            ++resolvidos;
        }
        if (!restam)
            esqueceEnviosEncerrados(c.dbCorvanta);
    } catch (const fb::ErroBanco&) {
        // Quiet by design: start-up and every upload call it again.
    }
    return resolvidos;
}

QString TextoPrazos(const QList<int>& dias)
{
    QStringList partes;
    for (const int d : dias)
        partes << QStringLiteral("%1").arg(d, 3, 10, QLatin1Char('0'));
    return partes.join(QLatin1Char('/'));
}
