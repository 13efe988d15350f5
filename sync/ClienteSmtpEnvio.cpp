/*
 * Sends one message on a worker thread while feeding its progress back to the calling thread.
 * EnviaEmail renders the MIME first; the worker then connects, sends and always disconnects
 * through the client. ProgressoAdiado turns progress callbacks into queued calls on a QObject made
 * on the calling thread, and thins the positions it passes on.
 */
#include "sync/ClienteSmtpEnvio.h"

#include "data/Progresso.h"
#include "sync/ClienteSmtp.h"
#include "sync/MensagemEmail.h"
#include "sync/ExecucaoEmSegundoPlano.h"

#include <QElapsedTimer>

namespace {

constexpr qint64 IntervaloPosicaoMs = 50;

// Runs on the worker; every call becomes a queued call on the thread that owns `contexto`.
class ProgressoAdiado
{
public:
    ProgressoAdiado(QObject* contexto, Progresso& alvo) : contexto_(contexto), alvo_(alvo) {}

    void operator()(qint64 enviados, qint64 total)
    {
        // A new total sets the maximum and is always followed by a position. For example, with a
        // total of 1000, the first call sets the maximum to 1000, calls within 50 ms of the last
        // shown position are dropped, and the final 1000 of 1000 always goes through.
        if (total != total_) {
            total_ = total;
            naTela([&alvo = alvo_, total] { alvo.maximo(int(total)); });
        } else if (enviados < total && desdeUltima_.isValid() && desdeUltima_.elapsed() < IntervaloPosicaoMs) {
            return;
        }
        desdeUltima_.start();
        naTela([&alvo = alvo_, enviados] { alvo.posicao(int(enviados)); });
    }

private:
    template <typename F>
    void naTela(F&& f)
    {
        QMetaObject::invokeMethod(contexto_, std::forward<F>(f), Qt::QueuedConnection);
    }

    QObject* contexto_;
    Progresso& alvo_;
    qint64 total_ = -1;
    QElapsedTimer desdeUltima_;
};

QStringList enderecos(const QList<EnderecoEmail>& caixas)
{
    QStringList lista;
    for (const EnderecoEmail& caixa : caixas)
        lista << caixa.endereco;
    return lista;
}

} // namespace

ResultadoEnvioEmail EnviaEmail(ClienteSmtp& cliente, const MensagemEmail& mensagem, Progresso& progresso)
{
    // Rendered here, so the worker touches nothing but the client and its own copy.
    const QByteArray mime = mensagem.emMime();
    const QString remetente = mensagem.remetente.endereco;
    const QStringList destinatarios = enderecos(mensagem.destinatarios);

    QObject contexto;
    // Passed to the worker by reference (std::ref below), so one object keeps the last total and
    // timer across every callback.
    ProgressoAdiado adiado(&contexto, progresso);
    ResultadoEnvioEmail resultado;
    executaEmSegundoPlano(contexto, [&] {
        using Situacao = ResultadoEnvioEmail::Situacao;
        if (!cliente.ConectaSmtp()) {
            resultado = {Situacao::SemConexao, cliente.falha(), {}};
        } else if (!cliente.envia(mime, remetente, destinatarios, std::ref(adiado))) {
            resultado = {Situacao::FalhaEnvio, cliente.falha(), {}, cliente.aviso()};
        } else {
            resultado = {Situacao::Enviado, {}, cliente.destino()};
        }
        // Runs after every outcome, including a failed connection, so no session outlives the
        // call.
        cliente.DesconectaSmtp();
    });
    return resultado;
}
