// What a killed sign-in costs the next one: the server sign-in of a large demo distributor (both
// databases opened embedded, as the demo runs), timed clean and after a process killed in the
// middle of "Atualizando Produtos:", early and late, on a fresh installation and on one that
// already holds the catalogue.
//
//   corvanta_bench_acesso_interrompido [--produtos N] [--distribuidor ARQUIVO] [--pasta PASTA]
//
// Without --distribuidor the demo distributor is generated first (minutes at 150,000 products).
// bench/run-acesso-interrompido builds and runs it. The killed sign-in runs in a child process:
// this same program with --filho.
// Single steps, to study one state at a time:
//   --so-acesso LOCAL DISTRIBUIDOR        one timed sign-in on LOCAL
//   --so-queda LOCAL DISTRIBUIDOR N       a sign-in on LOCAL killed at product N
// With CORVANTA_BANCADA_IO=LOCAL each step of a timed sign-in also shows the process CPU and the
// database's page reads, writes, fetches and marks (MON$IO_STATS).
#include "bench/ApoioBancada.h"
#include "data/Compartilhados.h"
#include "data/Configuracoes.h"
#include "data/CriacaoBanco.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Plataforma.h"
#include "data/Recursos.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Motor.h"
#include "data/fb/Transacao.h"
#include "sync/AcessoServidor.h"
#include "sync/ProgressoAcesso.h"
#include "sync/demo/GeradorDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <array>
#include <memory>
#include <sys/resource.h>
#include <optional>
#include <vector>

namespace {

// Times each status text until the next one; with pausaEm > 0 it stops for good at that
// position of the products, after saying so, to be killed there.
class ProgressoCronometrado : public ProgressoAcesso
{
public:
    // A section runs from its texto call to the next texto or to maisLentos. The time before the
    // first text is never counted.
    explicit ProgressoCronometrado(int pausaEm = 0) : pausaEm_(pausaEm) { relogio_.start(); }

    void texto(const QString& texto) override
    {
        // Each new status text closes the previous section before opening its own.
        fechaTrecho();
        rotulo_ = texto;
        inicio_ = relogio_.nsecsElapsed();
    }
    // A suffix only lengthens the open section's label and starts no new section, so the time goes
    // to the text it extends.
    void acrescenta(const QString& sufixo) override { rotulo_ += sufixo; }
    void maximo(int) override {}
    void posicao(int posicao) override
    {
        // The pause fires only at that exact position, and only while the label is exactly
        // "Atualizando Produtos:" with no suffix appended.
        if (pausaEm_ > 0 && posicao == pausaEm_ && rotulo_ == QLatin1String("Atualizando Produtos:")) {
            // imprime flushes stdout, so the parent sees this line at once and kills the child
            // while it sleeps here, mid-products.
            imprime("pausado\n");
            for (;;)
                QThread::sleep(1);
        }
    }
    void exibeBarra(bool) override {}

