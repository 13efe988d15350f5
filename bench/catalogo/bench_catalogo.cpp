// Speed of the product browser over a generated catalogue of 50,000 products in a local
// database: from running a search to the first rows painted, and scrolling through the whole
// result, each beside the bare statement run through the data layer in the same process.
//
//   bench_catalogo [produtos] [repeticoes]

#include "GeradorCatalogo.h"

#include "app/Globais.h"
#include "app/comum/ConjuntoDados.h"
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

// Page by page to the last row, painting each page; the rest of a large result is waited for
// when the loaded rows run out.
void rolaAteOFim(TConProdutos& tela)
{
    QScrollBar* barra = tela.DBGrid1->verticalScrollBar();
    for (;;) {
        if (barra->value() >= barra->maximum()) {
            if (!tela.carregandoLista())
                break;
            tela.aguardaListaCompleta();
            continue;
        }
        barra->setValue(barra->value() + barra->pageStep());
        tela.DBGrid1->viewport()->repaint();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    iniciaRecursos();
    const int produtos = argc > 1 ? QString(argv[1]).toInt() : 50000;
    const int repeticoes = argc > 2 ? QString(argv[2]).toInt() : 15;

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
            fb::Conexao conexao({banco});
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
        std::printf("\n%-32s %7s | %-29s | %-29s\n", "pesquisa", "linhas", "até as primeiras linhas (ms)",
                    "rolar o resultado todo (ms)");
        std::printf("%-32s %7s | %8s %8s %11s | %8s %8s %11s\n", "", "", "pura", "tela", "tela/pura", "pura", "tela",
                    "tela/pura");
        for (const Cenario& cenario : cenarios) {
            std::vector<double> puraPrimeiras, telaPrimeiras, puraTodas, telaRolagem;
            int linhas = 0;
            for (int r = 0; r <= repeticoes; ++r) {
                tela->meCodigo->clear();
                for (QCheckBox* marca : {tela->chbPromocao, tela->chbDisponivel, tela->chbLancamento, tela->chbCatalogo})
                    marca->setChecked(false);
                cenario.prepara(*tela);

                relogio.restart();
                tela->lbCtrlLClick();
                tela->DBGrid1->viewport()->repaint();
                const double naTela = ms(relogio);

                relogio.restart();
                rolaAteOFim(*tela);
                const double rolagem = ms(relogio);

                const auto [primeiras, todas] = consultaPura(c, tela->consultaAtual(), visiveis, linhas);
                if (tela->cdGrid1()->quantidade() != linhas) {
                    std::fprintf(stderr, "%s: a tela mostrou %d linhas, a consulta %d\n", cenario.nome,
                                 tela->cdGrid1()->quantidade(), linhas);
                    resultado = 1;
                }
                if (r == 0)
                    continue; // warming up the engine's cache
                puraPrimeiras.push_back(primeiras);
                puraTodas.push_back(todas);
                telaPrimeiras.push_back(naTela);
                telaRolagem.push_back(rolagem);
            }
            const double pp = mediana(puraPrimeiras), tp = mediana(telaPrimeiras);
            const double pt = mediana(puraTodas), tr = mediana(telaRolagem);
            std::printf("%-32s %7d | %8.1f %8.1f %11.2f | %8.1f %8.1f %11.2f\n", cenario.nome, linhas, pp, tp, tp / pp,
                        pt, tr, tr / pt);
        }
        std::printf("\nmedianas de %d repetições; \"pura\": a mesma instrução lida pela camada de dados, "
                    "%d linhas visíveis\n", repeticoes, visiveis);
        delete tela;
        c.dbCorvanta.fecha();
    }
    fb::encerraMotor();
    return resultado;
}
