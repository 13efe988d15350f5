#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class Mensagens;
namespace fb { class Transacao; }

// A guarded part of a server step failed. `mensagem` is what the user is told before the
// support message (empty: the support message alone); `causa` is the underlying error.
class FalhaPasso : public std::runtime_error
{
public:
    FalhaPasso(const QString& mensagem, const QString& causa);

    const QString& mensagem() const { return mensagem_; }
    const QString& causa() const { return causa_; }

private:
    QString mensagem_;
    QString causa_;
};

// Runs one guarded part: any failure inside becomes a FalhaPasso with the part's message.
// A FalhaPasso from a nested guard passes through unchanged.
void passoGuardado(const QString& mensagem, const std::function<void()>& parte);

// Runs a whole multi-step server job. Whatever fails inside, guarded or not, rolls back the
// local and then the server transaction and tells the user: a guarded failure with its
// message and "Entre em contato com o nosso suporte", any other with the error's own text.
// True when the job ran to its end.
bool executaProtegido(fb::Transacao& local, fb::Transacao& servidor, Mensagens& mensagens,
                      const std::function<void()>& trabalho);

// The text that follows every failure message of the server steps.
extern const QString MensagemSuporte;
