// Speed and memory of the product browser over a generated catalogue in a local database: for
// each search, the time to its first rows and to its whole result, three ways: the specified
// LIKE statement read through the data layer ("LIKE"), the statement narrowed by the index
// ("índice", finding the candidates included), and the screen itself from the search to its
// first rows painted and to its whole list ("tela"); then the process's memory.
//
//   bench_catalogo [produtos] [repeticoes] [pasta]      (50000 and 5 by default)
//
// With a folder, the generated database stays there (CorvantaCli_<produtos>) and a later run with
// the same count reuses it instead of generating it again.

#include "GeradorCatalogo.h"

#include "catalogue/ConProdutos_f.h"
#include "catalogue/ConsultaProdutos.h"
#include "catalogue/IndiceCatalogo.h"
#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/Recursos.h"
#include "data/fb/Comando.h"
#include "data/fb/Motor.h"
#include "data/fb/Transacao.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One search of the run: the label printed and the change it makes to a default filter.
struct Cenario
{
    const char* nome;
    std::function<void(FiltroProdutos&)> filtra;
};

// Median of a copy: the middle value for odd sizes, otherwise the mean of the two middle ones; {1,
// 2, 3, 10} gives 2.5.
double mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    const size_t n = valores.size();
    return n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

// Elapsed time in milliseconds at nanosecond resolution.
double ms(const QElapsedTimer& relogio)
{
    return double(relogio.nsecsElapsed()) / 1e6;
}

// Peak resident memory of the process; on Linux ru_maxrss is in kilobytes, so dividing by 1024
// gives MB.
long picoMemoriaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

// Current resident memory from the VmRSS line of /proc/self/status, whose value is in kB: "VmRSS:
// 204800 kB" gives 200. Returns 0 when the file cannot be opened or has no such line.
long memoriaAtualMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return 0;
}

// Milliseconds to the first visible rows and to the last row, and the row count.
struct Tempos
{
    double primeiras = 0, todas = 0;
    int linhas = 0;
};

// A statement built by `monta` (timed with it), read through the data layer: the time to its
// first `visiveis` rows and to its last, every column read.
Tempos le(Compartilhados& c, const std::function<ConsultaMontada()>& monta, int visiveis)
{
    QElapsedTimer relogio;
    relogio.start();
    // Building the statement falls inside the timing, so the index path pays for finding its
    // candidates.
    const ConsultaMontada consulta = monta();
    fb::Comando comando(c.dbCorvanta);
    consulta.aplicaEm(comando);
    Tempos t;
    for (comando.abre(c.transacaoLocal()); !comando.fim(); comando.proximo()) {
        // Every column's value is fetched so that conversion cost counts, as it would for the
        // grid.
        for (int i = 0; i < comando.quantidadeCampos(); ++i)
            comando.campo(i).valor();
        if (++t.linhas == visiveis)
            t.primeiras = ms(relogio);
    }
    t.todas = ms(relogio);
    // When the result is shorter than the visible rows, its first rows are only ready at the end.
    if (t.linhas < visiveis)
        t.primeiras = t.todas;
    comando.fecha();
    return t;
}

// Copies a filter into the screen's code field and four check boxes, so the screen searches for
// what the other two ways read.
void aplica(TConProdutos& tela, const FiltroProdutos& f)
{
    tela.meCodigo->setText(f.codigo);
    tela.chbPromocao->setChecked(f.promocao);
    tela.chbDisponivel->setChecked(f.disponivel);
    tela.chbLancamento->setChecked(f.lancamento);
    tela.chbCatalogo->setChecked(f.catalogo);
}

} // namespace

