// The sign-in download of a 50,000-product distributor from the rig's Firebird server, step by
// step, against its floor measured in the same run: reading the same server rows alone, and
// inserting the same local rows with one prepared statement per table alone.
//
// Needs the rig (bench/run-download starts and stops it): CORVANTA_RIG_ENV names its rig.env.
// CORVANTA_BENCH_PRODUTOS changes the catalogue size (50000).
#include "data/Progresso.h"
#include "data/Mensagens.h"
#include "data/CriacaoBanco.h"
#include "data/Recursos.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Motor.h"
#include "data/fb/Transacao.h"
#include "sync/DownloadDados.h"
#include "sync/demo/GeradorDemo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// ---- the rig and the databases ----

QHash<QString, QString> leAmbienteDoRig()
{
    // Parses rig.env as KEY=VALUE lines, splitting at the first '=' so a value may itself contain
    // '='. A line with no '=' or one starting with '=' is skipped, and a repeated key keeps its
    // last value. A missing or unreadable file aborts the run.
    QHash<QString, QString> valores;
    QFile arquivo(qEnvironmentVariable("CORVANTA_RIG_ENV"));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("CORVANTA_RIG_ENV não aponta para o rig.env de um rig iniciado (use bench/run-download)");
    QTextStream linhas(&arquivo);
    while (!linhas.atEnd()) {
        const QString linha = linhas.readLine();
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual > 0)
            valores.insert(linha.left(igual), linha.mid(igual + 1));
    }
    return valores;
}

// Holds the state shared by main, the setup and the three benchmarks. The temporary folder holds
// the generated database and every local copy, and is removed when main's instance goes out of
// scope. The server parameters and date are filled by preparaServidor.
struct Ambiente
{
    QTemporaryDir pasta;
    fb::Conexao::Parametros servidor;
    QDateTime dataServidor;
    QString ultimoLocal; // the local database of the last download, whose rows the write floor inserts
};

// Stays null until main points it at its own Ambiente, and every helper dereferences it, so
// nothing here may run before that.
Ambiente* ambiente = nullptr;

// Gives each run a fresh writable copy of the build's model database. Any earlier file of that
// name is removed first, because QFile::copy fails rather than overwrite. The permissions are then
// set so the owner can write the copy.
fb::Conexao::Parametros copiaLocal(const QString& nome)
{
    fb::Conexao::Parametros p;
    p.banco = ambiente->pasta.filePath(nome);
    QFile::remove(p.banco);
    if (!QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), p.banco))
        qFatal("o banco local do build não existe: %s", CORVANTA_BANCO_MODELO);
    QFile::setPermissions(p.banco, QFile::ReadOwner | QFile::WriteOwner);
    return p;
}

