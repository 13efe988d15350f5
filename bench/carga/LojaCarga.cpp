/*
 * Runs one shop of the load run in its own process and reports each phase as a line on standard
 * output for the coordinator. A first run signs in through the relay and saves the session. It
 * then writes the planned orders to the local database and waits for "vai" before sending every
 * order still 'Digitado'. A restarted run restores the session, opens the local database, runs the
 * recovery of interrupted uploads and sends what is left. Messages are captured by MensagensDaLoja
 * so the last text can be checked, and any failure, including a database error, ends the process
 * at once through falha with status 3.
 */
#include "bench/carga/LojaCarga.h"

#include "bench/CpuServidor.h"
#include "bench/carga/PlanoCarga.h"
#include "data/Compartilhados.h"
#include "data/Configuracoes.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/ErroBanco.h"
#include "orders/EnvioPedido.h"
#include "orders/PedidoLocal.h"
#include "orders/RegrasPreco.h"
#include "support/Rig.h"
#include "sync/AcessoServidor.h"
#include "sync/ProgressoAcesso.h"
#include "sync/demo/GeradorDemo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// The last message of an upload must equal this text for envia to count it as a success.
const QString Sucesso = QStringLiteral("Operação executada com sucesso!");

void diz(const QString& linha)
{
    // Flushed after every line because the coordinator parses the pipe as lines arrive; buffered
    // output would hold back "pronto" and the timings.
    std::printf("%s\n", qPrintable(linha));
    std::fflush(stdout);
}

[[noreturn]] void falha(const QString& texto)
{
    diz(QStringLiteral("falha ") + texto);
    std::fflush(stdout);
    // _Exit skips destructors and atexit handlers, so nothing is torn down on the way out; stdout
    // is flushed just before so the failure line still reaches the coordinator.
    std::_Exit(3);
}

// Says yes to every question and keeps what was shown, to tell a good end from a bad one.
class MensagensDaLoja : public Mensagens
{
public:
    void informacao(const QString& t) override { textos << t; }
    void aviso(const QString& t) override { textos << t; }
    void erro(const QString& t) override { textos << t; }
    // Answering yes lets every confirmation the upload asks for go ahead.
    bool pergunta(const QString& t) override
    {
        textos << t;
        return true;
    }
    // No text is ever typed in: the label is kept and the prompt is answered as cancelled.
    std::optional<QString> entrada(const QString&, const QString& rotulo, const QString&) override
    {
        textos << rotulo;
        return std::nullopt;
    }
    QStringList textos;
};

// Discards all progress reporting, since the shop process has no screen to show it on.
class ProgressoMudo : public ProgressoAcesso
{
public:
    void texto(const QString&) override {}
    void acrescenta(const QString&) override {}
    void maximo(int) override {}
    void posicao(int) override {}
    void exibeBarra(bool) override {}
};

// Elapsed nanoseconds as fractional milliseconds; for example, 1,234,567 ns gives 1.234567.
double milissegundos(const QElapsedTimer& relogio) { return double(relogio.nsecsElapsed()) / 1e6; }

// Since the kernel started this process (its start time in /proc is in clock ticks since boot).
double milissegundosDesdeOInicio()
{
    QFile arquivo(QStringLiteral("/proc/self/stat"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const QByteArray linha = arquivo.readAll();
    // Skipping ") " leaves the process state at index 0, so index 19 is starttime, the 22nd field
    // of the stat line.
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    // Ticks divided by the clock rate give seconds since boot; a missing field reads as 0.
    const double inicio = campos.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec agora{};
    // CLOCK_BOOTTIME shares starttime's origin at boot, so the difference is the process's age;
    // for example, a start at 100.0 s and a current time of 100.25 s give 250 ms.
    clock_gettime(CLOCK_BOOTTIME, &agora);
    return 1000 * (double(agora.tv_sec) + double(agora.tv_nsec) / 1e9 - inicio);
}

// What the program keeps of a sign-in for its next start: the signed-in shop.
QString arquivoSessao(const ArgumentosLoja& a) { return QDir(a.pasta).filePath(QStringLiteral("sessao")); }

// Writes five lines in a fixed order that recuperaSessao reads back by position; if the file
// cannot be opened, the process ends.
void guardaSessao(const ArgumentosLoja& a)
{
    const Globais& g = Globais::atual();
    QFile arquivo(arquivoSessao(a));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text))
        falha(QStringLiteral("a sessão não foi gravada"));
    QTextStream(&arquivo) << g.CodCliente << '\n' << g.SenhaUsuario << '\n' << g.Representante << '\n' << g.EmpresaNome << '\n'
                          << g.CodFat << '\n';
}

