#pragma once

#include <QString>
#include <optional>

// Every message box, question and one-line input of the system goes through
// this service, so that engines never create widgets and tests can answer.
class Mensagens
{
public:
    virtual ~Mensagens() = default;

    virtual void informacao(const QString& texto) = 0;
    virtual void aviso(const QString& texto) = 0;
    virtual void erro(const QString& texto) = 0;
    // Yes/no confirmation; true when the user answers "Sim".
    virtual bool pergunta(const QString& texto) = 0;
    // One-line input; nullopt when the user cancels.
    virtual std::optional<QString> entrada(const QString& titulo, const QString& rotulo,
                                           const QString& inicial) = 0;
};

// The process-wide current service: the installed one (the programs with a window install the
// dialog service at start), else one that reports on the console and declines questions.
Mensagens& mensagens();
// Installs a replacement; nullptr restores the console one.
void defineMensagens(Mensagens* servico);
