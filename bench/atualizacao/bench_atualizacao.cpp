// The full and price updates of a registered shop on a demo distributor (both databases opened
// embedded, as the demo runs): with a few changed products of many, against their floor (every
// row the update's steps move, read with the same filters and written with plain prepared
// statements, see piso), with the time of every log line, and the update that follows one killed
// in the middle of "Atualizando Produtos:".
//
//   corvanta_bench_atualizacao [--produtos N] [--distribuidor ARQUIVO] [--alterados 500,5000]
//                              [--repeticoes R] [--pasta PASTA]
//
// bench/atualizacao/run builds and runs it. The killed update runs in a child process: this
// same program with --filho.
#include "bench/ApoioBancada.h"
#include "data/Compartilhados.h"
#include "data/Configuracoes.h"
#include "data/CriacaoBanco.h"
#include "data/Globais.h"
#include "data/Recursos.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Motor.h"
#include "data/fb/Transacao.h"
#include "sync/AcessoServidor.h"
#include "sync/Atualizacao.h"
#include "sync/LeituraProduto.h"
#include "sync/ProgressoAcesso.h"
#include "sync/RegrasDownload.h"
#include "sync/TextosDownload.h"
#include "sync/demo/GeradorDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Times every line of the log (from its text to the next), and the stretch after a line's " OK"
// up to the next text on its own, since some steps write no line. Stops for good at that position
// of the products, after saying so, to be killed there.
class ProgressoBancada : public ProgressoAcesso, public ProgressoAtualizacao
{
public:
    // A pausaEm of 0 or less never pauses; a positive value is the progress position inside
    // "Atualizando Produtos:" at which posicao blocks for good.
    explicit ProgressoBancada(int pausaEm = 0) : pausaEm_(pausaEm) { relogio_.start(); }
    void texto(const QString& t) override
    {
        // Each new text closes the stretch open until now and opens one named by this text, so a
        // stretch runs from one line of the log to the next.
        fechaTrecho(t);
        rotulo_ = t;
    }
    void acrescenta(const QString& s) override
    {
        // The first " OK" appended to a line closes that line's stretch and opens "após <line>",
        // which times the work done between the OK and the next text. The "após " check keeps a
        // second OK from opening "após após …".
        if (s == QLatin1String(" OK") && !rotulo_.startsWith(QLatin1String("após ")))
            fechaTrecho(QStringLiteral("após ") + rotulo_);
        rotulo_ += s;
    }
    void maximo(int) override {}
    void posicao(int posicao) override
    {
        // Matches only while the label is exactly "Atualizando Produtos:", that is, before
        // anything has been appended to it. The same position number in another step is ignored.
        if (pausaEm_ > 0 && posicao == pausaEm_ && rotulo_ == QLatin1String("Atualizando Produtos:")) {
            // The line is printed before blocking, so whoever watches this process's output knows
            // it has reached the stop point and can kill it there.
            imprime("pausado\n");
            for (;;)
                QThread::sleep(1);
        }
    }
    void exibeBarra(bool) override {}
    void cliente(const QString&) override {}
    Progresso& informacao() override { return *static_cast<ProgressoAcesso*>(this); }

    // Seconds per stretch, in the order first seen.
    QList<QPair<QString, double>> trechos()
    {
        // Closes the stretch still open, so the last step's time is counted. The empty name passed
        // here is never closed afterwards.
        fechaTrecho(QString());
        return trechos_;
    }

private:
    void fechaTrecho(const QString& seguinte)
    {
        // The clock starts in the constructor, so each stretch is the time from the previous close
        // to this one. For example, closes at 0.4 s and 1.1 s give a 0.7 s stretch.
        const double segundos = double(relogio_.nsecsElapsed()) / 1e9;
        // Time spent before the first text has no label, so it is booked as "(conexões)".
        QString nome = trecho_.isEmpty() ? QStringLiteral("(conexões)") : trecho_;
        // A name that carries a trailing " OK" is trimmed, so it adds into the stretch of the same
        // name without it rather than making a new entry.
        if (nome.endsWith(QLatin1String(" OK")))
            nome.chop(3);
        // A name that is seen again adds its seconds to its first entry. This keeps one entry per
        // name and the order in which names first appeared.
        auto existente = std::find_if(trechos_.begin(), trechos_.end(), [&](const auto& t) { return t.first == nome; });
        if (existente == trechos_.end())
            trechos_.append({nome, segundos - inicio_});
        else
            existente->second += segundos - inicio_;
        // The next stretch starts where this one ended.
        inicio_ = segundos;
        trecho_ = seguinte;
    }