void recuperaSessao(const ArgumentosLoja& a)
{
    QFile arquivo(arquivoSessao(a));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        falha(QStringLiteral("sem a sessão do acesso"));
    // Splitting leaves an empty element after the final newline, so a complete file gives six
    // parts and the check asks for at least five.
    const QStringList v = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
    if (v.size() < 5)
        falha(QStringLiteral("sessão incompleta"));
    Globais& g = Globais::atual();
    g.CodCliente = v.at(0).toInt();
    g.SenhaUsuario = v.at(1);
    g.Representante = v.at(2).toInt();
    g.EmpresaNome = v.at(3);
    g.CodFat = v.at(4);
}

// Signs in as the shop's planned user and computer name, and the time printed covers the whole
// download. The result is then applied to Globais and saved so a restarted run can skip the
// sign-in.
void entra(Compartilhados& c, const ArgumentosLoja& a)
{
    MensagensDaLoja mensagens;
    ProgressoMudo progresso;
    EntradaAcessoServidor entrada;
    entrada.usuario = carga::usuario(a.loja);
    entrada.senha = SenhaDemo;
    entrada.versao = Globais::atual().Versao;
    entrada.nomeComputador = carga::computador(a.loja);
    entrada.mascaraTransportadora = QStringLiteral("0");
    QElapsedTimer relogio;
    relogio.start();
    const ResultadoAcessoServidor resultado = AcessoServidor(c, progresso, mensagens).ConectaServidor(entrada);
    if (!resultado.concluido)
        falha(QStringLiteral("acesso: ") + mensagens.textos.join(QStringLiteral(" / ")));
    diz(QStringLiteral("acesso %1").arg(milissegundos(relogio), 0, 'f', 1));
    resultado.aplicaEm(Globais::atual());
    guardaSessao(a);
}

// Returns the first column of the first row as an integer, or 0 when the query returns no rows.
int primeiro(fb::Conexao& local, const QString& sql)
{
    fb::Transacao t(local, fb::Transacao::Modo::Autocommit);
    fb::Comando q(local, sql);
    q.abre(t);
    const int valor = q.fim() ? 0 : q.campo(0).inteiro();
    q.fecha();
    return valor;
}

