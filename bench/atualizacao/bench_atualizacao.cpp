// The full and price updates of a registered shop on a demo distributor (both databases opened
// embedded, as the demo runs): with a few changed products of many, against their floor (the
// changed rows read from the server and written locally, nothing else), and the update that
// follows one killed in the middle of "Atualizando Produtos:".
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

#include <algorithm>
#include <vector>

namespace {

// Stops for good at that position of the products, after saying so, to be killed there.
class ProgressoBancada : public ProgressoAcesso, public ProgressoAtualizacao
{
public:
    explicit ProgressoBancada(int pausaEm = 0) : pausaEm_(pausaEm) {}
    void texto(const QString& t) override { rotulo_ = t; }
    void acrescenta(const QString& s) override { rotulo_ += s; }
    void maximo(int) override {}
    void posicao(int posicao) override
    {
        if (pausaEm_ > 0 && posicao == pausaEm_ && rotulo_ == QLatin1String("Atualizando Produtos:")) {
            imprime("pausado\n");
            for (;;)
                QThread::sleep(1);
        }
    }
    void exibeBarra(bool) override {}
    void cliente(const QString&) override {}
    Progresso& informacao() override { return *static_cast<ProgressoAcesso*>(this); }

private:
    int pausaEm_;
    QString rotulo_;
};

struct Distribuidor
{
    QString banco;
    QString chave;
};

void apontaServidor(const Distribuidor& distribuidor)
{
    Globais::atual().BancoServidor = distribuidor.banco;
    Globais::atual().BancoServidorAlternativo = distribuidor.banco;
}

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
    if (!AcessoServidor(c, progresso, mensagens).ConectaServidor(entrada).concluido)
        qFatal("o acesso não foi concluído");
}

// The shop as the sign-in registered it, read back from the local database (the child has no
// other way to know it).
EntradaAtualizacao entradaDaLoja(const QString& local, TipoAtualizacao tipo)
{
    fb::Conexao::Parametros p;
    p.banco = local;
    fb::Conexao conexao(p);
    fb::Transacao t(conexao);
    t.inicia();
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
    entrada.versao = Globais::atual().Versao;
    entrada.nomeComputador = QStringLiteral("BANCADA");
    entrada.mascaraTransportadora = QStringLiteral("0");
    return entrada;
}

bool atualiza(const QString& local, const Distribuidor& distribuidor, TipoAtualizacao tipo, int pausaEm = 0)
{
    apontaServidor(distribuidor);
    const EntradaAtualizacao entrada = entradaDaLoja(local, tipo);
    Compartilhados c;
    c.dbCorvanta.defineBanco(local);
    c.Cripto.SetKey(distribuidor.chave);
    MensagensDaBancada mensagens{QStringList()};
    ProgressoBancada progresso(pausaEm);
    return Atualizacao(c, progresso, mensagens).Atualiza(entrada).concluida;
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
    fb::Conexao servidor(parametrosDe(distribuidor.banco));
    fb::Transacao t(servidor);
    t.inicia();
    // Read once: inside the UPDATE the newest change would be looked up again for every row.
    fb::Comando maisNova(servidor, QStringLiteral(
        "SELECT DATEADD(1 SECOND TO MAXVALUE(MAX(ALTERACAO), CURRENT_TIMESTAMP)) FROM CADPRO"));
    maisNova.abre(t);
    const QDateTime alteracao = maisNova.campo(0).dataHora();
    maisNova.fecha();
    fb::Comando q(servidor, QStringLiteral(
        "UPDATE CADPRO SET PR_PRECO = PR_PRECO + 0.01, ALTERACAO = :Alteracao"
        " WHERE PR_LIBERADO = 'S' AND MOD(PRODUTO, :Passo) = 0 AND PRODUTO <= :Ate"));
    q.parametro(QStringLiteral("Alteracao"), alteracao);
    const int passo = std::max(1, liberados / quantos);
    q.parametro(QStringLiteral("Passo"), passo);
    q.parametro(QStringLiteral("Ate"), qint64(passo) * quantos);
    q.executa(t);
    t.commit();
}

