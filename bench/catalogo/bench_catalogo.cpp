// Speed of the product browser over a generated catalogue of 50,000 products in a local
// database: from running a search to the first rows painted, and scrolling through the whole
// result, each beside the bare statement run through the data layer in the same process.
//
//   bench_catalogo [produtos] [repeticoes]

#include "GeradorCatalogo.h"

#include "data/Globais.h"
#include "data/ConjuntoDados.h"
#include "catalogue/ConProdutos_f.h"
#include "catalogue/ConsultaProdutos.h"
#include "data/Compartilhados.h"
#include "data/Recursos.h"
#include "data/fb/Comando.h"
#include "data/fb/Motor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Cenario
{
    const char* nome;
    std::function<void(TConProdutos&)> prepara;
};

double mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    const size_t n = valores.size();
    return n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

double ms(const QElapsedTimer& relogio)
{
    return double(relogio.nsecsElapsed()) / 1e6;
}

// The bare statement: the time to its first `visiveis` rows and to its last, every column read.
std::pair<double, double> consultaPura(Compartilhados& c, const ConsultaMontada& consulta, int visiveis, int& linhas)
{
    fb::Comando comando(c.dbCorvanta);
    consulta.aplicaEm(comando);
    QElapsedTimer relogio;
    relogio.start();
    double primeiras = 0;
    linhas = 0;
    for (comando.abre(c.transacaoLocal()); !comando.fim(); comando.proximo()) {
        for (int i = 0; i < comando.quantidadeCampos(); ++i)
            comando.campo(i).valor();
        if (++linhas == visiveis)
            primeiras = ms(relogio);
    }
    const double todas = ms(relogio);
    comando.fecha();
    return {linhas < visiveis ? todas : primeiras, todas};
}

// Page by page to the last row, painting each page; the number of pages.
int rolaAteOFim(TConProdutos& tela)
{
    QScrollBar* barra = tela.DBGrid1->verticalScrollBar();
    int paginas = 0;
    while (barra->value() < barra->maximum()) {
        barra->setValue(barra->value() + barra->pageStep());
        tela.DBGrid1->viewport()->repaint();
        ++paginas;
    }
    return paginas;
}

} // namespace

// Generates the catalogue, runs every search `repeticoes` times and prints the medians; 1 when
// the screen and the bare statement did not agree on a result.
int mede(int produtos, int repeticoes)
{
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("CorvantaCli"));
    if (!QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), banco)) {
        std::fprintf(stderr, "sem o banco modelo %s\n", CORVANTA_BANCO_MODELO);
        return 1;
    }
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    QDir(pasta.path()).mkpath(QStringLiteral("imagem"));

    int resultado = 0;
    {
        QElapsedTimer relogio;
        relogio.start();
        {
            fb::Conexao::Parametros parametros;
            parametros.banco = banco;
            fb::Conexao conexao(parametros);
            GeraCatalogo(conexao, produtos);
        }
        std::printf("catálogo de %d produtos gerado em %.0f ms\n", produtos, ms(relogio));

        Globais& g = Globais::atual();
        g.CaminhoSistema = pasta.path() + QLatin1Char('/');
        g.CaminhoImagens = pasta.filePath(QStringLiteral("imagem")) + QLatin1Char('/');
        g.DescMax = QStringLiteral("N");
        g.EmpresaNome = QStringLiteral("CASTOVA");

        Compartilhados c;
        c.dbCorvanta.defineBanco(banco);
        c.dbCorvanta.abre();
        auto* tela = new TConProdutos(c);
        tela->show();
        QCoreApplication::processEvents();
        const int visiveis = tela->DBGrid1->viewport()->height() / tela->DBGrid1->verticalHeader()->defaultSectionSize() + 1;

        const Cenario cenarios[] = {
            {"uma palavra (FILTRO)", [](TConProdutos& t) { t.meCodigo->setText(QStringLiteral("FILTRO")); }},
            {"duas palavras (FILTRO OLEO)", [](TConProdutos& t) { t.meCodigo->setText(QStringLiteral("FILTRO OLEO")); }},
            {"marcas (Promoção, Disponível)", [](TConProdutos& t) {
                 t.chbPromocao->setChecked(true);
                 t.chbDisponivel->setChecked(true);
             }},
            {"sem filtro (todo o catálogo)", [](TConProdutos&) {}},
        };
        std::printf("\n%-31s %6s | %-26s | %-26s | %s\n", "pesquisa", "linhas", "até as primeiras linhas",
                    "até a última linha", "rolagem");
        std::printf("%-31s %6s | %7s %7s %10s | %7s %7s %10s | %s\n", "", "", "pura", "tela", "tela/pura",
                    "pura", "tela", "tela/pura", "ms/página");
        for (const Cenario& cenario : cenarios) {
            std::vector<double> puraPrimeiras, telaPrimeiras, puraTodas, telaTodas, porPagina;
            int linhas = 0;
            for (int r = 0; r <= repeticoes; ++r) {
                tela->meCodigo->clear();
                for (QCheckBox* marca : {tela->chbPromocao, tela->chbDisponivel, tela->chbLancamento, tela->chbCatalogo})
                    marca->setChecked(false);
                cenario.prepara(*tela);

                // The search until its first rows are painted, then until its last row is.
                relogio.restart();
                tela->lbCtrlLClick();
                tela->DBGrid1->viewport()->repaint();
                const double primeiras = ms(relogio);
                tela->aguardaListaCompleta();
                tela->DBGrid1->scrollToBottom();
                tela->DBGrid1->viewport()->repaint();
                const double ultima = ms(relogio);
                QCoreApplication::processEvents();

                tela->DBGrid1->scrollToTop();
                relogio.restart();
                const int paginas = rolaAteOFim(*tela);
                const double pagina = ms(relogio) / qMax(paginas, 1);

                const auto [puras, todas] = consultaPura(c, tela->consultaAtual(), visiveis, linhas);
                if (tela->cdGrid1()->quantidade() != linhas) {
                    std::fprintf(stderr, "%s: a tela mostrou %d linhas, a consulta %d\n", cenario.nome,
                                 tela->cdGrid1()->quantidade(), linhas);
                    resultado = 1;
                }
                if (r == 0)
                    continue; // warming up the engine's cache
                puraPrimeiras.push_back(puras);
                puraTodas.push_back(todas);
                telaPrimeiras.push_back(primeiras);
                telaTodas.push_back(ultima);
                porPagina.push_back(pagina);
            }
            const double pp = mediana(puraPrimeiras), tp = mediana(telaPrimeiras);
            const double pt = mediana(puraTodas), tt = mediana(telaTodas);
            std::printf("%-31s %6d | %7.1f %7.1f %10.2f | %7.1f %7.1f %10.2f | %.2f\n", cenario.nome, linhas, pp, tp,
                        tp / pp, pt, tt, tt / pt, mediana(porPagina));
            std::printf("%-31s %6s | primeiras linhas na tela / consulta pura inteira: %.2f\n", "", "", tp / pt);
        }
        std::printf("\nmedianas de %d repetições. \"pura\": a mesma instrução lida pela camada de dados, até as "
                    "%d linhas que a grade mostra e até a última; \"tela\": da pesquisa até essas linhas pintadas.\n",
                    repeticoes, visiveis);
        delete tela;
        c.dbCorvanta.fecha();
    }
    return resultado;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    iniciaRecursos();
    const int resultado = mede(argc > 1 ? QString(argv[1]).toInt() : 50000, argc > 2 ? QString(argv[2]).toInt() : 15);
    fb::encerraMotor();
    return resultado;
}
