// Quick entry against its goal: 300 pasted lines ("código quantidade") added to a new order, each
// through the entry screen's product, quantity and add steps, in under 3 s on 50,000 products.
#include "GeradorCatalogo.h"

#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Recursos.h"
#include "data/fb/Comando.h"
#include "data/fb/Motor.h"
#include "data/fb/Transacao.h"
#include "orders/EntradaRapida.h"
#include "orders/EntradaRapida_f.h"
#include "orders/IncAltPedVendas_f.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Answers every question with yes and prints what the screen would have shown.
class MensagensMudas : public Mensagens
{
public:
    void informacao(const QString& t) override { std::fprintf(stderr, "aviso: %s\n", qPrintable(t)); }
    void aviso(const QString& t) override { informacao(t); }
    void erro(const QString& t) override { informacao(t); }
    bool pergunta(const QString&) override { return true; }
    std::optional<QString> entrada(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

int roda()
{
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("CorvantaCli"));
    if (!QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), banco)) {
        std::fprintf(stderr, "sem o banco modelo %s\n", CORVANTA_BANCO_MODELO);
        return 1;
    }
    MensagensMudas mudas;
    defineMensagens(&mudas);
    Compartilhados c;
    c.dbCorvanta.defineBanco(banco);
    std::printf("gerando 50.000 produtos...\n");
    GeraCatalogo(c.dbCorvanta, 50000);
    {
        fb::Transacao t(c.dbCorvanta, fb::Transacao::Modo::Autocommit);
        fb::Comando q(c.dbCorvanta);
        q.defineSqlLiteral(QStringLiteral(
            "UPDATE PRODUTOS SET DESCONTO_MAX01 = DESCONTO01, DESCONTO_MAX02 = DESCONTO02, DESCONTO_MAX03 = DESCONTO03,"
            " STATUS = 'L', LIBERADO = 'S', PRECO = PRECO + 1"));
        q.executa(t);
    }
    Globais& g = Globais::atual();
    g.CodFat = QStringLiteral("17030");
    g.MascaraPedido = QStringLiteral("000000");
    g.EmpresaNome = QStringLiteral("CASTOVA");

    // Codes spread over the whole catalogue, as a real list would be.
    QStringList codigos;
    {
        fb::Comando q(c.dbCorvanta, QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE MOD(PRODUTO, 160) = 7 ORDER BY PRODUTO"));
        for (q.abre(c.transacaoLocal()); !q.fim() && codigos.size() < 300; q.proximo())
            codigos << q.campo(0).texto();
        q.fecha();
    }
    QString lista;
    for (int i = 0; i < codigos.size(); ++i)
        lista += codigos[i] + (i % 3 == 0 ? QStringLiteral("\t%1\n").arg(i % 7 + 1) : i % 3 == 1 ? QStringLiteral(";12\n") : QStringLiteral("\n"));

    std::vector<double> tempos;
    int adicionadas = 0;
    for (int vez = 0; vez < 3; ++vez) {
        auto* tela = new TIncAltPedVendas(c, ModoPedido::Inc);
        tela->show();
        QCoreApplication::processEvents();
        QElapsedTimer relogio;
        relogio.start();
        const ResumoEntradaRapida resumo = AdicionaEntradaRapida(*tela, LeEntradaRapida(lista), mudas);
        QCoreApplication::processEvents();
        tempos.push_back(double(relogio.nsecsElapsed()) / 1e9);
        adicionadas = resumo.adicionadas();
        tela->xOnClose = true;
        tela->setProperty("fechando", true);
        delete tela;
    }
    std::sort(tempos.begin(), tempos.end());
    std::printf("linhas na lista: %d, adicionadas: %d\n", int(codigos.size()), adicionadas);
    std::printf("\nmediana (s)               medido   meta\n");
    std::printf("300 linhas coladas        %6.2f   3.00\n", tempos[tempos.size() / 2]);
    defineMensagens(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    iniciaRecursos();
    const int r = roda();
    fb::encerraMotor();
    return r;
}
