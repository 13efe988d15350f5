/*
 * Decides, before a screen opens, whether the local prices are still fresh enough. VerificaPrecos
 * first requires an internet connection. It then reads the last update stamp from the local
 * PARAMETROS table, and the allowed age and the current time from the server, through the query
 * objects shared in Compartilhados. Any failure tells the user through Mensagens and ends as
 * Interrompida. The age is measured against the server's clock, not this machine's.
 * VerificaPrecosAntesDeAbrir turns the outcome into a yes or no, and when the prices have expired
 * it opens the price update screen first.
 */
#include "sync/VerificaPrecos.h"

#include "data/Mensagens.h"
#include "data/Plataforma.h"
#include "data/Compartilhados.h"
#include "data/fb/ErroBanco.h"
#include "sync/IncAltAtualizaPrecos_f.h"
#include "ui/Formularios.h"

#include <limits>
#include <optional>

namespace {

const QString Suporte = QStringLiteral("Entre em contato com o nosso suporte");

QDateTime leAtualizacaoLocal(Compartilhados& c)
{
    fb::Comando& q = c.ConsultaLocal;
    q.limpa();
    q.adiciona(QStringLiteral("SELECT ATUALIZACAO"));
    q.adiciona(QStringLiteral("  FROM PARAMETROS"));
    q.abre(c.transacaoLocal());
    // An empty PARAMETROS gives an invalid date, which IdadePrecosDias turns into an infinite age,
    // so the prices then count as expired.
    const QDateTime atualizacao = q.fim() ? QDateTime() : q.campo(0).dataHora();
    q.fecha();
    return atualizacao;
}

// One value of the server's first row; nullopt (after telling the user) when
// the server cannot give it.
template <typename Leitura>
auto leServidor(Compartilhados& c, Mensagens& mensagens, const QStringList& linhas,
                const QString& falha, Leitura leitura) -> std::optional<decltype(leitura(c.ConsultaServidor))>
{
    fb::Comando& q = c.ConsultaServidor;
    try {
        q.defineSql(linhas.join(QLatin1Char('\n')));
        q.abre(c.transacaoServidor());
        // An empty result is thrown as a database error so it takes the same path as a failed
        // query: the query is closed, the user is told and nullopt is returned.
        if (q.fim())
            throw fb::ErroBanco(QStringLiteral("Nenhum registro"));
        auto valor = leitura(q);
        q.fecha();
        return valor;
    } catch (const fb::ErroBanco&) {
        q.fecha();
        mensagens.informacao(falha);
        mensagens.informacao(Suporte);
        return std::nullopt;
    }
}

} // namespace

double IdadePrecosDias(const QDateTime& atualizacao, const QDateTime& agoraServidor)
{
    if (!atualizacao.isValid())
        return std::numeric_limits<double>::infinity();
    // The milliseconds are divided by the 86,400,000 in a day: an update 36 hours before the
    // server time gives 1.5 days.
    return double(atualizacao.msecsTo(agoraServidor)) / (24.0 * 60 * 60 * 1000);
}

bool PrecosVencidos(const QDateTime& atualizacao, const QDateTime& agoraServidor, int diasPermitidos)
{
    return IdadePrecosDias(atualizacao, agoraServidor) > diasPermitidos;
}

SituacaoPrecos VerificaPrecos(Compartilhados& c, Plataforma& plataforma, Mensagens& mensagens)
{
    if (!plataforma.conectadoInternet()) {
        mensagens.informacao(QStringLiteral("Conexão com Internet Inexistente"));
        mensagens.informacao(QStringLiteral("Necessário conexão com Internet para prosseguir"));
        return SituacaoPrecos::Interrompida;
    }
    QDateTime atualizacao;
    try {
        atualizacao = leAtualizacaoLocal(c);
    } catch (const fb::ErroBanco& e) {
        // leAtualizacaoLocal threw before reaching its own fecha, so the local query is closed
        // here.
        c.ConsultaLocal.fecha();
        mensagens.erro(e.texto());
        return SituacaoPrecos::Interrompida;
    }
    const auto dias = leServidor(
        c, mensagens, {QStringLiteral("SELECT CT_DIAS_ATUALIZACAO"), QStringLiteral("  FROM CONTROLE")},
        QStringLiteral("Verificação dos dias de Atualização não concluída"),
        [](const fb::Comando& q) { return q.campo(0).inteiro(); });
    if (!dias)
        return SituacaoPrecos::Interrompida;
    // The current time is read from the server, so a wrong clock on this machine cannot make old
    // prices pass.
    const auto agora = leServidor(
        c, mensagens, {QStringLiteral("SELECT current_timestamp as Data from rdb$database")},
        QStringLiteral("Verificação da Data de Atualização não concluída"),
        [](const fb::Comando& q) { return q.campo(0).dataHora(); });
    if (!agora)
        return SituacaoPrecos::Interrompida;
    // With 7 days allowed, an age of 7.0 still passes and 7.01 is expired.
    if (!PrecosVencidos(atualizacao, *agora, *dias))
        return SituacaoPrecos::Atualizados;
    mensagens.informacao(QStringLiteral("Necessário fazer atualização do preços"));
    return SituacaoPrecos::Vencidos;
}

bool VerificaPrecosAntesDeAbrir(Compartilhados& c, Plataforma& plataforma, Mensagens& mensagens, QWidget* dono)
{
    switch (VerificaPrecos(c, plataforma, mensagens)) {
    case SituacaoPrecos::Atualizados:
        return true;
    case SituacaoPrecos::Interrompida:
        return false;
    case SituacaoPrecos::Vencidos:
        break;
    }
    // An update screen that is already open means nothing else opens.
    if (FormAberto(QStringLiteral("IncAltAtualizaPrecos")))
        return false;
    // Whatever the update's outcome, the user goes on to the screen asked for.
    TIncAltAtualizaPrecos::Abre(c, dono);
    return true;
}