    // Read only by posicao. It is set once in the constructor.
    int pausaEm_;
    // The current log line as shown so far: the last text plus everything appended to it. Only
    // this is compared in posicao and acrescenta.
    QString rotulo_;
    QElapsedTimer relogio_;
    double inicio_ = 0;
    // Name of the stretch now open. It is empty before the first text and after trechos().
    QString trecho_;
    QList<QPair<QString, double>> trechos_;
};

struct Distribuidor
{
    // Path of the distributor's database. Both the sign-in and the updates are pointed at it.
    QString banco;
    // Encryption key given to Cripto on every connection and to the demo generator. It comes from
    // Configuracoes in main.
    QString chave;
};

void apontaServidor(const Distribuidor& distribuidor)
{
    // The main and the alternative server are both set to the same file, so whichever one the sync
    // code opens, it reaches this distributor.
    Globais::atual().BancoServidor = distribuidor.banco;
    Globais::atual().BancoServidorAlternativo = distribuidor.banco;
}

// Signs the shop in with the demo user, using the local database and the distributor's key. Any
// outcome other than concluded ends the program.
void entra(const QString& local, const Distribuidor& distribuidor)
{
    apontaServidor(distribuidor);
    Compartilhados c;
    c.dbCorvanta.defineBanco(local);
    c.Cripto.SetKey(distribuidor.chave);
    MensagensDaBancada mensagens;
    ProgressoBancada progresso;
    EntradaAcessoServidor entrada;
    entrada.usuario = UsuarioDemo;
    entrada.senha = SenhaDemo;
    entrada.versao = Globais::atual().Versao;
    entrada.nomeComputador = QStringLiteral("BANCADA");
    entrada.mascaraTransportadora = QStringLiteral("0");
    // A failed sign-in aborts the run, since every measure after it depends on the shop being
    // registered.
    if (!AcessoServidor(c, progresso, mensagens).ConectaServidor(entrada).concluido)
        qFatal("o acesso não foi concluído");
}

// The shop as the sign-in registered it, read back from the local database (the child has no
// other way to know it).
EntradaAtualizacao entradaDaLoja(const QString& local, TipoAtualizacao tipo)
{
    // Opens its own connection and transaction, so it can be called both before an update and
    // inside piso while other transactions are open.
    fb::Conexao::Parametros p;
    p.banco = local;
    fb::Conexao conexao(p);
    fb::Transacao t(conexao);
    t.inicia();
    // The cross join reads only the first row it returns. USUARIO is taken as the customer code,
    // SENHA as the password and REPRESENTANTE as the representative.
    fb::Comando q(conexao, QStringLiteral(
        "SELECT u.USUARIO, u.SENHA, r.REPRESENTANTE FROM USUARIOS u CROSS JOIN REPRESENTANTES r"));
    q.abre(t);
    EntradaAtualizacao entrada;
    entrada.tipo = tipo;
    entrada.codCliente = q.campo(0).inteiro();
    entrada.senhaUsuario = q.campo(1).texto();
    entrada.representante = q.campo(2).inteiro();
    q.fecha();
    t.commit();
    // The version, computer name and carrier mask match what entra sends at sign-in.
    entrada.versao = Globais::atual().Versao;
    entrada.nomeComputador = QStringLiteral("BANCADA");
    entrada.mascaraTransportadora = QStringLiteral("0");
    return entrada;
}

using Trechos = QList<QPair<QString, double>>;

bool atualiza(const QString& local, const Distribuidor& distribuidor, TipoAtualizacao tipo, int pausaEm = 0,
              Trechos* trechos = nullptr)
{
    apontaServidor(distribuidor);
    // The shop is read from the local database before any update object exists, as the child
    // process does too.
    const EntradaAtualizacao entrada = entradaDaLoja(local, tipo);
    Compartilhados c;
    c.dbCorvanta.defineBanco(local);
    c.Cripto.SetKey(distribuidor.chave);
    MensagensDaBancada mensagens{QStringList()};
    ProgressoBancada progresso(pausaEm);
    // The update reports to the same progress object. When pausaEm is set, the call can block
    // inside it and never return.
    const bool concluida = Atualizacao(c, progresso, mensagens).Atualiza(entrada).concluida;
    if (trechos)
        *trechos = progresso.trechos();
    return concluida;
}

fb::Conexao::Parametros parametrosDe(const QString& banco)
{
    fb::Conexao::Parametros p;
    p.banco = banco;
    return p;
}