// The least an update of these changes can cost: the changed rows read from the server and
// written over the local ones, in one transaction.
std::pair<double, int> piso(const QString& local, const Distribuidor& distribuidor)
{
    QElapsedTimer relogio;
    relogio.start();
    fb::Conexao servidor(parametrosDe(distribuidor.banco));
    fb::Conexao banco(parametrosDe(local));
    fb::Transacao ts(servidor);
    ts.inicia();
    fb::Transacao tl(banco);
    tl.inicia();
    fb::Comando marca(banco, QStringLiteral("SELECT ATUALIZACAO FROM PARAMETROS"));
    marca.abre(tl);
    const QVariant desde = marca.campo(0).valor();
    marca.fecha();
    fb::Comando leitura(servidor, QStringLiteral(
        "SELECT PRODUTO, PR_CODPRO, PR_DESCRI, PR_EMBALAGEM, PR_PRECO, PR_PRECO3, PR_QTDPRO1,"
        " PR_DESCRI2, PR_SIMILAR, PR_ORIGINAL, PR_NOME_IMAGEM, PR_STATUS, PR_LIBERADO, PR_APLICACAO,"
        " PR_PAGCAT, PR_PESO, PR_SAIRLISTA FROM CADPRO WHERE ALTERACAO > :Desde"));
    leitura.parametro(QStringLiteral("Desde"), desde);
    fb::Comando escrita(banco, QStringLiteral(
        "UPDATE PRODUTOS SET COD_PRODUTO = :C, DESCRICAO = :D, EMBALAGEM = :E, PRECO = :P,"
        " PROMOCAO = :PR, ESTOQUE = :Q, DESCRICAO2 = :D2, PR_SIMILAR = :S, ORIGINAL = :O, NOME_IMAGEM = :N,"
        " STATUS = :ST, LIBERADO = :L, APLICACAO = :A, PAGINA_CATALOGO = :PC, PESO = :PE,"
        " SAIR_LISTA = :SL WHERE PRODUTO = :Produto"));
    const char* nomes[] = {"Produto", "C", "D", "E", "P", "PR", "Q", "D2", "S", "O", "N", "ST", "L", "A", "PC", "PE", "SL"};
    int linhas = 0;
    for (leitura.abre(ts); !leitura.fim(); leitura.proximo()) {
        for (int i = 0; i < int(std::size(nomes)); ++i)
            escrita.parametro(QLatin1String(nomes[i]), leitura.campo(i).valor());
        escrita.executa(tl);
        ++linhas;
    }
    leitura.fecha();
    tl.commit();
    ts.commit();
    return {double(relogio.nsecsElapsed()) / 1e9, linhas};
}

double cronometra(const QString& local, const Distribuidor& distribuidor, TipoAtualizacao tipo)
{
    QElapsedTimer relogio;
    relogio.start();
    if (!atualiza(local, distribuidor, tipo))
        qFatal("a atualização não foi concluída");
    return double(relogio.nsecsElapsed()) / 1e9;
}

double mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores[valores.size() / 2];
}

void atualizaEMorre(const QString& local, const Distribuidor& distribuidor, int posicao)
{
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--filho"), local, distribuidor.banco, QString::number(posicao)});
    if (!filho.waitForStarted())
        qFatal("o processo filho não iniciou");
    QByteArray saida;
    while (!saida.contains("pausado\n") && filho.state() == QProcess::Running) {
        filho.waitForReadyRead(1000);
        saida += filho.readAll();
    }
    if (!saida.contains("pausado\n"))
        qFatal("o processo filho terminou antes do ponto de parada:\n%s", saida.constData());
    filho.kill();
    filho.waitForFinished();
}

