/*
 * Builds a sending scenario. prepara fills a fresh local file and a fresh server database with the
 * order, points both global server locations and the connections in c at the server, and sets
 * entrada; envia, status and noServidor then drive the upload and inspect it. The constructor
 * copies Globais::atual() and the destructor writes that copy back, so a scenario may change the
 * global locations freely. EnvioPedidoTeste calls prepara in SetUp with linhas() lines, which a
 * subclass can raise.
 */
#pragma once

#include "data/Globais.h"
#include "orders/EnvioPedido.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"
#include "tests/orders/EnvioPedidoTeste.h"

#include <gtest/gtest.h>

namespace pedidoTeste {
inline const QString Sucesso = QStringLiteral("Operação executada com sucesso!");
inline const QString Pergunta = QStringLiteral("Enviar Pedido No. 000123 para CASTOVA");
} // namespace pedidoTeste

// The order of EnvioPedidoTeste.h ready to send, with its own local file and server database.
// The global state is given back as it was when the scenario ends.
class CenarioEnvio
{
public:
    CenarioEnvio() : anterior(Globais::atual()) {}
    ~CenarioEnvio() { Globais::atual() = anterior; }

    void prepara(int linhas)
    {
        Globais::atual().BancoServidor = servidor.localizacao();
        Globais::atual().BancoServidorAlternativo = servidor.localizacao();
        pedidoTeste::preparaServidor(servidor.conexao());
        pedidoTeste::preparaLocal(local.conexao(), linhas);
        // The setup connection is closed before c is given the same path, so the upload and the
        // checks go through c's own connection to the file.
        local.conexao().fecha();
        c.dbCorvanta.defineBanco(local.caminho());
        c.dbServer.defineBanco(servidor.localizacao());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
        entrada = pedidoTeste::entrada();
    }

    ResultadoEnvioPedido envia(MensagensTeste& m)
    {
        EnvioPedido envio(c, m);
        // Each send builds a new EnvioPedido and hands it the scenario's hook, so a test that sets
        // aoPassar once sees every later send pass through it.
        envio.aoPassar = aoPassar;
        return envio.envia(entrada);
    }
    QString status() { return apoio::valor(c.dbCorvanta, QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE PEDIDO = 10")).toString(); }
    int noServidor(const char* tabela)
    {
        return apoio::valor(c.dbServer, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
    }

    Globais anterior;
    PlataformaTesteInstalada plataforma;
    BancoTeste local;
    BancoServidorTeste servidor;
    Compartilhados c;
    EntradaEnvioPedido entrada;
    std::function<void(EtapaEnvio)> aoPassar;
};

class EnvioPedidoTeste : public ::testing::Test, public CenarioEnvio
{
protected:
    void SetUp() override { prepara(linhas()); }
    virtual int linhas() const { return 3; }
};