// The distributor is generated embedded (fast), then handed to the rig's server, which serves it
// over TCP as a distributor's server would.
void preparaServidor(int produtos)
{
    const QHash<QString, QString> rig = leAmbienteDoRig();
    // A random name keeps runs that share the rig's data folder from colliding.
    const QString nome = QStringLiteral("bench-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
    fb::Conexao::Parametros gerado;
    gerado.banco = ambiente->pasta.filePath(nome);
    // Builds an empty server schema from the "servidor" DDL script before the demo data fills it.
    criaBancoDeScript(gerado, scriptDdl(QStringLiteral("servidor")));
    {
        // The inner block closes this embedded connection before the file is copied to the
        // server's folder.
        fb::Conexao conexao(gerado);
        ParametrosDemo parametros;
        parametros.produtos = produtos;
        parametros.chaveCriptografia = QStringLiteral("270413");
        GeraDistribuidorDemo(conexao, parametros);
    }
    const QString destino = rig.value(QStringLiteral("FB_DATA_DIR")) + QLatin1Char('/') + nome;
    if (!QFile::copy(gerado.banco, destino))
        qFatal("não foi possível pôr o banco na pasta do servidor do rig");
    QFile::remove(gerado.banco);
    // Builds the TCP form host/port:path; for example, host "h", port "3050" and destino
    // "/d/x.fdb" give "h/3050:/d/x.fdb".
    ambiente->servidor.banco = QStringLiteral("%1/%2:%3")
                                   .arg(rig.value(QStringLiteral("FB_HOST")), rig.value(QStringLiteral("FB_PORT")), destino);
    ambiente->servidor.senha = rig.value(QStringLiteral("FB_PASSWORD"));

    // Reads the clock over that TCP path in autocommit, so both the download context and the
    // floor's Produtos query use the server's date, not this machine's.
    fb::Conexao servidor(ambiente->servidor);
    fb::Transacao t(servidor, fb::Transacao::Modo::Autocommit);
    fb::Comando agora(servidor, QStringLiteral("SELECT current_timestamp FROM rdb$database"));
    agora.abre(t);
    ambiente->dataServidor = agora.campo(0).dataHora();
}

// ---- timing ----

using Tempos = std::map<QString, double>; // seconds per step
using Linhas = std::map<QString, qint64>;

// Holds one run's seconds and rows per step name. A total of 0 means no measure has been stored
// yet.
struct Medida
{
    Tempos tempos;
    Linhas linhas;
    double total = 0;
};

// Holds the best of each benchmark across its repetitions, which imprimeResumo reads after all
// three have run.
Medida melhorDownload, melhorLeitura, melhorEscrita;

void guardaMelhor(Medida& melhor, const Medida& nova)
{
    // Keeps the whole measure with the smallest total, so the steps of one run stay together
    // rather than taking a minimum per step. With totals 2.4, 2.1 and 2.3, the 2.1 run is kept.
    if (melhor.total == 0 || nova.total < melhor.total)
        melhor = nova;
}

// A step runs from its "Verificando" text to the bar's return to 0.
class Cronometro : public Progresso
{
public:
    // The clock starts at construction, and each step's start is taken as an offset on it.
    explicit Cronometro(Medida& medida) : medida_(medida) { relogio_.start(); }

    void texto(const QString& texto) override
    {
        // A step opens on a text such as "Verificando " + "Grupos" + one trailing character.
        // Removing the 12-character prefix and the last character leaves "Grupos". That result
        // must match the Passo names for the summary to pair the columns.
        if (texto.startsWith(QLatin1String("Verificando "))) {
            passo_ = texto.mid(12).chopped(1);
            inicio_ = relogio_.nsecsElapsed();
            linhas_ = 0;
        }
    }
    void acrescenta(const QString&) override {}
    void maximo(int) override {}
    void posicao(int posicao) override
    {
        // A positive position only records the latest row count. Position 0 closes the step,
        // storing its elapsed time and that count, so a step whose bar never moved reports 0 rows.
        if (posicao > 0) {
            linhas_ = posicao;
            return;
        }
        medida_.tempos[passo_] = double(relogio_.nsecsElapsed() - inicio_) / 1e9;
        medida_.linhas[passo_] = linhas_;
    }

private:
    Medida& medida_;
    QElapsedTimer relogio_;
    QString passo_;
    qint64 inicio_ = 0;
    int linhas_ = 0;
};

// Any message from the download aborts the bench through qFatal, so a run that warns or asks is
// never timed as if it had succeeded.
class MensagensDoBench : public Mensagens
{
public:
    void informacao(const QString& t) override { qFatal("mensagem inesperada: %s", qPrintable(t)); }
    void aviso(const QString& t) override { informacao(t); }
    void erro(const QString& t) override { informacao(t); }
    bool pergunta(const QString& t) override { informacao(t); return false; }
    std::optional<QString> entrada(const QString&, const QString& r, const QString&) override { informacao(r); return {}; }
};

// ---- the steps as the floor sees them ----

struct Passo
{
    QString nome;        // as the status texts name it
    QString consulta;    // the server rows
    QString tabela;      // the local table
    QString colunas;     // the local columns the download writes
};

// Lists each download step as the floors see it: the server query, the local table and the
// columns, in status-text order. Columns are separated by ", ", which PisoEscrita splits on.
// Produtos reuses the download's own query built from dataServidor, so this needs preparaServidor
// to have run.
std::vector<Passo> passos()
{
    return {
        {"Grupos", "SELECT GRU_CODGRU, GRU_DESGRU FROM CADGRU", "GRUPOS", "GRUPO, COD_GRUPO, DESCRICAO"},
        {"Produtos", DownloadDados::consultaProdutosAcesso(ambiente->dataServidor).join(QLatin1Char('\n')), "PRODUTOS",
         "PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM, PRECO, PROMOCAO, ESTOQUE, DISPONIVEL, DESCONTO01, "
         "DESCONTO02, DESCONTO03, DESCONTO04, DESCONTO05, DESCONTO06, DESCONTO07, DESCONTO_MAX01, DESCONTO_MAX02, "
         "DESCONTO_MAX03, DESCONTO_MAX04, DESCONTO_MAX05, DESCONTO_MAX06, DESCONTO_MAX07, DESCRICAO2, PR_SIMILAR, "
         "COD_ORIGINAL, NOME_IMAGEM, STATUS, LIBERADO, APLICACAO, PAGINA_CATALOGO, RAZAO_FOR, DESCONTO_AVISTA, GRUPO, "
         "PESO, SAIR_LISTA, LINHA, MONTADORA, CADASTRO, ESTCON"},
        {"Produtos For", "SELECT FR_CODPRO, FR_FORCOD FROM PROFOR WHERE (FR_FORCOD IS NOT NULL) AND FR_FORCOD <> ''",
         "PRODUTOS_FOR", "COD_PRODUTO, COD_PRODUTO_FOR"},
        {"Descontos", "SELECT DE_ID, DE_DESCRICAO, DE_DESCONTO, DE_PRAZO FROM DESCAV", "DESCONTOS_AVISTA",
         "DESCONTO_AVISTA, DESCRICAO, DESCONTO, PRAZO"},
        {"Prazos", "SELECT PZ_ID, PZ_PRAZO, PZ_VLRINICIAL, PZ_VLRFINAL FROM PRAZOS", "PRAZOS",
         "PRAZO, PRAZOS, VALOR_INICIAL, VALOR_FINAL"},
        {"Transportadoras",
         "SELECT TRANSPORTADORA, TR_CODTRAN, TR_NOMTRAN, TR_FANTASIA, TR_BAITRAN, TR_CIDTRAN, TR_ESTTRAN, TR_FONE1 "
         "FROM CADTRAN WHERE Transportadora IS NOT NULL",
         "TRANSPORTADORAS", "TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO, FANTASIA, BAIRRO, CIDADE, UF, FONE1"},
    };
}

// ---- benchmarks ----

void Download(benchmark::State& estado)
{
    // Each iteration copies to its own file, download-0, download-1 and so on.
    int rodada = 0;
    for (auto _ : estado) {
        const fb::Conexao::Parametros localP = copiaLocal(QStringLiteral("download-%1.fdb").arg(rodada++));
        fb::Conexao local(localP);
        fb::Conexao servidor(ambiente->servidor);
        local.abre();
        servidor.abre();
        // The transactions are created here but started only inside the timed span.
        fb::Transacao tl(local);
        fb::Transacao ts(servidor);
        Medida medida;
        Cronometro cronometro(medida);
        MensagensDoBench mensagens;
        ContextoDownload contexto;
        contexto.dataServidor = ambiente->dataServidor;
        contexto.empresaNome = QStringLiteral("CASTOVA");
        contexto.codCliente = ClienteDemo;
        contexto.mascaraTransportadora = QStringLiteral("0");

        // The timed span covers starting both transactions, the download and both commits. Copying
        // the file and opening the connections stay outside it.
        QElapsedTimer relogio;
        relogio.start();
        ts.inicia();
        tl.inicia();
        if (!DownloadDados(local, tl, servidor, ts, contexto, cronometro, mensagens).executa())
            qFatal("o download falhou");
        // The commit is timed on its own and stored as the "Confirmação" step.
        const qint64 antesDoCommit = relogio.nsecsElapsed();
        tl.commit();
        ts.commit();
        medida.total = double(relogio.nsecsElapsed()) / 1e9;
        medida.tempos[QStringLiteral("Confirmação")] = double(relogio.nsecsElapsed() - antesDoCommit) / 1e9;
        // Sums every stored step, "Confirmação" included, before "Descontos do cliente" exists.
        // The remainder is the time outside any step: a 10.0 s total with 8.5 s of steps gives 1.5
        // s.
        double passos = 0;
        for (const auto& [nome, segundos] : medida.tempos)
            passos += segundos;
        medida.tempos[QStringLiteral("Descontos do cliente")] = medida.total - passos;
        estado.SetIterationTime(medida.total);
        guardaMelhor(melhorDownload, medida);
        // Closes the file so PisoEscrita can open it. The last iteration's path is the one that
        // benchmark reads back.
        local.fecha();
        ambiente->ultimoLocal = localP.banco;
    }
    // Computed from the best run so far rather than this repetition, as Produtos rows divided by
    // Produtos seconds.
    estado.counters["produtos_por_s"] = double(melhorDownload.linhas[QStringLiteral("Produtos")]) /
                                        melhorDownload.tempos[QStringLiteral("Produtos")];
}

void PisoLeitura(benchmark::State& estado)
{
    // Measures the read floor: every server row of each step is fetched in one transaction, with
    // no local writes.
    const std::vector<Passo> lista = passos();
    for (auto _ : estado) {
        fb::Conexao servidor(ambiente->servidor);
        servidor.abre();
        fb::Transacao ts(servidor);
        Medida medida;
        QElapsedTimer relogio;
        relogio.start();
        ts.inicia();
        for (const Passo& p : lista) {
            const qint64 inicio = relogio.nsecsElapsed();
            fb::Comando q(servidor, p.consulta);
            qint64 linhas = 0;
            for (q.abre(ts); !q.fim(); q.proximo()) {
                for (int i = 0; i < q.quantidadeCampos(); ++i)
                    benchmark::DoNotOptimize(q.campo(i).valor());
                ++linhas;
            }
            q.fecha();
            medida.tempos[p.nome] = double(relogio.nsecsElapsed() - inicio) / 1e9;
            medida.linhas[p.nome] = linhas;
        }
        ts.commit();
        medida.total = double(relogio.nsecsElapsed()) / 1e9;
        estado.SetIterationTime(medida.total);
        guardaMelhor(melhorLeitura, medida);
    }
}

void PisoEscrita(benchmark::State& estado)
{
    // The rows the download wrote, read back once (not timed).
    const std::vector<Passo> lista = passos();
    // Nested as step, then row, then column. The columns are kept in the order of Passo::colunas,
    // so index i matches column i when the rows are inserted.
    std::vector<std::vector<std::vector<QVariant>>> linhasPorPasso;
    {
        fb::Conexao::Parametros parametros;
        parametros.banco = ambiente->ultimoLocal;
        fb::Conexao feito(parametros);
        fb::Transacao t(feito);
        t.inicia();
        for (const Passo& p : lista) {
            // Reads the download's own output, so this benchmark depends on Download having run
            // first.
            fb::Comando q(feito, QStringLiteral("SELECT %1 FROM %2").arg(p.colunas, p.tabela));
            std::vector<std::vector<QVariant>> linhas;
            for (q.abre(t); !q.fim(); q.proximo()) {
                std::vector<QVariant> linha;
                for (int i = 0; i < q.quantidadeCampos(); ++i)
                    linha.push_back(q.campo(i).valor());
                linhas.push_back(std::move(linha));
            }
            linhasPorPasso.push_back(std::move(linhas));
        }
        t.commit();
    }
    int rodada = 0;
    // Each iteration writes into a fresh copy, piso-N, and the DELETE of each table counts toward
    // that step's time.
    for (auto _ : estado) {
        fb::Conexao local(copiaLocal(QStringLiteral("piso-%1.fdb").arg(rodada++)));
        local.abre();
        fb::Transacao tl(local);
        Medida medida;
        QElapsedTimer relogio;
        relogio.start();
        tl.inicia();
        for (size_t n = 0; n < lista.size(); ++n) {
            const Passo& p = lista[n];
            const qint64 inicio = relogio.nsecsElapsed();
            fb::Comando apaga(local, QStringLiteral("DELETE FROM ") + p.tabela);
            apaga.executa(tl);
            // The split relies on the exact ", " separator used in passos().
            const QStringList colunas = p.colunas.split(QStringLiteral(", "));
            // For GRUPOS this gives INSERT INTO GRUPOS (GRUPO, COD_GRUPO, DESCRICAO) VALUES
            // (:GRUPO, :COD_GRUPO, :DESCRICAO). One statement is then reused for every row of the
            // table.
            fb::Comando insere(local, QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                                          .arg(p.tabela, p.colunas, colunas.join(QStringLiteral(", :"))));
            for (const std::vector<QVariant>& linha : linhasPorPasso[n]) {
                for (int i = 0; i < colunas.size(); ++i)
                    insere.parametro(colunas.at(i), linha[size_t(i)]);
                insere.executa(tl);
            }
            medida.tempos[p.nome] = double(relogio.nsecsElapsed() - inicio) / 1e9;
            medida.linhas[p.nome] = qint64(linhasPorPasso[n].size());
        }
        // The commit is timed apart, as in Download, so the two "Confirmação" rows compare like
        // with like.
        const qint64 antesDoCommit = relogio.nsecsElapsed();
        tl.commit();
        medida.total = double(relogio.nsecsElapsed()) / 1e9;
        medida.tempos[QStringLiteral("Confirmação")] = double(relogio.nsecsElapsed() - antesDoCommit) / 1e9;
        estado.SetIterationTime(medida.total);
        guardaMelhor(melhorEscrita, medida);
        local.fecha();
    }
}

// Prints a table with one row per step. "piso" is reading plus writing, and "razão" is download
// divided by piso: with 3.0 s of download, 1.0 s of reading and 1.5 s of writing, piso is 2.5 and
// razão is 1.20.
void imprimeResumo()
{
    std::printf("\nDownload do acesso (melhor de cada medida): segundos e linhas por segundo\n");
    std::printf("%-22s %8s %9s %11s %9s %9s %9s %7s\n", "passo", "linhas", "download", "linhas/s", "leitura",
                "escrita", "piso", "razão");
    // Names missing from a map read as 0 through operator[]. The ratio and the rows per second
    // print 0 instead of dividing by zero.
    auto linha = [](const QString& nome, qint64 linhas) {
        const double d = melhorDownload.tempos[nome];
        const double l = melhorLeitura.tempos[nome];
        const double e = melhorEscrita.tempos[nome];
        std::printf("%-22s %8lld %9.3f %11.0f %9.3f %9.3f %9.3f %7.2f\n", qPrintable(nome), linhas, d,
                    d > 0 ? double(linhas) / d : 0.0, l, e, l + e, l + e > 0 ? d / (l + e) : 0.0);
    };
    // Row counts come from the read floor's best run, that is, the server rows of each step.
    for (const Passo& p : passos())
        linha(p.nome, melhorLeitura.linhas[p.nome]);
    // The update of every product with the customer's discounts has no counterpart in the floor.
    std::printf("%-22s %8s %9.3f\n", "Descontos do cliente", "", melhorDownload.tempos[QStringLiteral("Descontos do cliente")]);
    // The reading floor stores no "Confirmação", so this row compares the download's commits with
    // the write floor's commit alone.
    linha(QStringLiteral("Confirmação"), 0);
    const double piso = melhorLeitura.total + melhorEscrita.total;
    std::printf("%-22s %8s %9.3f %11s %9.3f %9.3f %9.3f %7.2f\n", "total", "", melhorDownload.total, "",
                melhorLeitura.total, melhorEscrita.total, piso, melhorDownload.total / piso);
    // The goal is checked against the "razão" column of the total row.
    std::printf("meta: download <= 1,3 x piso\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    // Removes Google Benchmark's own flags from argc and argv before anything else reads them.
    benchmark::Initialize(&argc, argv);
    // Lives on main's stack, so the temporary folder is removed on both return paths.
    Ambiente dados;
    ambiente = &dados;
    // A set but non-numeric value yields 0 products.
    const int produtos = qEnvironmentVariableIsSet("CORVANTA_BENCH_PRODUTOS")
                             ? qEnvironmentVariableIntValue("CORVANTA_BENCH_PRODUTOS") : 50000;
    try {
        std::printf("Gerando o distribuidor de %d produtos...\n", produtos);
        std::fflush(stdout);
        // Runs before registration because passos() and Download both need the server parameters
        // and its date.
        preparaServidor(produtos);

        // Benchmarks run in registration order, which puts Download before PisoEscrita. Each
        // repetition is a single iteration timed through SetIterationTime.
        benchmark::RegisterBenchmark("Download/acesso", Download)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Piso/leitura", PisoLeitura)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Piso/escrita", PisoEscrita)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        imprimeResumo();

        // Drops the distributor's database from the rig's server once the summary is printed.
        fb::Conexao servidor(ambiente->servidor);
        servidor.apagaBanco();
    } catch (const fb::ErroBanco& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
        return 1;
    }
    // Runs after every connection has been destroyed.
    fb::encerraMotor();
    return 0;
}
