/*
 * Turns failures of server steps into messages for the user. passoGuardado wraps any
 * std::exception from a part in a FalhaPasso that carries the step's message. executaProtegido
 * catches that or any other std::exception, rolls back both transactions and reports through
 * Mensagens. A failed rollback is only logged, so the report is still made.
 */
#include "sync/ExecucaoProtegida.h"

#include "data/Mensagens.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

#include <QDebug>

const QString MensagemSuporte = QStringLiteral("Entre em contato com o nosso suporte");

namespace {

QString textoDoErro(const std::exception& erro)
{
    // Database errors carry their own text; any other exception falls back to what(), read as
    // UTF-8.
    if (const auto* banco = dynamic_cast<const fb::ErroBanco*>(&erro))
        return banco->texto();
    return QString::fromUtf8(erro.what());
}

// A link that is gone has nothing left to roll back: the server drops the work by itself.
void desfaz(fb::Transacao& transacao)
{
    try {
        transacao.rollback();
    } catch (const fb::ErroBanco& e) {
        qWarning().noquote() << "Rollback sem efeito:" << e.texto();
    }
}

} // namespace

FalhaPasso::FalhaPasso(const QString& mensagem, const QString& causa)
    : std::runtime_error(causa.toStdString()), mensagem_(mensagem), causa_(causa)
{
}

void passoGuardado(const QString& mensagem, const std::function<void()>& parte)
{
    try {
        parte();
    } catch (const FalhaPasso&) {
        throw;
    } catch (const std::exception& e) {
        throw FalhaPasso(mensagem, textoDoErro(e));
    }
}

bool executaProtegido(fb::Transacao& local, fb::Transacao& servidor, Mensagens& mensagens,
                      const std::function<void()>& trabalho)
{
    try {
        trabalho();
        return true;
    } catch (const FalhaPasso& falha) {
        qWarning().noquote() << "Passo não concluído:" << falha.mensagem() << "-" << falha.causa();
        desfaz(local);
        desfaz(servidor);
        // An empty step message leaves the support text as the only message.
        if (!falha.mensagem().isEmpty())
            mensagens.informacao(falha.mensagem());
        mensagens.informacao(MensagemSuporte);
    } catch (const std::exception& e) {
        const QString texto = textoDoErro(e);
        qWarning().noquote() << "Falha na sincronização:" << texto;
        desfaz(local);
        desfaz(servidor);
        mensagens.erro(texto);
    }
    return false;
}