// Marks `quantos` released products, spread over the catalogue, as changed after every watermark.
void alteraProdutos(const Distribuidor& distribuidor, int quantos, int liberados)
{
    // Changes the distributor's own file; in main that is always a generated or copied database in
    // the work folder.
    fb::Conexao servidor(parametrosDe(distribuidor.banco));
    fb::Transacao t(servidor);
    t.inicia();
    // Read once: inside the UPDATE the newest change would be looked up again for every row.
    fb::Comando maisNova(servidor, QStringLiteral(
        "SELECT DATEADD(1 SECOND TO MAXVALUE(MAX(ALTERACAO), CURRENT_TIMESTAMP)) FROM CADPRO"));
    // DATEADD of one second past the greater of the newest change and now, so the marked rows are
    // newer than any watermark a previous update may have stored.
    maisNova.abre(t);
    const QDateTime alteracao = maisNova.campo(0).dataHora();
    maisNova.fecha();
    fb::Comando q(servidor, QStringLiteral(
        "UPDATE CADPRO SET PR_PRECO = PR_PRECO + 0.01, ALTERACAO = :Alteracao"
        " WHERE PR_LIBERADO = 'S' AND MOD(PRODUTO, :Passo) = 0 AND PRODUTO <= :Ate"));
    q.parametro(QStringLiteral("Alteracao"), alteracao);
    // The step spreads the marks over the catalogue. For 50000 released products and 500 to
    // change, the step is 100 and the limit is 50000, so products 100, 200, …, 50000 are marked;
    // for 5000 the step is 10. If more products are asked for than are released, the step is 1 and
    // the limit equals the count asked for.
    const int passo = std::max(1, liberados / quantos);
    q.parametro(QStringLiteral("Passo"), passo);
    // The limit caps the marks near `quantos` products. qint64 keeps step times count from
    // overflowing int.
    q.parametro(QStringLiteral("Ate"), qint64(passo) * quantos);
    q.executa(t);
    t.commit();
}

// One server query moved into a local table: each row bound by position onto the named
// parameters of one statement prepared once. Returns the rows moved.
int move(fb::Conexao& servidor, fb::Transacao& ts, const QString& consulta, const QList<QPair<QString, QVariant>>& parametros,
         fb::Conexao& banco, fb::Transacao& tl, const QString& escrita, const QStringList& nomes)
{
    // The read runs on the server transaction and the writes run on the local one, so one call
    // never commits anything; the caller commits both.
    fb::Comando leitura(servidor, consulta);
    for (const auto& [nome, valor] : parametros)
        leitura.parametro(nome, valor);
    fb::Comando destino(banco, escrita);
    int linhas = 0;
    // The counter goes up once per row read, so the count returned equals the number of statements
    // executed on the local side.
    for (leitura.abre(ts); !leitura.fim(); leitura.proximo(), ++linhas) {
        // Binding is by position: the query's column i goes to the parameter named nomes[i]. The
        // SELECT's column order must therefore follow the names list.
        for (int i = 0; i < nomes.size(); ++i)
            destino.parametro(nomes.at(i), leitura.campo(i).valor());
        destino.executa(tl);
    }
    leitura.fecha();
    return linhas;
}

void executa(fb::Conexao& conexao, fb::Transacao& t, const QString& sql)
{
    fb::Comando(conexao, sql).executa(t);
}

QVariant le(fb::Conexao& conexao, fb::Transacao& t, const QString& sql, const QList<QPair<QString, QVariant>>& parametros = {})
{
    fb::Comando q(conexao, sql);
    for (const auto& [nome, valor] : parametros)
        q.parametro(nome, valor);
    q.abre(t);
    // Returns the first column of the first row, or a null QVariant when the query returns no
    // rows.
    const QVariant v = q.fim() ? QVariant() : q.campo(0).valor();
    q.fecha();
    return v;
}

