/*
 * Runs the photo update on a QThread worker owned by an ExecucaoAtualizaFotos, which is a child of
 * the label. The worker builds its own connection, file source and AtualizaFotos from values
 * copied on the screen's thread. Progress and messages go back through ProgressoNaTela and
 * MensagensNaTela. The file-level pointer emAndamento allows one run at a time:
 * IniciaAtualizaFotos refuses while it is set, and conclui clears it before emitting terminou and
 * deleting the object.
 */
#include "sync/AtualizaFotosTela.h"

#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "sync/ServicosNaTela.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace {

// The run in progress, if any: the button does nothing meanwhile.
QPointer<ExecucaoAtualizaFotos> emAndamento;

} // namespace

ExecucaoAtualizaFotos::ExecucaoAtualizaFotos(QLabel* lbAcesso, QProgressBar* pbProgresso, Compartilhados& c,
                                             const ContaArquivos& conta)
    : QObject(lbAcesso)
    , lbAcesso_(lbAcesso)
    , pbProgresso_(pbProgresso)
{
    const Globais& g = Globais::atual();
    const QString pastaServidor = g.FtpPasta + QStringLiteral("/imagens/");
    const QString caminhoImagens = g.CaminhoImagens;
    // Only the connection parameters cross to the worker, which opens its own fb::Conexao there.
    const fb::Conexao::Parametros local = c.dbCorvanta.parametros();
    const QString nomeComputador = g.NomeComputador;

    lbAcesso_->setText(QString());
    lbAcesso_->show();
    // The lambda gets the folders, account and computer name as copies, so the worker never reads
    // Globais.
    trabalhador_ = QThread::create([this, conta, pastaServidor, caminhoImagens, local, nomeComputador] {
        ProgressoNaTela progresso(this, lbAcesso_, pbProgresso_);
        MensagensNaTela mensagensNaTela(this, mensagens());
        fb::Conexao conexao(local);
        const std::unique_ptr<OrigemArquivos> origem = CriaOrigemArquivos(conta);
        AtualizaFotos atualiza(conexao, nomeComputador, *origem, progresso, mensagensNaTela, &interromper_);
        resultado_ = atualiza.executa(pastaServidor, caminhoImagens);
    });
    connect(trabalhador_, &QThread::finished, this, &ExecucaoAtualizaFotos::conclui);
    trabalhador_->start();
}

ExecucaoAtualizaFotos::~ExecucaoAtualizaFotos()
{
    if (!trabalhador_)
        return;
    // AtualizaFotos checks this flag and stops at its next check.
    interromper_ = true;
    // The worker may be waiting for a message shown here: keep answering until it ends.
    while (!trabalhador_->wait(50))
        QCoreApplication::sendPostedEvents(this);
    delete trabalhador_;
}

void ExecucaoAtualizaFotos::conclui()
{
    // finished comes as the thread ends; waiting makes sure run has returned before the QThread is
    // deleted.
    trabalhador_->wait();
    delete trabalhador_;
    trabalhador_ = nullptr;
    if (emAndamento == this)
        emAndamento.clear();
    // Progress calls still queued belong to this run: show them before hiding.
    QCoreApplication::sendPostedEvents(this);
    if (pbProgresso_) {
        pbProgresso_->setMaximum(0);
        pbProgresso_->hide();
    }
    lbAcesso_->hide();
    Q_EMIT terminou(resultado_);
    deleteLater();
}

ExecucaoAtualizaFotos* IniciaAtualizaFotos(QLabel* lbAcesso, QProgressBar* pbProgresso, Compartilhados& c,
                                           const ContaArquivos& conta)
{
    if (emAndamento)
        return nullptr;
    emAndamento = new ExecucaoAtualizaFotos(lbAcesso, pbProgresso, c, conta);
    return emAndamento;
}

ExecucaoAtualizaFotos* IniciaAtualizaFotos(QLabel* lbAcesso, QProgressBar* pbProgresso, Compartilhados& c)
{
    const Configuracoes configuracoes;
    ContaArquivos conta = ContaArquivos::daConfiguracao(configuracoes);
    // The photo account is the one the start-up put into Globais.
    const Globais& g = Globais::atual();
    // Only host, user and password are replaced; the other account settings stay as the settings
    // file gives them.
    conta.host = g.FtpHost;
    conta.usuario = g.FtpUsuario;
    conta.senha = g.FtpSenha;
    return IniciaAtualizaFotos(lbAcesso, pbProgresso, c, conta);
}