int produtosLiberados(const Distribuidor& distribuidor)
{
    fb::Conexao servidor(parametrosDe(distribuidor.banco));
    fb::Transacao t(servidor, fb::Transacao::Modo::Autocommit);
    fb::Comando q(servidor, QStringLiteral("SELECT COUNT(Produto) FROM CADPRO WHERE PR_LIBERADO = 'S'"));
    q.abre(t);
    const int n = q.campo(0).inteiro();
    q.fecha();
    return n;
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
    if (args.size() == 5 && args.at(1) == QLatin1String("--filho")) {
        distribuidor.banco = args.at(3);
        atualiza(args.at(2), distribuidor, TipoAtualizacao::Cadastro, args.at(4).toInt());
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
    const int repeticoes = std::max(1, linha.value(repeticoesOpcao).toInt());

    QTemporaryDir temporaria(linha.isSet(pastaOpcao) ? linha.value(pastaOpcao) + QStringLiteral("/bancada-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/corvanta-bancada-XXXXXX"));
    auto arquivo = [&](const QString& nome) { return temporaria.filePath(nome); };
    try {
        if (linha.isSet(existente)) {
            // Changed here: work on a copy.
            distribuidor.banco = arquivo(QStringLiteral("DISTRIBUIDOR.FDB"));
            if (!QFile::copy(linha.value(existente), distribuidor.banco))
                qFatal("não foi possível copiar %s", qPrintable(linha.value(existente)));
            QFile::setPermissions(distribuidor.banco, QFile::ReadOwner | QFile::WriteOwner);
        } else {
            const int n = linha.value(produtos).toInt();
            imprime("Gerando o distribuidor de demonstração de %d produtos...\n", n);
            const fb::Conexao::Parametros p = parametrosDe(arquivo(QStringLiteral("DISTRIBUIDOR.FDB")));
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
        if (!QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), local))
            qFatal("o banco local do build não existe: %s", CORVANTA_BANCO_MODELO);
        QFile::setPermissions(local, QFile::ReadOwner | QFile::WriteOwner);
        entra(local, distribuidor);
        // The first update after the sign-in settles the carriers' turn and the bills.
        cronometra(local, distribuidor, TipoAtualizacao::Cadastro);

        imprime("\n| alterados | linhas | piso (s) | completa (s) | completa/piso | preços (s) | preços/piso |\n");
        imprime("|---|---|---|---|---|---|---|\n");
        double limpa5000 = 0;
        int maiorAlteracao = 0;
        for (const QString& texto : linha.value(alteradosOpcao).split(QLatin1Char(','))) {
            const int alterados = texto.toInt();
            std::vector<double> pisos, completas, precos;
            int linhas = 0;
            for (int r = 0; r < repeticoes; ++r) {
                alteraProdutos(distribuidor, alterados, liberados);
                const auto [segundos, n] = piso(local, distribuidor);
                pisos.push_back(segundos);
                linhas = n;
                completas.push_back(cronometra(local, distribuidor, TipoAtualizacao::Cadastro));
                alteraProdutos(distribuidor, alterados, liberados);
                precos.push_back(cronometra(local, distribuidor, TipoAtualizacao::Precos));
            }
            const double p = mediana(pisos), c = mediana(completas), pr = mediana(precos);
            imprime("| %d | %d | %.2f | %.2f | %.2fx | %.2f | %.2fx |\n", alterados, linhas, p, c, c / p, pr, pr / p);
            if (alterados >= maiorAlteracao) {
                maiorAlteracao = alterados;
                limpa5000 = c;
            }
        }

        imprime("\nAtualização completa após uma atualização morta em 90%% de \"Atualizando Produtos:\" (%d alterados):\n",
                maiorAlteracao);
        std::vector<double> aposQueda;
        for (int r = 0; r < repeticoes; ++r) {
            alteraProdutos(distribuidor, maiorAlteracao, liberados);
            atualizaEMorre(local, distribuidor, maiorAlteracao * 9 / 10);
            aposQueda.push_back(cronometra(local, distribuidor, TipoAtualizacao::Cadastro));
        }
        const double q = mediana(aposQueda);
        imprime("  limpa %.2f s, após a queda %.2f s (mediana de %d): %.2fx (meta <= 1,5x)\n", limpa5000, q, repeticoes,
                q / limpa5000);
    } catch (const fb::ErroBanco& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
        return 1;
    }
    fb::encerraMotor();
    return 0;
}