// The shop's orders saved as the order screen saves them, each of its own products taken from
// the downloaded catalogue, priced from the product's current table.
void criaPedidos(Compartilhados& c, const ArgumentosLoja& a)
{
    const Globais& g = Globais::atual();
    QStringList codigos;
    {
        fb::Transacao t(c.dbCorvanta, fb::Transacao::Modo::Autocommit);
        // Ordering by PRODUTO gives every run of a shop the same list, so the same products are
        // picked.
        fb::Comando q(c.dbCorvanta, QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE LIBERADO = 'S' ORDER BY PRODUTO"));
        for (q.abre(t); !q.fim(); q.proximo())
            codigos << q.campo(0).texto();
        q.fecha();
    }
    // A catalogue with fewer than 1000 released products ends the shop here.
    if (codigos.size() < 1000)
        falha(QStringLiteral("catálogo baixado com %1 produtos liberados").arg(codigos.size()));
    // The first local customer and the first representative found are used for every order of the
    // shop.
    const int cliente = primeiro(c.dbCorvanta, QStringLiteral("SELECT FIRST 1 CLIENTE FROM CLIENTES ORDER BY CLIENTE"));
    const int representante = primeiro(c.dbCorvanta, QStringLiteral("SELECT FIRST 1 REPRESENTANTE FROM REPRESENTANTES"));

    MensagensDaLoja mensagens;
    PedidoLocal pedido(c);
    for (int p = 0; p < a.pedidos; ++p) {
        // Each order number comes from the local counter under the six-digit mask set in rodaLoja;
        // if no number is given, the process ends.
        const auto novo = pedido.NovoCodigoPedido(g.MascaraPedido);
        if (!novo)
            falha(QStringLiteral("sem código para um pedido novo"));
        ConjuntoDados linhas;
        PedidoLocal::DeclaraLinhas(linhas);
        pedido.CarregaLinhas(linhas, novo->codigoID);
        const int quantas = carga::linhasDoPedido(a.loja, p);
        // A stride prime to the catalogue size visits distinct products from a shop's own start.
        const int passo = 7919;
        // The start depends on the shop and the order; for example, with 2000 codes, shop 3's
        // order 1 starts at (2931 + 131) % 2000 = 1062, and its next line is at (1062 + 7919) %
        // 2000 = 981.
        for (int l = 0, indice = (a.loja * 977 + p * 131) % int(codigos.size()); l < quantas;
             ++l, indice = (indice + passo) % int(codigos.size())) {
            const std::optional<ProdutoPedido> produto = pedido.LeProduto(codigos.at(indice));
            if (!produto)
                falha(QStringLiteral("produto %1 não lido").arg(codigos.at(indice)));
            LinhaNova n;
            n.codigoID = novo->codigoID;
            n.codigoIDSrv = novo->codigoIDSrv;
            n.produto = produto->produto;
            // Orders two packages of the product, or 2 when the package is below 1; for example, a
            // package of 12 orders 24.
            n.quantidade = 2 * std::max(1.0, produto->embalagem);
            n.embalagem = produto->embalagem;
            n.unidade = produto->unidade;
            n.precos = CarregaPrecoProduto(produto->precos, {});
            n.preco = n.precos.preco;
            n.partes = CalculaPreco(n.preco, n.quantidade, g.CodFat, n.precos.nf, n.precos.os);
            PedidoLocal::AcrescentaLinha(linhas, n);
        }
        CabecalhoPedido cabecalho;
        cabecalho.codPedido = novo->codigo;
        cabecalho.cliente = cliente;
        cabecalho.representante = representante;
        cabecalho.cep = g.CodFat;
        cabecalho.emissao = QDate::currentDate();
        cabecalho.nomeComputador = carga::computador(a.loja);
        cabecalho.tipoFrete = QStringLiteral("CIF");
        // Saved in insert mode under the new order's ID, stamped with the session's company and
        // customer; a refusal ends the process with the messages shown.
        if (!pedido.GravaPedido(linhas, cabecalho, {}, {ModoPedido::Inc, novo->codigoID, g.EmpresaNome, g.CodCliente,
                                                        QDateTime::currentDateTime()},
                                mensagens))
            falha(QStringLiteral("pedido não gravado: ") + mensagens.textos.join(QStringLiteral(" / ")));
    }
}

// The shop's orders not sent yet, oldest first.
QList<int> pedidosDigitados(fb::Conexao& local)
{
    QList<int> pedidos;
    fb::Transacao t(local, fb::Transacao::Modo::Autocommit);
    // Only 'Digitado' orders are picked, so orders already sent, or settled by recovery, are not
    // sent again.
    fb::Comando q(local, QStringLiteral("SELECT PEDIDO FROM PEDIDOS WHERE STATUS = 'Digitado' ORDER BY PEDIDO"));
    for (q.abre(t); !q.fim(); q.proximo())
        pedidos << q.campo(0).inteiro();
    q.fecha();
    return pedidos;
}

// From the order list: the price check, the question, the upload.
void envia(Compartilhados& c, const ArgumentosLoja& a, int pedido, int ordem)
{
    MensagensDaLoja mensagens;
    EnvioPedido envio(c, mensagens);
    const std::optional<EtapaEnvio> queda = carga::quedaDaLoja(a.loja);
    // The hook is armed only on a planned shop, on its first run, and for the order at position
    // PedidoInterrompido; the kill then comes at the planned upload stage.
    if (!a.retomada && queda && ordem == carga::PedidoInterrompido) {
        envio.aoPassar = [&](EtapaEnvio etapa) {
            if (etapa != *queda)
                return;
            // Printed before the SIGKILL so the coordinator marks the shop as fallen and treats
            // its crash as planned, restarting it with --retoma.
            diz(QStringLiteral("caindo %1").arg(pedido));
            ::kill(::getpid(), SIGKILL);
        };
    }
    QElapsedTimer relogio;
    relogio.start();
    const ResultadoEnvioPedido r = envio.envia(EntradaEnvioPedido::deGlobais(pedido, EntradaEnvioPedido::Variante::Unica));
    // Success needs both the Enviado state and the success text as the last message; with no
    // messages, value() on index -1 returns an empty string and the check fails.
    if (r.situacao != ResultadoEnvioPedido::Situacao::Enviado || mensagens.textos.value(mensagens.textos.size() - 1) != Sucesso)
        falha(QStringLiteral("envio do pedido %1: ").arg(pedido) + mensagens.textos.join(QStringLiteral(" / ")));
    diz(QStringLiteral("envio %1 %2").arg(pedido).arg(milissegundos(relogio), 0, 'f', 1));

    // Runs only on a first run and for the order at position 0; the second attempt must be refused
    // with exactly one message in one of the two known wordings, or the shop fails.
    if (ordem == 0 && carga::repeteOPrimeiro(a.loja) && !a.retomada) {
        // Sent again as the entry screen would, which skips the local status test: refused, by the
        // local lock on an order already sent or by the server's duplicate check.
        MensagensDaLoja outra;
        EntradaEnvioPedido entrada = EntradaEnvioPedido::deGlobais(pedido, EntradaEnvioPedido::Variante::Digitacao);
        // The entry variant takes the customer shown on screen, here read from the saved order.
        entrada.clienteTela = primeiro(c.dbCorvanta, QStringLiteral("SELECT CLIENTE FROM PEDIDOS WHERE PEDIDO = %1").arg(pedido));
        const ResultadoEnvioPedido segunda = EnvioPedido(c, outra).envia(entrada);
        if (segunda.situacao != ResultadoEnvioPedido::Situacao::Recusado || outra.textos.size() != 1
            || !(outra.textos.first().contains(QStringLiteral(" já enviado. Cliente: "))
                 || outra.textos.first() == QStringLiteral("Pedido já enviado para ") + Globais::atual().EmpresaNome))
            falha(QStringLiteral("segundo envio do pedido %1: ").arg(pedido) + outra.textos.join(QStringLiteral(" / ")));
        diz(QStringLiteral("repetido %1").arg(pedido));
    }
}

} // namespace

