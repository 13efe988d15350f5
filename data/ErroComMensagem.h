#pragma once

#include <QString>

#include <stdexcept>

// A refusal or failure whose text is meant for the person using the program; what() carries the
// same text in UTF-8.
class ErroComMensagem : public std::runtime_error
{
public:
    explicit ErroComMensagem(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString())
        , mensagem_(mensagem)
    {
    }
    QString mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};