    // The slowest parts of the run, longest first.
    QString maisLentos(int quantos)
    {
        fechaTrecho();
        // Sorts by seconds, longest first. Sections of 2.0, 9.5 and 4.1 s with quantos 2 give the
        // 9.5 and 4.1 s ones.
        std::sort(trechos_.begin(), trechos_.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        QStringList partes;
        // Asking for more sections than were recorded yields all of them.
        for (int i = 0; i < quantos && i < int(trechos_.size()); ++i)
            partes << QStringLiteral("%1 %2 s").arg(trechos_[size_t(i)].first).arg(trechos_[size_t(i)].second, 0, 'f', 1);
        return partes.join(QStringLiteral("; "));
    }

private:
    void fechaTrecho()
    {
        // With no open section nothing is recorded; the first texto call lands here with an empty
        // label.
        if (!rotulo_.isEmpty()) {
            QString r = rotulo_;
            // With CORVANTA_BANCADA_IO set, the label gains the CPU seconds and page reads,
            // writes, fetches and marks used since the baseline taken when the previous section
            // closed.
            if (!qEnvironmentVariableIsEmpty("CORVANTA_BANCADA_IO")) {
                auto io = ioLocal();
                rusage u{};
                getrusage(RUSAGE_SELF, &u);
                const double cpu = u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
                r += QStringLiteral(" [cpu %1 r %2 w %3 f %4 m %5]").arg(cpu - cpu0_, 0, 'f', 1).arg(io[0] - io0_[0]).arg(io[1] - io0_[1]).arg(io[2] - io0_[2]).arg(io[3] - io0_[3]);
            }
            // The duration runs from the inicio_ that texto set, converted to seconds.
            trechos_.emplace_back(r, double(relogio_.nsecsElapsed() - inicio_) / 1e9);
        }
        rotulo_.clear();
        // The baseline is read after the section is stored, and texto sets inicio_ only after this
        // returns. The monitoring queries' own time therefore falls outside every section's wall
        // time.
        if (!qEnvironmentVariableIsEmpty("CORVANTA_BANCADA_IO")) {
            io0_ = ioLocal();
            rusage u{};
            getrusage(RUSAGE_SELF, &u);
            cpu0_ = u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
        }
    }
    std::array<qint64, 4> ioLocal()
    {
        // The monitoring connection is opened once, on first use, to the database named by
        // CORVANTA_BANCADA_IO, and kept for the object's lifetime.
        if (!mon_) {
            fb::Conexao::Parametros p;
            p.banco = qEnvironmentVariable("CORVANTA_BANCADA_IO");
            mon_ = std::make_unique<fb::Conexao>(p);
        }
        fb::Transacao t(*mon_);
        t.inicia();
        // Stat group 0 is the whole-database row, so the counts cover every attachment, including
        // the sign-in's.
        fb::Comando q(*mon_, QStringLiteral("SELECT MON$PAGE_READS, MON$PAGE_WRITES, MON$PAGE_FETCHES, MON$PAGE_MARKS FROM MON$IO_STATS WHERE MON$STAT_GROUP = 0"));
        q.abre(t);
        std::array<qint64, 4> v{q.campo(0).inteiro64(), q.campo(1).inteiro64(), q.campo(2).inteiro64(), q.campo(3).inteiro64()};
        q.fecha();
        // Firebird monitoring tables are a snapshot per transaction, so committing here lets the
        // next call see fresh counts.
        t.commit();
        return v;
    }
    std::unique_ptr<fb::Conexao> mon_;
    std::array<qint64, 4> io0_{};
    double cpu0_ = 0;

    // The product position at which the sign-in freezes; 0 never pauses.
    int pausaEm_;
    QElapsedTimer relogio_;
    QString rotulo_;
    qint64 inicio_ = 0;
    // Each closed section's label and seconds, kept in closing order until maisLentos sorts them.
    std::vector<std::pair<QString, double>> trechos_;
};

// The server database path, and the key the sign-in's cipher is set with.
struct Distribuidor
{
    QString banco;
    QString chave;
};

bool entra(const QString& local, const Distribuidor& distribuidor, ProgressoCronometrado& progresso)
{
    // The server and its alternative both point at the same file, so a fallback still reaches the
    // demo distributor.
    Globais::atual().BancoServidor = distribuidor.banco;
    Globais::atual().BancoServidorAlternativo = distribuidor.banco;
    // Fresh shared objects on each call, so no connection or state carries over from an earlier
    // sign-in in this process.
    Compartilhados c;
    c.dbCorvanta.defineBanco(local);
    c.Cripto.SetKey(distribuidor.chave);
    MensagensDaBancada mensagens;
    EntradaAcessoServidor entrada;
    entrada.usuario = UsuarioDemo;
    entrada.senha = SenhaDemo;
    entrada.versao = Globais::atual().Versao;
    entrada.nomeComputador = QStringLiteral("BANCADA");
    entrada.mascaraTransportadora = QStringLiteral("0");
    AcessoServidor acesso(c, progresso, mensagens);
    // Returns whether the demo user's sign-in into the local database reached its end.
    return acesso.ConectaServidor(entrada).concluido;
}

// The sign-in in this program's child, killed at that position of the products.
void entraEMorre(const QString& local, const Distribuidor& distribuidor, int posicao)
{
    // The child gets the local path, the server path and the position. It reads the key from the
    // same configuration that main reads before branching.
    bancada::rodaFilhoEMata({local, distribuidor.banco, QString::number(posicao)});
}

double cronometra(const QString& local, const Distribuidor& distribuidor, const char* nome)
{
    ProgressoCronometrado progresso;
    QElapsedTimer relogio;
    relogio.start();
    if (!entra(local, distribuidor, progresso))
        qFatal("o acesso não foi concluído");
    const double segundos = double(relogio.nsecsElapsed()) / 1e9;
    // Prints the three slowest sections, or thirty with their I/O figures when CORVANTA_BANCADA_IO
    // is set.
    imprime("%-34s %7.1f s   (%s)\n", nome, segundos, qPrintable(progresso.maisLentos(qEnvironmentVariableIsEmpty("CORVANTA_BANCADA_IO") ? 3 : 30)));
    return segundos;
}

int produtosLiberados(const Distribuidor& distribuidor)
{
    fb::Conexao::Parametros p;
    p.banco = distribuidor.banco;
    fb::Conexao servidor(p);
    fb::Transacao t(servidor, fb::Transacao::Modo::Autocommit);
    // Counts the products that have a code and PR_LIBERADO 'S'. The kill positions are fractions
    // of this count.
    fb::Comando q(servidor, QStringLiteral("SELECT COUNT(Produto) FROM CADPRO WHERE Produto IS NOT NULL AND PR_LIBERADO = 'S'"));
    q.abre(t);
    const int n = q.campo(0).inteiro();
    q.fecha();
    return n;
}

int filho(const QStringList& args, const Distribuidor& distribuidor)
{
    // args starts at "--filho": index 1 is the local database, 2 the server database and 3 the
    // pause position.
    ProgressoCronometrado progresso(args.at(3).toInt());
    entra(args.at(1), Distribuidor{args.at(2), distribuidor.chave}, progresso);
    // Reaching this line means the pause position never came; the fatal error makes the parent
    // report the output it collected.
    qFatal("o acesso terminou sem chegar ao ponto de parada");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    // Every sign-in here sees the network as up and the computer named BANCADA; everything else
    // comes from the machine's own platform.
    PlataformaComRede plataformaComRede(plataforma());
    definePlataforma(&plataformaComRede);
    Distribuidor distribuidor;
    // The key is read before branching, so the child and the single steps use the same key as the
    // full run.
    distribuidor.chave = Configuracoes().chaveCriptografia();

    const QStringList args = app.arguments();
    // Exactly five arguments: the program, --filho, the local database, the server database and
    // the position.
    if (args.size() == 5 && args.at(1) == QLatin1String("--filho"))
        return filho(args.mid(1), distribuidor);
    // The single steps return before the option parser runs, so their arguments are read by
    // position.
    if (args.size() >= 4 && args.at(1) == QLatin1String("--so-acesso")) {
        distribuidor.banco = args.at(3);
        cronometra(args.at(2), distribuidor, "entra");
        fb::encerraMotor();
        return 0;
    }
    if (args.size() >= 5 && args.at(1) == QLatin1String("--so-queda")) {
        distribuidor.banco = args.at(3);
        entraEMorre(args.at(2), distribuidor, args.at(4).toInt());
        return 0;
    }

    QCommandLineParser linha;
    const QCommandLineOption produtos(QStringLiteral("produtos"), QStringLiteral("produtos do distribuidor gerado"),
                                      QStringLiteral("N"), QStringLiteral("150000"));
    const QCommandLineOption existente(QStringLiteral("distribuidor"),
                                       QStringLiteral("um distribuidor de demonstração já gerado (corvanta-demo)"),
                                       QStringLiteral("arquivo"));
    const QCommandLineOption pastaOpcao(QStringLiteral("pasta"), QStringLiteral("pasta de trabalho"), QStringLiteral("pasta"));
    linha.addOptions({produtos, existente, pastaOpcao});
    linha.process(app);

    // QTemporaryDir replaces XXXXXX with a unique name and removes the folder, with every database
    // in it, when the run ends.
    QTemporaryDir temporaria(linha.isSet(pastaOpcao) ? linha.value(pastaOpcao) + QStringLiteral("/bancada-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/corvanta-bancada-XXXXXX"));
    auto arquivo = [&](const QString& nome) { return temporaria.filePath(nome); };
    try {
        if (linha.isSet(existente)) {
            distribuidor.banco = QFileInfo(linha.value(existente)).absoluteFilePath();
        } else {
            // Without --produtos this is 150000.
            const int n = linha.value(produtos).toInt();
            imprime("Gerando o distribuidor de demonstração de %d produtos...\n", n);
            fb::Conexao::Parametros p;
            p.banco = arquivo(QStringLiteral("DISTRIBUIDOR.FDB"));
            // The server database is created empty from the server DDL script, then filled by the
            // generator with the count, the key and today as reference.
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
        imprime("Distribuidor %s: %d produtos liberados\n\n", qPrintable(distribuidor.banco), liberados);

        auto novoLocal = [&](const QString& nome) {
            const QString caminho = arquivo(nome);
            // Each local database starts as a copy of the build's model database.
            if (!QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), caminho))
                qFatal("o banco local do build não existe: %s", CORVANTA_BANCO_MODELO);
            // Owner read and write are set on the copy, so the engine can write to it whatever
            // permissions the model has.
            QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
            return caminho;
        };
        // The kill positions are 10% and 90% of the released products; 150000 released gives 15000
        // and 135000. Under 10 released makes cedo 0, which never pauses, so the child then ends
        // with its fatal error.
        const int cedo = liberados / 10;
        const int tarde = liberados * 9 / 10;

        imprime("Instalação nova (catálogo vazio):\n");
        // This clean sign-in on an empty catalogue is the baseline the fresh-install ratios divide
        // by.
        const double limpo = cronometra(novoLocal(QStringLiteral("limpo.fdb")), distribuidor, "  acesso limpo");
        const QString localCedo = novoLocal(QStringLiteral("cedo.fdb"));
        // The timed sign-in reopens the file as the killed child left it, so it measures the cost
        // of recovering.
        entraEMorre(localCedo, distribuidor, cedo);
        const double aposCedo = cronometra(localCedo, distribuidor, "  após queda em 10% dos produtos");
        const QString localTarde = novoLocal(QStringLiteral("tarde.fdb"));
        entraEMorre(localTarde, distribuidor, tarde);
        const double aposTarde = cronometra(localTarde, distribuidor, "  após queda em 90% dos produtos");

        imprime("\nNovo acesso sobre o catálogo já baixado:\n");
        // limpo.fdb now holds the catalogue from the first clean sign-in, so this times a repeat
        // sign-in.
        const double repetido = cronometra(arquivo(QStringLiteral("limpo.fdb")), distribuidor, "  acesso limpo");
        // The interrupted files are reused: they already hold the catalogue from their recovering
        // sign-ins and are killed again at the same positions.
        entraEMorre(localCedo, distribuidor, cedo);
        const double repetidoCedo = cronometra(localCedo, distribuidor, "  após queda em 10% dos produtos");
        entraEMorre(localTarde, distribuidor, tarde);
        const double repetidoTarde = cronometra(localTarde, distribuidor, "  após queda em 90% dos produtos");

        imprime("\n%-34s %8s %8s\n", "razão sobre o acesso limpo", "10%", "90%");
        // Each ratio is over the matching clean sign-in. For example, 45 s after a kill against 30
        // s clean prints 1.50x, the limit on the goal line.
        imprime("%-34s %7.2fx %7.2fx\n", "  instalação nova", aposCedo / limpo, aposTarde / limpo);
        imprime("%-34s %7.2fx %7.2fx\n", "  catálogo já baixado", repetidoCedo / repetido, repetidoTarde / repetido);
        imprime("meta: <= 1,5x\n");
    } catch (const fb::ErroBanco& e) {
        // A database error prints its text and exits with 1, skipping the engine shutdown below.
        std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
        return 1;
    }
    fb::encerraMotor();
    return 0;
}
