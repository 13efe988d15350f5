#pragma once

#include "sync/ClienteSmtp.h"

// The file transport of the demo and of development: each message is written whole into the
// outbox folder as one .eml file that any mail reader opens. Nothing leaves the computer.
class ClienteSmtpArquivo : public ClienteSmtp
{
public:
    explicit ClienteSmtpArquivo(const QString& pasta);

    // Creates the folder when missing.
    bool ConectaSmtp() override;
    bool envia(const QByteArray& mime, const QString& remetente, const QStringList& destinatarios,
               const std::function<void(qint64 enviados, qint64 total)>& progresso) override;
    void DesconectaSmtp() override {}

private:
    QString pasta_;
};