// The least an update can cost: every row its steps must move, read with the same filters and
// watermark, and written with plain statements prepared once, in one transaction on each side.
// Tables replaced in full are deleted and inserted; changed products are updated in place with
// the customer's discounts already bound (so no pass over the catalogue); the supplier codes of
// each changed product are replaced; carriers only on their turn; then the few rows of the
// closing (access log, watermark, shop, representative, company) and both commits.
std::pair<double, int> piso(const QString& local, const Distribuidor& distribuidor, TipoAtualizacao tipo)
{
    using namespace TextosDownload;
    // Only Cadastro counts as full. Any other type takes the price-only path, which skips bills,
    // order history, groups, supplier codes and carriers.
    const bool completa = tipo == TipoAtualizacao::Cadastro;
    QElapsedTimer relogio;
    relogio.start();
    fb::Conexao servidor(parametrosDe(distribuidor.banco));
    fb::Conexao banco(parametrosDe(local));
    fb::Transacao ts(servidor);
    ts.inicia();
    fb::Transacao tl(banco);
    tl.inicia();

    // Reads the shop through its own connection before any local write, so this read does not wait
    // on the tl transaction.
    const EntradaAtualizacao loja = entradaDaLoja(local, tipo);
    const QVariant cliente = loja.codCliente;
    int linhas = 0;
    // The result is discarded; only the cost of the read counts in the time.
    le(servidor, ts, QStringLiteral("SELECT CL_RAZAO FROM CADCLI WHERE CL_SEQCLI = :C"), {{QStringLiteral("C"), cliente}});
    fb::Comando controle(servidor, QStringLiteral("SELECT CT_VERSAO_CLI, CT_DIAS_ATRASO_TITULO, CT_NOMEEMPRESA FROM CONTROLE"));
    controle.abre(ts);
    const int diasAtraso = controle.campo(1).inteiro();
    const QString empresa = controle.campo(2).texto();
    controle.fecha();
    // The server's clock, not the machine's, sets the reference date for bills, order history and
    // month columns.
    const QDateTime agora = le(servidor, ts, QStringLiteral("SELECT current_timestamp FROM rdb$database")).toDateTime();
    fb::Comando parametros(banco, QStringLiteral("SELECT ATUALIZACAO, QTDE_ATU_CADTRAN FROM PARAMETROS"));
    parametros.abre(tl);
    // The stored watermark filters every changed-product read below. piso leaves it as it is.
    const QVariant desde = parametros.campo(0).valor();
    const int vezTransportadoras = parametros.campo(1).inteiro();
    parametros.fecha();
    const QList<QPair<QString, QVariant>> alteracao{{QStringLiteral("Alteracao"), desde}};
    // Also read only for its cost; the maximum found is not used.
    le(servidor, ts, QStringLiteral("SELECT MAX(ALTERACAO) FROM CADPRO WHERE ALTERACAO >= :Alteracao"), alteracao);
    const QList<QPair<QString, QVariant>> clienteEData{{QStringLiteral("Cliente"), cliente}, {QStringLiteral("Data"), agora}};

    if (completa) {
        executa(banco, tl, QStringLiteral("DELETE FROM DOCUMENTOS"));
        // Bills are those not yet paid, of type R, and past due by more than the control table's
        // tolerated days. The days are put into the SQL text, while the date and the customer are
        // bound as parameters.
        linhas += move(servidor, ts, QStringLiteral(
            "SELECT CR_NUMDOC, CR_DESDOB, c.CL_SEQCLI, CR_DATEMI, CR_DATVEN, CR_VLRDOC FROM CADDOC"
            " INNER JOIN CADCLI c ON c.CL_SEQCLI = CR_CODCLI"
            " WHERE CR_DATPG1 IS NULL AND CR_TIPO = 'R' AND CR_DATVEN + %1 <= :Data AND c.CL_SEQCLI = :Cliente").arg(diasAtraso),
            clienteEData, banco, tl, QStringLiteral(
            "INSERT INTO DOCUMENTOS(COD_DOCUMENTO, NUMERO, CLIENTE, EMISSAO, VENCIMENTO, V_PRODUTOS) VALUES(:A, :B, :C, :D, :E, :F)"),
            {"A", "B", "C", "D", "E", "F"});
        executa(banco, tl, QStringLiteral("DELETE FROM PEDIDOS_HISTORICO"));
        // Orders from the last 30 days before the server date, only for operations that count as
        // invoiced, not quotations, and not cancelled or leftovers.
        linhas += move(servidor, ts, QStringLiteral(
            "SELECT PD_NUMPED, PD_DESPED, PD_CODCLI, PD_DATPED, PD_FATURAM, PD_VLRTOT, PD_STATUS, PD_CODVEN, c.CLIENTE, PD_NUMNF, PD_VLRNF"
            " FROM CADPED INNER JOIN CADVEN r ON r.VD_CODVEN = PD_CODVEN INNER JOIN CADCLI c ON c.CL_SEQCLI = PD_CODCLI"
            " INNER JOIN CADOP ON PD_CODOPE = OP_CODIGO WHERE c.CL_SEQCLI = :Cliente AND OP_CONSTFAT = 'S' AND PD_COTACAO = 'N'"
            " AND PD_STATUS NOT IN('CANCELADO', 'SALDOS') AND PD_DATPED >= :Data - 30"), clienteEData, banco, tl, QStringLiteral(
            "INSERT INTO PEDIDOS_HISTORICO(PD_NUMPED, PD_DESPED, PD_CODCLI, PD_DATPED, PD_FATURAM, PD_VLRTOT, PD_STATUS, PD_CODVEN,"
            " CLIENTE, PD_NUMNF, PD_VLRNF) VALUES(:A, :B, :C, :D, :E, :F, :G, :H, :I, :J, :K)"),
            {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"});
        executa(banco, tl, QStringLiteral("DELETE FROM GRUPOS"));
        // GRU_CODGRU is selected twice because both GRUPO and COD_GRUPO receive the same code.
        linhas += move(servidor, ts, QStringLiteral("SELECT GRU_CODGRU, GRU_CODGRU, GRU_DESGRU FROM CADGRU"), {}, banco, tl,
                       QStringLiteral("INSERT INTO GRUPOS(GRUPO, COD_GRUPO, DESCRICAO) VALUES(:A, :B, :C)"), {"A", "B", "C"});
    }

    // Changed products, with the customer's discounts as their final values.
    fb::Comando descontos(servidor, QStringLiteral(
        "SELECT CL_DESCONTO01, CL_DESCONTO02, CL_DESCONTO03, CL_DESCONTO04, CL_DESCONTO05, CL_DESCONTO06, CL_DESCONTO07"
        " FROM CADCLI WHERE CL_SEQCLI = :C"));
    descontos.parametro(QStringLiteral("C"), cliente);
    descontos.abre(ts);
    // The seven discounts are read once, outside the product loop. They are then bound on every
    // product row instead of being applied in a later pass.
    std::array<double, 7> doCliente{};
    for (int n = 0; n < 7; ++n)
        doCliente[n] = descontos.campo(n).real();
    descontos.fecha();
    {
        // The query, the write statement, the month columns and the company rules come from the
        // same helpers for both update types, with the same watermark.
        fb::Comando leitura(servidor, texto(completa ? consultaProdutosAlterados(agora) : consultaPrecosAlterados()));
        leitura.parametro(QStringLiteral("Alteracao"), desde);
        fb::Comando escrita(banco, texto(completa ? atualizacaoCompletaProduto() : atualizacaoPrecoProduto()));
        leitura.abre(ts);
        const LeituraProduto produto(leitura, ColunasMeses(agora), RegrasEmpresa::de(empresa),
                                     completa ? FormaProduto::AtualizacaoCompleta : FormaProduto::PrecosCurta);
        for (; !leitura.fim(); leitura.proximo(), ++linhas) {
            // Binds the product's own columns first. The loop after it adds the 14 discount
            // parameters on top of them.
            produto.ligaLinhaAtual(escrita);
            for (int n = 1; n <= 7; ++n) {
                // n from 1 to 7 gives the names DESCONTO01 to DESCONTO07 and DESCONTO_MAX01 to
                // DESCONTO_MAX07. Both get the customer's value, so the maximum equals the
                // discount.
                escrita.parametro(QStringLiteral("DESCONTO0%1").arg(n), doCliente[n - 1]);
                escrita.parametro(QStringLiteral("DESCONTO_MAX0%1").arg(n), doCliente[n - 1]);
            }
            escrita.executa(tl);
        }
        leitura.fecha();
    }
    if (completa) {
        fb::Comando leitura(servidor, QStringLiteral(
            "SELECT FR_CODPRO, FR_FORCOD FROM CADPRO LEFT JOIN PROFOR ON FR_CODPRO = PR_CODPRO")
            + filtroCodigosFornecedor() + QStringLiteral(" AND Produto IS NOT NULL AND ALTERACAO > :Alteracao"));
        leitura.parametro(QStringLiteral("Alteracao"), desde);
        fb::Comando apaga(banco, QStringLiteral("DELETE FROM PRODUTOS_FOR WHERE COD_PRODUTO = :P"));
        fb::Comando insere(banco, texto(insercaoCodigoFornecedor()));
        // Holds the products whose old supplier codes were already deleted in this run. A product
        // with three codes gets one delete and three inserts.
        QSet<QString> renovados;
        for (leitura.abre(ts); !leitura.fim(); leitura.proximo(), ++linhas) {
            const QString codigo = leitura.campo(0).texto();
            if (!renovados.contains(codigo)) {
                apaga.parametro(QStringLiteral("P"), codigo);
                apaga.executa(tl);
                renovados.insert(codigo);
            }
            insere.parametro(QStringLiteral("COD_PRODUTO"), codigo);
            insere.parametro(QStringLiteral("COD_PRODUTO_FOR"), leitura.campo(1).texto());
            insere.executa(tl);
        }
        leitura.fecha();
    }
    // On-sight discounts and terms are replaced in full on both update types.
    executa(banco, tl, QStringLiteral("DELETE FROM DESCONTOS_AVISTA"));
    linhas += move(servidor, ts, QStringLiteral("SELECT DE_ID, DE_DESCRICAO, DE_DESCONTO, DE_PRAZO FROM DESCAV"), {}, banco, tl,
                   QStringLiteral("INSERT INTO DESCONTOS_AVISTA(DESCONTO_AVISTA, DESCRICAO, DESCONTO, PRAZO) VALUES(:A, :B, :C, :D)"),
                   {"A", "B", "C", "D"});
    executa(banco, tl, QStringLiteral("DELETE FROM PRAZOS"));
    linhas += move(servidor, ts, QStringLiteral("SELECT PZ_ID, PZ_PRAZO, PZ_VLRINICIAL, PZ_VLRFINAL FROM PRAZOS"), {}, banco, tl,
                   QStringLiteral("INSERT INTO PRAZOS(PRAZO, PRAZOS, VALOR_INICIAL, VALOR_FINAL) VALUES(:A, :B, :C, :D)"),
                   {"A", "B", "C", "D"});
    // Carriers are updated in place, keyed by TRANSPORTADORA, and only on a full update when the
    // local counter is 3 or more. The seventh column binds to the WHERE.
    if (completa && vezTransportadoras >= 3)
        linhas += move(servidor, ts, QStringLiteral(
            "SELECT TR_NOMTRAN, TR_FANTASIA, TR_BAITRAN, TR_CIDTRAN, TR_ESTTRAN, TR_FONE1, TRANSPORTADORA FROM CADTRAN"
            " WHERE Transportadora IS NOT NULL"), {}, banco, tl, QStringLiteral(
            "UPDATE TRANSPORTADORAS SET RAZAO = :A, FANTASIA = :B, BAIRRO = :C, CIDADE = :D, UF = :E, FONE1 = :F"
            " WHERE TRANSPORTADORA = :G"), {"A", "B", "C", "D", "E", "F", "G"});

    // One access row is written on the server per floor. It is marked 'piso' in OBS and is
    // committed with the rest of the server work.
    fb::Comando acesso(servidor, QStringLiteral(
        "INSERT INTO CADVEN_ACESSO(CLIENTE, DATA, QTDE_PEDIDOS, VERSAO, OBS, NOME_COMPUTADOR, REPRESENTANTE, V_PRODUTOS, TIPO)"
        " VALUES(:C, :D, 0, :V, 'piso', 'BANCADA', :R, 0, 'C')"));
    acesso.parametro(QStringLiteral("C"), cliente);
    acesso.parametro(QStringLiteral("D"), agora);
    acesso.parametro(QStringLiteral("V"), loja.versao);
    acesso.parametro(QStringLiteral("R"), loja.representante);
    acesso.executa(ts);
    // The watermark stays, so that the update timed next moves the same rows.
    fb::Comando marca(banco, QStringLiteral(
        "UPDATE PARAMETROS SET ATUALIZACAO = ATUALIZACAO, QTDE_ATU_CADTRAN = QTDE_ATU_CADTRAN, EMPRESA_NOME = EMPRESA_NOME"));
    // The columns are written without changing any value, so the floor pays the cost of the
    // closing write while keeping the rows the next update will see.
    marca.executa(tl);
    fb::Comando clienteLoja(banco, QStringLiteral("UPDATE CLIENTES SET RAZAO = RAZAO WHERE CLIENTE = :C"));
    clienteLoja.parametro(QStringLiteral("C"), cliente);
    clienteLoja.executa(tl);
    executa(banco, tl, QStringLiteral("UPDATE REPRESENTANTES SET RAZAO = RAZAO"));
    // The local side commits first, then the server. Each side had one transaction from the start.
    tl.commit();
    ts.commit();
    // The rows count covers only rows read and written by moves and product loops. Deletes and
    // closing writes are not counted.
    return {double(relogio.nsecsElapsed()) / 1e9, linhas};
}

// The time covers the whole atualiza call, including reading the shop and building the update
// objects, not just the steps in the log.
double cronometra(const QString& local, const Distribuidor& distribuidor, TipoAtualizacao tipo, Trechos* trechos = nullptr)
{
    QElapsedTimer relogio;
    relogio.start();
    // An update that does not conclude aborts the benchmark instead of returning a time.
    if (!atualiza(local, distribuidor, tipo, 0, trechos))
        qFatal("a atualização não foi concluída");
    return double(relogio.nsecsElapsed()) / 1e9;
}

using bancada::mediana;

void atualizaEMorre(const QString& local, const Distribuidor& distribuidor, int posicao)
{
    // The three strings follow the order the --filho branch of main reads at indexes 2, 3 and 4:
    // local database, distributor database and stop position.
    bancada::rodaFilhoEMata({local, distribuidor.banco, QString::number(posicao)});
}

int produtosLiberados(const Distribuidor& distribuidor)
{
    fb::Conexao servidor(parametrosDe(distribuidor.banco));
    // Autocommit, since the count is a single read with nothing to commit.
    fb::Transacao t(servidor, fb::Transacao::Modo::Autocommit);
    fb::Comando q(servidor, QStringLiteral("SELECT COUNT(Produto) FROM CADPRO WHERE PR_LIBERADO = 'S'"));
    q.abre(t);
    const int n = q.campo(0).inteiro();
    q.fecha();
    return n;
}

// The median of each stretch over the runs, in the order of the first run.
Trechos medianas(const std::vector<Trechos>& rodadas)
{
    Trechos resultado;
    // Only the names of the first run are reported. A name missing from a later run takes its
    // median from fewer values, and a name seen only in later runs is dropped.
    for (const auto& [nome, _] : rodadas.front()) {
        std::vector<double> valores;
        for (const Trechos& rodada : rodadas)
            for (const auto& [outro, segundos] : rodada)
                if (outro == nome)
                    valores.push_back(segundos);
        resultado.append({nome, mediana(valores)});
    }
    return resultado;
}

void imprimeTrechos(const char* titulo, const std::vector<Trechos>& rodadas)
{
    imprime("  %s, por passo (mediana, ms):", titulo);
    // Each median is printed in milliseconds, rounded to whole ms.
    for (const auto& [nome, segundos] : medianas(rodadas))
        imprime(" %s %.0f;", qPrintable(nome), segundos * 1000);
    imprime("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    PlataformaComRede plataformaComRede(plataforma());
    definePlataforma(&plataformaComRede);
    Distribuidor distribuidor;
    distribuidor.chave = Configuracoes().chaveCriptografia();

    const QStringList args = app.arguments();
    // A child started by atualizaEMorre has exactly five arguments. It runs a full update that
    // blocks at the given position and waits to be killed.
    if (args.size() == 5 && args.at(1) == QLatin1String("--filho")) {
        distribuidor.banco = args.at(3);
        atualiza(args.at(2), distribuidor, TipoAtualizacao::Cadastro, args.at(4).toInt());
        // Reaching this line means the update ended without ever hitting the stop position, which
        // leaves the crash measure without meaning.
        qFatal("a atualização terminou sem chegar ao ponto de parada");
    }

    QCommandLineParser linha;
    const QCommandLineOption produtos(QStringLiteral("produtos"), QStringLiteral("produtos do distribuidor gerado"),
                                      QStringLiteral("N"), QStringLiteral("50000"));
    const QCommandLineOption existente(QStringLiteral("distribuidor"),
                                       QStringLiteral("um distribuidor de demonstração já gerado (corvanta-demo)"),
                                       QStringLiteral("arquivo"));
    const QCommandLineOption alteradosOpcao(QStringLiteral("alterados"), QStringLiteral("produtos alterados por rodada"),
                                            QStringLiteral("lista"), QStringLiteral("500,5000"));
    const QCommandLineOption repeticoesOpcao(QStringLiteral("repeticoes"), QStringLiteral("rodadas de cada medida"),
                                             QStringLiteral("R"), QStringLiteral("3"));
    const QCommandLineOption pastaOpcao(QStringLiteral("pasta"), QStringLiteral("pasta de trabalho"), QStringLiteral("pasta"));
    linha.addOptions({produtos, existente, alteradosOpcao, repeticoesOpcao, pastaOpcao});
    linha.process(app);
    // Zero, negative or non-numeric values all become one run.
    const int repeticoes = std::max(1, linha.value(repeticoesOpcao).toInt());

    // Every file the run writes goes into this folder. The XXXXXX part makes it unique per run.
    QTemporaryDir temporaria(linha.isSet(pastaOpcao) ? linha.value(pastaOpcao) + QStringLiteral("/bancada-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/corvanta-bancada-XXXXXX"));
    auto arquivo = [&](const QString& nome) { return temporaria.filePath(nome); };
    try {
        if (linha.isSet(existente)) {
            // Changed here: work on a copy.
            distribuidor.banco = arquivo(QStringLiteral("DISTRIBUIDOR.FDB"));
            // Copy fails when the target already exists; the folder is new, so here it fails only
            // for a bad source.
            if (!QFile::copy(linha.value(existente), distribuidor.banco))
                qFatal("não foi possível copiar %s", qPrintable(linha.value(existente)));
            // Owner read and write are set, so even a read-only source gives a copy the updates
            // can change.
            QFile::setPermissions(distribuidor.banco, QFile::ReadOwner | QFile::WriteOwner);
        } else {
            const int n = linha.value(produtos).toInt();
            imprime("Gerando o distribuidor de demonstração de %d produtos...\n", n);
            const fb::Conexao::Parametros p = parametrosDe(arquivo(QStringLiteral("DISTRIBUIDOR.FDB")));
            // An empty distributor is built from the server DDL and then filled with N demo
            // products, encrypted with the same key the shop will use and dated today.
            criaBancoDeScript(p, scriptDdl(QStringLiteral("servidor")));
            fb::Conexao conexao(p);
            ParametrosDemo parametros;
            parametros.produtos = n;
            parametros.chaveCriptografia = distribuidor.chave;
            parametros.referencia = QDate::currentDate();
            GeraDistribuidorDemo(conexao, parametros);
            conexao.fecha();
            distribuidor.banco = p.banco;
        }
        const int liberados = produtosLiberados(distribuidor);
        imprime("Distribuidor: %d produtos liberados\n", liberados);

        const QString local = arquivo(QStringLiteral("loja.fdb"));
        // The shop starts from the build's empty local model. It is copied so the model itself is
        // never written.
        if (!QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), local))
            qFatal("o banco local do build não existe: %s", CORVANTA_BANCO_MODELO);
        QFile::setPermissions(local, QFile::ReadOwner | QFile::WriteOwner);
        entra(local, distribuidor);
        // The first update after the sign-in settles the carriers' turn and the bills.
        cronometra(local, distribuidor, TipoAtualizacao::Cadastro);

        imprime("\n| alterados | linhas (completa) | piso completa (s) | completa (s) | completa/piso | piso preços (s) | preços (s) | preços/piso |\n");
        imprime("|---|---|---|---|---|---|---|---|\n");
        double limpa5000 = 0;
        int maiorAlteracao = 0;
        std::vector<std::pair<int, std::array<std::vector<Trechos>, 2>>> perfis;
        // Each comma-separated count gives one table row. A non-numeric entry becomes 0.
        for (const QString& texto : linha.value(alteradosOpcao).split(QLatin1Char(','))) {
            const int alterados = texto.toInt();
            std::vector<double> pisos, completas, pisosPrecos, precos;
            std::array<std::vector<Trechos>, 2> trechos;
            int linhas = 0;
            for (int r = 0; r < repeticoes; ++r) {
                // Each run marks products, then times the floor, then the real full update,
                // against the same marked rows, since the floor keeps the watermark.
                alteraProdutos(distribuidor, alterados, liberados);
                const auto [segundos, n] = piso(local, distribuidor, TipoAtualizacao::Cadastro);
                pisos.push_back(segundos);
                // The row count shown is the last run's.
                linhas = n;
                // emplace_back gives the call a fresh empty entry to fill. The pointer is used
                // only during this call, before the vector can grow again.
                completas.push_back(cronometra(local, distribuidor, TipoAtualizacao::Cadastro, &trechos[0].emplace_back()));
                // Marking again gives the price floor and the price update freshly changed rows of
                // their own.
                alteraProdutos(distribuidor, alterados, liberados);
                pisosPrecos.push_back(piso(local, distribuidor, TipoAtualizacao::Precos).first);
                precos.push_back(cronometra(local, distribuidor, TipoAtualizacao::Precos, &trechos[1].emplace_back()));
            }
            const double p = mediana(pisos), c = mediana(completas), pp = mediana(pisosPrecos), pr = mediana(precos);
            imprime("| %d | %d | %.2f | %.2f | %.2fx | %.2f | %.2f | %.2fx |\n", alterados, linhas, p, c, c / p, pp, pr, pr / pp);
            perfis.push_back({alterados, std::move(trechos)});
            // Keeps the full-update median of the largest count in the list. On a tie the later
            // one wins. That count also sizes the crash test below.
            if (alterados >= maiorAlteracao) {
                maiorAlteracao = alterados;
                limpa5000 = c;
            }
        }
        for (const auto& [alterados, trechos] : perfis) {
            imprime("\n%d alterados:\n", alterados);
            imprimeTrechos("completa", trechos[0]);
            imprimeTrechos("preços", trechos[1]);
        }

        imprime("\nAtualização completa após uma atualização morta em 90%% de \"Atualizando Produtos:\" (%d alterados):\n",
                maiorAlteracao);
        std::vector<double> aposQueda;
        std::vector<Trechos> trechosAposQueda;
        for (int r = 0; r < repeticoes; ++r) {
            alteraProdutos(distribuidor, maiorAlteracao, liberados);
            // The stop is at 90% of the marked products. For 5000 changed that is position 4500 of
            // "Atualizando Produtos:"; for 500 it is 450.
            atualizaEMorre(local, distribuidor, maiorAlteracao * 9 / 10);
            // The update timed here is the first one after the killed child, over the rows that
            // child left half done.
            aposQueda.push_back(cronometra(local, distribuidor, TipoAtualizacao::Cadastro, &trechosAposQueda.emplace_back()));
        }
        imprimeTrechos("após a queda", trechosAposQueda);
        const double q = mediana(aposQueda);
        // The ratio is after-crash median over clean median. For example, 3.0 s against 2.4 s
        // prints 1.25x, to be read against the 1.5x goal.
        imprime("  limpa %.2f s, após a queda %.2f s (mediana de %d): %.2fx (meta <= 1,5x)\n", limpa5000, q, repeticoes,
                q / limpa5000);
    } catch (const fb::ErroBanco& e) {
        // A database error prints its text and returns 1 without reaching encerraMotor.
        std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
        return 1;
    }
    fb::encerraMotor();
    return 0;
}
