// Two counters on one shop database on a Firebird server: the time to add a line on one while the
// other runs the full update (goal: p95 under 50 ms), and the update's own time with and without
// the other counter typing (goal: within 1.5 times). The 50,000-product demo distributor and the
// shop's database live on the rig's server; each counter is this program again, with --balcao
// (see tests/balcoes/Balcao.h).
//
//   corvanta_bench_balcoes [--produtos N] [--alterados K] [--repeticoes R] [--pausa MS] [--pasta PASTA]
//
// Before each update K products are marked changed, so every update moves the same rows. The
// typing counter adds a line every MS milliseconds (100 by default: a quick clerk), orders of
// 30 lines. bench/balcoes/run starts a rig of its own for it.
#include "bench/ApoioBancada.h"
#include "bench/carga/DistribuidorCarga.h"
#include "data/Configuracoes.h"
#include "data/CriacaoBanco.h"
#include "support/Rig.h"
#include "tests/balcoes/Balcao.h"
#include "tests/balcoes/ProcessoBalcao.h"

#include <QCommandLineParser>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

constexpr int LimiteMs = 30 * 60 * 1000;

double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(std::ceil(p * double(v.size()))) - 1)];
}

struct Bancada
{
    fb::Conexao::Parametros distribuidor;
    fb::Conexao::Parametros loja;
    QString chave;

    std::unique_ptr<ProcessoBalcao> balcao(const QString& papel, const QString& computador, const QStringList& opcoes = {}) const
    {
        return std::make_unique<ProcessoBalcao>(
            QCoreApplication::applicationFilePath(),
            QStringList{QStringLiteral("--balcao"), papel, loja.banco, distribuidor.banco, computador} + opcoes,
            loja.senha, chave);
    }

    // `quantos` released products spread over the catalogue, changed after every watermark.
    void alteraProdutos(int quantos) const
    {
        fb::Conexao servidor(distribuidor);
        fb::Transacao t(servidor);
        t.inicia();
        // Read once: inside the UPDATE the newest change would be looked up again for every row.
        fb::Comando maisNova(servidor, QStringLiteral("SELECT DATEADD(1 SECOND TO MAX(ALTERACAO)), COUNT(*) FROM CADPRO"
                                                      " WHERE PR_LIBERADO = 'S'"));
        maisNova.abre(t);
        const QDateTime alteracao = maisNova.campo(0).dataHora();
        const int liberados = maisNova.campo(1).inteiro();
        maisNova.fecha();
        fb::Comando q(servidor, QStringLiteral("UPDATE CADPRO SET PR_PRECO = PR_PRECO + 0.01, ALTERACAO = :Alteracao"
                                               " WHERE PR_LIBERADO = 'S' AND MOD(PRODUTO, :Passo) = 0"));
        q.parametro(QStringLiteral("Alteracao"), alteracao);
        q.parametro(QStringLiteral("Passo"), std::max(1, liberados / std::max(1, quantos)));
        q.executa(t);
        t.commit();
    }
};

// Ends the run when the counter failed or showed anything but `esperadas`.
void esperaFim(ProcessoBalcao& b, const QStringList& esperadas = {})
{
    if (!esperaAte([&] { return b.terminou(); }, LimiteMs) || !b.terminouBem() || b.mensagens() != esperadas)
        qFatal("um balcão falhou:\n%s", qPrintable(b.relato()));
}

// The update's seconds, from its start to its commit.
double duracaoAtualizacao(const ProcessoBalcao& b)
{
    const double fim = b.instante(QStringLiteral("concluida"));
    if (fim < 0)
        qFatal("a atualização não foi concluída:\n%s", qPrintable(b.relato()));
    return (fim - b.instante(QStringLiteral("inicio"))) / 1000;
}

