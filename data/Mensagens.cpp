#include "data/Mensagens.h"

#include <QTextStream>

#include <atomic>

namespace {

// Programs without a window (database tool, demo generator) report on the console and decline
// every question; the client and the launcher install the dialog service at start.
class MensagensConsole : public Mensagens
{
public:
    void informacao(const QString& texto) override { escreve(texto); }
    void aviso(const QString& texto) override { escreve(texto); }
    void erro(const QString& texto) override { escreve(texto); }
    bool pergunta(const QString& texto) override
    {
        escreve(texto);
        return false;
    }
    std::optional<QString> entrada(const QString&, const QString& rotulo, const QString&) override
    {
        escreve(rotulo);
        return std::nullopt;
    }

private:
    static void escreve(const QString& texto) { QTextStream(stderr) << texto << Qt::endl; }
};

std::atomic<Mensagens*> servicoInstalado{nullptr};

Mensagens& servicoPadrao()
{
    static MensagensConsole console;
    return console;
}

} // namespace

Mensagens& mensagens()
{
    Mensagens* instalado = servicoInstalado.load();
    return instalado ? *instalado : servicoPadrao();
}

void defineMensagens(Mensagens* servico)
{
    servicoInstalado.store(servico);
}
