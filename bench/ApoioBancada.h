#pragma once

// Pieces shared by the benchmark programs.

#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Plataforma.h"
#include "data/Recursos.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Motor.h"
#include "data/fb/Transacao.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

template <typename... Valores>
void imprime(const char* formato, Valores... valores)
{
    std::printf(formato, valores...);
    std::fflush(stdout);
}

// The machine's own platform, except that the sign-in always finds a network.
class PlataformaComRede : public Plataforma
{
public:
    explicit PlataformaComRede(Plataforma& nativa) : nativa_(nativa) {}
    bool janelaExiste(const QString& titulo) override { return nativa_.janelaExiste(titulo); }
    void encerraProcessos(const QString& nome) override { nativa_.encerraProcessos(nome); }
    int profundidadeCor() override { return nativa_.profundidadeCor(); }
    QSize resolucao() override { return nativa_.resolucao(); }
    QString nomeComputador() override { return QStringLiteral("BANCADA"); }
    bool conectadoInternet() override { return true; }
    bool abreEndereco(const QUrl& endereco) override { return nativa_.abreEndereco(endereco); }

private:
    Plataforma& nativa_;
};

// Only the expected information texts pass; anything else ends the run with its text, so a
// failed step is never timed as a fast one.
class MensagensDaBancada : public Mensagens
{
public:
    explicit MensagensDaBancada(QStringList esperadas = {QStringLiteral("Operação executada com sucesso!")})
        : esperadas_(std::move(esperadas))
    {
    }
    void informacao(const QString& t) override
    {
        if (!esperadas_.contains(t))
            qFatal("mensagem inesperada: %s", qPrintable(t));
    }
    void aviso(const QString& t) override { qFatal("aviso inesperado: %s", qPrintable(t)); }
    void erro(const QString& t) override { qFatal("erro inesperado: %s", qPrintable(t)); }
    bool pergunta(const QString& t) override { qFatal("pergunta inesperada: %s", qPrintable(t)); }
    std::optional<QString> entrada(const QString&, const QString& r, const QString&) override
    {
        qFatal("entrada inesperada: %s", qPrintable(r));
    }

private:
    QStringList esperadas_;
};

// Kept in a namespace of their own: some benchmarks still have helpers of these names.
namespace bancada {

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median of `vezes` runs of `medido`, in milliseconds; `antes` runs untimed before each.
inline double mede(int vezes, const std::function<void()>& antes, const std::function<void()>& medido)
{
    std::vector<double> tempos;
    for (int i = 0; i < vezes; ++i) {
        if (antes)
            antes();
        QElapsedTimer relogio;
        relogio.start();
        medido();
        tempos.push_back(double(relogio.nsecsElapsed()) / 1e6);
    }
    return mediana(tempos);
}

// Answers every question with yes and prints what a screen would have shown: the screen
// benchmarks only time.
class MensagensMudas : public Mensagens
{
public:
    void informacao(const QString& t) override { std::fprintf(stderr, "aviso: %s\n", qPrintable(t)); }
    void aviso(const QString& t) override { informacao(t); }
    void erro(const QString& t) override { informacao(t); }
    bool pergunta(const QString&) override { return true; }
    std::optional<QString> entrada(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

// A copy of the build's model local database in a folder of its own, removed with the object.
class BancoModelo
{
public:
    explicit BancoModelo(const char* modelo)
        : caminho_(pasta_.filePath(QStringLiteral("CorvantaCli"))),
          copiado_(QFile::copy(QString::fromUtf8(modelo), caminho_))
    {
        if (!copiado_)
            std::fprintf(stderr, "sem o banco modelo %s\n", modelo);
    }
    bool copiado() const { return copiado_; }
    const QString& caminho() const { return caminho_; }

private:
    QTemporaryDir pasta_;
    QString caminho_;
    bool copiado_;
};

// The order benches' ground: a copy of the model database, the shared objects pointed at it and
// the messages silenced.
class BancadaLocal
{
public:
    explicit BancadaLocal(const char* modelo) : banco_(modelo)
    {
        defineMensagens(&mudas_);
        c.dbCorvanta.defineBanco(banco_.caminho());
    }
    bool pronta() const { return banco_.copiado(); }

private:
    BancoModelo banco_;
    MensagensMudas mudas_;

public:
    Compartilhados c;
};

// A generated catalogue made fit for orders: every product released and in line, priced above
// zero, maximum discounts equal to the standard ones; the company and order mask the order
// screens need.
inline void liberaCatalogoParaPedidos(fb::Conexao& local)
{
    {
        fb::Transacao t(local, fb::Transacao::Modo::Autocommit);
        fb::Comando q(local);
        q.defineSqlLiteral(QStringLiteral(
            "UPDATE PRODUTOS SET DESCONTO_MAX01 = DESCONTO01, DESCONTO_MAX02 = DESCONTO02, DESCONTO_MAX03 = DESCONTO03,"
            " STATUS = 'L', LIBERADO = 'S', PRECO = PRECO + 1"));
        q.executa(t);
    }
    Globais& g = Globais::atual();
    g.CodFat = QStringLiteral("17030");
    g.MascaraPedido = QStringLiteral("000000");
    g.EmpresaNome = QStringLiteral("CASTOVA");
}

// The main of a screen benchmark: an application (offscreen unless a platform is named), the
// resources, the run, and the database engine shut down after it.
inline int rodaComTelas(int argc, char** argv, const std::function<int()>& roda)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    iniciaRecursos();
    const int r = roda();
    fb::encerraMotor();
    return r;
}

// Runs this program again as its child ("--filho" and the arguments), waits until it reports
// "pausado" at its stopping point, then kills it as a power cut would.
inline void rodaFilhoEMata(const QStringList& argumentos)
{
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--filho")} + argumentos);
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

} // namespace bancada