int rodaLoja(const ArgumentosLoja& a)
{
    const Rig& rig = Rig::instancia();
    // Every server connection goes to the shop's relay on loopback, with the distributor's
    // database file after the port.
    const QString distante = QStringLiteral("127.0.0.1/%1:%2").arg(a.portaRepasse).arg(a.servidor);

    Globais& g = Globais::atual();
    g.BancoServidor = g.BancoServidorAlternativo = distante;
    g.NomeComputador = carga::computador(a.loja);
    g.MascaraPedido = QStringLiteral("000000");

    double cpuAntesDosEnvios = 0; // a restarted shop's whole run belongs to the sending phase
    try {
        Compartilhados c;
        c.dbCorvanta.defineBanco(QDir(a.pasta).filePath(QStringLiteral("CorvantaCli")));
        c.dbServer.defineBanco(distante);
        c.dbServer.defineSenha(rig.fbSenha());
        c.Cripto.SetKey(Configuracoes().chaveCriptografia());

        if (a.retomada) {
            // Taken first so that it covers the process's start-up up to this point.
            const double inicio = milissegundosDesdeOInicio();
            recuperaSessao(a);
            // As the program starts: its local database first, then once the recovery.
            QElapsedTimer relogio;
            relogio.start();
            c.dbCorvanta.abre();
            const double bancoLocal = milissegundos(relogio);
            // CPU the process has used through the opening, in milliseconds.
            const double cpuBancoLocal = 1000 * cpuDesteProcesso();
            relogio.restart();
            RecuperaEnviosInterrompidos(c);
            diz(QStringLiteral("retomada %1 %2 %3 %4 %5")
                    .arg(inicio, 0, 'f', 1)
                    .arg(bancoLocal, 0, 'f', 1)
                    .arg(cpuBancoLocal, 0, 'f', 1)
                    .arg(milissegundos(relogio), 0, 'f', 1)
                    .arg(1000 * cpuDesteProcesso(), 0, 'f', 1));
        } else {
            entra(c, a);
            criaPedidos(c, a);
            diz(QStringLiteral("pronto"));
            std::string linha;
            // Blocks until the coordinator writes "vai"; end of input or any other line fails the
            // shop.
            if (!std::getline(std::cin, linha) || linha != "vai")
                falha(QStringLiteral("sem o sinal de partida"));
            // CPU spent before the start signal, subtracted in the final cpu line.
            cpuAntesDosEnvios = cpuDesteProcesso();
        }
        // Orders already sent, by the killed run or by its recovery, set the position of the next
        // one, so a restarted shop keeps its first run's positions; for example, 10 orders with 8
        // left make the first one sent now position 2.
        const int jaEnviados = a.pedidos - int(pedidosDigitados(c.dbCorvanta).size());
        int ordem = jaEnviados;
        for (const int pedido : pedidosDigitados(c.dbCorvanta))
            envia(c, a, pedido, ordem++);
    } catch (const fb::ErroBanco& erro) {
        falha(erro.texto());
    }
    // CPU seconds since "vai", or since process start for a restarted shop, with three decimals.
    diz(QStringLiteral("cpu %1").arg(cpuDesteProcesso() - cpuAntesDosEnvios, 0, 'f', 3));
    diz(QStringLiteral("fim"));
    return 0;
}
