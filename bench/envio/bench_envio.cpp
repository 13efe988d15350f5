// The price check (BuscaPrecosServidor + ConferePrecos) and the upload of an order of 500 lines,
// with the distributor's server behind a loopback relay that holds every piece of data 20 ms each
// way. Goals: the price check under 0.3 s, the upload under 1.5 s, and under 0.5 s on a connection
// already open. Besides the times it prints how many pieces of data the client sent and in how
// many round trips.
//
// Needs the rig (bench/envio/run starts and stops it): CORVANTA_RIG_ENV names its rig.env.
#include "bench/CpuServidor.h"
#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Recursos.h"
#include "data/fb/Motor.h"
#include "orders/ConferenciaPrecos.h"
#include "orders/EnvioPedido.h"
#include "support/BancoTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "tests/orders/EnvioPedidoTeste.h"
#include "tests/sync/ProxyTcp.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Says yes to every question and keeps the last message, to check the upload ended well.
class MensagensSim : public Mensagens
{
public:
    void informacao(const QString& texto) override { ultima = texto; }
    void aviso(const QString& texto) override { ultima = texto; }
    void erro(const QString& texto) override { ultima = texto; }
    bool pergunta(const QString&) override { return true; }
    std::optional<QString> entrada(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString ultima;
};

struct Medida
{
    double segundos;
    int pedacos;
    int idas; // round trips
    double cpuServidor; // seconds of the server process
    double cpuCliente;  // seconds of this process, the relay's thread included
};

void imprime(const char* nome, std::vector<Medida> medidas, double meta)
{
    std::sort(medidas.begin(), medidas.end(), [](const Medida& a, const Medida& b) { return a.segundos < b.segundos; });
    const Medida& mediana = medidas[medidas.size() / 2];
    // The CPU counters tick in hundredths of a second: their mean over the repetitions.
    double servidor = 0, cliente = 0;
    for (const Medida& m : medidas) {
        servidor += m.cpuServidor;
        cliente += m.cpuCliente;
    }
    std::printf("%-34s mediana %.3f s  (mín %.3f, máx %.3f)  %3d pedaços enviados em %3d idas  CPU servidor %.1f ms,"
                " cliente %.1f ms  meta %.1f s  %s\n",
                nome, mediana.segundos, medidas.front().segundos, medidas.back().segundos, mediana.pedacos, mediana.idas,
                1000 * servidor / double(medidas.size()), 1000 * cliente / double(medidas.size()), meta,
                mediana.segundos < meta ? "ok" : "ACIMA DA META");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    const QStringList args = app.arguments();
    const int repeticoes = args.size() > 1 ? args.at(1).toInt() : 5;
    const int linhas = args.size() > 2 ? args.at(2).toInt() : 500;
    const int atrasoMs = args.size() > 3 ? args.at(3).toInt() : 20;

    PlataformaTesteInstalada plataforma;
    {
        BancoServidorTeste servidor;
        pedidoTeste::preparaServidor(servidor.conexao());
        {
            fb::Transacao t(servidor.conexao());
            t.inicia();
            fb::Comando produto(servidor.conexao(), QStringLiteral(
                "INSERT INTO CADPRO (PRODUTO, PR_CODPRO, PR_PRECO, PR_PRECO3) VALUES (:P, :C, 10, 0)"));
            for (int p = 1; p <= linhas; ++p) {
                produto.parametro("P", p);
                produto.parametro("C", QStringLiteral("PC-%1").arg(p));
                produto.executa(t);
            }
            t.commit();
        }
        BancoTeste local;
        pedidoTeste::preparaLocal(local.conexao(), linhas);
        local.conexao().fecha();

        ProxyTcp proxy(pedidoTeste::portaDe(servidor.localizacao()), std::chrono::milliseconds(atrasoMs));
        const QString distante = pedidoTeste::viaPorta(servidor.localizacao(), proxy.porta());
        Globais::atual().BancoServidor = Globais::atual().BancoServidorAlternativo = distante;

        Compartilhados c;
        c.dbCorvanta.defineBanco(local.caminho());
        c.dbServer.defineBanco(distante);
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
        std::printf("%d linhas, servidor atrás de um repasse com %d ms de atraso em cada sentido\n", linhas, atrasoMs);

        CpuServidor cpuServidor;
        auto mede = [&](const std::function<void()>& antes, const std::function<void()>& trabalho) {
            std::vector<Medida> medidas;
            for (int i = 0; i < repeticoes; ++i) {
                antes();
                const int pedacos = proxy.pedacosDosClientes();
                const int idas = proxy.idasDosClientes();
                cpuServidor.zera();
                const double cpuCliente = cpuDesteProcesso();
                QElapsedTimer relogio;
                relogio.start();
                trabalho();
                medidas.push_back({relogio.nsecsElapsed() / 1e9, proxy.pedacosDosClientes() - pedacos,
                                   proxy.idasDosClientes() - idas, cpuServidor.segundos(), cpuDesteProcesso() - cpuCliente});
            }
            return medidas;
        };
        const auto nada = [] {};

        imprime("conexão ao servidor", mede([&] { c.dbServer.fecha(); }, [&] { c.dbServer.abre(); }), 1.0);

        MensagensSim mensagens;
        imprime("conferência de preços", mede(nada, [&] {
            BuscaPrecosServidor(c, pedidoTeste::Pedido);
            if (!ConferePrecos(c, mensagens, pedidoTeste::Pedido))
                qFatal("a conferência achou preços diferentes");
        }), 0.3);

        const auto desfazEnvio = [&] {
            apoio::executa(servidor.conexao(), {QStringLiteral("DELETE FROM CADITE_REP"), QStringLiteral("DELETE FROM CADPED_REP"),
                                                QStringLiteral("DELETE FROM CADVEN_ACESSO")});
            apoio::executa(c.dbCorvanta, {QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Digitado'")});
        };
        const auto envia = [&](EntradaEnvioPedido::Variante variante) {
            EntradaEnvioPedido entrada = pedidoTeste::entrada();
            entrada.variante = variante;
            entrada.clienteTela = 5;
            const ResultadoEnvioPedido r = EnvioPedido(c, mensagens).envia(entrada);
            if (r.situacao != ResultadoEnvioPedido::Situacao::Enviado)
                qFatal("o envio não terminou: %s", qPrintable(mensagens.ultima));
        };
        // As a worker runs it: a connection of its own, opened by the upload.
        const auto desfazEFecha = [&] {
            desfazEnvio();
            c.dbServer.fecha();
        };
        imprime("envio (após gravar o pedido)", mede(desfazEFecha, [&] { envia(EntradaEnvioPedido::Variante::Digitacao); }), 1.5);
        imprime("envio com conferência (lista)", mede(desfazEFecha, [&] { envia(EntradaEnvioPedido::Variante::Unica); }), 1.8);
        imprime("envio, conexão já aberta", mede(desfazEnvio, [&] { envia(EntradaEnvioPedido::Variante::Digitacao); }), 0.5);
    }
    fb::encerraMotor();
    return 0;
}
