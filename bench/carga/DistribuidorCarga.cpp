#include "bench/carga/DistribuidorCarga.h"

#include "bench/carga/PlanoCarga.h"
#include "data/Configuracoes.h"
#include "data/CriacaoBanco.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "support/Rig.h"
#include "sync/demo/GeradorDemo.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>

DistribuidorCarga::DistribuidorCarga(const QString& pasta, int produtos)
{
    const Rig& rig = Rig::instancia();
    fb::Conexao::Parametros gerado;
    gerado.banco = QDir(pasta).filePath(QStringLiteral("distribuidor.fdb"));
    QFile::remove(gerado.banco);
    criaBancoDeScript(gerado, scriptDdl(QStringLiteral("servidor")));
    {
        fb::Conexao conexao(gerado);
        ParametrosDemo demo;
        demo.produtos = produtos;
        demo.chaveCriptografia = Configuracoes().chaveCriptografia();
        demo.referencia = QDate::currentDate();
        GeraDistribuidorDemo(conexao, demo);
        // The demo reprices products on every access row, so that its updates have something to
        // fetch; a distributor's server has no such trigger, and under many shops at once it
        // would be the hot spot (every sign-in and upload updating the same products).
        fb::Transacao t(conexao);
        t.inicia();
        fb::Comando(conexao, QStringLiteral("DROP TRIGGER DEMO_REAJUSTE")).executa(t);
        t.commit();
    }
    // As a distributor sets it for its busiest hour: a cache that holds the catalogue and its
    // indexes (the engine's default of 2,048 pages does not), so a sign-in or a price check reads
    // pages from memory rather than from the file.
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-buffers"), QString::number(PaginasEmCache), gerado.banco});
    if (!gfix.waitForFinished(60000) || gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        qFatal("gfix -buffers falhou: %s", gfix.readAll().constData());
    arquivo_ = QDir(rig.valor(QStringLiteral("FB_DATA_DIR"))).filePath(QStringLiteral("carga.fdb"));
    QFile::remove(arquivo_);
    if (!QFile::rename(gerado.banco, arquivo_) && !(QFile::copy(gerado.banco, arquivo_) && QFile::remove(gerado.banco)))
        qFatal("o banco do distribuidor não foi para a pasta do servidor do rig");
    parametros_.banco = QStringLiteral("%1/%2:%3").arg(rig.valor(QStringLiteral("FB_HOST")), rig.valor(QStringLiteral("FB_PORT")), arquivo_);
    parametros_.senha = rig.fbSenha();
}

void DistribuidorCarga::acrescentaLojas(int primeira, int quantas)
{
    fb::Conexao servidor(parametros_);
    fb::Transacao t(servidor);
    t.inicia();
    fb::Comando copia(servidor, QStringLiteral(
        "INSERT INTO CADCLI (CL_SEQCLI, CL_RAZAO, USUARIO_ACESSO, SENHA, CL_MSG_VENDAS, REPRESENTANTE, CL_CODFAT, CL_DESC_MAX,"
        " CL_TRANS, CL_MODFRETE, CL_DESCONTO01, CL_DESCONTO02, CL_DESCONTO03, CL_DESCONTO04, CL_DESCONTO05, CL_DESCONTO06,"
        " CL_DESCONTO07, PEDIDO_SRV, PEDIDO_ITEM_SRV, APAGA_INF_NOTEBOOK, CLIENTE)"
        " SELECT :Cliente, :Razao, :Usuario, SENHA, CL_MSG_VENDAS, REPRESENTANTE, CL_CODFAT, CL_DESC_MAX, CL_TRANS, CL_MODFRETE,"
        " CL_DESCONTO01, CL_DESCONTO02, CL_DESCONTO03, CL_DESCONTO04, CL_DESCONTO05, CL_DESCONTO06, CL_DESCONTO07,"
        " :Pedido, :Item, 'F', :Historico FROM CADCLI WHERE CL_SEQCLI = :Demo"));
    for (int loja = primeira; loja < primeira + quantas; ++loja) {
        copia.parametro(QStringLiteral("Cliente"), carga::clienteServidor(loja));
        copia.parametro(QStringLiteral("Razao"), QStringLiteral("AUTO PEÇAS CARGA %1").arg(loja));
        copia.parametro(QStringLiteral("Usuario"), carga::usuario(loja));
        copia.parametro(QStringLiteral("Pedido"), carga::pedidoInicial(loja));
        copia.parametro(QStringLiteral("Item"), carga::itemInicial(loja));
        copia.parametro(QStringLiteral("Historico"), carga::clienteServidor(loja) + 50000);
        copia.parametro(QStringLiteral("Demo"), ClienteDemo);
        copia.executa(t);
    }
    t.commit();
}