// Generates the catalogue, runs every search `repeticoes` times and prints the medians; 1 when
// the three ways did not agree on a result.
int mede(int produtos, int repeticoes, const QString& guardado)
{
    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath(QStringLiteral("imagem"));
    // A kept database is keyed by the product count, so a different count generates a new one.
    const QString banco = guardado.isEmpty() ? pasta.filePath(QStringLiteral("CorvantaCli"))
                                             : QDir(guardado).filePath(QStringLiteral("CorvantaCli_%1").arg(produtos));
    int resultado = 0;
    QElapsedTimer relogio;
    relogio.start();
    if (QFileInfo::exists(banco)) {
        std::printf("catálogo de %d produtos reaproveitado de %s\n", produtos, qPrintable(banco));
    } else {
        QDir().mkpath(QFileInfo(banco).path());
        if (!QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), banco)) {
            std::fprintf(stderr, "sem o banco modelo %s\n", CORVANTA_BANCO_MODELO);
            return 1;
        }
        // Owner read and write, since the copy carries the template's permissions.
        QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
        fb::Conexao::Parametros parametros;
        parametros.banco = banco;
        fb::Conexao conexao(parametros);
        GeraCatalogo(conexao, produtos);
        std::printf("catálogo de %d produtos gerado em %.1f s\n", produtos, ms(relogio) / 1000);
    }
    std::printf("banco local de %.0f MB\n", double(QFileInfo(banco).size()) / 1e6);

    Globais& g = Globais::atual();
    // The globals the screen reads: system and image paths under the temporary folder, with
    // trailing slashes, plus two settings.
    g.CaminhoSistema = pasta.path() + QLatin1Char('/');
    g.CaminhoImagens = pasta.filePath(QStringLiteral("imagem")) + QLatin1Char('/');
    g.DescMax = QStringLiteral("N");
    g.EmpresaNome = QStringLiteral("CASTOVA");

    Compartilhados c;
    c.dbCorvanta.defineBanco(banco);
    c.dbCorvanta.abre();

    // The index as the browser gets it: built on a thread of its own, the memory it adds.
    const long antesIndice = memoriaAtualMb();
    relogio.restart();
    IndiceCatalogo& processo = IndiceCatalogo::doProcesso();
    // The first call starts the build on its own thread and aguarda waits for it. The second call
    // returns the finished index; a null result means it never became ready.
    processo.atual(c.dbCorvanta, c.transacaoLocal());
    processo.aguarda();
    const double construcao = ms(relogio);
    const auto indice = processo.atual(c.dbCorvanta, c.transacaoLocal());
    if (!indice) {
        std::fprintf(stderr, "o índice não ficou pronto\n");
        return 1;
    }
    const double tamanhoBanco = double(QFileInfo(banco).size());
    std::printf("índice: %.1f s para montar, %.0f MB (%.0f%% do banco local), processo de %ld para %ld MB\n",
                construcao / 1000, double(indice->tamanho()) / 1e6, 100.0 * double(indice->tamanho()) / tamanhoBanco,
                antesIndice, memoriaAtualMb());

    auto* tela = new TConProdutos(c);
    tela->show();
    QCoreApplication::processEvents();
    // Rows the grid shows at once, plus one for a partly visible row: a 600-pixel viewport with
    // 30-pixel rows gives 21.
    const int visiveis = tela->DBGrid1->viewport()->height() / tela->DBGrid1->verticalHeader()->defaultSectionSize() + 1;

    const Cenario cenarios[] = {
        {"uma palavra (FILTRO)", [](FiltroProdutos& f) { f.codigo = QStringLiteral("FILTRO"); }},
        {"duas palavras (FILTRO OLEO)", [](FiltroProdutos& f) { f.codigo = QStringLiteral("FILTRO OLEO"); }},
        {"três (FILTRO OLEO GOL)", [](FiltroProdutos& f) { f.codigo = QStringLiteral("FILTRO OLEO GOL"); }},
        {"palavra rara (ONIX 2013/2021)", [](FiltroProdutos& f) { f.codigo = QStringLiteral("ONIX 2013/2021"); }},
        {"código (NO00012)", [](FiltroProdutos& f) { f.codigo = QStringLiteral("NO00012"); }},
        {"uma letra (A)", [](FiltroProdutos& f) { f.codigo = QStringLiteral("A"); }},
        {"marcas (Promoção, Disponível)", [](FiltroProdutos& f) { f.promocao = f.disponivel = true; }},
        {"todo o catálogo", [](FiltroProdutos&) {}},
    };
    std::printf("\n%-30s %7s | %-25s | %-25s | %s\n", "pesquisa", "linhas", "primeiras linhas (ms)",
                "resultado inteiro (ms)", "memória (MB)");
    std::printf("%-30s %7s | %7s %7s %9s | %7s %7s %9s | %s\n", "", "", "LIKE", "índice", "tela", "LIKE", "índice",
                "tela", "atual/pico");
    for (const Cenario& cenario : cenarios) {
        FiltroProdutos filtro;
        cenario.filtra(filtro);
        std::vector<double> likePrimeiras, likeTodas, indPrimeiras, indTodas, telaPrimeiras, telaTodas;
        int linhas = 0;
        // repeticoes + 1 passes, of which the first only warms the cache and is not recorded.
        for (int r = 0; r <= repeticoes; ++r) {
            const Tempos like = le(c, [&] { return MontaConsultaProdutos(filtro); }, visiveis);
            const Tempos pelaIndice = le(c, [&] { return MontaConsultaProdutos(filtro, *indice); }, visiveis);

            aplica(*tela, filtro);
            relogio.restart();
            // The search as the screen runs it; repaint paints synchronously, so the first figure
            // includes drawing the rows.
            tela->lbCtrlLClick();
            tela->DBGrid1->viewport()->repaint();
            const double primeiras = ms(relogio);
            // Waits for the whole list, scrolls to its end and paints again before the second
            // figure is taken.
            tela->aguardaListaCompleta();
            tela->DBGrid1->scrollToBottom();
            tela->DBGrid1->viewport()->repaint();
            const double ultima = ms(relogio);
            // Pending events are handled outside the timings.
            QCoreApplication::processEvents();

            linhas = like.linhas;
            // All three ways must return the same row count; a mismatch is reported and sets the
            // exit status to 1, but the run goes on.
            if (pelaIndice.linhas != like.linhas || tela->cdGrid1()->quantidade() != like.linhas) {
                std::fprintf(stderr, "%s: LIKE %d linhas, índice %d, tela %d\n", cenario.nome, like.linhas,
                             pelaIndice.linhas, tela->cdGrid1()->quantidade());
                resultado = 1;
            }
            if (r == 0)
                continue; // warming up the engine's cache
            likePrimeiras.push_back(like.primeiras);
            likeTodas.push_back(like.todas);
            indPrimeiras.push_back(pelaIndice.primeiras);
            indTodas.push_back(pelaIndice.todas);
            telaPrimeiras.push_back(primeiras);
            telaTodas.push_back(ultima);
        }
        // Memory printed after each search: the current resident size and the peak so far.
        std::printf("%-30s %7d | %7.1f %7.1f %9.1f | %7.1f %7.1f %9.1f | %ld/%ld\n", cenario.nome, linhas,
                    mediana(likePrimeiras), mediana(indPrimeiras), mediana(telaPrimeiras), mediana(likeTodas),
                    mediana(indTodas), mediana(telaTodas), memoriaAtualMb(), picoMemoriaMb());
    }
    std::printf("\nmedianas de %d repetições; primeiras linhas: as %d que a grade mostra. \"LIKE\": a instrução "
                "especificada; \"índice\": a mesma instrução restrita aos candidatos do índice (a busca dos candidatos "
                "incluída); \"tela\": da pesquisa até essas linhas pintadas e até a lista inteira carregada.\n",
                repeticoes, visiveis);
    // The screen is destroyed before the local database closes.
    delete tela;
    c.dbCorvanta.fecha();
    return resultado;
}

int main(int argc, char** argv)
{
    // Uses the offscreen Qt platform unless one is already set, so the screen runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    iniciaRecursos();
    // Defaults: 50000 products, 5 repetitions and no folder, which means a temporary database that
    // is not kept.
    const int resultado = mede(argc > 1 ? QString(argv[1]).toInt() : 50000, argc > 2 ? QString(argv[2]).toInt() : 5,
                               argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    // The index thread is stopped before the engine shuts down.
    IndiceCatalogo::doProcesso().encerra();
    fb::encerraMotor();
    return resultado;
}