int roda(const QCommandLineParser& linha, const QCommandLineOption& produtos, const QCommandLineOption& alterados,
         const QCommandLineOption& repeticoes, const QCommandLineOption& pausa, const QCommandLineOption& pasta)
{
    QTemporaryDir temporaria(linha.isSet(pasta) ? linha.value(pasta) + QStringLiteral("/balcoes-XXXXXX")
                                                : QDir::tempPath() + QStringLiteral("/corvanta-balcoes-XXXXXX"));
    const Rig& rig = Rig::instancia();
    Bancada bancada;
    bancada.chave = Configuracoes().chaveCriptografia();
    imprime("Gerando o distribuidor de demonstração de %d produtos...\n", linha.value(produtos).toInt());
    const DistribuidorCarga distribuidor(temporaria.path(), linha.value(produtos).toInt());
    bancada.distribuidor = distribuidor.parametros();
    bancada.loja.banco = rig.fbLocal(QStringLiteral("balcoes-loja.fdb"));
    bancada.loja.senha = rig.fbSenha();
    criaBancoDeScript(bancada.loja, scriptDdl(QStringLiteral("local")));
    imprime("Acesso da loja (catálogo inteiro)...\n");
    esperaFim(*bancada.balcao(QStringLiteral("entra"), QStringLiteral("BALCAO-1")), {QStringLiteral("mensagem: Operação executada com sucesso!")});
    // The first update after the sign-in settles the carriers' turn and the bills.
    esperaFim(*bancada.balcao(QStringLiteral("atualiza"), QStringLiteral("BALCAO-2")));

    const int k = linha.value(alterados).toInt();
    const QStringList digitacao{QStringLiteral("--linhas"), QStringLiteral("30"), QStringLiteral("--pausa"), linha.value(pausa)};
    std::vector<double> sozinha, comDigitacao, linhasDurante, linhasAntes;
    for (int r = 0; r < std::max(1, linha.value(repeticoes).toInt()); ++r) {
        bancada.alteraProdutos(k);
        auto so = bancada.balcao(QStringLiteral("atualiza"), QStringLiteral("BALCAO-2"));
        esperaFim(*so);
        sozinha.push_back(duracaoAtualizacao(*so));

        bancada.alteraProdutos(k);
        auto digitador = bancada.balcao(QStringLiteral("digita"), QStringLiteral("BALCAO-1"), digitacao);
        if (!esperaAte([&] { return digitador->linhas().size() >= 20 || digitador->terminou(); }, LimiteMs) || digitador->terminou())
            qFatal("o balcão que digita parou:\n%s", qPrintable(digitador->relato()));
        auto atualizador = bancada.balcao(QStringLiteral("atualiza"), QStringLiteral("BALCAO-2"));
        esperaFim(*atualizador);
        digitador->escreve("para");
        esperaFim(*digitador);
        comDigitacao.push_back(duracaoAtualizacao(*atualizador));
        const double inicio = atualizador->instante(QStringLiteral("inicio"));
        const double fim = atualizador->instante(QStringLiteral("concluida"));
        for (const ProcessoBalcao::Linha& l : digitador->linhas()) {
            if (l.instante >= inicio && l.instante + l.ms <= fim)
                linhasDurante.push_back(l.ms);
            else if (l.instante + l.ms < inicio)
                linhasAntes.push_back(l.ms);
        }
        imprime("rodada %d: atualização sozinha %.2f s, com digitação %.2f s\n", r + 1, sozinha.back(), comDigitacao.back());
    }

    const double razao = bancada::mediana(comDigitacao) / bancada::mediana(sozinha);
    imprime("\n%d produtos, %d alterados por atualização, uma linha a cada %s ms\n\n", linha.value(produtos).toInt(), k,
            qPrintable(linha.value(pausa)));
    imprime("| medida | amostras | p50 | p95 | meta |\n|---|---|---|---|---|\n");
    imprime("| linha acrescentada durante a atualização (ms) | %d | %.1f | %.1f | p95 < 50 |\n", int(linhasDurante.size()),
            percentil(linhasDurante, 0.5), percentil(linhasDurante, 0.95));
    imprime("| linha acrescentada sem atualização (ms) | %d | %.1f | %.1f | |\n", int(linhasAntes.size()),
            percentil(linhasAntes, 0.5), percentil(linhasAntes, 0.95));
    imprime("| atualização sozinha (s) | %d | %.2f | | |\n", int(sozinha.size()), bancada::mediana(sozinha));
    imprime("| atualização com o outro balcão digitando (s) | %d | %.2f | | %.2fx (meta < 1.5x) |\n", int(comDigitacao.size()),
            bancada::mediana(comDigitacao), razao);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    PlataformaComRede plataformaComRede(plataforma());
    definePlataforma(&plataformaComRede);
    if (app.arguments().value(1) == QLatin1String("--balcao")) {
        const int r = rodaBalcao(app.arguments().mid(2));
        fb::encerraMotor();
        return r;
    }

    QCommandLineParser linha;
    const QCommandLineOption produtos(QStringLiteral("produtos"), QStringLiteral("produtos do distribuidor gerado"),
                                      QStringLiteral("N"), QStringLiteral("50000"));
    const QCommandLineOption alterados(QStringLiteral("alterados"), QStringLiteral("produtos alterados por atualização"),
                                       QStringLiteral("K"), QStringLiteral("5000"));
    const QCommandLineOption repeticoes(QStringLiteral("repeticoes"), QStringLiteral("rodadas de cada medida"),
                                        QStringLiteral("R"), QStringLiteral("3"));
    const QCommandLineOption pausa(QStringLiteral("pausa"), QStringLiteral("ms entre duas linhas digitadas"),
                                   QStringLiteral("MS"), QStringLiteral("100"));
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("pasta de trabalho"), QStringLiteral("pasta"));
    linha.addOptions({produtos, alterados, repeticoes, pausa, pasta});
    linha.process(app);
    const int r = roda(linha, produtos, alterados, repeticoes, pausa, pasta);
    fb::encerraMotor();
    return r;
}
